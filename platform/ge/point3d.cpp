/*
 * Projects points by solving for the step along a direction that brings the signed distance to
 * zero.
 */
#include "platform/ge/point3d.h"

#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& dir) const {
  const double along = dir.dotProduct(plane.normal());
  if (along == 0.0 || !std::isfinite(along)) return *this;
  // From (0,0,5) along (0,0,-2) to the XY plane, t = -5 / -2 = 2.5.
  const double t = -plane.signedDistanceTo(*this) / along;
  if (!std::isfinite(t)) return *this;
  return *this + dir * t;
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const { return plane.closestPointTo(*this); }

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) { return *this = m * *this; }
