/*
 * Splits the element list into groups by letting a box grow until no more outline segments come
 * within reach, and cleans one group list in a fixed chain of steps. Grouping finds neighbours
 * through two R-trees, one for segments and one for point elements, and takes out what it has
 * placed. The clean-up steps work on the list in place; those that make several new elements
 * gather them in a side list and append it after the walk, so a walk doesn't meet its own output.
 * Positions in the list serve as keys throughout, so an entry must go before its element does.
 */
#include "engine/grouping.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include <boost/geometry/index/rtree.hpp>

#include "engine/cancellation.h"
#include "engine/duplicates.h"
#include "engine/intersection.h"
#include "engine/point_grid.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/line_seg2d.h"
#include "platform/win/debug_output.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

void Expand(BgBox& box, const BgBox& by) {
  box.min_corner().x = std::min(box.min_corner().x, MinX(by));
  box.min_corner().y = std::min(box.min_corner().y, MinY(by));
  box.max_corner().x = std::max(box.max_corner().x, MaxX(by));
  box.max_corner().y = std::max(box.max_corner().y, MaxY(by));
}

bool StrictlyInside(const AcGePoint2d& p, const BgBox& b) {
  return MinX(b) < p.x && p.x < MaxX(b) && MinY(b) < p.y && p.y < MaxY(b);
}

}  // namespace

// Each unassigned curve element starts a group from its own box. With m_MainFuzz = 1 and a box
// ending at x = 10, a segment starting at 10.5 is found; if its element's box ends at 20, the next
// round reaches to 21. Rounds stop when a query finds nothing or the tree is empty.
int GroupElements(ElementList& elements, ElementGroupList& groups) {
  if (elements.size() >= 2) SortByGrownBoxArea(elements);

  using PointValue = std::pair<AcGePoint2d, ElementPosition>;
  std::vector<PointValue> pointValues;
  struct Seed {
    ElementPosition element;
    bool assigned = false;
  };
  // A seed's number is its index here and tags its segments, so a tree hit leads back to the
  // element. The vector must not be reordered once segments are built.
  std::vector<Seed> seeds;
  using SegmentValue = std::pair<Segment, std::size_t>;  // segment, seed number
  std::vector<SegmentValue> segmentValues;
  for (auto it = elements.begin(); it != elements.end(); ++it) {
    CTndElement& e = **it;
    if (e.m_Type == PointType) {
      const AcGePoint2d* p = e.GetPoint();
      if (p && std::isfinite(p->x) && std::isfinite(p->y)) pointValues.emplace_back(*p, it);
      continue;
    }
    seeds.push_back(Seed{it});
    // Marks where this element's segments begin, so that the finiteness test runs over the new
    // ones only.
    const std::size_t before = segmentValues.size();
    e.BuildEnclosingPolygon(seeds.size() - 1, segmentValues, 4, 8);
    // Non-finite segments would spoil the tree's node boxes; they reach nothing.
    segmentValues.erase(std::remove_if(segmentValues.begin() + static_cast<std::ptrdiff_t>(before), segmentValues.end(),
                                       [](const SegmentValue& v) {
                                         const Segment& s = v.first;
                                         return !(std::isfinite(s.first.x) && std::isfinite(s.first.y) &&
                                                  std::isfinite(s.second.x) && std::isfinite(s.second.y));
                                       }),
                        segmentValues.end());
  }
  // Also reached when the list holds point elements only; the run goes on, and they end up in the
  // last group.
  if (segmentValues.empty()) OutputDebugStringA("\nError!");
  bgi::rtree<PointValue, bgi::rstar<16, 4, 4, 32>> pointTree(pointValues.begin(), pointValues.end());
  bgi::rtree<SegmentValue, bgi::quadratic<16, 4>> segmentTree(segmentValues.begin(), segmentValues.end());
  pointValues.clear();
  segmentValues.clear();

  std::vector<SegmentValue> found;
  std::vector<PointValue> inside;
  for (Seed& seed : seeds) {
    if (segmentTree.empty()) break;
    if (seed.assigned) continue;
    BgBox box = (*seed.element)->m_Box;
    ElementGroup group;
    for (;;) {
      found.clear();
      segmentTree.query(bgi::intersects(GrownBox(box, m_MainFuzz)), std::back_inserter(found));
      if (found.empty()) break;
      // The box grows by the elements just found: the envelope of the whole
      // group is the same, and costs nothing per round for the old members.
      for (const SegmentValue& v : found) {
        Seed& s = seeds[v.second];
        // Several segments of one element can turn up, in one round or in later ones; the box
        // needs widening only at the first.
        if (group.insert(s.element).second) Expand(box, (*s.element)->m_Box);
        s.assigned = true;
      }
      // Without this the next query would find the same segments again and the loop would not end.
      segmentTree.remove(found.begin(), found.end());
      if (segmentTree.empty()) break;
    }
    inside.clear();
    pointTree.query(bgi::intersects(box), std::back_inserter(inside));
    // The query also returns points on the border. For a box from 0 to 10, a point at (10, 5) is
    // dropped here and stays in the tree for a later group or the last one.
    std::erase_if(inside, [&box](const PointValue& v) { return !StrictlyInside(v.first, box); });
    for (const PointValue& v : inside) group.insert(v.second);
    pointTree.remove(inside.begin(), inside.end());
    groups.push_back(std::move(group));
  }
  if (!pointTree.empty()) {
    ElementGroup rest;
    for (const PointValue& v : pointTree) rest.insert(v.second);
    if (!rest.empty()) groups.push_back(std::move(rest));
  }
  return StatusOk;
}

// New points wait in side, so they are not tested for collapse themselves. They are counted before
// RemoveInvalidElements sees them. On cancellation both lists are emptied before the exception
// passes on, so the caller gets no half-done list.
std::int64_t ReplaceDegenerateByPoints(ElementList& list) {
  ElementList side;
  std::int64_t made = 0;
  try {
    PointList points;
    for (auto it = list.begin(); it != list.end();) {
      points.clear();
      (*it)->CollapseToPoints(points);
      if (points.empty()) {
        ++it;
      } else {
        it = list.erase(it);
        for (const AcGePoint2d& p : points) {
          side.push_back(new CTndElement(p));
          ++made;
        }
      }
      PollAbort();
    }
    if (!side.empty()) {
      RemoveInvalidElements(side);
      list.splice_back(side);
    }
  } catch (const tnd_exception&) {
    DeleteAllElements(side);
    DeleteAllElements(list);
    throw;
  }
  return made;
}

// Records claim their neighbours in list order, and a claimed record claims nothing. With radius 3
// and three point elements at x = 0, 2 and 4, the first claims the second, and the third stays
// unclaimed. Moving points behind the curves lets curve ends claim first.
std::int64_t BuildEndPointIndex(ElementList& list, double radius, EndPointIndex& index) {
  ElementList side;
  MoveElementsOfType(list, PointType, side);
  const std::int64_t n = 2 * static_cast<std::int64_t>(list.size()) + static_cast<std::int64_t>(side.size());
  // Zero means that both lists are empty, so nothing is left behind in side.
  if (n == 0) return 0;
  list.splice_back(side);

  struct EndRecord {
    ElementPosition element;
    std::uint8_t kind;
    bool claimed = false;
  };
  // points and records grow in step: the same index means the same end. The grid hands back
  // pointers into points, so the array must not change while the grid is in use.
  GridPointArray points;
  std::vector<EndRecord> records;
  std::deque<AcGePoint2d> ends;
  for (auto it = list.begin(); it != list.end(); ++it) {
    CTndElement& e = **it;
    if (e.m_Type == PointType) {
      const AcGePoint2d* p = e.GetPoint();
      if (!p) continue;
      points.push_back(GridPoint{p->x, p->y, {}});
      records.push_back(EndRecord{it, PointEnd});
    } else if (e.m_Type != CircleType) {
      e.GetEndPoints(ends);
      if (ends.size() < 2) continue;
      points.push_back(GridPoint{ends.front().x, ends.front().y, {}});
      records.push_back(EndRecord{it, StartEnd});
      points.push_back(GridPoint{ends.back().x, ends.back().y, {}});
      records.push_back(EndRecord{it, FinishEnd});
    }
  }
  if (!points.empty()) {
    PointGrid grid(points);
    grid.setQueryPoints(points);
    GridQueryResult found;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!records[i].claimed) {
        grid.QueryNear(i, radius, found);
        for (GridPoint* g : found) {
          EndRecord& r = records[static_cast<std::size_t>(g - points.data())];
          // An element's own records are passed over, so a closed curve's start and finish don't
          // claim each other.
          if (r.element != records[i].element) r.claimed = true;
        }
      }
      PollAbort();
    }
  }
  for (const EndRecord& r : records)
    if (r.claimed) index.emplace(r.element, r.kind);
  return n - static_cast<std::int64_t>(index.size());
}

int RemovePointsAtCurveEnds(ElementList& list) {
  EndPointIndex index;
  try {
    BuildEndPointIndex(list, 3.0 * m_ElementalFuzz, index);
    while (!index.empty()) {
      const ElementPosition element = index.begin()->first;
      // The index orders by the element, so its entry goes before the element.
      index.erase(index.begin());
      // Claimed curve ends only leave the index; their elements stay. A point element has a single
      // record, so no other entry still refers to the one destroyed here.
      if ((*element)->m_Type == PointType) list.erase(element);
      PollAbort();
    }
  } catch (const tnd_exception&) {
    index.clear();
    DeleteAllElements(list);
    throw;
  }
  return StatusOk;
}

// The test measures the arc's height over its chord. A chord of 10 on radius 1000 gives about
// 0.0125: a line at m_SubFuzz = 0.02, still an arc at 0.01. Distance is taken to the segment, so a
// nearly closed arc with a tiny chord has a far mid point and stays an arc.
int FlatArcsToLines(ElementList& list) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    CTndElement& e = **it;
    if (e.m_Type != ArcType || !e.m_Curve) continue;
    AcGeInterval iv(1e-12);
    e.m_Curve->getInterval(iv);
    const AcGePoint2d start = e.m_Curve->evalPoint(iv.lowerBound());
    const AcGePoint2d end = e.m_Curve->evalPoint(iv.upperBound());
    const AcGePoint2d mid = e.m_Curve->evalPoint((iv.upperBound() + iv.lowerBound()) * 0.5);
    const double d = mid.distanceTo(AcGeLineSeg2d(start, end).closestPointTo(mid, AcGeContext::gTol));
    if (m_SubFuzz >= d) list.replace(it, new CTndElement(std::vector<AcGePoint2d>{start, end}));
  }
  return StatusOk;
}

// Pieces gather in side and are not split again in the same call.
int SplitAllAtExtremes(ElementList& list) {
  ElementList side;
  try {
    for (auto it = list.begin(); it != list.end();) {
      it = (*it)->SplitAtExtreme(side) ? list.erase(it) : std::next(it);
      PollAbort();
    }
  } catch (const tnd_exception&) {
    DeleteAllElements(side);
    throw;
  }
  if (!side.empty()) {
    RemoveInvalidElements(side);
    list.splice_back(side);
  }
  return StatusOk;
}

// The order matters: points made from degenerate elements must exist before those at curve ends
// are removed, and flat arcs become lines before intersection, which then works on the chords.
// Cutting and splitting can leave new degenerate pieces, hence the second replacement at the end.
int CleanUpStage1(ElementList& group, const CTndTolerance* /*tolerance*/) {
  RemoveInvalidElements(group);
  ReplaceDegenerateByPoints(group);
  RemovePointsAtCurveEnds(group);
  FlatArcsToLines(group);
  IntersectAllElements(group);
  SplitAllAtExtremes(group);
  ReplaceDegenerateByPoints(group);
  return StatusOk;
}
