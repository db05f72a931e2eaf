#pragma once
// The transform that takes a plane's own system onto XY, as the engine
// brings its working plane into XY.

#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

inline AcGeMatrix3d PlaneToXY(const AcGePlane& plane) {
  AcGePoint3d o;
  AcGeVector3d u, v;
  plane.getCoordSystem(o, u, v);
  return AcGeMatrix3d::alignCoordSys(o, u, v, plane.normal(), AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                     AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
}
