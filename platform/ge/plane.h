#pragma once
// An unbounded plane: a point on it (its origin) and a unit normal.
//
// getCoordSystem follows one rule for every plane, however it was made: the
// origin is the plane's own origin, and the axes are those of the
// arbitrary-axis rule for the normal (arbitraryAxes in matrix3d.h), so that
// (axis1, axis2, normal) is right-handed and the XY plane gets the world axes.
// Two planes with the same origin and normal thus always have the same system.
//
// Degenerate input gets a plane that still holds the given points: a zero or
// non-finite normal gives normal +Z; three collinear points give the plane
// through their line that contains the horizontal direction across it (the
// vertical plane along the line when the line runs along Z); three coincident
// points give the plane through them with normal +Z. isDegenerate tells.

#include "platform/ge/line3d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/tol.h"
#include "platform/ge/vector3d.h"

class AcGePlane {
 public:
  AcGePlane() = default;  // the XY plane
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }
  AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) { set(p1, p2, p3); }

  static const AcGePlane kXYPlane;
  static const AcGePlane kYZPlane;
  static const AcGePlane kZXPlane;

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

  const AcGeVector3d& normal() const { return m_normal; }
  const AcGePoint3d& pointOnPlane() const { return m_origin; }
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;
  bool isDegenerate() const { return m_degenerate; }

  // Signed distance along the normal.
  double signedDistanceTo(const AcGePoint3d& p) const { return (p - m_origin).dotProduct(m_normal); }
  double distanceTo(const AcGePoint3d& p) const;
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const { return p - m_normal * signedDistanceTo(p); }
  // Same plane: parallel normals and each origin on the other plane.
  bool isCoplanarTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const {
    return m_normal.isParallelTo(other.m_normal, tol);
  }
  // Same origin (within equalPoint) and the same normal (within equalVector).
  bool isEqualTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // The normal turned round; the origin stays.
  AcGePlane& reverseNormal();

 private:
  constexpr AcGePlane(double ox, double oy, double oz, double nx, double ny, double nz)
      : m_origin(ox, oy, oz), m_normal(nx, ny, nz) {}

  AcGePoint3d m_origin{0.0, 0.0, 0.0};
  AcGeVector3d m_normal{0.0, 0.0, 1.0};
  bool m_degenerate = false;
};

inline const AcGePlane AcGePlane::kXYPlane{0, 0, 0, 0, 0, 1};
inline const AcGePlane AcGePlane::kYZPlane{0, 0, 0, 1, 0, 0};
inline const AcGePlane AcGePlane::kZXPlane{0, 0, 0, 0, 1, 0};
