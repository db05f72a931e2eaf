/*
 * Keeps the vertices of a 2D polyline in the path inherited from BulgeCurve, adding them at the
 * end and removing them at any index. Arguments are checked before write access and the data is
 * changed last, so a refused call alters nothing. The default widths are kept beside the path, and
 * no method here applies them to a vertex.
 */
#include "platform/db/polyline2d.h"

#include <cmath>

ORVELLE_DB_DEFINE(AcDb2dPolyline, AcDbCurve)

Acad::ErrorStatus AcDb2dPolyline::appendVertex(const AcGePoint2d& point, double bulge, double startWidth,
                                               double endWidth) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.verts.push_back(BulgeVertex{point, bulge, startWidth, endWidth});
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::vertexAt(unsigned index, AcGePoint2d& point, double& bulge, double& startWidth,
                                           double& endWidth) const {
  // On an empty polyline even index 0 fails, and the caller's outputs stay untouched.
  if (index >= numVerts()) return Acad::eInvalidIndex;
  const BulgeVertex& v = m_path.verts[index];
  point = v.point;
  bulge = v.bulge;
  startWidth = v.startWidth;
  endWidth = v.endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::vertexPosition(unsigned index, AcGePoint3d& point) const {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  point = m_path.toWorld(m_path.verts[index].point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::removeVertexAt(unsigned index) {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.verts.erase(m_path.verts.begin() + index);
  return Acad::eOk;
}

void AcDb2dPolyline::makeClosed() {
  // Sets a flag and adds no vertex, so makeOpen can undo it without removing one.
  if (assertWriteEnabled()) m_path.closed = true;
}

void AcDb2dPolyline::makeOpen() {
  if (assertWriteEnabled()) m_path.closed = false;
}

Acad::ErrorStatus AcDb2dPolyline::setDefaultWidths(double startWidth, double endWidth) {
  // Written as a negated test so that NaN, which compares false, is refused along with negative
  // widths.
  if (!(startWidth >= 0.0) || !(endWidth >= 0.0)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_defaultStart = startWidth;
  m_defaultEnd = endWidth;
  return Acad::eOk;
}
