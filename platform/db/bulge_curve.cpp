/*
 * Presents a bulge path as a database curve. Queries go to the path, whose parameters count
 * segments: 0 is the first vertex and 2.5 is halfway along the third segment. Changes are computed
 * and checked first, and m_path is replaced only once write access is granted.
 */
#include "platform/db/bulge_curve.h"

#include <cmath>

#include "platform/db/circular.h"
#include "platform/db/curve_math.h"
#include "platform/ge/plane.h"

using namespace curvemath;

Acad::ErrorStatus BulgeCurve::setNormal(const AcGeVector3d& normal) {
  if (!IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::setElevation(double elevation) {
  if (!std::isfinite(elevation)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_path.elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::getStartParam(double& param) const {
  if (m_path.verts.empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::getEndParam(double& param) const {
  if (m_path.verts.empty()) return Acad::eDegenerateGeometry;
  param = m_path.endParam();
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::getPointAtParam(double param, AcGePoint3d& point) const {
  return m_path.pointAt(param, point);
}

Acad::ErrorStatus BulgeCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  return m_path.paramAt(point, param);
}

Acad::ErrorStatus BulgeCurve::getDistAtParam(double param, double& dist) const { return m_path.distAt(param, dist); }

Acad::ErrorStatus BulgeCurve::getParamAtDist(double dist, double& param) const {
  return m_path.paramAtDist(dist, param);
}

Acad::ErrorStatus BulgeCurve::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const {
  projected = nullptr;
  BulgePath moved;
  Acad::ErrorStatus es = m_path.transformed(ProjectionOnto(plane), moved);
  if (es == Acad::eCannotScaleNonUniformly) return Acad::eNotApplicable;  // its arcs would become ellipses
  if (es != Acad::eOk) return es;
  // clone keeps the concrete polyline class, which makes the cast valid and carries over whatever
  // the derived class holds. Only the path is then replaced.
  auto* copy = static_cast<BulgeCurve*>(clone());
  copy->setDxfRecord(nullptr);
  copy->m_path = moved;
  projected = copy;
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::getArea(double& area) const {
  // A path of fewer than two vertices gives 0 here and no error.
  area = m_path.area();
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::transformBy(const AcGeMatrix3d& xform) {
  BulgePath moved;
  Acad::ErrorStatus es = m_path.transformed(xform, moved);
  if (es != Acad::eOk) return es;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  double scale = 1.0;
  // Taken from the old normal, so it has to come before m_path is replaced.
  const Frame f = Ocs(m_path.normal);
  if (!IsSimilarityInPlane(xform, f.x, f.y, scale)) scale = 1.0;
  m_path = moved;
  // The vertex widths were already scaled in moved. This hook is for widths a derived class keeps
  // elsewhere; an override that scaled the vertices again would do it twice.
  scaleWidths(scale);
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::explode(AcDbVoidPtrArray& entitySet) const {
  m_path.explode(*this, entitySet);
  return Acad::eOk;
}

Acad::ErrorStatus BulgeCurve::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // An empty path still has a plane: the point at its elevation on the normal stands in for the
  // first vertex.
  const AcGePoint2d origin = m_path.verts.empty() ? AcGePoint2d(0, 0) : m_path.verts[0].point;
  plane.set(m_path.toWorld(origin), m_path.normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
