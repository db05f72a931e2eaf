// The Boost.Geometry overlay and relate code of the hulls, kept in one file:
// it dominates the engine's compile time.
// Boost's overlay trips g++'s flow analysis in its own rescaling code.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <string>
#include <variant>

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/relation.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include "engine/hull.h"
#include "platform/win/debug_output.h"

namespace bg = boost::geometry;

bool UniteHullPolygons(const HullPolygon& a, const HullPolygon& b, HullPolygon& united) {
  HullPolygon ca = a, cb = b;
  bg::correct(ca);
  bg::correct(cb);
  bg::model::multi_polygon<HullPolygon> result;
  try {
    bg::union_(ca, cb, result);
  } catch (const bg::overlay_invalid_input_exception& e) {
    OutputDebugStringA(e.what());
    return false;
  }
  // No polygon at all (degenerate input) leaves the hulls as they were.
  if (result.size() != 1) return false;
  united = std::move(result.front());
  return true;
}

namespace {

using HullLine = bg::model::linestring<AcGePoint2d>;
using HullShape = std::variant<AcGePoint2d, HullLine, HullPolygon>;

HullShape ShapeOf(const CTndConvexHull& hull) {
  if (hull.IsRing()) {
    HullPolygon polygon = hull.m_Polygon;
    bg::correct(polygon);
    return polygon;
  }
  HullLine line;
  for (const AcGePoint2d& p : hull.m_Chain)
    if (line.empty() || !(p == line.back())) line.push_back(p);
  // A chain without two distinct points is a point.
  if (line.size() < 2) return line.empty() ? AcGePoint2d() : line.front();
  return line;
}

// Lower dimension first, as the chain's line comes before a ring.
int Dimension(const HullShape& s) { return static_cast<int>(s.index()); }

bool MatchesTouch(const std::string& m) {
  if (m.size() < 9 || m[0] != 'F') return false;
  auto meets = [](char c) { return c != 'F'; };
  return meets(m[1]) || meets(m[3]) || meets(m[4]);
}

}  // namespace

bool HullShapesTouch(const CTndConvexHull& a, const CTndConvexHull& b) {
  // A chain that kept no point has no place to touch or bridge.
  if ((!a.IsRing() && a.m_Chain.empty()) || (!b.IsRing() && b.m_Chain.empty())) return true;
  HullShape sa = ShapeOf(a), sb = ShapeOf(b);
  if (Dimension(sb) < Dimension(sa)) std::swap(sa, sb);
  try {
    return std::visit([](const auto& g1, const auto& g2) { return MatchesTouch(bg::relation(g1, g2).str()); }, sa, sb);
  } catch (const bg::exception& e) {
    // Shapes the relate cannot judge get no bridge.
    OutputDebugStringA(e.what());
    return true;
  }
}
