#pragma once
// AcGePoint2d as a Boost.Geometry point, and the box and segment types that the
// engine's spatial indexes are built on.

#include <cmath>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/register/point.hpp>

#include "platform/ge/point2d.h"

BOOST_GEOMETRY_REGISTER_POINT_2D(AcGePoint2d, double, boost::geometry::cs::cartesian, x, y)

// min corner (min x, min y), max corner (max x, max y).
using BgBox = boost::geometry::model::box<AcGePoint2d>;
// first: start point, second: end point.
using Segment = boost::geometry::model::segment<AcGePoint2d>;

inline double MinX(const BgBox& b) { return b.min_corner().x; }
inline double MinY(const BgBox& b) { return b.min_corner().y; }
inline double MaxX(const BgBox& b) { return b.max_corner().x; }
inline double MaxY(const BgBox& b) { return b.max_corner().y; }

// Whether every coordinate of the box is finite.
inline bool FiniteBox(const BgBox& b) {
  return std::isfinite(MinX(b)) && std::isfinite(MinY(b)) && std::isfinite(MaxX(b)) && std::isfinite(MaxY(b));
}

// The box grown by `by` on every side.
inline BgBox GrownBox(const BgBox& b, double by) {
  return BgBox(AcGePoint2d(MinX(b) - by, MinY(b) - by), AcGePoint2d(MaxX(b) + by, MaxY(b) + by));
}
