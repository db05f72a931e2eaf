/*
 * Answers the curve queries of a full circle in closed form: a parameter is the angle itself, and
 * distance along the curve is the radius times that angle. Points, angles and transforms are
 * worked out by m_c. A transform that keeps the circle round replaces m_c; any other is refused in
 * place, while a transformed copy can then become an ellipse.
 */
#include "platform/db/circle.h"

#include <cmath>

#include "platform/db/arc.h"
#include "platform/db/ellipse.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbCircle, AcDbCurve)

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : CircularCurve(center, normal, radius) {}

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
  param = kTwoPi;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
  if (!InRange(param, 0.0, kTwoPi)) return Acad::eInvalidInput;
  point = m_c.pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  // angleOf writes its angle even for a point off the circle, so a local takes it and param stays
  // unchanged on failure.
  double a = 0.0;
  if (!m_c.angleOf(point, a)) return Acad::ePointNotOnEntity;
  param = a;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
  if (!InRange(param, 0.0, kTwoPi)) return Acad::eInvalidInput;
  dist = m_c.radius * Clamp(param, 0.0, kTwoPi);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const {
  const double len = kTwoPi * m_c.radius;
  // At radius 0 a dist of 0 passes the range test; the radius test is what prevents 0 / 0.
  if (!InRange(dist, 0.0, len) || !(m_c.radius > 0.0)) return Acad::eInvalidInput;
  param = Clamp(dist, 0.0, len) / m_c.radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const {
  std::vector<double> angles;
  for (double t : params)
    if (std::isfinite(t)) angles.push_back(NormalizeAngle(t));
  // The lower bound of -1 keeps a cut at angle 0, which InteriorParams would drop as an end of the
  // range.
  std::vector<double> cuts = InteriorParams(angles, -1.0, kTwoPi);
  // 0 and 2 pi are one point.
  if (cuts.size() > 1 && cuts.back() >= kTwoPi - ParamTol(0.0, kTwoPi) && cuts.front() <= ParamTol(0.0, kTwoPi))
    cuts.pop_back();
  if (cuts.empty()) return Acad::eInvalidInput;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    // The modulo joins the last cut to the first across the seam: cuts at 1 and 4 give arcs from 1
    // to 4 and from 4 to 1.
    const double from = cuts[i], to = cuts[(i + 1) % cuts.size()];
    auto* arc = new AcDbArc(m_c.center, m_c.normal, m_c.radius, from, to);
    arc->setPropertiesFrom(this);
    curves.push_back(arc);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
  area = std::numbers::pi * m_c.radius * m_c.radius;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
  Circular moved;
  double start = 0.0;
  // The new start angle goes unused, as a full circle has none to carry over. Working in moved
  // leaves m_c intact when the transform or the write check fails.
  Acad::ErrorStatus es = m_c.transformBy(xform, moved, m_c.pointAt(0.0), start);
  if (es != Acad::eOk) return es;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_c = moved;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  copy = nullptr;
  Circular moved;
  double start = 0.0;
  if (m_c.transformBy(xform, moved, m_c.pointAt(0.0), start) == Acad::eOk) {
    auto* circle = new AcDbCircle(*this);
    circle->m_c = moved;
    copy = circle;
    return Acad::eOk;
  }
  AcDbEllipse* ellipse = nullptr;
  Acad::ErrorStatus es = m_c.toEllipse(xform, 0.0, kTwoPi, ellipse);
  if (es != Acad::eOk) return es;
  ellipse->setPropertiesFrom(this);
  copy = ellipse;
  return Acad::eOk;
}

