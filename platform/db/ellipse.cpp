/*
 * Keeps an ellipse as a centre, unit normal, major axis, ratio and angle range, and answers the
 * curve queries from them. The minor axis is not stored but worked out from the others, so the
 * normal must stay a unit vector across the major axis. Changes to the range go through setAngles,
 * which keeps its start and end in order. Points, derivatives and speeds come from three small
 * helpers, which the closest-point search and the length integration call as functions of the
 * parameter.
 */
#include "platform/db/ellipse.h"

#include <cmath>

#include "platform/db/circular.h"
#include "platform/db/curve_math.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbEllipse, AcDbCurve)

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startAngle, double endAngle) {
  set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
  if (!IsFinite(center) || !IsFinite(unitNormal) || !IsFinite(majorAxis) || unitNormal.isZeroLength() ||
      majorAxis.isZeroLength() || !std::isfinite(startAngle) || !std::isfinite(endAngle))
    return Acad::eInvalidInput;
  // Written as a negated test so that a NaN ratio is refused too. A ratio above 1 by no more than
  // rounding error passes here and is cut to 1 below.
  if (!(radiusRatio > 0.0) || radiusRatio > 1.0 + 1e-9) return Acad::eInvalidInput;
  const AcGeVector3d n = unitNormal.normal();
  // The dot product grows with the major axis, so the tolerance is scaled by its length and only
  // the angle between the vectors counts.
  if (std::fabs(n.dotProduct(majorAxis)) > 1e-9 * majorAxis.length()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_center = center;
  m_normal = n;
  // Whatever error the major axis had across the normal is taken out.
  m_major = majorAxis - n * n.dotProduct(majorAxis);
  m_ratio = std::min(radiusRatio, 1.0);
  setAngles(startAngle, endAngle);
  return Acad::eOk;
}

// Brings any finite pair of angles into the stored form. From 3 pi/2 to pi/2 the span is -pi,
// which becomes pi, so the arc is kept as 3 pi/2 to 5 pi/2. Equal angles, or a span of a full turn
// or more, give a full ellipse, so an arc of zero length cannot be stored.
void AcDbEllipse::setAngles(double start, double end) {
  const double span = end - start;
  m_start = NormalizeAngle(start);
  if (span >= kTwoPi - ParamTol(0.0, kTwoPi) || std::fabs(span) <= ParamTol(0.0, kTwoPi)) {
    m_end = m_start + kTwoPi;
  } else {
    double s = std::fmod(span, kTwoPi);
    if (s <= 0) s += kTwoPi;
    m_end = m_start + s;
  }
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_center = center;
  return Acad::eOk;
}

AcGeVector3d AcDbEllipse::minorAxis() const { return m_normal.crossProduct(m_major) * m_ratio; }

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) {
  if (!std::isfinite(angle)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The stored end may lie above 2 pi; only its distance from the new start matters, since
  // setAngles places both again.
  setAngles(angle, m_end);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
  if (!std::isfinite(angle)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  setAngles(m_start, angle);
  return Acad::eOk;
}

AcGePoint3d AcDbEllipse::pointAt(double t) const {
  return m_center + m_major * std::cos(t) + minorAxis() * std::sin(t);
}

AcGeVector3d AcDbEllipse::derivativeAt(double t) const {
  return minorAxis() * std::cos(t) - m_major * std::sin(t);
}

bool AcDbEllipse::isClosed() const { return m_end - m_start >= kTwoPi - ParamTol(0.0, kTwoPi); }

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
  param = m_start;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
  param = m_end;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
  if (!InRange(param, m_start, m_end)) return Acad::eInvalidInput;
  point = pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  // Closest point over the whole ellipse, then placed in the arc's range.
  auto p = [this](double t) { return pointAt(t); };
  auto d1 = [this](double t) { return derivativeAt(t); };
  // Differentiating the cosine and sine terms twice gives them back negated, so the second
  // derivative points from the curve point to the centre.
  auto d2 = [this](double t) { return (pointAt(t) - m_center) * -1.0; };
  double t = ClosestParam(p, d1, d2, m_start, m_start + kTwoPi, point, 64);
  const double size = std::max(m_major.length(), m_center.asVector().length());
  if (pointAt(t).distanceTo(point) > OnCurveTol(size)) return Acad::ePointNotOnEntity;
  // Turns the distance tolerance into a parameter tolerance. The curve is slowest at the ends of
  // the major axis, where its speed is the minor radius, so dividing by that gives the widest
  // allowance needed.
  const double tol = ParamTol(0.0, kTwoPi) + OnCurveTol(size) / std::max(minorRadius(), 1e-300);
  if (t > m_end + tol) {
    // A point a hair before the start is found almost a full turn later. On an arc from 0 to pi/2
    // it comes out near 2 pi and is taken as the start.
    if (m_start + kTwoPi - t <= tol) t = m_start;
    else return Acad::ePointNotOnEntity;
  }
  param = Clamp(t, m_start, m_end);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getDistAtParam(double param, double& dist) const {
  if (!InRange(param, m_start, m_end)) return Acad::eInvalidInput;
  // An elliptical arc's length has no elementary formula, so the speed is integrated from the
  // start.
  dist = Length([this](double t) { return speedAt(t); }, m_start, Clamp(param, m_start, m_end));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getParamAtDist(double dist, double& param) const {
  auto speed = [this](double t) { return speedAt(t); };
  const double total = Length(speed, m_start, m_end);
  if (!InRange(dist, 0.0, total)) return Acad::eInvalidInput;
  param = ParamAtLength(speed, m_start, m_end, dist, total);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const {
  std::vector<double> cuts;
  if (isClosed()) {
    std::vector<double> angles;
    // On a closed curve a cut may be given in any turn, so each is first brought into the turn
    // that begins at m_start. Non-finite values are dropped.
    for (double t : params)
      if (std::isfinite(t)) angles.push_back(m_start + NormalizeAngle(t - m_start));
    // The lower bound lies below m_start so that a cut at the start point itself counts; on a
    // closed curve it is as good as any other.
    cuts = InteriorParams(angles, m_start - 1.0, m_start + kTwoPi);
    // Cuts at both ends of the turn are the same point, so the last one goes.
    if (cuts.size() > 1 && cuts.back() >= m_start + kTwoPi - ParamTol(0.0, kTwoPi) &&
        cuts.front() <= m_start + ParamTol(0.0, kTwoPi))
      cuts.pop_back();
    if (cuts.empty()) return Acad::eInvalidInput;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
      const double from = cuts[i];
      // The last piece runs on through the start point to the first cut. Cuts at pi/2 and pi give
      // pi/2 to pi and pi to 5 pi/2; a single cut gives a full ellipse starting there.
      double to = i + 1 < cuts.size() ? cuts[i + 1] : cuts[0] + kTwoPi;
      auto* piece = new AcDbEllipse(*this);
      // The record describes the whole ellipse, not this piece.
      piece->setDxfRecord(nullptr);
      piece->setAngles(from, to);
      curves.push_back(piece);
    }
    return Acad::eOk;
  }
  cuts = InteriorParams(params, m_start, m_end);
  if (cuts.empty()) return Acad::eInvalidInput;
  double from = m_start;
  for (std::size_t i = 0; i <= cuts.size(); ++i) {
    // An open arc gives one piece more than it has cuts: 0 to 3 cut at 1 and 2 gives 0 to 1, 1 to
    // 2 and 2 to 3. The caller owns the pieces.
    const double to = i < cuts.size() ? cuts[i] : m_end;
    auto* piece = new AcDbEllipse(*this);
    piece->setDxfRecord(nullptr);
    piece->setAngles(from, to);
    curves.push_back(piece);
    from = to;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const {
  projected = nullptr;
  auto* copy = new AcDbEllipse(*this);
  copy->setDxfRecord(nullptr);
  // Fails with eDegenerateGeometry when the projection flattens the ellipse, as when it is seen
  // edge on; the copy is then deleted and projected stays null.
  Acad::ErrorStatus es = copy->transformBy(ProjectionOnto(plane));
  if (es != Acad::eOk) {
    delete copy;
    return es;
  }
  projected = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
  const double a = majorRadius(), b = minorRadius();
  const double s = m_end - m_start;
  if (s >= kTwoPi - ParamTol(0.0, kTwoPi)) {
    area = std::numbers::pi * a * b;
  } else {
    // The affine image of a circular segment: scaled by b / a.
    area = 0.5 * a * b * (s - std::sin(s));
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& xform) {
  // The images of the two axes still trace the new ellipse but need not be perpendicular, so
  // PrincipalForm finds its true axes. Nothing is changed until the result is known to be usable.
  const AcGeVector3d P = xform * m_major, Q = xform * minorAxis();
  const EllipseForm e = PrincipalForm(P, Q);
  if (e.degenerate) return Acad::eDegenerateGeometry;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  const double start = m_start, end = m_end;
  m_center = xform * m_center;
  m_normal = e.normal;
  m_major = e.major;
  m_ratio = e.ratio;
  // Angles are now counted from the new major axis. With a shift of pi/2, the range 0 to pi
  // becomes 3 pi/2 to 5 pi/2.
  setAngles(start - e.shift, end - e.shift);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_center, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
