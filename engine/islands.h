#pragma once
// Relations between the loops of a run: which loops lie directly inside which
// (islands), the outlines of groups of touching islands, the largest loops
// whose boundaries do not meet (for the outer-area display), and the parts of
// a graph that lie inside loops already found.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include <boost/geometry/index/rtree.hpp>

#include "engine/closed_loop.h"
#include "engine/node_graph.h"

// Loops by box, for "which loops may hold this point".
class CLoopLocator {
 public:
  CLoopLocator() = default;
  explicit CLoopLocator(const LoopList& loops);
  void Insert(LoopList::const_iterator loop);
  // A loop whose polygon holds the point strictly inside.
  bool StrictlyInsideAny(const AcGePoint2d& point) const;

 private:
  using Value = std::pair<BgBox, LoopList::const_iterator>;
  boost::geometry::index::rtree<Value, boost::geometry::index::quadratic<16, 4>> m_Tree;
};

// Point number i of a set of points.
using PointAt = std::function<AcGePoint2d(std::size_t)>;

// The order in which a bulk-loaded R*-tree (at most 16, at least 4 values a
// node) holds the points 0 to count - 1, which is the order its queries
// report them in.
std::vector<std::size_t> RTreePackOrder(std::size_t count, const PointAt& point);

// Points for "which of them lie in this box": counted into a grid of about
// one cell for every two points over their box.
class CPointBuckets {
 public:
  CPointBuckets(std::size_t count, const PointAt& point);
  explicit CPointBuckets(const std::vector<AcGePoint2d>& points);
  // False when the points crowd into a few cells, where slabs serve better.
  bool Even() const { return m_Even; }
  // As CPointSlabs::Query; only when Even.
  void Query(const BgBox& box, std::size_t below, std::vector<std::size_t>& found) const;
  // Calls visit(number, point) for each point Query would append.
  template <class Visit>
  void ForEachIn(const BgBox& box, std::size_t below, Visit&& visit) const;

 private:
  void Build(const AcGePoint2d* points, std::size_t count);
  std::size_t Column(double x) const;
  std::size_t Row(double y) const;
  // Cell by cell, each by number; 32 bits (Even is false for more points).
  // The points themselves are kept in the same order, so that a query reads
  // them where it reads the numbers.
  std::vector<AcGePoint2d> m_Points;
  std::vector<std::uint32_t> m_Numbers;
  std::vector<std::uint32_t> m_CellStart;  // cell c from m_CellStart[c + 1]; one more for the end
  double m_X0 = 0, m_Y0 = 0, m_ScaleX = 0, m_ScaleY = 0, m_LastColumn = 0, m_LastRow = 0;
  std::size_t m_Columns = 1, m_Rows = 1;
  bool m_Even = true;
};

// Points for "which of them lie in this box": sorted by x into slabs of about
// the square root of their number, each sorted by y.
class CPointSlabs {
 public:
  CPointSlabs(std::size_t count, const PointAt& point);
  // Appends, in no particular order, the numbers of the points the box covers
  // (its bounds included), leaving out every number from `below` on.
  void Query(const BgBox& box, std::size_t below, std::vector<std::size_t>& found) const;
  // Calls visit(number, point) for each point Query would append.
  template <class Visit>
  void ForEachIn(const BgBox& box, std::size_t below, Visit&& visit) const;

 private:
  struct Entry {
    double x, y;
    std::size_t index;
  };
  std::vector<Entry> m_Entries;          // slab by slab
  std::vector<std::size_t> m_SlabStart;  // and one past the last
  std::vector<double> m_SlabMinX, m_SlabMaxX;
};

// For each point, whether it lies strictly inside the loop's polygon (its
// boundary excluded), as Boost.Geometry's point-in-polygon test decides;
// many points at once are tested in one pass over the ring.
std::vector<char> StrictlyInsideLoop(const CTndClosedLoop& loop, const std::vector<AcGePoint2d>& points);

// Sorts the loops by area, smallest first, and gives every loop the loops whose
// inner point lies strictly inside it and that no smaller loop holds.
// StatusFailed for an empty list or with island detection off.
int FindIslands(LoopList& loops);
// The same, and appends to `holders` the loops given islands, in list order:
// the only loops BuildIslandOutlines has anything to do for.
int FindIslands(LoopList& loops, std::vector<LoopRef>& holders);
// One outline per group of touching islands of the loop; parts of the islands'
// graph inside an outline already traced get none.
int BuildIslandOutlines(CTndClosedLoop& loop);
// Largest first: a loop is picked unless a larger picked loop overlaps,
// touches, holds or lies inside it. Output flags are all false afterwards.
int SelectDisjointLoops(LoopList& candidates, std::deque<LoopRef>& picked);
// Erases the connected parts of the map that lie inside one of the loops,
// taken in turn from the part of the smallest node id.
int RemoveEnclosedComponents(NodeMap& map, const LoopList& loops);
int RemoveEnclosedComponents(NodeMap& map, const CLoopLocator& loops);
