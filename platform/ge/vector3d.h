#pragma once
// A 3D vector: a direction with a length, in drawing units.

#include <cmath>

#include "platform/ge/tol.h"

class AcGeMatrix3d;

class AcGeVector3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGeVector3d kIdentity;  // (0, 0, 0)
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  constexpr AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  double length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr double lengthSqrd() const { return x * x + y * y + z * z; }
  constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }

  // Angle between the two directions, in [0, pi]; 0 when either is zero.
  double angleTo(const AcGeVector3d& v) const;
  // The angle by which this vector must turn counter-clockwise about ref (seen
  // from the tip of ref) to point along v, both taken in the plane normal to
  // ref: in [0, 2pi). 0 when either vector is zero or along ref; a zero ref
  // gives the unsigned angleTo.
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const;

  // Unit vector in the same direction; a vector of zero length (tol) stays as it is.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // Some vector perpendicular to this one (the arbitrary-axis rule's x axis).
  AcGeVector3d perpVector() const;
  constexpr AcGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
  // Turns the vector by angle about axis (right-handed).
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);

  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }
  // Same direction (unit vectors within equalVector); false when either is zero.
  bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Same or opposite direction; false when either is zero.
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // |cos| of the angle at most equalVector; false when either is zero.
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const {
    return (*this - v).length() <= tol.equalVector();
  }

  constexpr AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr AcGeVector3d operator-() const { return {-x, -y, -z}; }
  constexpr AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  constexpr AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  constexpr AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  constexpr AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  constexpr AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  constexpr AcGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
  // Exact comparison; use isEqualTo for a tolerance.
  constexpr bool operator==(const AcGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
};

constexpr AcGeVector3d operator*(double s, const AcGeVector3d& v) { return {v.x * s, v.y * s, v.z * s}; }

inline constexpr AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};
