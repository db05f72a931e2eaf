#pragma once
// A 3D affine transform as a 4x4 matrix acting on column vectors (x, y, z, 1):
// p' = M p. The last row is (0, 0, 0, 1) for every matrix made here; points are
// transformed by the first three rows.

#include "platform/ge/point3d.h"
#include "platform/ge/tol.h"
#include "platform/ge/vector3d.h"

class AcGePlane;

class AcGeMatrix3d {
 public:
  double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  constexpr AcGeMatrix3d() = default;
  static const AcGeMatrix3d kIdentity;

  constexpr double operator()(int row, int col) const { return entry[row][col]; }
  constexpr double& operator()(int row, int col) { return entry[row][col]; }

  AcGeMatrix3d& setToIdentity();
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  // Right-handed rotation by angle about the axis through center; a zero axis gives the identity.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Mirror in a plane.
  AcGeMatrix3d& setToMirroring(const AcGePlane& plane);
  // The transform that takes the system (fromOrigin, fromX, fromY, fromZ) onto
  // (toOrigin, toX, toY, toZ): fromOrigin + a fromX + b fromY + c fromZ goes to
  // toOrigin + a toX + b toY + c toZ. Singular from-axes give the identity.
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                   const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                   const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis);
  // Object coordinates of a planar entity with the given normal to world
  // coordinates, by the arbitrary-axis rule (see arbitraryAxes); origin at the
  // world origin. worldToPlane is its inverse. A zero normal counts as +Z.
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);
  // The plane's own coordinate system (AcGePlane::getCoordSystem) to world and back.
  AcGeMatrix3d& setToPlaneToWorld(const AcGePlane& plane);
  AcGeMatrix3d& setToWorldToPlane(const AcGePlane& plane);
  // The transform whose columns are x, y, z and origin.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;

  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return *this = *this * m; }
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }

  double det() const;  // of the 3x3 linear part
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  // The inverse; a singular matrix stays as it is (invert) or gives the identity (inverse).
  AcGeMatrix3d inverse() const;
  AcGeMatrix3d& invert();
  AcGeMatrix3d transpose() const;
  AcGeMatrix3d& transposeIt();
  AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  // The largest factor by which the transform stretches a length.
  double scale() const;
  // Orthogonal axes of equal length (a similarity: rotation, mirror, uniform scale).
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;

  static AcGeMatrix3d translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin) {
    return AcGeMatrix3d().setToRotation(angle, axis, center);
  }
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin) {
    return AcGeMatrix3d().setToScaling(scale, center);
  }
  static AcGeMatrix3d mirroring(const AcGePlane& plane) { return AcGeMatrix3d().setToMirroring(plane); }
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                    const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                    const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin,
                                             toXAxis, toYAxis, toZAxis);
  }
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }
  static AcGeMatrix3d planeToWorld(const AcGePlane& plane) { return AcGeMatrix3d().setToPlaneToWorld(plane); }
  static AcGeMatrix3d worldToPlane(const AcGePlane& plane) { return AcGeMatrix3d().setToWorldToPlane(plane); }
};

inline constexpr AcGeMatrix3d AcGeMatrix3d::kIdentity{};

inline AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  return {e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
          e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
          e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]};
}
inline AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  const auto& e = m.entry;
  return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
          e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}

// The arbitrary-axis rule: the x and y axes of the object coordinate system of
// a planar entity with normal n. With n normalised, when |n.x| < 1/64 and
// |n.y| < 1/64, x = Y cross n, otherwise x = Z cross n; x is normalised and
// y = n cross x. (x, y, n) is right-handed; n = +Z gives the world axes. A zero
// or non-finite normal counts as +Z.
void arbitraryAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                   AcGeVector3d& zAxis);
