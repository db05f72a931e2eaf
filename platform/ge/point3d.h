#pragma once
// A 3D point in drawing units.

#include <cmath>

#include "platform/ge/point2d.h"
#include "platform/ge/tol.h"
#include "platform/ge/vector3d.h"

class AcGeMatrix3d;
class AcGePlane;

class AcGePoint3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGePoint3d kOrigin;

  constexpr AcGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  constexpr AcGeVector3d asVector() const { return {x, y, z}; }
  constexpr AcGePoint2d convert2d() const { return {x, y}; }  // drops z

  // The point moved along dir until it meets the plane. A dir parallel to the
  // plane (or zero) has no such point: the point comes back unchanged.
  AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& dir) const;
  // The foot of the perpendicular from the point to the plane.
  AcGePoint3d orthoProject(const AcGePlane& plane) const;
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);

  constexpr AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  constexpr AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  constexpr AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  // Exact comparison; use isEqualTo for a tolerance.
  constexpr bool operator==(const AcGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
};

inline constexpr AcGePoint3d AcGePoint3d::kOrigin{0.0, 0.0, 0.0};
