/*
 * Implements a circular arc as a circle, held in m_c, plus a start and an end angle in radians. A
 * curve parameter is an angle that runs from m_start up to m_start + sweep(), so it can pass a
 * full turn while the stored angles are normalised. Points, distances, splits and transforms all
 * build on sweep(), which settles how far the arc reaches.
 */
#include "platform/db/arc.h"

#include <cmath>

#include "platform/db/ellipse.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbArc, AcDbCurve)

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : CircularCurve(center, normal, radius), m_start(NormalizeAngle(startAngle)), m_end(NormalizeAngle(endAngle)) {}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
  // A bad angle is refused before write access is asked for, so the arc stays untouched.
  if (!std::isfinite(angle)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_start = NormalizeAngle(angle);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
  if (!std::isfinite(angle)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_end = NormalizeAngle(angle);
  return Acad::eOk;
}

// An end that is not beyond the start lies in the next turn: from 3π/2 to π/2 the sweep is π/2 -
// 3π/2 + 2π = π. Equal angles mean a full turn, not an empty arc.
double AcDbArc::sweep() const { return m_end > m_start ? m_end - m_start : m_end - m_start + kTwoPi; }

bool AcDbArc::isClosed() const { return sweep() >= kTwoPi - ParamTol(0.0, kTwoPi); }

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
  param = m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
  // Not m_end, which may be smaller than the start: an arc from 3π/2 to π/2 ends at parameter
  // 5π/2.
  param = m_start + sweep();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
  if (!InRange(param, m_start, m_start + sweep())) return Acad::eInvalidInput;
  point = m_c.pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  double a = 0.0;
  if (!m_c.angleOf(point, a)) return Acad::ePointNotOnEntity;
  const double s = sweep();
  // Measured from the start, so the wrap at zero does not matter: on an arc from 350° to 20°, a
  // point at 10° gives t = 20° and parameter 370°.
  double t = NormalizeAngle(a - m_start);
  // A point just before the start, within tolerance, is the start.
  const double angleTol = OnCurveTol(m_c.size()) / std::max(m_c.radius, 1e-300);
  // The point lies on the circle but outside the arc. A t just below a full turn snaps to the
  // start, one just past the sweep to the end. The tolerance is a length divided by the radius, so
  // 0.001 at radius 10 allows 0.0001 radians.
  if (t > s) {
    if (kTwoPi - t <= angleTol) t = 0.0;
    else if (t - s <= angleTol) t = s;
    else return Acad::ePointNotOnEntity;
  }
  param = m_start + t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
  if (!InRange(param, m_start, m_start + sweep())) return Acad::eInvalidInput;
  // Clamping keeps the distance between 0 and the arc's length for whatever InRange lets through.
  dist = m_c.radius * Clamp(param - m_start, 0.0, sweep());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const {
  const double len = m_c.radius * sweep();
  // A zero radius is refused here, as the next step divides by it.
  if (!InRange(dist, 0.0, len) || !(m_c.radius > 0.0)) return Acad::eInvalidInput;
  param = m_start + Clamp(dist, 0.0, len) / m_c.radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const {
  const double end = m_start + sweep();
  const std::vector<double> cuts = InteriorParams(params, m_start, end);
  if (cuts.empty()) return Acad::eInvalidInput;
  double from = m_start;
  // Runs once more than there are cuts, the last piece reaching the arc's end: two cuts give three
  // pieces.
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    const double to = i < cuts.size() ? cuts[i] : end;
    auto* piece = new AcDbArc(m_c.center, m_c.normal, m_c.radius, from, to);
    piece->setPropertiesFrom(this);
    curves.push_back(piece);
    from = to;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getArea(double& area) const {
  // The area between the arc and its chord.
  const double s = sweep();
  // Sector less triangle: radius 2 and sweep π give 0.5 * 4 * (π - 0) = 2π, the half disc. A full
  // turn gives the whole disc.
  area = 0.5 * m_c.radius * m_c.radius * (s - std::sin(s));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
  Circular moved;
  double start = 0.0;
  Acad::ErrorStatus es = m_c.transformBy(xform, moved, m_c.pointAt(m_start), start);
  if (es != Acad::eOk) return es;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The sweep must be read before m_start changes, since it is computed from both angles.
  const double s = sweep();
  m_c = moved;
  m_start = start;
  m_end = NormalizeAngle(start + s);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  copy = nullptr;
  Circular moved;
  double start = 0.0;
  // When the transform does not leave a circle, the copy becomes an ellipse over the same
  // parameter range.
  if (m_c.transformBy(xform, moved, m_c.pointAt(m_start), start) == Acad::eOk) {
    auto* arc = new AcDbArc(*this);
    arc->m_c = moved;
    arc->m_start = start;
    // This sweep() is the source arc's; the copy's would already mix the new start with the old
    // end.
    arc->m_end = NormalizeAngle(start + sweep());
    copy = arc;
    return Acad::eOk;
  }
  AcDbEllipse* ellipse = nullptr;
  Acad::ErrorStatus es = m_c.toEllipse(xform, m_start, m_start + sweep(), ellipse);
  if (es != Acad::eOk) return es;
  ellipse->setPropertiesFrom(this);
  copy = ellipse;
  return Acad::eOk;
}

