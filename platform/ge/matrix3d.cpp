/*
 * Builds and analyses 3D affine transforms held as 4x4 matrices, and derives a full set of axes
 * from a single normal. The setters begin with the identity and overwrite the linear part and the
 * last column. Plane transforms go through setCoordSystem, with axes taken either from
 * arbitraryAxes or from the plane itself; the opposite direction is got by transposing or
 * inverting. Aligning two frames chains one inverse and one product. Determinant and singularity
 * tests look at the upper 3x3 part alone.
 */
#include "platform/ge/matrix3d.h"

#include <cmath>

#include "platform/ge/plane.h"

void arbitraryAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) {
  const double len = normal.length();
  // The negated test sends NaN here too, along with zero and infinite lengths.
  if (!(len > 0.0) || !std::isfinite(len)) {
    xAxis = AcGeVector3d::kXAxis;
    yAxis = AcGeVector3d::kYAxis;
    zAxis = AcGeVector3d::kZAxis;
    return;
  }
  const AcGeVector3d n = normal / len;
  constexpr double kLimit = 1.0 / 64.0;
  // Near the Z axis, Z cross n would be almost zero and its direction unstable, so Y is used
  // there. For n = (0, 0, 1), Y cross n is (1, 0, 0) and n cross x is (0, 1, 0). For n = (1, 0, 0)
  // the other branch gives x = (0, 1, 0) and y = (0, 0, 1). The limit is part of the rule:
  // changing it would turn the axes of normals near the threshold.
  AcGeVector3d ax = (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                          : AcGeVector3d::kZAxis.crossProduct(n);
  // The length cannot vanish: in the Z branch at least one of |n.x| and |n.y| is 1/64 or more, and
  // in the Y branch n is close to the Z axis.
  ax /= ax.length();
  xAxis = ax;
  yAxis = n.crossProduct(ax);
  zAxis = n;
}

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() { return *this = AcGeMatrix3d(); }

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  setToIdentity();
  const double len = axis.length();
  // The identity is already in place, so an axis without a usable direction simply returns it,
  // whatever the angle and center.
  if (!(len > 0.0) || !std::isfinite(len)) return *this;
  const AcGeVector3d u = axis / len;
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  // Rodrigues' rotation formula.
  entry[0][0] = c + u.x * u.x * t;
  // The sign of the s terms sets the turning sense. For u = (0, 0, 1) and a quarter turn, c = 0, s
  // = 1 and t = 1, so this entry is -1 and entry[1][0] is 1: X goes to Y.
  entry[0][1] = u.x * u.y * t - u.z * s;
  entry[0][2] = u.x * u.z * t + u.y * s;
  entry[1][0] = u.y * u.x * t + u.z * s;
  entry[1][1] = c + u.y * u.y * t;
  entry[1][2] = u.y * u.z * t - u.x * s;
  entry[2][0] = u.z * u.x * t - u.y * s;
  entry[2][1] = u.z * u.y * t + u.x * s;
  entry[2][2] = c + u.z * u.z * t;
  // Needs the finished linear part: the translation is center minus the rotated center, which
  // leaves points on the axis where they are.
  for (int i = 0; i < 3; ++i)
    entry[i][3] = center[i] - (entry[i][0] * center.x + entry[i][1] * center.y + entry[i][2] * center.z);
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scale, const AcGePoint3d& center) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][i] = scale;
    entry[i][3] = center[i] * (1.0 - scale);
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& plane) {
  // p' = p - 2 ((p - o) . n) n
  const AcGeVector3d& n = plane.normal();
  const AcGePoint3d& o = plane.pointOnPlane();
  // Offset of the plane from the world origin along n; the formula relies on n having unit length.
  // For the plane z = 5 with n = (0, 0, 1), od is 5, entry[2][2] is -1 and entry[2][3] is 10, so z
  // = 7 goes to 3.
  const double od = o.asVector().dotProduct(n);
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) entry[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
    entry[i][3] = 2.0 * od * n[i];
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][0] = xAxis[i];
    entry[i][1] = yAxis[i];
    entry[i][2] = zAxis[i];
    entry[i][3] = origin[i];
  }
  return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  for (int i = 0; i < 3; ++i) {
    xAxis[i] = entry[i][0];
    yAxis[i] = entry[i][1];
    zAxis[i] = entry[i][2];
    origin[i] = entry[i][3];
  }
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
  // Goes from world to source-frame coordinates (a, b, c) and from there to the target frame. Only
  // the source axes must be independent; flat target axes are accepted and give a projection.
  AcGeMatrix3d from;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  if (from.isSingular()) return setToIdentity();
  AcGeMatrix3d to;
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  return *this = to * from.inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  AcGeVector3d ax, ay, az;
  arbitraryAxes(normal, ax, ay, az);
  return setCoordSystem(AcGePoint3d::kOrigin, ax, ay, az);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  setToPlaneToWorld(normal);
  return transposeIt();  // orthonormal axes, no translation
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
  AcGePoint3d o;
  AcGeVector3d a1, a2;
  plane.getCoordSystem(o, a1, a2);
  return setCoordSystem(o, a1, a2, plane.normal());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) {
  setToPlaneToWorld(plane);
  // A transpose would not do here, because this matrix also carries the plane's origin as a
  // translation.
  return invert();
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  // The product is collected apart from both factors, so *this may be overwritten with it
  // afterwards.
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

// Expansion along the first row. The result is the signed volume factor: uniform scaling by 2
// gives 8, and a mirror gives a negative value.
double AcGeMatrix3d::det() const {
  const auto& e = entry;
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  // Relative to the lengths of the axes, so the scale of the drawing does not matter.
  double lengths = 1.0;
  // The product of the axis lengths is the largest |det| such axes can have, so the ratio tested
  // below runs from 0 for coplanar axes to 1 for perpendicular ones.
  for (int j = 0; j < 3; ++j) lengths *= std::sqrt(entry[0][j] * entry[0][j] + entry[1][j] * entry[1][j] + entry[2][j] * entry[2][j]);
  const double d = det();
  return !(std::fabs(d) > tol.equalVector() * lengths) || !std::isfinite(d);
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  if (isSingular()) return AcGeMatrix3d();
  const auto& e = entry;
  const double d = det();
  AcGeMatrix3d r;
  auto& q = r.entry;
  // Each entry is a cofactor of the transposed position divided by d, hence the swapped indices.
  // The order of the terms already carries the alternating sign.
  q[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
  q[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
  q[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
  q[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
  q[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
  q[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
  q[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
  q[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
  q[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
  // Uses the inverted rows from above to undo the translation: minus the inverse linear part times
  // the old last column.
  for (int i = 0; i < 3; ++i) q[i][3] = -(q[i][0] * e[0][3] + q[i][1] * e[1][3] + q[i][2] * e[2][3]);
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
  if (!isSingular()) *this = inverse();
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  // All 4x4 entries are swapped, so a translation would land in the last row. The result is an
  // affine transform again only when the translation is zero.
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.entry[i][j] = entry[j][i];
  return r;
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() { return *this = transpose(); }

double AcGeMatrix3d::scale() const {
  double best = 0.0;
  for (int j = 0; j < 3; ++j) {
    const double l = std::sqrt(entry[0][j] * entry[0][j] + entry[1][j] * entry[1][j] + entry[2][j] * entry[2][j]);
    if (l > best) best = l;
  }
  return best;
}

// Lengths are compared relative to l0 and dot products relative to its square, so a uniform scale
// of 1000 is judged like one of 1. The sign of the determinant is not looked at, which lets
// mirrors pass, and the translation plays no part.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGeVector3d c[3];
  for (int j = 0; j < 3; ++j) c[j].set(entry[0][j], entry[1][j], entry[2][j]);
  const double l0 = c[0].length();
  if (!(l0 > 0.0) || !std::isfinite(l0)) return false;
  for (int j = 1; j < 3; ++j)
    if (!(std::fabs(c[j].length() - l0) <= tol.equalVector() * l0)) return false;
  const double l2 = l0 * l0;
  return std::fabs(c[0].dotProduct(c[1])) <= tol.equalVector() * l2 &&
         std::fabs(c[0].dotProduct(c[2])) <= tol.equalVector() * l2 &&
         std::fabs(c[1].dotProduct(c[2])) <= tol.equalVector() * l2;
}

// Compares entry by entry with an absolute tolerance, last row included; NaN never compares equal.
bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= tol.equalVector())) return false;
  return true;
}
