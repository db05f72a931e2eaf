/*
 * Does the geometry that circles and arcs share. Circular turns angles into points and back
 * through a frame derived afresh from the normal on each call, so a changed normal also moves the
 * zero angle. Under a transform it either stays circular or, through toEllipse, becomes an
 * ellipse. CircularCurve wraps one Circular as an entity, and its projection is a transformed copy
 * under a flattening matrix.
 */
#include "platform/db/circular.h"

#include <cmath>

#include "platform/db/ellipse.h"

using namespace curvemath;

AcGePoint3d Circular::pointAt(double angle) const {
  const Frame f = frame();
  return center + (f.x * std::cos(angle) + f.y * std::sin(angle)) * radius;
}

AcGeVector3d Circular::derivativeAt(double angle) const {
  const Frame f = frame();
  return (f.y * std::cos(angle) - f.x * std::sin(angle)) * radius;
}

bool Circular::angleOf(const AcGePoint3d& p, double& angle) const {
  const Frame f = frame();
  const AcGeVector3d v = p - center;
  const double x = v.dotProduct(f.x), y = v.dotProduct(f.y), z = v.dotProduct(f.z);
  angle = NormalizeAngle(std::atan2(y, x));
  // The distance to the circle itself: the miss in the plane and the height above it are the legs
  // of a right triangle. With radius 5, local (3, 4, 0) gives 0 and local (3, 4, 2) gives 2.
  const double off = std::hypot(std::hypot(x, y) - radius, z);
  return off <= OnCurveTol(size());
}

bool Circular::isValid() const {
  return IsFinite(center) && std::isfinite(radius) && radius > 0.0 && IsFinite(normal) && !normal.isZeroLength();
}

Acad::ErrorStatus Circular::transformBy(const AcGeMatrix3d& m, Circular& out, const AcGePoint3d& startPoint,
                                        double& newStartAngle) const {
  const Frame f = frame();
  double scale = 0.0;
  if (!IsSimilarityInPlane(m, f.x, f.y, scale)) return Acad::eCannotScaleNonUniformly;
  // The normal is rebuilt from the moved axes, so a mirror turns it over: x to -x makes x cross y
  // point to -z. Counter-clockwise about the old normal thus stays counter-clockwise about the new
  // one.
  const AcGeVector3d n = (m * f.x).crossProduct(m * f.y);
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  out.center = m * center;
  out.radius = radius * scale;
  out.normal = n.normal();
  // The new system's x axis is not the image of the old one: angles are
  // measured afresh from the moved start point.
  newStartAngle = AngleInFrame(out.frame(), m * startPoint - out.center);
  return Acad::eOk;
}

Acad::ErrorStatus Circular::toEllipse(const AcGeMatrix3d& m, double start, double end, AcDbEllipse*& ellipse) const {
  ellipse = nullptr;
  const Frame f = frame();
  // The moved curve is m * center + P cos(a) + Q sin(a), where P and Q need not be perpendicular.
  // PrincipalForm finds the true axes and the shift between a and the ellipse's own angle. A full
  // turn ignores the shift, since it may start anywhere.
  const AcGeVector3d P = m * (f.x * radius), Q = m * (f.y * radius);
  const EllipseForm e = PrincipalForm(P, Q);
  if (e.degenerate) return Acad::eDegenerateGeometry;
  auto* result = new AcDbEllipse;
  const bool full = end - start >= kTwoPi - ParamTol(0.0, kTwoPi);
  Acad::ErrorStatus es = result->set(m * center, e.normal, e.major, e.ratio, full ? 0.0 : start - e.shift,
                                     full ? kTwoPi : end - e.shift);
  if (es != Acad::eOk) {
    delete result;
    return es;
  }
  ellipse = result;
  return Acad::eOk;
}

AcGeMatrix3d ProjectionOnto(const AcGePlane& plane) {
  const AcGeVector3d n = plane.normal();
  const AcGePoint3d o = plane.pointOnPlane();
  AcGeMatrix3d m;
  // p' = p - ((p - o) . n) n
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m(r, c) = (r == c ? 1.0 : 0.0) - n[r] * n[c];
    // The offset along the normal; without it points would land on the parallel plane through the
    // origin. For normal +Z and a plane at height 5, the z row becomes 0, 0, 0, 5.
    m(r, 3) = n[r] * o.asVector().dotProduct(n);
  }
  return m;
}

CircularCurve::CircularCurve(const AcGePoint3d& center, const AcGeVector3d& normal, double radius) {
  m_c.center = center;
  m_c.normal = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
  m_c.radius = radius;
}

Acad::ErrorStatus CircularCurve::setCenter(const AcGePoint3d& center) {
  if (!IsFinite(center)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_c.center = center;
  return Acad::eOk;
}

Acad::ErrorStatus CircularCurve::setRadius(double radius) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(radius > 0.0) || !std::isfinite(radius)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_c.radius = radius;
  return Acad::eOk;
}

Acad::ErrorStatus CircularCurve::setNormal(const AcGeVector3d& normal) {
  if (!IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_c.normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus CircularCurve::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const {
  projected = nullptr;
  AcDbEntity* copy = nullptr;
  // The virtual call lets each derived class choose the type of the result.
  Acad::ErrorStatus es = getTransformedCopy(ProjectionOnto(plane), copy);
  if (es == Acad::eCannotScaleNonUniformly) return Acad::eDegenerateGeometry;
  if (es == Acad::eOk) projected = AcDbCurve::cast(copy);
  return es;
}

Acad::ErrorStatus CircularCurve::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_c.center, m_c.normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
