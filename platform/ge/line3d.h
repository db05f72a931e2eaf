#pragma once
// An unbounded 3D line: a point on it and a direction.
//
// A line through two coincident points (zero direction) stands for that point:
// isOn asks for a point within equalPoint of it.

#include "platform/ge/point3d.h"
#include "platform/ge/tol.h"
#include "platform/ge/vector3d.h"

class AcGeLine3d {
 public:
  AcGeLine3d() = default;  // the X axis
  AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2) { set(p1, p2); }
  AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& dir) { set(point, dir); }

  AcGeLine3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2) { return set(p1, p2 - p1); }
  AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& dir);

  const AcGePoint3d& pointOnLine() const { return m_point; }
  // Unit direction; zero for a degenerate line.
  const AcGeVector3d& direction() const { return m_dir; }
  bool isDegenerate() const { return m_dir.x == 0.0 && m_dir.y == 0.0 && m_dir.z == 0.0; }

  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
  double distanceTo(const AcGePoint3d& p) const { return p.distanceTo(closestPointTo(p)); }
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  // Both lines are one: the other's point, and its point one unit along its
  // direction, lie on this line. A degenerate other line needs its point on
  // this line; a degenerate this line needs the other to be the same point.
  bool isColinearTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLine3d& other, const AcGeTol& tol = AcGeContext::gTol) const {
    return m_dir.isParallelTo(other.m_dir, tol);
  }

 private:
  AcGePoint3d m_point{0.0, 0.0, 0.0};
  AcGeVector3d m_dir{1.0, 0.0, 0.0};
};
