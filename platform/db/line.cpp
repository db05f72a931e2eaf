#include "platform/db/line.h"

#include "platform/db/curve_math.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbLine, AcDbCurve)

AcDbLine::AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_end = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
  if (!IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
  param = length();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartPoint(AcGePoint3d& point) const {
  point = m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndPoint(AcGePoint3d& point) const {
  point = m_end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
  const double len = length();
  if (!InRange(param, 0.0, len)) return Acad::eInvalidInput;
  point = len > 0.0 ? m_start + (m_end - m_start) * (Clamp(param, 0.0, len) / len) : m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  const double len = length();
  const AcGeVector3d d = m_end - m_start;
  double t = len > 0.0 ? (point - m_start).dotProduct(d) / len : 0.0;
  t = Clamp(t, 0.0, len);
  AcGePoint3d foot;
  getPointAtParam(t, foot);
  const double size = std::max({len, m_start.asVector().length(), m_end.asVector().length()});
  if (foot.distanceTo(point) > OnCurveTol(size)) return Acad::ePointNotOnEntity;
  param = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
  const double len = length();
  if (!InRange(param, 0.0, len)) return Acad::eInvalidInput;
  dist = Clamp(param, 0.0, len);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const {
  const double len = length();
  if (!InRange(dist, 0.0, len)) return Acad::eInvalidInput;
  param = Clamp(dist, 0.0, len);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const {
  const double len = length();
  const std::vector<double> cuts = InteriorParams(params, 0.0, len);
  if (cuts.empty()) return Acad::eInvalidInput;
  AcGePoint3d from = m_start;
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    AcGePoint3d to = m_end;
    if (i < cuts.size()) getPointAtParam(cuts[i], to);
    auto* piece = new AcDbLine(from, to);
    piece->setPropertiesFrom(this);
    piece->m_normal = m_normal;
    curves.push_back(piece);
    from = to;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const {
  projected = nullptr;
  const AcGePoint3d s = m_start.orthoProject(plane), e = m_end.orthoProject(plane);
  if (s.distanceTo(e) <= OnCurveTol(length())) return Acad::eDegenerateGeometry;
  auto* line = new AcDbLine(s, e);
  line->setPropertiesFrom(this);
  line->m_normal = plane.normal();
  projected = line;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start = xform * m_start;
  m_end = xform * m_end;
  // The extrusion direction moves as a direction does.
  const AcGeVector3d n = xform * m_normal;
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  const AcGeVector3d d = m_end - m_start;
  planarity = AcDb::kLinear;
  if (d.isZeroLength()) {
    plane.set(m_start, m_normal);
    return Acad::eOk;
  }
  // Every plane through the line holds it: the one across the normal if the
  // line lies in such a plane, else one through the line's own perpendicular.
  const AcGeVector3d n = m_normal.isPerpendicularTo(d) ? m_normal : d.perpVector();
  plane.set(m_start, n);
  return Acad::eOk;
}
