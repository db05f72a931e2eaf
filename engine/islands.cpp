#include "engine/islands.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/strategies/cartesian/point_in_poly_winding.hpp>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/loop_entities.h"
#include "engine/loop_tracing.h"
#include "engine/radix_sort.h"
#include "engine/status.h"
#include "host/settings.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

bool IslandDetectionOn() { return GlobalSettings && GlobalSettings->IsIslandDetectionOn(); }
bool OptimizeBoundaryOn() { return GlobalSettings && GlobalSettings->m_optimize_boundary > 0; }

bool StrictlyInside(const AcGePoint2d& p, const CTndClosedLoop& loop) {
  return !loop.OuterRing().empty() && bg::within(p, loop.m_Polygon);
}

// The test point of a graph: the point of the node with the smallest id.
AcGePoint3d SmallestNodePoint(const NodeMap& map) {
  const CTndBoundaryNode& b = *map.begin()->second.begin();
  return EdgeEndPoint(b, static_cast<std::int16_t>(1 - b.m_End));
}

// Rings of island outlines by box, tried in the order they were traced.
class OutlineRings {
 public:
  void Add(IndexedPointMap points) {
    if (points.empty()) return;
    BgBox box(AcGePoint2d(points.begin()->second.x, points.begin()->second.y),
              AcGePoint2d(points.begin()->second.x, points.begin()->second.y));
    for (const auto& [key, p] : points) bg::expand(box, AcGePoint2d(p.x, p.y));
    m_Tree.insert(std::make_pair(box, m_Rings.size()));
    m_Rings.push_back(std::move(points));
  }
  bool Holds(const AcGePoint3d& p) const {
    std::vector<std::pair<BgBox, std::size_t>> found;
    m_Tree.query(bgi::covers(AcGePoint2d(p.x, p.y)), std::back_inserter(found));
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& f : found) {
      if (IsPointInLoop(m_Rings[f.second], p)) return true;
    }
    return false;
  }

 private:
  std::vector<IndexedPointMap> m_Rings;
  bgi::rtree<std::pair<BgBox, std::size_t>, bgi::quadratic<16, 4>> m_Tree;
};

// A list of elements it does not own: whatever happens, they are handed back
// to nobody rather than destroyed.
class BorrowedElements {
 public:
  ~BorrowedElements() {
    while (!m_List.empty()) m_List.release(m_List.begin());
  }
  ElementList& list() { return m_List; }

 private:
  ElementList m_List;
};

// A hint that the line holding `address` is wanted soon.
inline void Prefetch(const void* address) { __builtin_prefetch(address, 0, 3); }

// Lists are visited far ahead of where the work is, so that the records'
// lines are on their way while the records before them are worked on.
constexpr std::size_t kAhead = 16;

// A loop beside its area's key.
struct KeyedLoop {
  std::uint64_t key;
  LoopRef loop;
  double Area() const { return OrderedKeyValue(key); }
};

// The loops in a stable order of their areas, smallest first or largest
// first. The keys are gathered into an array and sorted there, then the
// loops are relinked in that order: the list's own merge sort would read two
// loop records, far apart, at every step. Returns the loops in their new
// order with their areas, and in `ordered` whether the areas hold no NaN
// (which no order can place). With `innerPoints`, also the loops' inner
// points in the new order, read while the records are at hand.
std::vector<KeyedLoop> SortByArea(LoopList& loops, bool largestFirst, bool& ordered,
                                  std::vector<AcGePoint2d>* innerPoints = nullptr) {
  std::vector<KeyedLoop> keyed;
  keyed.reserve(loops.size());
  ordered = true;
  for (LoopRef it = loops.begin(); it != loops.end(); ++it) {
    const double area = it->Area();
    ordered = ordered && !std::isnan(area);
    keyed.push_back({OrderedKey(area), it});
  }
  if (!ordered) {
    // The order a stable sort leaves with the areas' own comparison.
    std::stable_sort(keyed.begin(), keyed.end(), [largestFirst](const KeyedLoop& a, const KeyedLoop& b) {
      return largestFirst ? a.Area() > b.Area() : a.Area() < b.Area();
    });
  } else {
    if (largestFirst)
      for (KeyedLoop& e : keyed) e.key = ~e.key;
    constexpr std::size_t kRadixFrom = 256;  // below, clearing the digit counts costs more than it saves
    if (keyed.size() < kRadixFrom)
      std::stable_sort(keyed.begin(), keyed.end(), [](const KeyedLoop& a, const KeyedLoop& b) { return a.key < b.key; });
    else
      StableRadixSort(keyed, [](const KeyedLoop& e) { return e.key; });
    if (largestFirst)
      for (KeyedLoop& e : keyed) e.key = ~e.key;
  }
  const std::size_t n = keyed.size();
  if (innerPoints) innerPoints->resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Moving a loop writes its own links and those of its neighbours.
    if (i + kAhead < n) {
      const CTndClosedLoop& ahead = *keyed[i + kAhead].loop;
      Prefetch(&ahead);
      if (innerPoints) Prefetch(&ahead.m_InnerPoint);
    }
    if (i + kAhead / 2 < n) {
      const LoopRef near = keyed[i + kAhead / 2].loop;
      if (near != loops.begin()) Prefetch(&*std::prev(near));
      if (const LoopRef after = std::next(near); after != loops.end()) Prefetch(&*after);
    }
    loops.splice(loops.end(), loops, keyed[i].loop);
    if (innerPoints) (*innerPoints)[i] = keyed[i].loop->m_InnerPoint;
  }
  return keyed;
}

// A point some query found, by its number.
struct Candidate {
  std::size_t number;
  AcGePoint2d point;
};

// The x range outside which an edge has no say on a point in the
// point-in-polygon test: it compares x coordinates with a tolerance of
// epsilon times the larger magnitude (at least 1), and an edge whose ends
// lie beyond px -/+ this margin on one side is neither equal to px at an
// end nor across it, whatever the ends' magnitudes.
double XMargin(double px) { return 4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(px)); }

using Winding = bg::strategy::within::cartesian_winding<>;

// As bg::within(p, loop.m_Polygon) for a polygon with no holes and a ring of
// at least four points: the same winding rule over the same edges in the
// same order (a counter-clockwise ring is walked backwards from its last
// point), leaving out the edges that cannot count.
bool WithinOuterRing(const AcGePoint2d& p, const LoopRing& ring) {
  const double margin = XMargin(p.x), lo = p.x - margin, hi = p.x + margin;  // NaN bounds leave nothing out
  Winding::state_type state;
  for (std::size_t j = ring.size() - 1; j > 0; --j) {
    const AcGePoint2d& s1 = ring[j];
    const AcGePoint2d& s2 = ring[j - 1];
    if ((s1.x < lo && s2.x < lo) || (s1.x > hi && s2.x > hi)) continue;
    if (!Winding::apply(p, s1, s2, state)) break;  // on the boundary
  }
  return Winding::result(state) == 1;
}

constexpr std::size_t kManyPoints = 16;

// For each point, whether it lies strictly inside the loop's polygon, as
// StrictlyInside decides it. For many points the ring is read once: each
// edge is applied only to the points whose x it can affect, found by binary
// search among the points in x order; each point still sees its edges in the
// order of the single test.
void MarkStrictlyInside(const CTndClosedLoop& loop, const std::vector<Candidate>& points, std::vector<char>& inside) {
  const std::size_t k = points.size();
  inside.assign(k, 0);
  const LoopRing& ring = loop.OuterRing();
  if (ring.empty()) return;
  if (!loop.m_Polygon.inners().empty() || ring.size() < 4) {
    for (std::size_t i = 0; i < k; ++i) inside[i] = bg::within(points[i].point, loop.m_Polygon);
    return;
  }
  const auto finite = [](const Candidate& c) { return std::isfinite(c.point.x); };
  if (k < kManyPoints || !std::all_of(points.begin(), points.end(), finite)) {
    for (std::size_t i = 0; i < k; ++i) inside[i] = WithinOuterRing(points[i].point, ring);
    return;
  }
  std::vector<std::size_t> byX(k);
  for (std::size_t i = 0; i < k; ++i) byX[i] = i;
  std::sort(byX.begin(), byX.end(), [&points](std::size_t a, std::size_t b) { return points[a].point.x < points[b].point.x; });
  std::vector<double> xs(k);
  double widest = 0;
  for (std::size_t i = 0; i < k; ++i) {
    xs[i] = points[byX[i]].point.x;
    widest = std::max(widest, XMargin(xs[i]));
  }
  std::vector<Winding::state_type> states(k);
  for (std::size_t j = ring.size() - 1; j > 0; --j) {
    const AcGePoint2d& s1 = ring[j];
    const AcGePoint2d& s2 = ring[j - 1];
    // The points within every margin of the edge's span, and a little more.
    const auto first = std::lower_bound(xs.begin(), xs.end(), std::min(s1.x, s2.x) - widest);
    const auto last = std::upper_bound(first, xs.end(), std::max(s1.x, s2.x) + widest);
    for (auto it = first; it != last; ++it) {
      const std::size_t i = byX[static_cast<std::size_t>(it - xs.begin())];
      Winding::apply(points[i].point, s1, s2, states[i]);  // after a touch the result stays "on the boundary"
    }
  }
  for (std::size_t i = 0; i < k; ++i) inside[i] = Winding::result(states[i]) == 1;
}

}  // namespace

CLoopLocator::CLoopLocator(const LoopList& loops) {
  std::vector<Value> values;
  for (auto it = loops.begin(); it != loops.end(); ++it) values.emplace_back(it->m_Box, it);
  m_Tree = decltype(m_Tree)(values.begin(), values.end());
}

void CLoopLocator::Insert(LoopList::const_iterator loop) { m_Tree.insert(Value(loop->m_Box, loop)); }

bool CLoopLocator::StrictlyInsideAny(const AcGePoint2d& point) const {
  for (auto it = m_Tree.qbegin(bgi::covers(point)); it != m_Tree.qend(); ++it) {
    if (StrictlyInside(point, *it->second)) return true;
  }
  return false;
}

namespace {

constexpr std::size_t PackMax = 16, PackMin = 4;

// The tree's split of a run of values into a first part of whole subtrees
// and the rest, so that every subtree holds between min and max values.
std::size_t PackMedianCount(std::size_t count, std::size_t subtreeMax, std::size_t subtreeMin) {
  std::size_t n = count / subtreeMax;
  std::size_t r = count % subtreeMax;
  std::size_t median = (n / 2) * subtreeMax;
  if (r != 0) {
    if (subtreeMin <= r) {
      median = ((n + 1) / 2) * subtreeMax;
    } else {
      const std::size_t rest = count - subtreeMin;
      n = rest / subtreeMax;
      r = rest % subtreeMax;
      if (r == 0) median = ((n + 1) / 2) * subtreeMax;
      else if (n == 0) median = r;
      else median = ((n + 2) / 2) * subtreeMax;
    }
  }
  return median;
}

struct PackEntry {
  double c[2];
  std::size_t index;
};

struct PackCounts {
  std::size_t max, min;  // values a subtree of this level holds at most, at least
};

struct PackBounds {
  double min[2], max[2];
};

void PackLevel(std::vector<PackEntry>& entries, std::size_t lo, std::size_t hi, const PackBounds& hint,
               PackCounts counts);

// A run of values that spans more than one subtree of this level: split at
// the tree's median count along the hint box's longer edge (the first on a
// tie), and the hint box halved there, not refitted to the halves.
void PackPackets(std::vector<PackEntry>& entries, std::size_t lo, std::size_t hi, const PackBounds& hint,
                 PackCounts counts, PackCounts next) {
  if (hi - lo <= counts.max) {
    PackLevel(entries, lo, hi, hint, next);
    return;
  }
  const std::size_t median = lo + PackMedianCount(hi - lo, counts.max, counts.min);
  const int d = hint.max[0] - hint.min[0] < hint.max[1] - hint.min[1] ? 1 : 0;
  const auto first = entries.begin();
  std::nth_element(first + static_cast<std::ptrdiff_t>(lo), first + static_cast<std::ptrdiff_t>(median),
                   first + static_cast<std::ptrdiff_t>(hi),
                   [d](const PackEntry& a, const PackEntry& b) { return a.c[d] < b.c[d]; });
  PackBounds left = hint, right = hint;
  const double middle = hint.min[d] + (hint.max[d] - hint.min[d]) / 2;
  left.max[d] = middle;
  right.min[d] = middle;
  PackPackets(entries, lo, median, left, counts, next);
  PackPackets(entries, median, hi, right, counts, next);
}

void PackLevel(std::vector<PackEntry>& entries, std::size_t lo, std::size_t hi, const PackBounds& hint,
               PackCounts counts) {
  if (counts.max > 1) PackPackets(entries, lo, hi, hint, counts, PackCounts{counts.max / PackMax, counts.min / PackMax});
}

}  // namespace

// The tree's bulk load, without the nodes: the same nth_element calls on the
// same runs leave the values in the order its leaves hold them.
std::vector<std::size_t> RTreePackOrder(std::size_t count, const PointAt& point) {
  std::vector<std::size_t> order;
  if (count == 0) return order;
  std::vector<PackEntry> entries;
  entries.reserve(count);
  const AcGePoint2d first = point(0);
  PackBounds hint{{first.x, first.y}, {first.x, first.y}};
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint2d p = point(i);
    const PackEntry e{{p.x, p.y}, i};
    for (int d = 0; d < 2; ++d) {  // the tree's expansion: a NaN leaves a bound as it is
      if (e.c[d] < hint.min[d]) hint.min[d] = e.c[d];
      if (e.c[d] > hint.max[d]) hint.max[d] = e.c[d];
    }
    entries.push_back(e);
  }
  PackCounts top{1, 1};
  for (std::size_t s = PackMax; s < count; s *= PackMax) top.max = s;
  top.min = PackMin * (top.max / PackMax);
  PackLevel(entries, 0, entries.size(), hint, top);
  order.reserve(entries.size());
  for (const PackEntry& e : entries) order.push_back(e.index);
  return order;
}

// Monotone in the coordinate, so the cells of a box's corners bound the cells
// of every point it covers. The conversion goes through a signed integer: one
// instruction, where an unsigned one takes several.
inline std::size_t CPointBuckets::Column(double x) const {
  const double t = std::min((x - m_X0) * m_ScaleX, m_LastColumn);
  return t > 0 ? static_cast<std::size_t>(static_cast<std::int64_t>(t)) : 0;  // 0 also for 0 * inf
}

inline std::size_t CPointBuckets::Row(double y) const {
  const double t = std::min((y - m_Y0) * m_ScaleY, m_LastRow);
  return t > 0 ? static_cast<std::size_t>(static_cast<std::int64_t>(t)) : 0;
}

CPointBuckets::CPointBuckets(std::size_t count, const PointAt& point) {
  std::vector<AcGePoint2d> points(count);
  for (std::size_t i = 0; i < count; ++i) points[i] = point(i);
  Build(points.data(), count);
}

CPointBuckets::CPointBuckets(const std::vector<AcGePoint2d>& points) { Build(points.data(), points.size()); }

void CPointBuckets::Build(const AcGePoint2d* points, std::size_t count) {
  // The grid spans the finite coordinates; infinite ones go to the edge cells.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  const auto widen = [](double v, double& lo, double& hi) {
    if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  };
  const auto inNoBox = [](const AcGePoint2d& p) { return std::isnan(p.x) || std::isnan(p.y); };
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint2d& p = points[i];
    if (inNoBox(p)) continue;
    ++n;
    widen(p.x, x0, x1);
    widen(p.y, y0, y1);
  }
  if (count > std::numeric_limits<std::uint32_t>::max() - 1) {
    m_Even = false;
    return;
  }
  if (!(x0 <= x1)) x0 = x1 = 0;
  if (!(y0 <= y1)) y0 = y1 = 0;
  const double w = x1 - x0, h = y1 - y0, target = std::max(1.0, static_cast<double>(n) / 2);
  if (w > 0 && h > 0) {
    m_Columns = static_cast<std::size_t>(std::clamp(std::ceil(std::sqrt(target * w / h)), 1.0, target));
    m_Rows = static_cast<std::size_t>(std::clamp(std::ceil(target / static_cast<double>(m_Columns)), 1.0, target));
  } else if (w > 0) {
    m_Columns = static_cast<std::size_t>(std::ceil(target));
  } else if (h > 0) {
    m_Rows = static_cast<std::size_t>(std::ceil(target));
  }
  m_X0 = x0;
  m_Y0 = y0;
  m_ScaleX = w > 0 ? static_cast<double>(m_Columns) / w : 0;
  m_ScaleY = h > 0 ? static_cast<double>(m_Rows) / h : 0;
  m_LastColumn = static_cast<double>(m_Columns - 1);
  m_LastRow = static_cast<double>(m_Rows - 1);

  const auto cellOf = [this](const AcGePoint2d& p) { return Row(p.y) * m_Columns + Column(p.x); };
  const std::size_t cells = m_Columns * m_Rows;
  m_CellStart.assign(cells + 2, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (!inNoBox(points[i])) ++m_CellStart[cellOf(points[i]) + 1];
  }
  // Crowded cells cost a scan of all their points for every box near them.
  double squares = 0;
  for (std::size_t c = 1; c <= cells; ++c) {
    squares += static_cast<double>(m_CellStart[c]) * static_cast<double>(m_CellStart[c]);
    m_CellStart[c] += m_CellStart[c - 1];  // now the end of cell c - 1
  }
  m_CellStart[cells + 1] = static_cast<std::uint32_t>(n);
  m_Even = squares <= 8.0 * static_cast<double>(n) + 64.0;
  if (!m_Even) return;
  m_Points.resize(n);
  m_Numbers.resize(n);
  // Backwards, each cell filled from its end: every cell ends up by number,
  // and its entry in m_CellStart moves down to where it starts.
  for (std::size_t i = count; i-- > 0;) {
    const AcGePoint2d& p = points[i];
    if (inNoBox(p)) continue;
    const std::uint32_t slot = --m_CellStart[cellOf(p) + 1];
    m_Points[slot] = p;
    m_Numbers[slot] = static_cast<std::uint32_t>(i);
  }
}

template <class Visit>
void CPointBuckets::ForEachIn(const BgBox& box, std::size_t below, Visit&& visit) const {
  const double x0 = MinX(box), x1 = MaxX(box), y0 = MinY(box), y1 = MaxY(box);
  if (!(x0 <= x1) || !(y0 <= y1)) return;  // covers nothing, NaN bounds included
  const std::size_t c0 = Column(x0), c1 = Column(x1), r1 = Row(y1);
  for (std::size_t r = Row(y0); r <= r1; ++r) {
    for (std::size_t c = c0; c <= c1; ++c) {
      const std::size_t cell = r * m_Columns + c;
      for (std::size_t i = m_CellStart[cell + 1]; i < m_CellStart[cell + 2] && m_Numbers[i] < below; ++i) {
        const AcGePoint2d& p = m_Points[i];
        if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) visit(std::size_t{m_Numbers[i]}, p);
      }
    }
  }
}

void CPointBuckets::Query(const BgBox& box, std::size_t below, std::vector<std::size_t>& found) const {
  ForEachIn(box, below, [&found](std::size_t number, const AcGePoint2d&) { found.push_back(number); });
}

CPointSlabs::CPointSlabs(std::size_t count, const PointAt& point) {
  m_Entries.reserve(count);
  // A point with a NaN coordinate is in no box.
  for (std::size_t i = 0; i < count; ++i) {
    const AcGePoint2d p = point(i);
    if (!std::isnan(p.x) && !std::isnan(p.y)) m_Entries.push_back({p.x, p.y, i});
  }
  std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
  const std::size_t n = m_Entries.size();
  const std::size_t per = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(n))));
  for (std::size_t lo = 0; lo < n; lo += per) {
    const std::size_t hi = std::min(n, lo + per);
    m_SlabStart.push_back(lo);
    m_SlabMinX.push_back(m_Entries[lo].x);
    m_SlabMaxX.push_back(m_Entries[hi - 1].x);
    std::sort(m_Entries.begin() + static_cast<std::ptrdiff_t>(lo), m_Entries.begin() + static_cast<std::ptrdiff_t>(hi),
              [](const Entry& a, const Entry& b) { return a.y < b.y; });
  }
  m_SlabStart.push_back(n);
}

template <class Visit>
void CPointSlabs::ForEachIn(const BgBox& box, std::size_t below, Visit&& visit) const {
  const double x0 = MinX(box), x1 = MaxX(box), y0 = MinY(box), y1 = MaxY(box);
  // Slabs are in x order, so their bounds ascend.
  std::size_t s = static_cast<std::size_t>(std::lower_bound(m_SlabMaxX.begin(), m_SlabMaxX.end(), x0) - m_SlabMaxX.begin());
  for (; s < m_SlabMinX.size() && m_SlabMinX[s] <= x1; ++s) {
    const auto end = m_Entries.begin() + static_cast<std::ptrdiff_t>(m_SlabStart[s + 1]);
    auto it = std::lower_bound(m_Entries.begin() + static_cast<std::ptrdiff_t>(m_SlabStart[s]), end, y0,
                               [](const Entry& e, double y) { return e.y < y; });
    for (; it != end && it->y <= y1; ++it)
      if (it->index < below && it->x >= x0 && it->x <= x1 && it->y >= y0)  // y0 may be NaN
        visit(it->index, AcGePoint2d(it->x, it->y));
  }
}

void CPointSlabs::Query(const BgBox& box, std::size_t below, std::vector<std::size_t>& found) const {
  ForEachIn(box, below, [&found](std::size_t number, const AcGePoint2d&) { found.push_back(number); });
}

std::vector<char> StrictlyInsideLoop(const CTndClosedLoop& loop, const std::vector<AcGePoint2d>& points) {
  std::vector<Candidate> candidates;
  candidates.reserve(points.size());
  for (const AcGePoint2d& p : points) candidates.push_back({candidates.size(), p});
  std::vector<char> inside;
  MarkStrictlyInside(loop, candidates, inside);
  return inside;
}

int FindIslands(LoopList& loops) {
  std::vector<LoopRef> holders;
  return FindIslands(loops, holders);
}

int FindIslands(LoopList& loops, std::vector<LoopRef>& holders) {
  if (loops.empty()) return StatusFailed;
  bool ascending = false;
  const bool detect = IslandDetectionOn();
  std::vector<AcGePoint2d> innerPoints;
  // The loops by their position in the sorted list, with their areas. The
  // loops' other fields are read where needed rather than copied: this runs
  // with the whole run's data in memory, and every copy would add to its peak.
  const std::vector<KeyedLoop> sorted = SortByArea(loops, false, ascending, detect ? &innerPoints : nullptr);
  if (!detect) return StatusFailed;
  const std::size_t n = sorted.size();

  const CPointBuckets buckets(innerPoints);
  std::optional<CPointSlabs> slabs;
  if (!buckets.Even()) slabs.emplace(n, [&innerPoints](std::size_t i) { return innerPoints[i]; });
  std::vector<AcGePoint2d>().swap(innerPoints);  // the index holds them now
  // A loop's islands go in the order a tree of the inner points would report
  // them; that order is only worked out once some loop has two.
  std::vector<std::size_t> rank;

  // A placed island is passed over from then on.
  std::vector<char> placed(n, 0), inside;
  std::vector<Candidate> found;
  std::vector<std::size_t> islands;
  std::size_t run = 0;
  double runArea = sorted[0].Area();
  for (std::size_t mi = 0; mi < n; ++mi) {
    // The box and the ring's place of a loop further on, and the ring itself
    // of one nearer.
    if (mi + kAhead < n) {
      const CTndClosedLoop& ahead = *sorted[mi + kAhead].loop;
      Prefetch(&ahead.m_Polygon.outer());
      Prefetch(&ahead.m_Polygon.inners());
      Prefetch(&ahead.m_Box.min_corner());
      Prefetch(&ahead.m_Box.max_corner());
    }
    // Only the ring's first line: fetching more of it for every loop, most
    // of which no point is tested against, crowds out what is needed.
    if (mi + kAhead / 2 < n) {
      const LoopRing& ring = sorted[mi + kAhead / 2].loop->OuterRing();
      if (!ring.empty()) Prefetch(ring.data());
    }
    CTndClosedLoop& m = *sorted[mi].loop;
    const double area = sorted[mi].Area();
    // Sorted without NaN, a strictly smaller loop comes before the run of
    // loops of this one's area, and the query can stop there.
    if (area != runArea) run = mi, runArea = area;
    found.clear();
    const std::size_t below = ascending ? run : n;
    // Sorted without NaN, every loop before the run is other and strictly
    // smaller; only then are the areas not read again.
    const auto take = [&](std::size_t ai, const AcGePoint2d& p) {
      if (!placed[ai] && (ascending || (ai != mi && sorted[ai].Area() < area))) found.push_back({ai, p});
    };
    if (slabs) slabs->ForEachIn(m.m_Box, below, take);
    else buckets.ForEachIn(m.m_Box, below, take);
    if (found.empty()) continue;
    MarkStrictlyInside(m, found, inside);
    islands.clear();
    for (std::size_t k = 0; k < found.size(); ++k)
      if (inside[k]) islands.push_back(found[k].number);
    if (islands.empty()) continue;
    if (islands.size() >= 2) {
      if (rank.empty()) {
        const std::vector<std::size_t> order =
            RTreePackOrder(n, [&sorted](std::size_t i) { return sorted[i].loop->m_InnerPoint; });
        rank.resize(n);
        for (std::size_t r = 0; r < n; ++r) rank[order[r]] = r;
      }
      std::sort(islands.begin(), islands.end(), [&rank](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    }
    for (const std::size_t ai : islands) {
      m.m_Islands.push_back(sorted[ai].loop);
      placed[ai] = 1;
    }
    holders.push_back(sorted[mi].loop);
  }
  return StatusOk;
}

int BuildIslandOutlines(CTndClosedLoop& loop) {
  if (loop.m_Islands.empty()) return StatusOk;  // most loops: no graph to build
  CGraphReportScope reports;
  std::vector<CTndElement*> singles;
  BorrowedElements working;
  for (const LoopRef& island : loop.m_Islands) {
    if (island->m_SourceElement) {
      singles.push_back(island->m_SourceElement);
    } else {
      for (const LoopStep& step : island->m_Chain) working.list().push_back(*step.entry.m_Element);
    }
    for (const ElementRef& merged : island->m_MergedElements) working.list().push_back(*merged);
  }
  for (CTndElement* single : singles) {
    VertexList outline;
    single->GetExtremePoints(outline);
    if (!outline.empty()) loop.m_IslandOutlines.push_back(std::move(outline));
  }

  // An edge two islands share occurs once; the copies are handed back, not destroyed.
  ElementList& list = working.list();
  list.sort_by_id();
  for (auto it = list.begin(); it != list.end();) {
    const auto next = std::next(it);
    if (next != list.end() && (*next)->m_Id == (*it)->m_Id) list.release(next);
    else it = next;
  }

  NodeMap map = BuildNodeGraph(list);
  OutlineRings traced;
  EdgeChain chain;
  std::vector<ElementRef> scratch;
  while (!map.empty()) {
    bool lasso = false;
    CTndBoundaryNode closing;
    TraceClosedLoop(map, chain, OuterDirection, lasso, closing);
    if (chain.empty()) RemoveNodeEdges(map, map.begin());  // the walk named no edge
    else RemoveLoopEdges(map, chain);
    if (OptimizeBoundaryOn()) OptimizeLoopEdges(chain, scratch);
    scratch.clear();

    VertexList outline;
    bool whole = true;
    if (chain.size() >= 2) {
      IndexedPointMap points;
      LoopToPoints(chain, points);
      traced.Add(std::move(points));
      whole = LoopToVertices(chain, outline) == StatusOk;
    } else if (chain.size() == 1) {
      const CTndElement& element = chain.front().entry.Element();
      IndexedPointMap points;
      element.DiscretiseCircle(points);
      traced.Add(std::move(points));
      element.GetExtremePoints(outline);
    }
    if (!whole) loop.m_IslandOutlineFault = true;
    if (!outline.empty()) loop.m_IslandOutlines.push_back(std::move(outline));
    chain.clear();

    while (!map.empty() && traced.Holds(SmallestNodePoint(map))) ExtractConnectedNodes(map);
    PollAbort();
  }
  return StatusOk;
}

int SelectDisjointLoops(LoopList& candidates, std::deque<LoopRef>& picked) {
  if (candidates.empty()) return StatusFailed;
  bool ordered = false;
  SortByArea(candidates, true, ordered);
  for (CTndClosedLoop& l : candidates) l.m_Output = false;

  using Value = std::pair<BgBox, LoopRef>;
  std::vector<Value> values;
  for (LoopRef it = candidates.begin(); it != candidates.end(); ++it) values.emplace_back(it->m_Box, it);
  bgi::rtree<Value, bgi::quadratic<16, 4>> tree(values.begin(), values.end());

  std::vector<Value> found;
  for (LoopRef l = candidates.begin(); l != candidates.end() && !tree.empty(); ++l) {
    if (l->m_Output) continue;
    picked.push_back(l);
    found.clear();
    tree.query(bgi::intersects(l->m_Box), std::back_inserter(found));
    for (const Value& v : found) {
      const LoopRef k = v.second;
      bool meets = k == l;
      if (!meets && !k->OuterRing().empty() && !l->OuterRing().empty()) {
        try {
          meets = !bg::disjoint(k->OuterRing(), l->OuterRing());
        } catch (const std::exception&) {
          meets = true;  // undecidable: keep the larger one alone
        }
      }
      // Only what was ruled out leaves the tree; a loop merely near this one
      // must still be tested against the loops picked after it.
      if (meets) {
        k->m_Output = true;
        tree.remove(v);
      }
    }
  }
  for (CTndClosedLoop& l : candidates) l.m_Output = false;
  return StatusOk;
}

int RemoveEnclosedComponents(NodeMap& map, const CLoopLocator& loops) {
  while (!map.empty()) {
    const AcGePoint3d p = SmallestNodePoint(map);
    if (!loops.StrictlyInsideAny(AcGePoint2d(p.x, p.y))) break;
    ExtractConnectedNodes(map);
  }
  return StatusOk;
}

int RemoveEnclosedComponents(NodeMap& map, const LoopList& loops) {
  if (map.empty() || loops.empty()) return StatusOk;
  return RemoveEnclosedComponents(map, CLoopLocator(loops));
}
