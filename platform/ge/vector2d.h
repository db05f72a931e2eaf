#pragma once
// A 2D vector: a direction with a length, in drawing units.

#include <cmath>

#include "platform/ge/tol.h"

class AcGeMatrix2d;

namespace ge {
// sqrt(x^2 + y^2): std::hypot's care is only needed near overflow, and it is slow.
inline double norm2(double x, double y) {
  const double s = x * x + y * y;
  return s < 1e300 ? std::sqrt(s) : std::hypot(x, y);
}
}  // namespace ge

class AcGeVector2d {
 public:
  double x = 0.0;
  double y = 0.0;

  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGeVector2d kIdentity;  // (0, 0)
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  constexpr AcGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  constexpr double operator[](int i) const { return i == 0 ? x : y; }
  constexpr double& operator[](int i) { return i == 0 ? x : y; }

  double length() const { return ge::norm2(x, y); }
  constexpr double lengthSqrd() const { return x * x + y * y; }
  constexpr double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // z of the 3D cross product: positive when v lies counter-clockwise of this.
  constexpr double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }

  // Angle from +X counter-clockwise, in [0, 2pi); 0 for a zero vector.
  double angle() const;
  // Angle between the two directions, in [0, pi]; 0 when either is zero.
  double angleTo(const AcGeVector2d& v) const;

  // Unit vector in the same direction; a vector of zero length (tol) stays as it is.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  constexpr AcGeVector2d perpVector() const { return {-y, x}; }  // turned +90 degrees
  AcGeVector2d& rotateBy(double angle);
  constexpr AcGeVector2d& negate() { x = -x; y = -y; return *this; }
  AcGeVector2d& transformBy(const AcGeMatrix2d& m);

  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }
  // Same direction (unit vectors within equalVector); false when either is zero.
  bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Same or opposite direction; false when either is zero.
  bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // |cos| of the angle at most equalVector; false when either is zero.
  bool isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const {
    return ge::norm2(x - v.x, y - v.y) <= tol.equalVector();
  }

  constexpr AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr AcGeVector2d operator-() const { return {-x, -y}; }
  constexpr AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  constexpr AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  constexpr AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  constexpr AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  constexpr AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  constexpr AcGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
  // Exact comparison; use isEqualTo for a tolerance.
  constexpr bool operator==(const AcGeVector2d& v) const { return x == v.x && y == v.y; }
};

constexpr AcGeVector2d operator*(double s, const AcGeVector2d& v) { return {v.x * s, v.y * s}; }

inline constexpr AcGeVector2d AcGeVector2d::kIdentity{0.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kXAxis{1.0, 0.0};
inline constexpr AcGeVector2d AcGeVector2d::kYAxis{0.0, 1.0};
