/*
 * Builds, combines and inverts 2D affine transforms held as 3x3 matrices. The setters start from
 * the identity, fill the 2x2 linear part and then the last column, and return *this so calls can
 * be chained. Alignment of two frames is composed from setCoordSystem, inverse and the product.
 * isSingular guards the divisions by the determinant, so degenerate input ends in a defined matrix
 * instead of infinities.
 */
#include "platform/ge/matrix2d.h"

#include <cmath>

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() { return *this = AcGeMatrix2d(); }

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v) {
  setToIdentity();
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
  const double c = std::cos(angle), s = std::sin(angle);
  setToIdentity();
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  // Keep the centre fixed: t = center - R center.
  entry[0][2] = center.x - (c * center.x - s * center.y);
  entry[1][2] = center.y - (s * center.x + c * center.y);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scale, const AcGePoint2d& center) {
  setToIdentity();
  entry[0][0] = entry[1][1] = scale;
  // This translation keeps the centre fixed: with scale 2 and center.x 3 it is -3, and 2 * 3 - 3
  // gives 3 again.
  entry[0][2] = center.x * (1.0 - scale);
  entry[1][2] = center.y * (1.0 - scale);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& point, const AcGeVector2d& dir) {
  const double len = dir.length();
  // Written as a negated comparison so that a NaN length also takes the identity branch, as do
  // zero and infinite lengths.
  if (!(len > 0.0) || !std::isfinite(len)) return setToIdentity();
  const double ux = dir.x / len, uy = dir.y / len;
  // Reflection in the line: 2 u u^T - I, about the point.
  setToIdentity();
  entry[0][0] = 2 * ux * ux - 1;
  entry[0][1] = 2 * ux * uy;
  entry[1][0] = 2 * ux * uy;
  entry[1][1] = 2 * uy * uy - 1;
  // Reads the linear part set just above, so it has to come after it; the translation is point
  // minus the reflected point.
  entry[0][2] = point.x - (entry[0][0] * point.x + entry[0][1] * point.y);
  entry[1][2] = point.y - (entry[1][0] * point.x + entry[1][1] * point.y);
  return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0,
                                           const AcGeVector2d& e1) {
  setToIdentity();
  entry[0][0] = e0.x;
  entry[1][0] = e0.y;
  entry[0][1] = e1.x;
  entry[1][1] = e1.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  return *this;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const {
  origin.set(entry[0][2], entry[1][2]);
  e0.set(entry[0][0], entry[1][0]);
  e1.set(entry[0][1], entry[1][1]);
}

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                               const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
  // The inverse of from turns a world point into its coordinates (a, b) in the source frame, and
  // to then places the same (a, b) in the target frame. The right-hand factor acts first.
  AcGeMatrix2d from;
  from.setCoordSystem(fromOrigin, fromE0, fromE1);
  if (from.isSingular()) return setToIdentity();
  AcGeMatrix2d to;
  to.setCoordSystem(toOrigin, toE0, toE1);
  return *this = to * from.inverse();
}

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const {
  // Summing into a separate matrix lets the compound operators assign the product back to one of
  // its own factors.
  AcGeMatrix2d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

double AcGeMatrix2d::det() const { return entry[0][0] * entry[1][1] - entry[0][1] * entry[1][0]; }

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const {
  // Relative to the lengths of the axes, so the scale of the drawing does not matter.
  const double a = std::hypot(entry[0][0], entry[1][0]);
  const double b = std::hypot(entry[0][1], entry[1][1]);
  const double d = det();
  // Uniform scaling by 1e-6 has det 1e-12 and a * b 1e-12, a ratio of 1, so it is not singular. A
  // zero-length axis gives 0 > 0, which is false, and NaN also counts as singular.
  return !(std::fabs(d) > tol.equalVector() * a * b) || !std::isfinite(d);
}

AcGeMatrix2d AcGeMatrix2d::inverse() const {
  if (isSingular()) return AcGeMatrix2d();
  const double d = det();
  AcGeMatrix2d r;
  r.entry[0][0] = entry[1][1] / d;
  r.entry[0][1] = -entry[0][1] / d;
  r.entry[1][0] = -entry[1][0] / d;
  r.entry[1][1] = entry[0][0] / d;
  // The inverse translation is minus the inverted linear part applied to the old translation, so
  // it needs the four entries above.
  r.entry[0][2] = -(r.entry[0][0] * entry[0][2] + r.entry[0][1] * entry[1][2]);
  r.entry[1][2] = -(r.entry[1][0] * entry[0][2] + r.entry[1][1] * entry[1][2]);
  return r;
}

AcGeMatrix2d& AcGeMatrix2d::invert() {
  if (!isSingular()) *this = inverse();
  return *this;
}

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const {
  // The tolerance is absolute and applies to translations as well as axes; a NaN entry makes the
  // matrices unequal.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
  return true;
}
