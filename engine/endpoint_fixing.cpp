#include "engine/endpoint_fixing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iterator>
#include <set>
#include <vector>

#include <boost/any.hpp>
#include <boost/geometry/algorithms/expand.hpp>
#include <boost/geometry/algorithms/within.hpp>

#include "engine/cancellation.h"
#include "engine/duplicates.h"
#include "engine/gap_bridging.h"
#include "engine/hull.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/curve2d.h"
#include "platform/win/debug_output.h"


namespace {

// What the marking reads of an end record, side by side: the matches of a
// query lie anywhere in the array, and reaching a match's element through its
// payload cost more than the query.
struct EndMark {
  std::uintptr_t element;  // the same for the ends of one element
  bool valid;              // the record has an end payload
  bool point;              // of a point element
  bool fixed;
};

// FixEndPoints' marking over at least two records in working coordinates
// (left in grid coordinates).
void MarkMeetingEnds(GridPointArray& records, std::vector<EndMark>& ends) {
  // Every match lies within m_ElementalFuzz by distanceTo, and hypot differs
  // from that by a few units in the last place: when m_SubFuzz is clearly the
  // larger (it is ten times larger or more as the tolerances are set), every
  // match passes the m_SubFuzz test and no distance need be taken.
  const bool allNear = m_SubFuzz > m_ElementalFuzz * (1.0 + 1e-9);
  PointGrid grid(records);
  std::vector<std::size_t> found;
  for (std::size_t t = 0; t < records.size(); ++t) {
    const EndMark& own = ends[t];
    if (own.valid && !own.fixed) {
      grid.QueryNearRecord(t, m_ElementalFuzz, found);
      for (std::size_t k : found) __builtin_prefetch(&ends[k]);  // all at once, not one after another
      for (std::size_t k : found) {
        EndMark& c = ends[k];
        if (!c.valid || c.element == own.element) continue;
        if (own.point) {
          if (c.point) c.fixed = true;
        } else if (c.point || allNear) {
          c.fixed = true;
        } else if (std::hypot(records[k].x - records[t].x, records[k].y - records[t].y) < m_SubFuzz) {
          c.fixed = true;
        }
      }
    }
    PollAbort();
  }
}

}  // namespace

int FixEndPoints(GridPointArray& records) {
  if (records.size() < 2) return StatusOk;
  std::vector<EndMark> ends;
  auto writeBack = [&] {
    for (std::size_t i = 0; i < ends.size(); ++i)
      if (ends[i].valid) records[i].payload.as<EndRecordData>().m_Fixed = ends[i].fixed;
  };
  try {
    ends.resize(records.size());
    // The elements lie all over the heap: load the list node of the record
    // sixteen places on and the element of the one eight places on.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i + 2 * kAhead < records.size()) {
        if (const auto* data = records[i + 2 * kAhead].payload.get<EndRecordData>())
          __builtin_prefetch(&*data->m_Element);
      }
      if (i + kAhead < records.size()) {
        if (const auto* data = records[i + kAhead].payload.get<EndRecordData>())
          __builtin_prefetch(&(*data->m_Element)->m_Type);
      }
      if (const auto* data = records[i].payload.get<EndRecordData>())
        // An element is in one list once: its node tells it apart.
        ends[i] = EndMark{reinterpret_cast<std::uintptr_t>(&*data->m_Element), true,
                          (*data->m_Element)->m_Type == PointType, data->m_Fixed};
      else
        ends[i].valid = false;
    }
    MarkMeetingEnds(records, ends);
  } catch (const tnd_exception&) {
    for (GridPoint& r : records) r.payload.reset();
    throw;
  } catch (...) {
    writeBack();
    throw;
  }
  writeBack();
  RestoreGridPoints(records);
  return StatusOk;
}

namespace {

// Child counts of the packing's subtrees at one level: at most, at least.
struct SubtreeCounts {
  std::size_t most, least;
};
constexpr std::size_t kPackMost = 16, kPackLeast = 4;

// How many of count values go to the first half of a split, so that both
// halves fill whole subtrees as far as they can and none is left too small.
std::size_t FirstHalfCount(std::size_t count, const SubtreeCounts& sub) {
  std::size_t n = count / sub.most, rest = count % sub.most;
  std::size_t first = (n / 2) * sub.most;
  if (rest == 0) return first;
  if (sub.least <= rest) return ((n + 1) / 2) * sub.most;
  const std::size_t less = count - sub.least;
  n = less / sub.most;
  rest = less % sub.most;
  if (rest == 0) return ((n + 1) / 2) * sub.most;
  return n == 0 ? rest : ((n + 2) / 2) * sub.most;
}

struct PackEntry {
  AcGePoint2d point;
  std::uint32_t index;
};
struct HintBox {
  double lo[2], hi[2];
};

void PackLevel(PackEntry* first, PackEntry* last, const HintBox& box, const SubtreeCounts& sub);

void PackSplits(PackEntry* first, PackEntry* last, const HintBox& box, const SubtreeCounts& sub,
                const SubtreeCounts& next) {
  const auto count = static_cast<std::size_t>(last - first);
  if (count <= sub.most) {
    PackLevel(first, last, box, next);
    return;
  }
  PackEntry* median = first + FirstHalfCount(count, sub);
  const int axis = box.hi[0] - box.lo[0] < box.hi[1] - box.lo[1] ? 1 : 0;
  if (axis == 0)
    std::nth_element(first, median, last, [](const PackEntry& a, const PackEntry& b) { return a.point.x < b.point.x; });
  else
    std::nth_element(first, median, last, [](const PackEntry& a, const PackEntry& b) { return a.point.y < b.point.y; });
  HintBox left = box, right = box;
  const double middle = box.lo[axis] + (box.hi[axis] - box.lo[axis]) / 2;
  left.hi[axis] = middle;
  right.lo[axis] = middle;
  PackSplits(first, median, left, sub, next);
  PackSplits(median, last, right, sub, next);
}

void PackLevel(PackEntry* first, PackEntry* last, const HintBox& box, const SubtreeCounts& sub) {
  if (sub.most <= 1) return;  // a leaf: its values stay in the order they came
  PackSplits(first, last, box, sub, SubtreeCounts{sub.most / kPackMost, sub.least / kPackMost});
}

void TraceNonFinite(const CTndElement& e, std::size_t count) {
  char text[160];
  std::snprintf(text, sizeof text, "\n---Type: <%d>, Id: <%d>, DequeSize: <%d>", static_cast<int>(e.m_Type),
                static_cast<int>(e.m_Id), static_cast<int>(count));
  OutputDebugStringA(text);
  if (e.m_Type == ArcType && e.m_Curve) {
    std::snprintf(text, sizeof text, "\n---Interval1: <%f>, Interval2: <%f>", e.m_Curve->startParam(),
                  e.m_Curve->endParam());
    OutputDebugStringA(text);
  }
}

// GetEndPoints' points (a curve's two ends, a point element's point) without
// a container: how many.
std::size_t EndsOf(const CTndElement& e, AcGePoint2d (&ends)[2]) {
  if (e.m_Curve) return e.GetEndPoints(ends[0], ends[1]) == StatusOk ? 2 : 0;
  if (const AcGePoint2d* point = e.GetPoint()) {
    ends[0] = *point;
    return 1;
  }
  return 0;
}

// The cell of a coordinate among count cells from origin, scale cells a unit:
// the first or last for what lies (or is not a number) beyond them. Monotonic
// in v, so boxes and points are mapped alike.
std::size_t GridCell(double v, double origin, double scale, std::size_t count) {
  const double f = (v - origin) * scale;
  if (!(f >= 1.0)) return 0;
  return f >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(f);
}

// Points filed into a uniform grid of about one point a cell, for the few
// box queries of BareRings: filing is a counting sort, where a packed tree
// over every end and middle of the group cost more than all its queries.
class PointBuckets {
 public:
  explicit PointBuckets(std::vector<AcGePoint2d> points) {
    const std::size_t n = points.size();
    if (n == 0) return;
    m_MinX = m_MaxX = points[0].x;
    m_MinY = m_MaxY = points[0].y;
    for (const AcGePoint2d& p : points) {
      m_MinX = std::min(m_MinX, p.x), m_MaxX = std::max(m_MaxX, p.x);
      m_MinY = std::min(m_MinY, p.y), m_MaxY = std::max(m_MaxY, p.y);
    }
    m_Side = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(n))));
    const double w = m_MaxX - m_MinX, h = m_MaxY - m_MinY;
    m_ScaleX = w > 0.0 ? static_cast<double>(m_Side) / w : 0.0;
    m_ScaleY = h > 0.0 ? static_cast<double>(m_Side) / h : 0.0;
    if (!std::isfinite(m_ScaleX)) m_ScaleX = 0.0;
    if (!std::isfinite(m_ScaleY)) m_ScaleY = 0.0;
    std::vector<std::size_t> cellOf(n);
    m_Starts.assign(m_Side * m_Side + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      cellOf[i] = Column(points[i].x) * m_Side + Row(points[i].y);
      ++m_Starts[cellOf[i] + 1];
    }
    for (std::size_t c = 0; c + 1 < m_Starts.size(); ++c) m_Starts[c + 1] += m_Starts[c];
    std::vector<std::size_t> fill(m_Starts.begin(), m_Starts.end() - 1);
    m_Points.resize(n);
    m_Index.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = fill[cellOf[i]]++;
      m_Points[at] = points[i];
      m_Index[at] = i;
    }
  }

  // Every point in the closed box (as the trees' intersects), in no set order.
  void Query(const BgBox& box, std::vector<AcGePoint2d>& found) const {
    found.clear();
    ForEachIn(box, [&](std::size_t k) { found.push_back(m_Points[k]); });
  }
  // As Query, giving the points' places in the array the buckets were made from.
  void QueryIndexes(const BgBox& box, std::vector<std::size_t>& found) const {
    found.clear();
    ForEachIn(box, [&](std::size_t k) { found.push_back(m_Index[k]); });
  }

 private:
  std::size_t Column(double x) const { return GridCell(x, m_MinX, m_ScaleX, m_Side); }
  std::size_t Row(double y) const { return GridCell(y, m_MinY, m_ScaleY, m_Side); }
  template <class F>
  void ForEachIn(const BgBox& box, F f) const {
    const double x0 = MinX(box), x1 = MaxX(box), y0 = MinY(box), y1 = MaxY(box);
    if (m_Points.empty() || !(x0 <= x1) || !(y0 <= y1) || x1 < m_MinX || x0 > m_MaxX || y1 < m_MinY || y0 > m_MaxY)
      return;
    const std::size_t c0 = Column(x0), c1 = Column(x1), r0 = Row(y0), r1 = Row(y1);
    for (std::size_t c = c0; c <= c1; ++c) {
      for (std::size_t k = m_Starts[c * m_Side + r0]; k < m_Starts[c * m_Side + r1 + 1]; ++k) {
        const AcGePoint2d& p = m_Points[k];
        if (x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1) f(k);
      }
    }
  }

  double m_MinX = 0.0, m_MaxX = 0.0, m_MinY = 0.0, m_MaxY = 0.0;
  double m_ScaleX = 0.0, m_ScaleY = 0.0;
  std::size_t m_Side = 1;
  std::vector<std::size_t> m_Starts;  // per cell (column-major), then the end
  std::vector<AcGePoint2d> m_Points;  // by cell
  std::vector<std::size_t> m_Index;   // by cell: the point's place in the array given
};

// The cells of a uniform grid (cells about the boxes' mean size, as many as
// memory allows) that some box touches: a point in a box lies in a covered
// cell. Boxes that are not finite cover everything.
class CoveredCells {
 public:
  explicit CoveredCells(const std::vector<BgBox>& boxes) {
    if (boxes.empty()) return;
    m_Extent = boxes.front();
    for (const BgBox& b : boxes) {
      if (!(MinX(b) <= MaxX(b)) || !(MinY(b) <= MaxY(b)) || !FiniteBox(b))
        return;
      boost::geometry::expand(m_Extent, b);
    }
    const double w = MaxX(m_Extent) - MinX(m_Extent), h = MaxY(m_Extent) - MinY(m_Extent);
    if (!std::isfinite(w) || !std::isfinite(h)) return;  // an extent no grid can split
    const double n = static_cast<double>(boxes.size());
    double mean = 0.0;
    for (const BgBox& b : boxes) mean += std::max(MaxX(b) - MinX(b), MaxY(b) - MinY(b)) / n;
    const double limit = 64.0 * n + 1024.0;  // cells
    m_Cell = std::max({mean, std::sqrt(w * h / limit), std::max(w, h) / limit});
    if (!(m_Cell > 0.0) || !std::isfinite(m_Cell)) m_Cell = 1.0;
    // Coarser cells while the boxes would cover too many.
    for (;;) {
      m_Scale = 1.0 / m_Cell;
      m_Cols = static_cast<std::size_t>(std::min(w * m_Scale, limit)) + 1;
      m_Rows = static_cast<std::size_t>(std::min(h * m_Scale, limit)) + 1;
      double cells = 0.0;
      for (const BgBox& b : boxes)
        cells += static_cast<double>((Column(MaxX(b)) - Column(MinX(b)) + 1) * (Row(MaxY(b)) - Row(MinY(b)) + 1));
      if ((cells <= limit && static_cast<double>(m_Cols) * static_cast<double>(m_Rows) <= 2.0 * limit) ||
          (m_Cols == 1 && m_Rows == 1))
        break;
      m_Cell *= 2.0;
    }
    m_Covered.assign(m_Cols * m_Rows, 0);
    for (const BgBox& b : boxes)
      for (std::size_t c = Column(MinX(b)); c <= Column(MaxX(b)); ++c)
        for (std::size_t r = Row(MinY(b)); r <= Row(MaxY(b)); ++r) m_Covered[c * m_Rows + r] = 1;
    m_Ready = true;
  }

  bool Covers(const AcGePoint2d& p) const {
    if (!m_Ready) return true;
    if (p.x < MinX(m_Extent) || p.x > MaxX(m_Extent) || p.y < MinY(m_Extent) || p.y > MaxY(m_Extent)) return false;
    return m_Covered[Column(p.x) * m_Rows + Row(p.y)] != 0;
  }

 private:
  std::size_t Column(double x) const { return GridCell(x, MinX(m_Extent), m_Scale, m_Cols); }
  std::size_t Row(double y) const { return GridCell(y, MinY(m_Extent), m_Scale, m_Rows); }

  BgBox m_Extent;
  double m_Cell = 1.0, m_Scale = 1.0;
  std::size_t m_Cols = 1, m_Rows = 1;
  std::vector<char> m_Covered;
  bool m_Ready = false;
};

// The rings round a gap that would enclose a face of their own: one of their
// vertices is the end of a single element (within m_ElementalFuzz nothing else
// ends there), and nothing drawn enters them (no element of the group, piece
// cut at a ring or bridge has its middle inside the ring, farther than
// m_ElementalFuzz from its outline). At a sharp corner left open, the end of
// the arriving element splits the leaving one close to the corner; the
// splinter, or the point it collapses to, is a third loose end, and the ring
// round the three would be a face beside the corner's own. Rings whose
// vertices all join two elements or more are left whole: they stand for the
// small faces of lines that nearly meet in one point.
class BareRings {
 public:
  BareRings(const HullList& hulls, const ElementList& group, const ElementList& made) {
    std::vector<const CTndConvexHull*> rings;
    for (const CTndConvexHull* h : hulls)
      if (!h->IsAbsorbed() && h->IsRing() && h->m_Polygon.inners().empty() && h->m_Polygon.outer().size() >= 4)
        rings.push_back(h);
    if (rings.empty()) return;
    const double r = m_ElementalFuzz;
    // Every query box lies in a ring's box grown by r, so the points outside
    // all of those need not be filed.
    std::vector<BgBox> reach;
    for (const CTndConvexHull* h : rings) {
      BgBox box;
      reach.push_back(GrownBox(h->GetExtents(box), r));
    }
    const CoveredCells covered(reach);
    std::vector<AcGePoint2d> middles, ends;
    // A non-finite point would spoil the buckets' extent.
    auto keep = [&covered](const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && covered.Covers(p); };
    auto read = [&](ElementList::const_iterator it) {
      const CTndElement* e = *it;
      if (!e->m_Curve || e->m_Invalid) return;
      const AcGePoint2d middle = e->m_Curve->evalPoint((e->m_Curve->startParam() + e->m_Curve->endParam()) / 2);
      if (keep(middle)) middles.push_back(middle);
      AcGePoint2d start, end;
      if (e->GetEndPoints(start, end) != StatusOk) return;
      if (keep(start)) ends.push_back(start);
      if (keep(end)) ends.push_back(end);
    };
    ForEachElement(group, read);
    ForEachElement(made, read);
    // The queries only count and test what they find, so its order does not matter.
    const PointBuckets middleTree(std::move(middles)), endTree(std::move(ends));
    std::vector<AcGePoint2d> found;
    auto endsAt = [&](const AcGePoint2d& p) {
      endTree.Query(BgBox(AcGePoint2d(p.x - r, p.y - r), AcGePoint2d(p.x + r, p.y + r)), found);
      return std::count_if(found.begin(), found.end(), [&p, r](const AcGePoint2d& q) { return q.distanceTo(p) <= r; });
    };
    for (const CTndConvexHull* h : rings) {
      const HullRing& ring = h->m_Polygon.outer();
      if (std::none_of(ring.begin(), ring.end(), [&](const AcGePoint2d& p) { return endsAt(p) == 1; })) continue;
      BgBox box;
      h->GetExtents(box);
      middleTree.Query(box, found);
      if (std::none_of(found.begin(), found.end(), [&ring](const AcGePoint2d& p) { return Inside(ring, p); }))
        m_Bare.insert(h);
    }
  }
  bool Contains(const CTndConvexHull* h) const { return m_Bare.count(h) != 0; }

 private:
  static bool Inside(const HullRing& ring, const AcGePoint2d& p) {
    if (!boost::geometry::within(p, ring)) return false;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const AcGePoint2d &a = ring[i], &b = ring[i + 1];
      const AcGeVector2d ab = b - a;
      const double l2 = ab.lengthSqrd();
      const double t = l2 > 0 ? std::clamp((p - a).dotProduct(ab) / l2, 0.0, 1.0) : 0.0;
      if (p.distanceTo(a + ab * t) <= m_ElementalFuzz) return false;
    }
    return true;
  }
  std::set<const CTndConvexHull*> m_Bare;
};

void UnregisterAll(HullList& hulls) {
  for (CTndConvexHull* h : hulls) h->Unregister();
  hulls.clear();
}

}  // namespace

std::vector<std::uint32_t> PackedPointOrder(const std::vector<AcGePoint2d>& points) {
  std::vector<PackEntry> entries(points.size());
  if (points.empty()) return {};
  HintBox box{{points[0].x, points[0].y}, {points[0].x, points[0].y}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const AcGePoint2d& p = points[i];
    entries[i] = PackEntry{p, static_cast<std::uint32_t>(i)};
    if (p.x < box.lo[0]) box.lo[0] = p.x;
    if (p.x > box.hi[0]) box.hi[0] = p.x;
    if (p.y < box.lo[1]) box.lo[1] = p.y;
    if (p.y > box.hi[1]) box.hi[1] = p.y;
  }
  SubtreeCounts top{1, 1};
  for (std::size_t most = kPackMost; most < points.size(); most *= kPackMost) top.most = most;
  top.least = kPackLeast * (top.most / kPackMost);
  PackLevel(entries.data(), entries.data() + entries.size(), box, top);
  std::vector<std::uint32_t> order(entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) order[k] = entries[k].index;
  return order;
}

int CleanUpStage2(ElementList& group, const CTndTolerance* /*tolerance*/) {
  if (group.empty()) return StatusFailed;
  const double M = m_MainFuzz;

  // Every element read once, in list order, while the one a few places on is
  // fetched: the point elements set apart (their ends go behind the others'),
  // and the middles and ends of the others for the redundancy test, whose ends
  // then give the end records as well.
  struct PointEnds {
    AcGePoint2d at[2];
    std::size_t count;
  };
  std::vector<ElementPosition> curves, points;
  GridPointArray mids;
  std::vector<RedundancyEnds> curveEnds;
  std::vector<PointEnds> pointEnds;
  // Elements of a curve kind with no curve but a point (there should be none):
  // their place among the curves and the point.
  std::vector<std::pair<std::size_t, AcGePoint2d>> lone;
  ElementList side;
  curves.reserve(group.size());
  mids.reserve(group.size());
  curveEnds.reserve(group.size());
  ForEachElement(group, [&](ElementPosition it) {
    const CTndElement& e = **it;
    if (e.m_Type == PointType) {
      PointEnds& ends = pointEnds.emplace_back();
      ends.count = EndsOf(e, ends.at);
      points.push_back(it);
      side.splice(side.end(), group, it);
    } else {
      ReadRedundancyRecord(e, mids, curveEnds);
      if (!e.m_Curve && e.GetPoint()) lone.emplace_back(curves.size(), *e.GetPoint());
      curves.push_back(it);
    }
    PollAbort();
  });
  std::vector<char> redundant(curves.size(), 0);
  auto eraseRedundant = [&] {
    for (std::size_t i = 0; i < curves.size(); ++i)
      if (redundant[i]) group.erase(curves[i]);
  };
  try {
    FlagRedundantElements(mids, curveEnds, m_SubFuzz, redundant);
  } catch (const tnd_exception&) {
    eraseRedundant();
    throw;
  }
  eraseRedundant();
  mids = GridPointArray();
  group.splice_back(side);
  ClearThreadHulls();

  // End records: a curve's start and end, a point element's point; the
  // curves that stay first, then the points, as the group now lists them.
  GridPointArray records;
  // The grid's round trip (minus its origin, plus it again) can move a point by
  // a rounding step; the clustering works on the ends exactly as they are.
  std::vector<AcGePoint2d> exact;
  std::vector<EndMark> marks;
  records.reserve(2 * group.size());
  exact.reserve(2 * group.size());
  marks.reserve(2 * group.size());
  std::uintptr_t ordinal = 0;
  auto addEnds = [&](const AcGePoint2d* at, std::size_t count, ElementPosition element, bool point) {
    for (std::size_t k = 0; k < count; ++k) {
      const AcGePoint2d& p = at[k];
      if (!std::isfinite(p.x)) TraceNonFinite(**element, count);
      if (!std::isfinite(p.y)) TraceNonFinite(**element, count);
      records.push_back(GridPoint{p.x, p.y, {}});
      exact.push_back(p);
      marks.push_back(EndMark{ordinal, true, point, false});
    }
    ++ordinal;
  };
  for (std::size_t i = 0, nextLone = 0; i < curves.size(); ++i) {
    const bool isLone = nextLone < lone.size() && lone[nextLone].first == i;
    if (!redundant[i]) {
      if (curveEnds[i].ok) {
        const AcGePoint2d at[2] = {curveEnds[i].start, curveEnds[i].end};
        addEnds(at, 2, curves[i], false);
      } else {
        addEnds(isLone ? &lone[nextLone].second : nullptr, isLone ? 1 : 0, curves[i], false);
      }
    }
    if (isLone) ++nextLone;
  }
  for (std::size_t i = 0; i < points.size(); ++i) addEnds(pointEnds[i].at, pointEnds[i].count, points[i], true);
  curves = std::vector<ElementPosition>();
  curveEnds = std::vector<RedundancyEnds>();
  // Of ends that meet, the first in record order stays loose (FixEndPoints).
  if (records.size() >= 2) MarkMeetingEnds(records, marks);
  records = GridPointArray();

  // Loose ends, each with an empty tag, in a point index. The tags are
  // reserved whole, so that a value's tag also gives the end's place.
  std::vector<boost::any> tags;
  using PointValue = HullPointValue;
  std::vector<PointValue> loose;
  auto isLoose = [&](std::size_t i) {
    // A non-finite end clusters with nothing and would spoil the index's boxes.
    return !marks[i].fixed && std::isfinite(exact[i].x) && std::isfinite(exact[i].y);
  };
  std::size_t looseCount = 0;
  for (std::size_t i = 0; i < exact.size(); ++i) looseCount += isLoose(i) ? 1 : 0;
  tags.reserve(looseCount);
  loose.reserve(looseCount);
  for (std::size_t i = 0; i < exact.size(); ++i) {
    if (!isLoose(i)) continue;
    tags.emplace_back();
    loose.emplace_back(exact[i], &tags.back());
  }
  // Released, not only emptied: the hulls and bridges that follow are the
  // stage's peak of memory.
  marks = std::vector<EndMark>();
  exact = std::vector<AcGePoint2d>();

  // W's square and the test that takes v into W's cluster.
  const double M2 = std::pow(M, 2.0);
  auto squareOf = [M](const AcGePoint2d& w) {
    return BgBox(AcGePoint2d(w.x - M, w.y - M), AcGePoint2d(w.x + M, w.y + M));
  };
  auto joins = [M2](const BgBox& square, const AcGePoint2d& w, const AcGePoint2d& v) {
    const bool inside = square.min_corner().x < v.x && v.x < square.max_corner().x && square.min_corner().y < v.y &&
                        v.y < square.max_corner().y;
    return inside && (v - w).lengthSqrd() <= M2;
  };
  // The ends that the test takes into each end's cluster (a cluster of two or
  // more needs one): the ends are asked about once, and the walk below reads
  // the answers. Most ends have none.
  std::vector<std::uint32_t> partners;  // of the ends with any, one after another
  struct Partners {
    std::uint32_t end, first, count;
  };
  std::vector<Partners> partnered;  // ascending end
  {
    std::vector<AcGePoint2d> points;
    points.reserve(loose.size());
    for (const PointValue& v : loose) points.push_back(v.first);
    const PointBuckets buckets(std::move(points));
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < loose.size(); ++i) {
      const BgBox square = squareOf(loose[i].first);
      buckets.QueryIndexes(square, found);
      const auto first = static_cast<std::uint32_t>(partners.size());
      for (std::size_t j : found)
        if (j != i && joins(square, loose[i].first, loose[j].first)) partners.push_back(static_cast<std::uint32_t>(j));
      if (partners.size() > first)
        partnered.push_back(Partners{static_cast<std::uint32_t>(i), first, static_cast<std::uint32_t>(partners.size() - first)});
      PollAbort();
    }
  }
  // The walk takes the ends in the order of PackedPointOrder, and each end's
  // partners in that order too; an end without partners starts no cluster.
  std::vector<Partners> walk;
  const std::size_t walkPolls = partnered.empty() ? 0 : loose.size();
  if (!partnered.empty()) {
    std::vector<AcGePoint2d> points;
    points.reserve(loose.size());
    for (const PointValue& v : loose) points.push_back(v.first);
    std::vector<std::uint32_t> rank(loose.size());
    {
      const std::vector<std::uint32_t> order = PackedPointOrder(points);
      for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<std::uint32_t>(k);
    }
    for (const Partners& p : partnered)
      std::sort(partners.begin() + p.first, partners.begin() + p.first + p.count,
                [&rank](std::uint32_t a, std::uint32_t b) { return rank[a] < rank[b]; });
    walk = std::move(partnered);
    std::sort(walk.begin(), walk.end(), [&rank](const Partners& a, const Partners& b) { return rank[a.end] < rank[b.end]; });
  }

  HullList hulls;
  ElementList made;  // pieces, hull edges and bridges
  try {
    // Clusters of loose ends within M of a point not yet in a hull.
    HullCluster cluster;
    for (const Partners& W : walk) {
      if (loose[W.end].second->empty()) {
        cluster.clear();
        cluster.push_back(loose[W.end]);
        for (std::uint32_t k = 0; k < W.count; ++k) cluster.push_back(loose[partners[W.first + k]]);
        hulls.push_back(new CTndConvexHull(cluster));
      }
      PollAbort();
    }
    // One poll per loose end, as a walk over all of them polls.
    for (std::size_t k = walk.size(); k < walkPolls; ++k) PollAbort();
    if (!hulls.empty()) {
      for (auto it = hulls.begin(); it != hulls.end();) {
        if ((*it)->IsAbsorbed()) {
          (*it)->Unregister();
          it = hulls.erase(it);
        } else {
          (*it)->RemoveSmallHoles(M + m_ElementalFuzz);
          ++it;
        }
      }

      CutParameterMap cuts;
      try {
        BridgeShapeGaps(hulls, group, made, cuts);
      } catch (const tnd_exception&) {
        cuts.clear();
        throw;
      }
      while (!cuts.empty()) {
        const ElementPosition element = cuts.begin()->first;
        ParamList params;
        if (auto* list = boost::any_cast<ParamList>(&cuts.begin()->second)) params.swap(*list);
        // The map orders by the element, so its entry goes before the element.
        cuts.erase(cuts.begin());
        if (!params.empty() && (*element)->SplitAtParams(params, made) == StatusOk) group.erase(element);
      }

      // A ring round a gap leaves out one edge: it joins its ends without a face of its own.
      const BareRings bare(hulls, group, made);
      std::uint16_t k = 0;
      for (CTndConvexHull* h : hulls) {
        if (!h->IsAbsorbed()) {
          ElementList edges;
          if (bare.Contains(h))
            h->ToOpenElements(edges);
          else
            h->ToElements(edges);
          if (++k > 250) k = 0;
          for (CTndElement* e : edges) e->SetTag(static_cast<std::int16_t>(k));
          made.splice_back(edges);
        }
        h->Unregister();
      }
      hulls.clear();
    }
  } catch (const tnd_exception&) {
    tags.clear();
    UnregisterAll(hulls);
    DeleteAllElements(made);
    throw;
  }

  // Point elements and curves not longer than the fuzz go. When pieces were
  // made, the group's short curves are first tested with them for duplicates;
  // the pass that takes those out also drops what goes of the rest, so that
  // the group is read once more, not twice.
  auto drops = [](const CTndElement& e) { return e.m_Type == PointType || e.m_Length <= m_ElementalFuzz; };
  if (!made.empty()) RemoveInvalidElements(made);
  if (made.empty()) {
    ForEachElement(group, [&](ElementPosition it) {
      if (drops(**it)) group.erase(it);
      PollAbort();
    });
    return StatusOk;
  }
  ElementList shortOnes;
  try {
    ForEachElement(group, [&](ElementPosition it) {
      const CTndElement& e = **it;
      if (e.m_Curve && e.m_Length <= 2.0 * M) {
        shortOnes.splice(shortOnes.end(), group, it);
        return;
      }
      if (drops(e)) group.erase(it);
      PollAbort();
    });
    shortOnes.splice_back(made);
    RemoveRedundantElements(shortOnes, m_ElementalFuzz);
    ForEachElement(shortOnes, [&](ElementPosition it) {
      if (drops(**it)) shortOnes.erase(it);
      PollAbort();
    });
  } catch (...) {
    group.splice_back(shortOnes);
    group.splice_back(made);
    throw;
  }
  group.splice_back(shortOnes);
  return StatusOk;
}
