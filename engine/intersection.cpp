#include "engine/intersection.h"

#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersects.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>

#include "engine/approximation.h"
#include "engine/cancellation.h"
#include "engine/duplicates.h"
#include "engine/element_geometry.h"
#include "engine/host_curve.h"
#include "engine/graph_report.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/messages.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/nurb_curve2d.h"
#include "platform/win/debug_output.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

bool QueryClassTreesOneByOne = false;

ElementTreeValue MakeElementTreeValue(const Segment& segment, ElementEntry* entry) {
  ElementTreeValue v;
  boost::geometry::envelope(segment, v.box);
  v.segment = segment;
  v.entry = entry;
  return v;
}

void QuerySegments(const ElementTree& tree, const BgBox& box, std::vector<ElementTreeValue>& hits) {
  const std::size_t from = hits.size();
  tree.query(boost::geometry::index::intersects(box), std::back_inserter(hits));
  hits.erase(std::remove_if(hits.begin() + static_cast<std::ptrdiff_t>(from), hits.end(),
                            [&box](const ElementTreeValue& v) { return !boost::geometry::intersects(v.segment, box); }),
             hits.end());
}

namespace {

// One tree holding every value of the class trees.
ElementTree MergedTree(const TreeList& trees) {
  std::vector<ElementTreeValue> values;
  for (const ElementTree& t : trees) values.insert(values.end(), t.begin(), t.end());
  return ElementTree(values.begin(), values.end());
}

// The values of a tree filed in a uniform grid of cells, for the many small
// boxes of the welding pass: a query gives the same values as QuerySegments on
// the tree (those whose box and segment meet the box), found through the few
// cells under the box rather than by a descent from the root. A value is filed
// in the cells its segment passes through, not in every cell of its box, so
// the long lines of a dense drawing cost cells in proportion to their length.
class SegmentGrid {
 public:
  // False (and nothing to ask) when the values would be filed in too many
  // cells, as long segments over a fine grid are; the tree is asked then.
  bool Build(const ElementTree& tree, double minCell) {
    m_Values.assign(tree.begin(), tree.end());
    const std::size_t n = m_Values.size();
    if (n == 0) return false;
    BgBox extent = m_Values.front().box;
    for (const ElementTreeValue& v : m_Values) bg::expand(extent, v.box);
    const double w = MaxX(extent) - MinX(extent), h = MaxY(extent) - MinY(extent);
    // About as many cells as values (at most 3n + 1), none narrower than a query box.
    m_Cell = std::max({std::sqrt(w * h / static_cast<double>(n)), std::max(w, h) / static_cast<double>(n), minCell});
    if (!std::isfinite(w) || !std::isfinite(h) || !(m_Cell > 0.0) || !std::isfinite(m_Cell)) return false;
    m_Origin = extent.min_corner();
    m_Cols = static_cast<std::size_t>(w / m_Cell) + 1;
    m_Rows = static_cast<std::size_t>(h / m_Cell) + 1;

    std::vector<std::size_t> counts(m_Cols * m_Rows + 1, 0);
    std::size_t filed = 0;
    for (const ElementTreeValue& v : m_Values) {
      bool over = false;
      ForEachSegmentCell(v, [&](std::size_t c) {
        ++counts[c + 1];
        over = over || ++filed > 32 * n + 1024;
      });
      if (over) return false;
    }
    for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    m_Starts = counts;
    m_Items.assign(filed, 0);
    for (std::size_t i = 0; i < n; ++i)
      ForEachSegmentCell(m_Values[i], [&](std::size_t c) { m_Items[counts[c]++] = static_cast<std::uint32_t>(i); });
    m_Seen.assign(n, 0);
    m_Ready = true;
    return true;
  }

  // Empties hits and gives the values that meet box, in no particular order;
  // false (hits untouched) when the grid cannot answer.
  bool Query(const BgBox& box, std::vector<ElementTreeValue>& hits) {
    if (!m_Ready || !std::isfinite(MinX(box)) || !std::isfinite(MinY(box)) || !std::isfinite(MaxX(box)) ||
        !std::isfinite(MaxY(box)))
      return false;
    hits.clear();
    if (++m_Query == 0) {  // the stamps wrapped: start them again
      std::fill(m_Seen.begin(), m_Seen.end(), 0);
      m_Query = 1;
    }
    ForEachCell(RangeOf(box), [&](std::size_t c) {
      for (std::size_t k = m_Starts[c]; k < m_Starts[c + 1]; ++k) {
        const std::uint32_t i = m_Items[k];
        if (m_Seen[i] == m_Query) continue;
        m_Seen[i] = m_Query;
        const ElementTreeValue& v = m_Values[i];
        if (bg::intersects(v.box, box) && bg::intersects(v.segment, box)) hits.push_back(v);
      }
    });
    return true;
  }

 private:
  struct Range {
    std::size_t c0, c1, r0, r1;
  };
  // Monotonic in the coordinate, clamped to the grid: a point of both a value's
  // box and a query box lies in a cell of both ranges.
  static std::size_t Cell(double v, double origin, double cell, std::size_t count) {
    const double f = std::floor((v - origin) / cell);
    if (!(f > 0.0)) return 0;
    return f >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(f);
  }
  Range RangeOf(const BgBox& b) const {
    return Range{Cell(MinX(b), m_Origin.x, m_Cell, m_Cols), Cell(MaxX(b), m_Origin.x, m_Cell, m_Cols),
                 Cell(MinY(b), m_Origin.y, m_Cell, m_Rows), Cell(MaxY(b), m_Origin.y, m_Cell, m_Rows)};
  }
  template <class F>
  void ForEachCell(const Range& r, F f) const {
    for (std::size_t col = r.c0; col <= r.c1; ++col)
      for (std::size_t row = r.r0; row <= r.r1; ++row) f(col * m_Rows + row);
  }

  // The cells of the value's box that its segment can touch: column by
  // column, the rows its line spans over the column, widened by a margin far
  // above the rounding of the line's equation (a scale where it is not falls
  // back to the whole box).
  template <class F>
  void ForEachSegmentCell(const ElementTreeValue& v, F f) const {
    const Range r = RangeOf(v.box);
    const AcGePoint2d &a = v.segment.first, &b = v.segment.second;
    const double dx = b.x - a.x, margin = m_Cell / 64.0;
    const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                   std::fabs(m_Origin.x), std::fabs(m_Origin.y)});
    if (r.c0 == r.c1 || r.r0 == r.r1 || !(std::fabs(dx) > 0.0) || !(margin > 1e-9 * scale)) {
      ForEachCell(r, f);
      return;
    }
    const double slope = (b.y - a.y) / dx;
    for (std::size_t col = r.c0; col <= r.c1; ++col) {
      const double left = m_Origin.x + static_cast<double>(col) * m_Cell;
      const double x0 = col == r.c0 ? MinX(v.box) : std::max(MinX(v.box), left - margin);
      const double x1 = col == r.c1 ? MaxX(v.box) : std::min(MaxX(v.box), left + m_Cell + margin);
      double y0 = a.y + (x0 - a.x) * slope, y1 = a.y + (x1 - a.x) * slope;
      if (y0 > y1) std::swap(y0, y1);
      y0 = std::max(y0 - margin, MinY(v.box));
      y1 = std::min(y1 + margin, MaxY(v.box));
      const std::size_t r0 = y0 <= y1 ? Cell(y0, m_Origin.y, m_Cell, m_Rows) : r.r0;
      const std::size_t r1 = y0 <= y1 ? Cell(y1, m_Origin.y, m_Cell, m_Rows) : r.r1;
      for (std::size_t row = r0; row <= r1; ++row) f(col * m_Rows + row);
    }
  }

  std::vector<ElementTreeValue> m_Values;
  std::vector<std::size_t> m_Starts;   // cell -> first item; one more at the end
  std::vector<std::uint32_t> m_Items;  // value indexes, by cell
  std::vector<std::uint32_t> m_Seen;   // the last query that met each value
  std::uint32_t m_Query = 0;
  AcGePoint2d m_Origin;
  double m_Cell = 0.0;
  std::size_t m_Cols = 0, m_Rows = 0;
  bool m_Ready = false;
};

// Values of the trees (or of the merged tree standing for them) that meet box.
void QueryTrees(const TreeList& trees, const ElementTree& merged, const BgBox& box,
                std::vector<ElementTreeValue>& hits) {
  hits.clear();
  if (!QueryClassTreesOneByOne) {
    QuerySegments(merged, box, hits);
    return;
  }
  for (const ElementTree& tree : trees) QuerySegments(tree, box, hits);
}

double PlainBoxArea(const CTndElement& element) {
  const BgBox& b = element.m_Box;
  const double area = (MaxX(b) - MinX(b)) * (MaxY(b) - MinY(b));
  if (area < 0.0) {
    OutputDebugStringA("\nArea Error");
    return -area;
  }
  return area;
}

bool FiniteSegment(const Segment& s) {
  return std::isfinite(s.first.x) && std::isfinite(s.first.y) && std::isfinite(s.second.x) && std::isfinite(s.second.y);
}

BgBox AroundPoint(const AcGePoint2d& p, double by) {
  return BgBox(AcGePoint2d(p.x - by, p.y - by), AcGePoint2d(p.x + by, p.y + by));
}

// The distinct entries behind a query's values, ascending by element id.
void SortCandidates(std::vector<ElementEntry*>& candidates) {
  std::sort(candidates.begin(), candidates.end(), EntryIdLess());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

// The parameter of r on the element: the one RefineClosestPoint gave, or the
// element's parameter of the point when that can be had.
void AddParamOfResult(CTndElement& element, const ClosestPointResult& r) {
  if (const double* t = boost::any_cast<double>(&r.parameter)) {
    element.m_SplitParams.insert(*t);
    return;
  }
  double t = 0.0;
  if (element.GetParamAtPoint(r.point, t)) element.m_SplitParams.insert(t);
}

// Splits candidate at its point nearest to q when that lies within m_MainFuzz.
// The box (after BuildTreeList it encloses the curve) rules out most at once.
void SplitNear(CTndElement& candidate, const AcGePoint2d& q) {
  const BgBox& b = candidate.m_Box;
  const double dx = std::max({MinX(b) - q.x, 0.0, q.x - MaxX(b)});
  const double dy = std::max({MinY(b) - q.y, 0.0, q.y - MaxY(b)});
  if (dx >= m_MainFuzz || dy >= m_MainFuzz || std::hypot(dx, dy) >= m_MainFuzz) return;
  ClosestPointResult r;
  RefineClosestPoint(candidate, r, q);
  if (PointsWithinTol(r.point, q, m_MainFuzz)) AddParamOfResult(candidate, r);
}

// The points of an element that split the elements they lie on: its end
// points (GetEndPoints'), or a point element's point.
struct SplittingEnds {
  int count = 0;
  AcGePoint2d at[2];
};
SplittingEnds EndsOf(const CTndElement& element) {
  SplittingEnds ends;
  if (element.GetEndPoints(ends.at[0], ends.at[1]) == StatusOk) {
    ends.count = 2;
  } else if (!element.m_Curve && element.GetPoint()) {
    ends.at[0] = *element.GetPoint();
    ends.count = 1;
  }
  return ends;
}

// Splits other near each of the ends.
void SplitNearEnds(const SplittingEnds& ends, CTndElement& other) {
  for (int i = 0; i < ends.count; ++i) SplitNear(other, ends.at[i]);
}

// The two entries of a crossing, ordered as an IntersectionSet of them
// would be (by element id). Small enough for a record to hold in place,
// where a set costs the record two allocations.
struct CrossingPair {
  ElementEntry* entries[2];
};

// A crossing's payload: the pair, or the set where both elements have one id
// (the set then keeps one of them).
GridPayload CrossingPayload(ElementEntry& a, ElementEntry& b) {
  const EntryIdLess less;
  if (less(&a, &b)) return CrossingPair{{&a, &b}};
  if (less(&b, &a)) return CrossingPair{{&b, &a}};
  return IntersectionSet{&a, &b};
}

// The entries of a record's payload in the set's order: a crossing's pair,
// or an IntersectionSet (the welding's, or a caller's); empty for none.
std::span<ElementEntry* const> RecordEntries(const GridPayload& payload) {
  if (const auto* pair = payload.get<CrossingPair>()) return pair->entries;
  if (const auto* set = payload.get<IntersectionSet>(); set && !set->empty()) return {&*set->begin(), set->size()};
  return {};
}

// Whether one of the entries is e as the set counts (by element id).
bool HoldsEntry(std::span<ElementEntry* const> entries, ElementEntry* e) {
  const EntryIdLess less;
  return std::any_of(entries.begin(), entries.end(), [&](ElementEntry* m) { return !less(m, e) && !less(e, m); });
}

// The pair steps: crossings, closest approach of closed curves, and the ends
// of each lying on the other (A's ends given: they serve all of A's pairs).
void IntersectPair(ElementEntry& entryA, const SplittingEnds& endsA, ElementEntry& entryB, GridPointArray& records) {
  CTndElement& A = **entryA.m_Element;
  CTndElement& B = **entryB.m_Element;
  // The crossings as CTndElement::IntersectWith gives them for two curves
  // (the trees hold no point elements), read where they are found rather
  // than copied into two lists for every pair.
  bool met = false;
  if (A.m_Curve && B.m_Curve) {
    const AcGeCurveCurveInt2d crossings(*A.m_Curve, *B.m_Curve, AcGeContext::gTol);
    met = crossings.numIntPoints() > 0;
    for (int i = 0; i < crossings.numIntPoints(); ++i) {
      double a = 0.0, b = 0.0;
      crossings.getIntParams(i, a, b);
      if (!A.IsInteriorParam(a) || !B.IsInteriorParam(b)) continue;
      A.m_SplitParams.insert(a);
      B.m_SplitParams.insert(b);
      const AcGePoint2d p = A.GetPointAtParam(a);
      records.push_back(GridPoint{p.x, p.y, CrossingPayload(entryA, entryB)});
    }
  }
  if (!met && (entryA.m_Closed || entryB.m_Closed) && A.m_Curve && B.m_Curve) {
    AcGePoint2d onOther;
    const AcGePoint2d onThis = A.m_Curve->closestPointTo(*B.m_Curve, onOther, AcGeContext::gTol);
    if (onThis.distanceTo(onOther) <= m_MainFuzz) {
      double t = 0.0;
      if (A.GetParamAtPoint(onThis, t)) A.m_SplitParams.insert(t);
      if (B.GetParamAtPoint(onOther, t)) B.m_SplitParams.insert(t);
    }
  }
  if (!entryA.m_Closed) SplitNearEnds(endsA, B);
  if (!entryB.m_Closed) SplitNearEnds(EndsOf(B), A);
}

void ReleasePayloads(GridPointArray& records) {
  for (GridPoint& r : records) r.payload.reset();
}

}  // namespace

namespace {

// Takes every value, and gives every element (but points) its entry, as the
// trees need.
struct EveryValue {
  bool operator()(const ElementTreeValue&) const { return true; }
};

// What a class holds before its tree is packed, for BuildTreeList and for
// those that want only the order a packed tree would give. keep is asked
// about each value (its entry not yet set) in the order gathered; an element
// takes an entry only once it has a value kept, unless every value is.
template <class OnClass, class Keep = EveryValue>
int GatherClasses(ElementList& list, ElementEntryTable& entries, OnClass onClass, Keep keep = Keep()) {
  constexpr bool keepsAll = std::is_same_v<Keep, EveryValue>;
  if (list.empty()) {
    ReportGraphError(L"Error 35-76");
    return StatusFailed;
  }
  std::vector<ElementPosition> sorted;
  if (list.size() >= 2) SortByGrownBoxArea(list, &sorted);

  double limit = PlainBoxArea(*list.front()) * 1.2;
  std::vector<ElementTreeValue> gathered;
  std::vector<Segment> segments;
  bool anyGathered = false;
  auto closeClass = [&] {
    if (gathered.empty()) return;
    onClass(gathered);
    gathered.clear();
  };
  // In the sorted order the records are visited all over memory: those a few
  // places on are fetched (the whole record: a line's ends and its box lie in
  // different cache lines) while one is read. The sort gives the positions,
  // so the list's nodes are read out of step, not one link after another.
  struct Visit {
    ElementPosition it;
    CTndElement* element;
  };
  std::vector<Visit> order;
  order.reserve(list.size());
  constexpr std::size_t kAhead = 8;
  if (sorted.empty()) {
    for (auto it = list.begin(); it != list.end(); ++it) order.push_back(Visit{it, *it});
  } else {
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (i + 2 * kAhead < sorted.size()) __builtin_prefetch(&*sorted[i + 2 * kAhead]);
      order.push_back(Visit{sorted[i], *sorted[i]});
    }
  }
  for (std::size_t i = 0; i < order.size();) {
    const ElementPosition it = order[i].it;
    if (i + kAhead < order.size()) {
      const char* ahead = reinterpret_cast<const char*>(order[i + kAhead].element);
      for (std::size_t at = 0; at < sizeof(CTndElement); at += 64) __builtin_prefetch(ahead + at);
      __builtin_prefetch(ahead + sizeof(CTndElement) - 1);
    }
    CTndElement& element = *order[i].element;
    if (element.m_Type == PointType) {
      ++i;
      continue;
    }
    const double area = PlainBoxArea(element);
    if (area > limit) {
      closeClass();
      limit = area * 1.2;
      // Looked at again: it opens the new class (it cannot exceed its own limit
      // unless the area is not a number, which falls into this class).
      if (!(area > limit)) continue;
    }
    bool entered = keepsAll;
    if (keepsAll) entries.push_back(ElementEntry{it, {}, element.IsClosed()});
    segments.clear();
    AcGePoint2d start, end;
    if (element.m_Type != LineType) {
      element.BuildEnclosingPolygon(segments, 6, 10);
    } else if (element.m_Curve && element.GetEndPoints(start, end) == StatusOk) {
      // A line's polygon is its segment, as BuildEnclosingPolygon makes it,
      // without the vector of its own that it takes for every element.
      segments.emplace_back(start, end);
      element.SetExtentsFromSegments(segments);
    }
    for (const Segment& segment : segments) {
      // A segment with a non-finite end would spoil the boxes of the tree's
      // nodes (and could never be removed again); it meets nothing anyway.
      if (!FiniteSegment(segment)) continue;
      anyGathered = true;
      ElementTreeValue value = MakeElementTreeValue(segment, nullptr);
      if (!keep(value)) continue;
      if (!entered) {
        entries.push_back(ElementEntry{it, {}, element.IsClosed()});
        entered = true;
      }
      value.entry = &entries.back();
      gathered.push_back(value);
    }
    ++i;
  }
  if (!anyGathered) OutputDebugStringA("\nError!");
  closeClass();
  return StatusOk;
}

}  // namespace

int BuildTreeList(ElementList& list, TreeList& trees, ElementEntryTable& entries) {
  return GatherClasses(list, entries, [&trees](std::vector<ElementTreeValue>& values) {
    trees.emplace_back(values.begin(), values.end());
  });
}

std::vector<ElementTreeValue> ClassTreeValues(ElementList& list, ElementEntryTable& entries,
                                              const std::function<bool(const ElementTreeValue&)>& keep) {
  std::vector<ElementTreeValue> values;
  GatherClasses(
      list, entries, [&](std::vector<ElementTreeValue>& v) { values.insert(values.end(), v.begin(), v.end()); },
      [&keep](const ElementTreeValue& v) { return keep(v); });
  return values;
}

ClosestPointResult& RefineClosestPoint(const CTndElement& element, ClosestPointResult& result, const AcGePoint2d& q) {
  result.point = AcGePoint2d(0.0, 0.0);
  result.parameter = boost::any();
  if (element.m_Type == PointType) {
    if (element.GetPoint()) result.point = *element.GetPoint();
    return result;
  }
  if (!element.m_Curve) return result;
  const AcGeCurve2d& curve = *element.m_Curve;
  if (element.m_Type != SplineType) {
    result.point = curve.closestPointTo(q, ElementTolerance);
    return result;
  }

  const std::vector<CTndSample>& samples = element.GetSamples();
  if (samples.empty() || element.GetSampleTree().empty()) return result;
  std::vector<SampleTreeValue> nearest;
  element.GetSampleTree().query(bgi::nearest(q, 1), std::back_inserter(nearest));
  if (nearest.empty()) return result;
  const std::size_t s = nearest.front().second;
  const double ts = samples[s].m_Param;
  const bool hasLeft = s > 0, hasRight = s + 1 < samples.size();
  const double tl = hasLeft ? samples[s - 1].m_Param : ts;
  const double tr = hasRight ? samples[s + 1].m_Param : ts;
  if (tl == tr) ReportGraphError(L"Critical Param Error!");

  auto sq = [&q](const AcGePoint2d& p) { return (q - p).lengthSqrd(); };
  const double tau = element.m_ParamTol;
  const double d0 = sq(samples[s].m_Point);
  const double dm = sq(curve.evalPoint(ts - tau));
  const double dp = sq(curve.evalPoint(ts + tau));
  bool bracket = false;
  double E = ts, G = ts;
  if (hasLeft && hasRight) {
    if (dp > dm) {
      if (dm <= d0) bracket = true, E = tl, G = ts;
    } else if (dp <= d0) {
      bracket = true, E = ts, G = tr;
    }
  } else if (hasLeft) {
    if (dm <= d0) bracket = true, E = tl, G = ts;
  } else if (hasRight) {
    if (dp <= d0) bracket = true, E = ts, G = tr;
  }

  double t = ts;
  if (bracket) {
    // Each step halves the bracket, so 200 steps reach any width a double can
    // tell apart; the bound keeps a curve whose points never come within
    // m_ElementalFuzz of each other (or a NaN) from looping for ever.
    for (int step = 0; step < 200; ++step) {
      if (curve.evalPoint(E).distanceTo(curve.evalPoint(G)) <= m_ElementalFuzz) break;
      const double c = 0.5 * (E + G);
      const AcGePoint2d Pc = curve.evalPoint(c);
      const AcGeVector2d toG = curve.evalPoint(G) - Pc, toQ = q - Pc;
      // The angle between them is below a quarter turn (a zero vector counts as angle 0).
      const bool towardsG = toG.lengthSqrd() == 0.0 || toQ.lengthSqrd() == 0.0 || toG.dotProduct(toQ) > 0.0;
      (towardsG ? E : G) = c;
    }
    t = 0.5 * (E + G);
  }
  result.parameter = t;
  result.point = curve.evalPoint(t);
  return result;
}

int WeldIntersectionPoints(GridPointArray& records) {
  if (records.size() < 2) return StatusOk;
  try {
    PointGrid grid(records);
    grid.setQueryPoints(records);
    GridQueryResult found;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i].payload.empty()) {
        grid.QueryNear(i, m_ElementalFuzz, found);
        if (found.size() > 1) {
          IntersectionSet merged;
          for (GridPoint* g : found) {
            const std::span<ElementEntry* const> entries = RecordEntries(g->payload);
            merged.insert(entries.begin(), entries.end());
            g->payload.reset();
          }
          records[i].payload = std::move(merged);
        }
      }
      PollAbort();
    }
  } catch (const tnd_exception&) {
    ReleasePayloads(records);
    records.clear();
    throw;
  }
  RestoreGridPoints(records);
  return StatusOk;
}

int IntersectAllElements(ElementList& list) {
  // A check tripped once tends to trip at every pair: one box per text (per
  // run when the driver holds a scope for the run), the rest to the trace.
  CGraphReportScope reports;
  ElementList points;
  MoveElementsOfType(list, PointType, points);
  if (list.empty()) {
    list.splice_back(points);
    return StatusFailed;
  }

  TreeList trees, kept;
  ElementEntryTable entries;
  GridPointArray records;
  ElementList pieces;
  try {
    BuildTreeList(list, trees, entries);
    ElementTree merged = MergedTree(trees);
    const ElementTree mergedKept = merged;
    SegmentGrid weldGrid;
    if (!QueryClassTreesOneByOne) weldGrid.Build(mergedKept, 2.0 * m_MainFuzz);
    std::vector<ElementTreeValue> hits, own;
    std::vector<ElementEntry*> candidates;

    // Point elements lying on curves split them; the points themselves stay whole.
    for (CTndElement* point : points) {
      if (!point->GetPoint()) {
        PollAbort();
        continue;
      }
      const AcGePoint2d p = *point->GetPoint();
      QueryTrees(trees, merged, AroundPoint(p, m_MainFuzz), hits);
      candidates.clear();
      for (const ElementTreeValue& v : hits) candidates.push_back(v.entry);
      SortCandidates(candidates);
      for (ElementEntry* c : candidates) SplitNear(**c->m_Element, p);
      PollAbort();
    }

    // Pairs: each element A, smallest class first, against what its grown box
    // reaches in its own and the larger classes; A leaves its tree before the
    // next is taken, so every pair is looked at once.
    while (!trees.empty()) {
      ElementTree& T = trees.front();
      // The class trees whole are asked again only one by one; else mergedKept stands for them.
      if (QueryClassTreesOneByOne) kept.push_back(T);
      while (!T.empty()) {
        ElementEntry* A = T.begin()->entry;
        const BgBox box = GrownBox((*A->m_Element)->m_Box, m_MainFuzz);
        QueryTrees(trees, merged, box, hits);
        own.clear();
        candidates.clear();
        for (const ElementTreeValue& v : hits) (v.entry == A ? own.push_back(v) : candidates.push_back(v.entry));
        if (own.empty()) {
          // A box that does not hold its own segments (non-finite data): the
          // value taken still leaves, so the walk ends.
          ReportGraphError(L"Critical Error #3367");
          own.push_back(*T.begin());
        } else {
          SortCandidates(candidates);
          const SplittingEnds endsA = A->m_Closed ? SplittingEnds() : EndsOf(**A->m_Element);
          for (ElementEntry* B : candidates) IntersectPair(*A, endsA, *B, records);
        }
        // Only the values of T: A's values all lie in its own class's tree.
        T.remove(own.begin(), own.end());
        merged.remove(own.begin(), own.end());
        PollAbort();
      }
      trees.pop_front();
      PollAbort();
    }

    // A third curve through a crossing of two others, not found crossing them.
    WeldIntersectionPoints(records);
    for (const GridPoint& record : records) {
      const std::span<ElementEntry* const> met = RecordEntries(record.payload);
      if (met.empty()) continue;
      const AcGePoint2d p(record.x, record.y);
      const BgBox box = AroundPoint(p, m_MainFuzz);
      if (!weldGrid.Query(box, hits)) QueryTrees(kept, mergedKept, box, hits);
      candidates.clear();
      for (const ElementTreeValue& v : hits)
        if (!HoldsEntry(met, v.entry)) candidates.push_back(v.entry);
      SortCandidates(candidates);
      for (ElementEntry* c : candidates) SplitNear(**c->m_Element, p);
      PollAbort();
    }
    ReleasePayloads(records);
    records.clear();
    kept.clear();
    entries.clear();

    const DroppedCutList dropped = CircleCutsDropped(list);
    for (auto it = list.begin(); it != list.end();)
      it = (*it)->SplitAtSplitParams(pieces) == StatusOk ? list.erase(it) : std::next(it);
    if (!pieces.empty()) {
      RemoveInvalidElements(pieces);
      list.splice_back(pieces);
    }
    WeldEndsToKeptCuts(list, dropped);
    list.splice_back(points);
  } catch (const tnd_exception&) {
    DeleteAllElements(points);
    DeleteAllElements(pieces);
    ReleasePayloads(records);
    records.clear();
    trees.clear();
    kept.clear();
    entries.clear();
    throw;
  }
  return StatusOk;
}

namespace {

// The places of dropped and kept cuts, each with its cluster's node.
class CutNodes {
 public:
  explicit CutNodes(const DroppedCutList& dropped) {
    const std::size_t n = 2 * dropped.size();
    m_Points.reserve(n);
    for (const DroppedCut& d : dropped) {
      m_Points.push_back(Place{d.dropped, true, d.dropped});
      m_Points.push_back(Place{d.kept, false, d.kept});
    }
    std::vector<std::size_t> parent(n);
    for (std::size_t i = 0; i < n; ++i) parent[i] = i;
    auto root = [&parent](std::size_t i) {
      while (parent[i] != i) i = parent[i] = parent[parent[i]];
      return i;
    };
    auto join = [&](std::size_t a, std::size_t b) { parent[root(a)] = root(b); };
    // A dropped cut and its kept one are one node.
    for (std::size_t i = 0; i < n; i += 2) join(i, i + 1);
    // So are the places within m_ElementalFuzz of each other (the same crossing
    // seen from either curve).
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return m_Points[a].at.x < m_Points[b].at.x; });
    std::vector<bool> droppedNear(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      const Place& a = m_Points[order[i]];
      for (std::size_t j = i + 1; j < n && m_Points[order[j]].at.x - a.at.x <= m_ElementalFuzz; ++j) {
        const Place& b = m_Points[order[j]];
        if (a.at.distanceTo(b.at) > m_ElementalFuzz) continue;
        join(order[i], order[j]);
        if (a.dropped) droppedNear[order[j]] = true;
        if (b.dropped) droppedNear[order[i]] = true;
      }
    }
    // The node of a cluster: a kept cut no curve dropped, where ends already
    // meet; failing that (cuts dropped in a ring), the first kept cut.
    std::vector<std::size_t> node(n, n);
    for (std::size_t pass = 0; pass < 2; ++pass)
      for (std::size_t i = 1; i < n; i += 2) {
        const std::size_t r = root(i);
        if (node[r] == n && (pass == 1 || !droppedNear[i])) node[r] = i;
      }
    // Each place keeps its node's point: the indexes do not survive the sort.
    for (std::size_t i = 0; i < n; ++i) m_Points[i].node = m_Points[node[root(i)]].at;
    std::sort(m_Points.begin(), m_Points.end(), [](const Place& a, const Place& b) { return a.at.x < b.at.x; });
  }

  // The node p belongs at, when p lies at a cut of a cluster (the nearest such
  // cut decides) and is not the node.
  bool NodeFor(const AcGePoint2d& p, AcGePoint2d& node) const {
    if (m_Points.empty()) return false;
    const double reach = std::max(m_SubFuzz, m_ElementalFuzz);
    auto it = std::lower_bound(m_Points.begin(), m_Points.end(), p.x - reach,
                               [](const Place& a, double x) { return a.at.x < x; });
    const Place* nearest = nullptr;
    double best = 0.0;
    for (; it != m_Points.end() && it->at.x <= p.x + reach; ++it) {
      const double d = it->at.distanceTo(p);
      if (d > (it->dropped ? reach : m_ElementalFuzz) || (nearest && d >= best)) continue;
      nearest = &*it;
      best = d;
    }
    // Ends that meet the node already (to within the fuzz) stay as they are.
    if (!nearest || nearest->node.distanceTo(p) <= m_ElementalFuzz) return false;
    node = nearest->node;
    return true;
  }

 private:
  struct Place {
    AcGePoint2d at;
    bool dropped;
    AcGePoint2d node;
  };
  std::vector<Place> m_Points;
};

}  // namespace

DroppedCutList CircleCutsDropped(const ElementList& list) {
  DroppedCutList dropped;
  for (const CTndElement* e : list) {
    if (e->m_Type != CircleType || e->m_SplitParams.size() < 2) continue;
    ParamList params(e->m_SplitParams.begin(), e->m_SplitParams.end());
    e->ThinCircleCuts(params, &dropped);
  }
  return dropped;
}

std::int64_t WeldEndsToKeptCuts(ElementList& list, const DroppedCutList& dropped) {
  if (dropped.empty()) return 0;
  const CutNodes nodes(dropped);
  std::int64_t changed = 0;
  for (auto it = list.begin(); it != list.end();) {
    CTndElement& e = **it;
    const AcGeCircArc2d* arc = e.m_Type == ArcType ? dynamic_cast<const AcGeCircArc2d*>(e.m_Curve.get()) : nullptr;
    if (!e.m_Curve || !(e.m_Type == LineType || arc) || e.IsClosed()) {
      ++it;
      continue;
    }
    const double t0 = e.m_Curve->startParam(), t1 = e.m_Curve->endParam();
    AcGePoint2d start = e.m_Curve->evalPoint(t0), end = e.m_Curve->evalPoint(t1);
    const bool moveStart = nodes.NodeFor(start, start), moveEnd = nodes.NodeFor(end, end);
    if (!moveStart && !moveEnd) {
      ++it;
      continue;
    }
    ++changed;
    if (start.distanceTo(end) <= m_ElementalFuzz) {
      it = list.erase(it);
      continue;
    }
    // The arc keeps its middle: it moves by no more than its ends do.
    auto* piece = arc ? new CTndElement(std::vector<AcGePoint2d>{start, e.m_Curve->evalPoint(0.5 * (t0 + t1)), end})
                      : new CTndElement(start, end);
    piece->SetTag(e.m_Tag);
    list.replace(it, piece);
    ++it;
  }
  if (changed > 0) RemoveInvalidElements(list);
  return changed;
}

int SplitSelfIntersectingSplines(AcRxObject* entity, std::list<AcRxObject*>& pieces) {
  if (!entity || HostKindOf(entity) != HostKind::Spline) return StatusOk;
  std::unique_ptr<AcGeNurbCurve2d> curve(SplineToNurbs2d(entity));
  if (!curve) {
    OutputDebugStringA("\n*** Null NURBS! ***");
    return StatusOk;
  }
  std::unique_ptr<AcGeCurve2d> twin(curve->copy());
  const AcGeCurveCurveInt2d crossings(*curve, *twin, AcGeContext::gTol);
  if (crossings.numIntPoints() < 1) return StatusOk;
  ParamList params;
  for (int i = 0; i < crossings.numIntPoints(); ++i) {
    double a = 0.0, b = 0.0;
    crossings.getIntParams(i, a, b);
    params.push_back(a);
    params.push_back(b);
  }
  const double lower = curve->startParam(), upper = curve->endParam();
  const double length = curve->length(lower, upper, ElementTolerance.equalPoint());
  if (!(length > 0.0)) return StatusOk;
  ThinOutParams(*curve, params, (upper - lower) * m_ElementalFuzz / length);
  SplitHostCurve(entity, params, pieces);
  return StatusOk;
}
