#include "engine/intersection.h"

#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersects.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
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

bool SegmentMeetsBox(const Segment& segment, const BgBox& box) {
  const AcGePoint2d &a = segment.first, &b = segment.second;
  auto inside = [&box](const AcGePoint2d& p) {
    return p.x >= MinX(box) && p.x <= MaxX(box) && p.y >= MinY(box) && p.y <= MaxY(box);
  };
  if (inside(a) || inside(b)) return true;
  // Far from the box's centre, measured across the line, by twice the half
  // diagonal: the box lies wholly on one side, whatever the rounding of the
  // cross product (bounded where the segment is not too long against the box).
  const double hx = 0.5 * (MaxX(box) - MinX(box)), hy = 0.5 * (MaxY(box) - MinY(box));
  const double cx = MinX(box) + hx, cy = MinY(box) + hy;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy, half2 = hx * hx + hy * hy;
  if (len2 < 1e20 * half2) {
    const double cross = dx * (cy - a.y) - dy * (cx - a.x);
    if (cross * cross > 4.0 * half2 * len2) return false;
  }
  return bg::intersects(segment, box);
}

namespace {

// Every value of the class trees, tree by tree.
std::vector<ElementTreeValue> TreeValues(const TreeList& trees) {
  std::vector<ElementTreeValue> values;
  for (const ElementTree& t : trees) values.insert(values.end(), t.begin(), t.end());
  return values;
}

// One tree holding every value of the class trees.
ElementTree MergedTree(const TreeList& trees) {
  const std::vector<ElementTreeValue> values = TreeValues(trees);
  return ElementTree(values.begin(), values.end());
}

// The values of the class trees filed in a uniform grid of cells: a query
// gives the values that QuerySegments on a tree of them gives (those whose box
// and segment meet the box), found through the few cells under the box rather
// than by a descent from the root. A value is filed in the cells its segment
// passes through, not in every cell of its box, so the long lines of a dense
// drawing cost cells in proportion to their length; each cell holds copies of
// its values side by side, so a query reads its cells in one sweep each.
class SegmentGrid {
 public:
  struct Item {
    Segment segment;
    ElementEntry* entry;
    CTndElement* element;  // the entry's, to be fetched ahead of its use
    std::uint32_t index;   // of the value in those given to Build
    std::int32_t id;       // the element's
  };

  // False (and nothing to ask) when the values would be filed in too many
  // cells, as long segments over a fine grid are; the trees are asked then.
  bool Build(const std::vector<ElementTreeValue>& values, double minCell) {
    const std::size_t n = values.size();
    if (n == 0 || n >= std::numeric_limits<std::uint32_t>::max() - 1) return false;
    BgBox extent = values.front().box;
    for (const ElementTreeValue& v : values) bg::expand(extent, v.box);
    const double w = MaxX(extent) - MinX(extent), h = MaxY(extent) - MinY(extent);
    // About as many cells as values (at most 3n + 1), none narrower than a query box.
    m_Cell = std::max({std::sqrt(w * h / static_cast<double>(n)), std::max(w, h) / static_cast<double>(n), minCell});
    if (!std::isfinite(w) || !std::isfinite(h) || !(m_Cell > 0.0) || !std::isfinite(m_Cell)) return false;
    m_Origin = extent.min_corner();
    m_Cols = static_cast<std::size_t>(w / m_Cell) + 1;
    m_Rows = static_cast<std::size_t>(h / m_Cell) + 1;

    std::vector<std::size_t> counts(m_Cols * m_Rows + 1, 0);
    std::size_t filed = 0;
    for (const ElementTreeValue& v : values) {
      bool over = false;
      ForEachSegmentCell(v.box, v.segment, [&](std::size_t c) {
        ++counts[c + 1];
        over = over || ++filed > 32 * n + 1024;
      });
      if (over) return false;
    }
    for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    m_Starts = counts;
    m_Items.resize(filed);
    m_All.resize(n);
    m_LinesWithIds = true;
    for (std::size_t i = 0; i < n; ++i) {
      const ElementTreeValue& v = values[i];
      const CTndElement& element = **v.entry->m_Element;
      m_LinesWithIds = m_LinesWithIds && element.m_Type == LineType && element.m_Id != 0;
      const Item item{v.segment, v.entry, *v.entry->m_Element, static_cast<std::uint32_t>(i), element.m_Id};
      m_All[i] = item;
      ForEachSegmentCell(v.box, v.segment, [&](std::size_t c) { m_Items[counts[c]++] = item; });
    }
    m_Ready = true;
    return true;
  }
  bool Ready() const { return m_Ready; }
  std::size_t ValueCount() const { return m_All.size(); }
  // Every value is a line's (one value per element) and every element has
  // its own id, so entries and ids stand for each other.
  bool LinesWithIds() const { return m_Ready && m_LinesWithIds; }

  // Calls f(item) for the values whose box and segment meet box, in no
  // particular order, a value once for each of its cells under the box. A box
  // that is not finite is answered by looking at every value.
  // skip(item) true leaves the item out before the segment test (the dear
  // one); ForEachHit asks it after the boxes' test, ForEachHitNear before.
  template <class F>
  void ForEachHit(const BgBox& box, F f) const {
    ForEachHit(box, [](const Item&) { return false; }, f);
  }
  template <class Skip, class F>
  void ForEachHit(const BgBox& box, Skip skip, F f) const {
    if (!m_Ready) return;
    if (!FiniteBox(box)) {
      for (const Item& item : m_All) Offer(item, box, skip, f);
      return;
    }
    ForEachCell(RangeOf(box), [&](std::size_t c) { OfferCell<false>(c, box, skip, f); });
  }
  // As ForEachHit, leaving out values that lie farther than reach from the
  // segment (they are filed in none of the cells that points within reach of
  // it fall in). Where the scale of the coordinates leaves the rounding of
  // the cells' bounds near reach, every hit is given.
  template <class Skip, class F>
  void ForEachHitNear(const Segment& segment, double reach, const BgBox& box, Skip skip, F f) const {
    if (!m_Ready) return;
    const AcGePoint2d &a = segment.first, &b = segment.second;
    const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                   std::fabs(m_Origin.x), std::fabs(m_Origin.y)});
    if (!FiniteBox(box) || !(reach > 1e-9 * scale) || !std::isfinite(reach) || !std::isfinite(scale)) {
      ForEachHit(box, skip, f);
      return;
    }
    ForEachCellNear(segment, reach, [&](std::size_t c) { OfferCell<true>(c, box, skip, f); });
  }

  // Start loading what a query about p will read: the bounds of p's cell
  // (far ahead), then its items (nearer, when the bounds are in).
  void PrefetchBounds(const AcGePoint2d& p) const {
    if (m_Ready && std::isfinite(p.x) && std::isfinite(p.y)) __builtin_prefetch(&m_Starts[CellOf(p)]);
  }
  void PrefetchItems(const AcGePoint2d& p) const {
    if (m_Ready && std::isfinite(p.x) && std::isfinite(p.y)) __builtin_prefetch(m_Items.data() + m_Starts[CellOf(p)]);
  }

  // The index of the value equal to v (as the trees tell values apart).
  std::optional<std::uint32_t> IndexOf(const ElementTreeValue& v) const {
    for (const Item& item : m_All)
      if (item.entry == v.entry && item.segment.first == v.segment.first && item.segment.second == v.segment.second)
        return item.index;
    return std::nullopt;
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
  std::size_t CellOf(const AcGePoint2d& p) const {
    return Cell(p.x, m_Origin.x, m_Cell, m_Cols) * m_Rows + Cell(p.y, m_Origin.y, m_Cell, m_Rows);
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

  template <class Skip, class F>
  static void Offer(const Item& item, const BgBox& box, Skip& skip, F& f) {
    if (skip(item)) return;
    BgBox itemBox;
    bg::envelope(item.segment, itemBox);
    if (bg::intersects(itemBox, box) && SegmentMeetsBox(item.segment, box)) f(item);
  }
  // Offer for a finite box: the boxes compared as boost's box test compares
  // them, without making the item's box first. SkipFirst asks skip before
  // the boxes' test (a skip that marks what it has seen, so an item of many
  // cells is tested once); else after it, as the boxes rule out most from the
  // item at hand while a skip may read elsewhere (an item the boxes leave
  // out is left out in any other cell too, so the hits are the same).
  template <bool SkipFirst, class Skip, class F>
  void OfferCell(std::size_t c, const BgBox& box, Skip& skip, F& f) const {
    for (std::size_t k = m_Starts[c]; k < m_Starts[c + 1]; ++k) {
      const Item& item = m_Items[k];
      if (SkipFirst && skip(item)) continue;
      const AcGePoint2d &a = item.segment.first, &b = item.segment.second;
      if (std::max(a.x, b.x) < MinX(box) || std::min(a.x, b.x) > MaxX(box) || std::max(a.y, b.y) < MinY(box) ||
          std::min(a.y, b.y) > MaxY(box))
        continue;
      if (!SkipFirst && skip(item)) continue;
      if (SegmentMeetsBox(item.segment, box)) f(item);
    }
  }

  // The cells a point within reach of the segment can fall in: column by
  // column, the rows of the segment's points whose x can be within reach of
  // the column, widened by reach and by the margin of ForEachSegmentCell
  // (a case where the line's equation does not serve takes the rows of the
  // whole widened box).
  template <class F>
  void ForEachCellNear(const Segment& segment, double reach, F f) const {
    const AcGePoint2d &a = segment.first, &b = segment.second;
    const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    const double margin = m_Cell / 64.0, wide = reach + margin;
    const std::size_t c0 = Cell(minX - wide, m_Origin.x, m_Cell, m_Cols), c1 = Cell(maxX + wide, m_Origin.x, m_Cell, m_Cols);
    const std::size_t allR0 = Cell(minY - wide, m_Origin.y, m_Cell, m_Rows);
    const std::size_t allR1 = Cell(maxY + wide, m_Origin.y, m_Cell, m_Rows);
    const double dx = b.x - a.x;
    const double scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y),
                                   std::fabs(m_Origin.x), std::fabs(m_Origin.y)});
    const bool byLine = c0 != c1 && std::fabs(dx) > 0.0 && margin > 1e-9 * scale;
    const double slope = byLine ? (b.y - a.y) / dx : 0.0;
    for (std::size_t col = c0; col <= c1; ++col) {
      std::size_t r0 = allR0, r1 = allR1;
      if (byLine) {
        const double left = m_Origin.x + static_cast<double>(col) * m_Cell;
        const double x0 = col == c0 ? minX : std::max(minX, left - wide);
        const double x1 = col == c1 ? maxX : std::min(maxX, left + m_Cell + wide);
        double y0 = a.y + (x0 - a.x) * slope, y1 = a.y + (x1 - a.x) * slope;
        if (y0 > y1) std::swap(y0, y1);
        if (x0 <= x1 && std::isfinite(y0) && std::isfinite(y1)) {
          r0 = Cell(std::max(y0 - margin, minY) - wide, m_Origin.y, m_Cell, m_Rows);
          r1 = Cell(std::min(y1 + margin, maxY) + wide, m_Origin.y, m_Cell, m_Rows);
        }
      }
      for (std::size_t row = r0; row <= r1; ++row) f(col * m_Rows + row);
    }
  }

  // The cells of the value's box that its segment can touch: column by
  // column, the rows its line spans over the column, widened by a margin far
  // above the rounding of the line's equation (a scale where it is not falls
  // back to the whole box).
  template <class F>
  void ForEachSegmentCell(const BgBox& box, const Segment& segment, F f) const {
    const Range r = RangeOf(box);
    const AcGePoint2d &a = segment.first, &b = segment.second;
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
      const double x0 = col == r.c0 ? MinX(box) : std::max(MinX(box), left - margin);
      const double x1 = col == r.c1 ? MaxX(box) : std::min(MaxX(box), left + m_Cell + margin);
      double y0 = a.y + (x0 - a.x) * slope, y1 = a.y + (x1 - a.x) * slope;
      if (y0 > y1) std::swap(y0, y1);
      y0 = std::max(y0 - margin, MinY(box));
      y1 = std::min(y1 + margin, MaxY(box));
      const std::size_t r0 = y0 <= y1 ? Cell(y0, m_Origin.y, m_Cell, m_Rows) : r.r0;
      const std::size_t r1 = y0 <= y1 ? Cell(y1, m_Origin.y, m_Cell, m_Rows) : r.r1;
      for (std::size_t row = r0; row <= r1; ++row) f(col * m_Rows + row);
    }
  }

  std::vector<std::size_t> m_Starts;  // cell -> first item; one more at the end
  std::vector<Item> m_Items;          // the values' copies, by cell
  std::vector<Item> m_All;            // each value once, in the order given
  AcGePoint2d m_Origin;
  double m_Cell = 0.0;
  std::size_t m_Cols = 0, m_Rows = 0;
  bool m_Ready = false;
  bool m_LinesWithIds = false;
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
      PrefetchElement(order[i + kAhead].element);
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
    std::vector<std::size_t> found;  // the records as QueryNear gives them, by index
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i].payload.empty()) {
        grid.QueryNearRecord(i, m_ElementalFuzz, found);
        if (found.size() > 1) {
          IntersectionSet merged;
          for (std::size_t k : found) {
            GridPayload& payload = records[k].payload;
            const std::span<ElementEntry* const> entries = RecordEntries(payload);
            merged.insert(entries.begin(), entries.end());
            payload.reset();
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

namespace {

// An entry with its element's id, as the grid hands them out.
struct IdEntry {
  std::int32_t id;
  ElementEntry* entry;
  CTndElement* element;  // the entry's
};

// SortCandidates on ids at hand: where every element has its own id (the
// grid tells), equal ids are one entry, and the order is the same.
void SortCandidates(std::vector<IdEntry>& candidates) {
  std::sort(candidates.begin(), candidates.end(), [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; });
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const IdEntry& a, const IdEntry& b) { return a.entry == b.entry; }),
                   candidates.end());
}

// SplitNear(candidate, p) for each candidate entry.
template <class Candidates, class EntryOf>
void SplitCandidatesNear(const Candidates& candidates, EntryOf entryOf, const AcGePoint2d& p) {
  for (const auto& c : candidates) SplitNear(**entryOf(c)->m_Element, p);
}

// A third curve through a crossing of two others, not found crossing them:
// the records are welded, then each splits the curves near it but its own.
// The grid answers where it can, else the trees (kept one by one, or the
// merged tree of all their values).
void SplitNearCrossings(GridPointArray& records, const SegmentGrid& grid, const TreeList& kept,
                        const ElementTree* mergedKept) {
  WeldIntersectionPoints(records);
  std::vector<ElementTreeValue> hits;
  std::vector<ElementEntry*> candidates;
  std::vector<IdEntry> found;
  // The records lie in the order their pairs were met, their cells all over
  // the grid: those of the records a few places on are fetched meanwhile.
  constexpr std::size_t kBoundsAhead = 16, kItemsAhead = 8;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i + kBoundsAhead < records.size())
      grid.PrefetchBounds(AcGePoint2d(records[i + kBoundsAhead].x, records[i + kBoundsAhead].y));
    if (i + kItemsAhead < records.size())
      grid.PrefetchItems(AcGePoint2d(records[i + kItemsAhead].x, records[i + kItemsAhead].y));
    const GridPoint& record = records[i];
    const std::span<ElementEntry* const> met = RecordEntries(record.payload);
    if (met.empty()) continue;
    const AcGePoint2d p(record.x, record.y);
    const BgBox box = AroundPoint(p, m_MainFuzz);
    if (grid.LinesWithIds()) {
      // One entry per id: the record's own entries are told by address.
      found.clear();
      grid.ForEachHit(
          box, [&](const SegmentGrid::Item& item) { return std::find(met.begin(), met.end(), item.entry) != met.end(); },
          [&](const SegmentGrid::Item& item) { found.push_back(IdEntry{item.id, item.entry, item.element}); });
      SortCandidates(found);
      SplitCandidatesNear(found, [](const IdEntry& c) { return c.entry; }, p);
    } else {
      candidates.clear();
      if (grid.Ready() && (FiniteBox(box) || !mergedKept)) {
        grid.ForEachHit(
            box, [&](const SegmentGrid::Item& item) { return HoldsEntry(met, item.entry); },
            [&](const SegmentGrid::Item& item) { candidates.push_back(item.entry); });
      } else if (mergedKept) {
        QueryTrees(kept, *mergedKept, box, hits);
        for (const ElementTreeValue& v : hits)
          if (!HoldsEntry(met, v.entry)) candidates.push_back(v.entry);
      }
      SortCandidates(candidates);
      SplitCandidatesNear(candidates, [](ElementEntry* c) { return c; }, p);
    }
    PollAbort();
  }
}

// The pairs of a group of lines, each element with its own id: the grid
// finds every candidate, and a flag per value stands for its leaving the
// trees. The class trees still give the order the elements are taken in.
void IntersectLines(TreeList& trees, const SegmentGrid& grid, const ElementList& points, GridPointArray& records) {
  std::vector<IdEntry> found;
  for (CTndElement* point : points) {
    if (point->GetPoint()) {
      const AcGePoint2d p = *point->GetPoint();
      found.clear();
      grid.ForEachHit(AroundPoint(p, m_MainFuzz),
                      [&](const SegmentGrid::Item& item) { found.push_back(IdEntry{item.id, item.entry, item.element}); });
      SortCandidates(found);
      SplitCandidatesNear(found, [](const IdEntry& c) { return c.entry; }, p);
    }
    PollAbort();
  }

  // Per value: the last element whose query met it (a value lies in several
  // cells of a box, and is looked at once), or Taken once it left the trees.
  constexpr std::uint32_t Taken = std::numeric_limits<std::uint32_t>::max();
  // A pair of lines farther apart than both tolerances, with room for the
  // rounding of their tests, has no crossing, touch or end near the other:
  // only lines nearer than this are looked at.
  const double reach = 2.0 * std::max(m_MainFuzz, AcGeContext::gTol.equalPoint());
  std::vector<std::uint32_t> mark(grid.ValueCount(), 0);
  std::uint32_t query = 0;
  while (!trees.empty()) {
    ElementTree& T = trees.front();
    while (!T.empty()) {
      const ElementTreeValue first = *T.begin();
      ElementEntry* A = first.entry;
      const BgBox box = GrownBox((*A->m_Element)->m_Box, m_MainFuzz);
      found.clear();
      std::optional<std::uint32_t> own;
      ++query;  // fewer values than stamps: no stamp comes round again, none is Taken
      grid.ForEachHitNear(
          first.segment, reach, box,
          [&](const SegmentGrid::Item& item) {
            std::uint32_t& m = mark[item.index];
            if (m == Taken || m == query) return true;
            m = query;
            return false;
          },
          [&](const SegmentGrid::Item& item) {
            if (item.entry == A)
              own = item.index;
            else
              found.push_back(IdEntry{item.id, item.entry, item.element});
          });
      if (!own) {
        // A box that does not hold its own segment: the value taken still
        // leaves, so the walk ends.
        ReportGraphError(L"Critical Error #3367");
        own = grid.IndexOf(first);
      } else {
        SortCandidates(found);
        const SplittingEnds endsA = A->m_Closed ? SplittingEnds() : EndsOf(**A->m_Element);
        // The candidates lie all over memory: those a few places on are
        // fetched while one is met.
        constexpr std::size_t kAhead = 3;
        for (std::size_t j = 0; j < found.size(); ++j) {
          if (j + kAhead < found.size()) {
            // The whole record: a line's ends, its box and its split
            // parameters lie in different cache lines.
            PrefetchElement(found[j + kAhead].element);
            __builtin_prefetch(found[j + kAhead].entry);
          }
          IntersectPair(*A, endsA, *found[j].entry, records);
        }
      }
      T.remove(first);
      if (own) mark[*own] = Taken;
      PollAbort();
    }
    trees.pop_front();
    PollAbort();
  }
  SplitNearCrossings(records, grid, {}, nullptr);
}

// The pairs of any group, through the trees: the grid (when there is one)
// serves only the crossings' neighbours.
void IntersectThroughTrees(TreeList& trees, TreeList& kept, const SegmentGrid& grid, const ElementList& points,
                           GridPointArray& records) {
  ElementTree merged = MergedTree(trees);
  const ElementTree mergedKept = merged;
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
  SplitNearCrossings(records, grid, kept, &mergedKept);
}

}  // namespace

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
    {
      // Gone before the pieces are made: freed amid them, its large block
      // raises the heap's bar for blocks of their own, and later stages keep
      // more memory.
      SegmentGrid grid;
      if (!QueryClassTreesOneByOne) grid.Build(TreeValues(trees), 2.0 * m_MainFuzz);
      if (grid.LinesWithIds())
        IntersectLines(trees, grid, points, records);
      else
        IntersectThroughTrees(trees, kept, grid, points, records);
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
