/*
 * Keeps positions apart from displacements: the difference of two points is a vector, and the
 * operators here move a point only by a vector. The mutating methods return the point itself, so
 * calls can be chained. Tolerant and exact equality are separate operations.
 */
#pragma once
// A 2D point in drawing units.

#include <cmath>

#include "platform/ge/tol.h"
#include "platform/ge/vector2d.h"

// A forward declaration is enough here, as transformBy only takes a reference.
class AcGeMatrix2d;

class AcGePoint2d {
 public:
  double x = 0.0;
  double y = 0.0;

  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const AcGePoint2d kOrigin;

  constexpr AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  // Index 0 reads x and every other index reads y, without a range check.
  constexpr double operator[](int i) const { return i == 0 ? x : y; }
  constexpr double& operator[](int i) { return i == 0 ? x : y; }

  double distanceTo(const AcGePoint2d& p) const { return ge::norm2(x - p.x, y - p.y); }
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    // The limit is inclusive, and a NaN coordinate compares unequal.
    return distanceTo(p) <= tol.equalPoint();
  }
  constexpr AcGeVector2d asVector() const { return {x, y}; }
  AcGePoint2d& transformBy(const AcGeMatrix2d& m);
  AcGePoint2d& rotateBy(double angle);  // about the origin
  AcGePoint2d& rotateBy(double angle, const AcGePoint2d& center);

  constexpr AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  constexpr AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  constexpr AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  constexpr AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  constexpr AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  // Exact comparison; use isEqualTo for a tolerance.
  constexpr bool operator==(const AcGePoint2d& p) const { return x == p.x && y == p.y; }
};

// Defined outside the class because the type is incomplete inside its own body.
inline constexpr AcGePoint2d AcGePoint2d::kOrigin{0.0, 0.0};
