/*
 * Computes angles, unit vectors, rotations and direction tests for vectors in space. Rotation and
 * transformation go through AcGeMatrix3d, and the direction tests compare unit vectors after
 * rejecting zero-length input.
 */
#include "platform/ge/vector3d.h"

#include <numbers>

#include "platform/ge/matrix3d.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  const double a = std::atan2(crossProduct(v).length(), dotProduct(v));
  return a == a ? a : 0.0;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const {
  const double rl = ref.length();
  if (!(rl > 0.0) || !std::isfinite(rl)) return angleTo(v);
  const AcGeVector3d r = ref / rl;
  // Taking away the part along r leaves both vectors in the plane normal to ref.
  const AcGeVector3d a = *this - r * dotProduct(r);
  const AcGeVector3d b = v - r * v.dotProduct(r);
  // The cross product of a and b lies along r, so its dot product with r carries the sign of the
  // turn. From +X to +Y about -Z this is atan2(-1, 0) = -pi/2, which becomes 3pi/2 below.
  double ang = std::atan2(a.crossProduct(b).dotProduct(r), a.dotProduct(b));
  if (!(ang == ang)) return 0.0;
  if (ang < 0.0) ang += kTwoPi;
  return ang >= kTwoPi ? 0.0 : ang;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  const double len = length();
  // A NaN, infinite or too short length returns the vector as it is, so callers that need a unit
  // vector must check for it.
  if (!(len > tol.equalVector()) || !std::isfinite(len)) return *this;
  return {x / len, y / len, z / len};
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) { return *this = normal(tol); }

AcGeVector3d AcGeVector3d::perpVector() const {
  // arbitraryAxes fills all three axes; only the first is wanted here.
  AcGeVector3d ax, ay, az;
  arbitraryAxes(*this, ax, ay, az);
  return ax;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return *this = AcGeMatrix3d::rotation(angle, axis) * *this;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return normal(tol).isEqualTo(v.normal(tol), tol);
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}
