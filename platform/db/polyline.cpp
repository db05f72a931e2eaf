/*
 * Edits and reads the vertex list in m_path, which comes from BulgeCurve. Editing methods check
 * the index and values first and write access next, and change the path last, so a refused call
 * leaves the polyline as it was. Widths live on each vertex; m_constantWidth supplies them for
 * vertices added without their own, and is the answer when there are no vertices.
 */
#include "platform/db/polyline.h"

#include <cmath>

ORVELLE_DB_DEFINE(AcDbPolyline, AcDbCurve)

AcDbPolyline::AcDbPolyline(unsigned numVerts) { m_path.verts.reserve(numVerts); }

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
  // The count itself is accepted here and appends: with 3 vertices, 0 to 3 pass and 4 fails.
  if (index > numVerts()) return Acad::eInvalidIndex;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  BulgeVertex v;
  v.point = point;
  v.bulge = bulge;
  // The default is resolved now, so the vertex holds a real width. With a constant width of 2,
  // leaving both out stores 2 and 2, while passing 0 and 5 stores 0 and 5: zero is a width, not a
  // request for the default.
  v.startWidth = startWidth < 0 ? m_constantWidth : startWidth;
  v.endWidth = endWidth < 0 ? m_constantWidth : endWidth;
  m_path.verts.insert(m_path.verts.begin() + index, v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned index) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Later vertices move down by one, so indices a caller holds past this one no longer match.
  m_path.verts.erase(m_path.verts.begin() + index);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned index, AcGePoint2d& point) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  point = m_path.verts[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned index, AcGePoint3d& point) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  point = m_path.toWorld(m_path.verts[index].point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned index, const AcGePoint2d& point) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.verts[index].point = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned index, double& bulge) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  bulge = m_path.verts[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned index, double bulge) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  if (!std::isfinite(bulge)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.verts[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned index, double& startWidth, double& endWidth) const {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  startWidth = m_path.verts[index].startWidth;
  endWidth = m_path.verts[index].endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth) {
  if (!validIndex(index)) return Acad::eInvalidIndex;
  // A negative width is an error here, not a request for the constant width as in addVertexAt. NaN
  // fails the comparison and is refused too.
  if (!(startWidth >= 0.0) || !(endWidth >= 0.0) || !std::isfinite(startWidth) || !std::isfinite(endWidth))
    return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.verts[index].startWidth = startWidth;
  m_path.verts[index].endWidth = endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  if (m_path.verts.empty()) {
    width = m_constantWidth;
    return Acad::eOk;
  }
  // Judged from the vertices, since addVertexAt and setWidthsAt can make them differ from
  // m_constantWidth. The comparison is exact, and on a mismatch the caller's width is left
  // untouched.
  const double w = m_path.verts[0].startWidth;
  for (const BulgeVertex& v : m_path.verts)
    if (v.startWidth != w || v.endWidth != w) return Acad::eNotApplicable;
  width = w;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  if (!(width >= 0.0) || !std::isfinite(width)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_constantWidth = width;
  // Overwrites the widths each vertex had, tapers included.
  for (BulgeVertex& v : m_path.verts) v.startWidth = v.endWidth = width;
  return Acad::eOk;
}

void AcDbPolyline::setClosed(bool closed) {
  // Without write access the flag stays as it was, and the caller gets no status.
  if (assertWriteEnabled()) m_path.closed = closed;
}
