/*
 * Computes angles, unit vectors, rotations and direction tests for plane vectors. The direction
 * tests reject zero-length input first and then compare the results of normal(), so the lengths of
 * the two vectors do not affect the answer.
 */
#include "platform/ge/vector2d.h"

#include <numbers>

#include "platform/ge/matrix2d.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// atan2 folded into [0, 2pi); rounding that lands on 2pi, and NaN, give 0.
double fullTurn(double a) {
  if (!(a == a)) return 0.0;
  if (a < 0.0) a += kTwoPi;
  // A tiny negative such as -1e-20 plus 2pi rounds to 2pi itself, which lies outside the range.
  return a >= kTwoPi ? 0.0 : a;
}
}  // namespace

double AcGeVector2d::angle() const { return fullTurn(std::atan2(y, x)); }

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
  // atan2 needs no unit vectors and stays accurate near 0 and pi, where acos of the cosine loses
  // digits.
  const double a = std::atan2(std::fabs(crossProduct(v)), dotProduct(v));
  return a == a ? a : 0.0;
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  const double len = length();
  // The negated test also catches a NaN length, so such a vector comes back unchanged, as does one
  // of infinite length.
  if (!(len > tol.equalVector()) || !std::isfinite(len)) return *this;
  return {x / len, y / len};
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) { return *this = normal(tol); }

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Both arguments are computed before set() writes x, so the new y still uses the old x.
  return set(c * x - s * y, s * x + c * y);
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m) { return *this = m * *this; }

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return normal(tol).isEqualTo(v.normal(tol), tol);
}

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  if (isZeroLength(tol) || v.isZeroLength(tol)) return false;
  return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}
