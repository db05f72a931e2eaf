#include "engine/gap_bridging.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

#include <boost/geometry/index/rtree.hpp>

#include "engine/cancellation.h"
#include "engine/intersection.h"
#include "engine/point_grid.h"
#include "engine/graph_report.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/win/debug_output.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

double BoxArea(const BgBox& b) { return (MaxX(b) - MinX(b)) * (MaxY(b) - MinY(b)); }

double ShapeArea(const CTndConvexHull& shape) {
  BgBox box;
  return BoxArea(shape.GetExtents(box));
}

// The points of a shape's outline: the outer ring (closing repeat included)
// or the chain.
std::vector<AcGePoint2d> OutlineOf(const CTndConvexHull& shape) {
  if (shape.IsRing()) return {shape.m_Polygon.outer().begin(), shape.m_Polygon.outer().end()};
  return {shape.m_Chain.begin(), shape.m_Chain.end()};
}

using ShapeValue = std::pair<BgBox, std::size_t>;  // box, shape entry
using ShapeTree = bgi::rtree<ShapeValue, bgi::quadratic<16, 4>>;

bool FiniteBox(const BgBox& b) {
  return std::isfinite(MinX(b)) && std::isfinite(MinY(b)) && std::isfinite(MaxX(b)) && std::isfinite(MaxY(b));
}

// For each shape entry, the values (indexes, in the values' order) whose box
// and segment meet the shape's box: as a query of a tree holding the values
// in that order, with its segment test (QuerySegments). The shapes are few
// and small, so they are filed in a grid and each value looks up the cells
// under its box.
std::vector<std::vector<std::size_t>> ValuesMeetingShapes(const std::vector<ElementTreeValue>& values,
                                                            const std::list<ShapeTree>& trees, std::size_t entryCount) {
  std::vector<std::vector<std::size_t>> meeting(entryCount);
  std::vector<ShapeValue> shapes;
  for (const ShapeTree& t : trees) shapes.insert(shapes.end(), t.begin(), t.end());
  if (shapes.empty() || values.empty()) return meeting;
  auto meets = [&](const ElementTreeValue& v, const BgBox& box) {
    return bg::intersects(v.box, box) && bg::intersects(v.segment, box);
  };
  BgBox extent = shapes.front().first;
  for (const ShapeValue& s : shapes) bg::expand(extent, s.first);
  const double w = MaxX(extent) - MinX(extent), h = MaxY(extent) - MinY(extent);
  if (!std::all_of(shapes.begin(), shapes.end(), [](const ShapeValue& s) { return FiniteBox(s.first); }) ||
      !std::isfinite(w) || !std::isfinite(h)) {
    // Boxes that no grid can hold: every value is tested (in order) against every shape.
    for (std::size_t k = 0; k < values.size(); ++k)
      for (const ShapeValue& s : shapes)
        if (meets(values[k], s.first)) meeting[s.second].push_back(k);
    return meeting;
  }
  const double m = static_cast<double>(shapes.size());
  double cell = std::max(std::sqrt(w * h / m), std::max(w, h) / m);
  if (!(cell > 0.0) || !std::isfinite(cell)) cell = 1.0;
  auto index = [](double v, double origin, double size, std::size_t count) -> std::size_t {
    const double f = std::floor((v - origin) / size);
    if (!(f > 0.0)) return 0;
    return f >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(f);
  };
  std::size_t cols = 0, rows = 0;
  auto range = [&](const BgBox& b, std::size_t& c0, std::size_t& c1, std::size_t& r0, std::size_t& r1) {
    c0 = index(MinX(b), MinX(extent), cell, cols), c1 = index(MaxX(b), MinX(extent), cell, cols);
    r0 = index(MinY(b), MinY(extent), cell, rows), r1 = index(MaxY(b), MinY(extent), cell, rows);
  };
  // Coarser cells while large shapes would be filed in too many.
  for (;;) {
    cols = static_cast<std::size_t>(std::min(w / cell, 1e6)) + 1;
    rows = static_cast<std::size_t>(std::min(h / cell, 1e6)) + 1;
    std::size_t filed = 0, c0, c1, r0, r1;
    for (const ShapeValue& s : shapes) {
      range(s.first, c0, c1, r0, r1);
      filed += (c1 - c0 + 1) * (r1 - r0 + 1);
    }
    if (filed <= 16 * shapes.size() + 1024 || (cols == 1 && rows == 1)) break;
    cell *= 2.0;
  }
  std::vector<std::size_t> starts(cols * rows + 1, 0);
  std::size_t c0, c1, r0, r1;
  for (const ShapeValue& s : shapes) {
    range(s.first, c0, c1, r0, r1);
    for (std::size_t c = c0; c <= c1; ++c)
      for (std::size_t r = r0; r <= r1; ++r) ++starts[c * rows + r + 1];
  }
  for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
  std::vector<std::size_t> fill(starts.begin(), starts.end() - 1);
  std::vector<std::uint32_t> filed(starts.back());
  for (std::uint32_t i = 0; i < shapes.size(); ++i) {
    range(shapes[i].first, c0, c1, r0, r1);
    for (std::size_t c = c0; c <= c1; ++c)
      for (std::size_t r = r0; r <= r1; ++r) filed[fill[c * rows + r]++] = i;
  }
  // The last value that looked at each shape, so that a shape in several
  // cells under one value takes it once.
  std::vector<std::size_t> seen(shapes.size(), values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    const ElementTreeValue& v = values[k];
    if (!bg::intersects(v.box, extent)) continue;
    range(v.box, c0, c1, r0, r1);
    for (std::size_t c = c0; c <= c1; ++c)
      for (std::size_t r = r0; r <= r1; ++r)
        for (std::size_t at = starts[c * rows + r]; at < starts[c * rows + r + 1]; ++at) {
          const std::uint32_t i = filed[at];
          if (seen[i] == k) continue;
          seen[i] = k;
          if (meets(v, shapes[i].first)) meeting[shapes[i].second].push_back(k);
        }
  }
  return meeting;
}

}  // namespace

bool DirectionAngleLess::operator()(const AcGeVector2d& a, const AcGeVector2d& b) const {
  const double full = 8.0 * std::atan(1.0);
  double x = a.angle(), y = b.angle();
  if (x == full) x = 0.0;
  if (y == full) y = 0.0;
  return x < y;
}

bool EnvelopeAreaLess(const CTndConvexHull* a, const CTndConvexHull* b) { return ShapeArea(*a) < ShapeArea(*b); }

bool ShapesTouch(const CTndConvexHull& a, const CTndConvexHull& b) { return HullShapesTouch(a, b); }

int FindClosestVertexPair(const CTndConvexHull& a, const CTndConvexHull& b, std::deque<AcGePoint2d>& out) {
  out.clear();
  const std::vector<AcGePoint2d> outlineA = OutlineOf(a), outlineB = OutlineOf(b);
  if (outlineA.empty() || outlineB.empty()) return StatusOk;

  // p: the vertex of b nearest to a's outline, through a tree of a's edges.
  std::vector<std::pair<Segment, std::size_t>> edges;
  for (std::size_t i = 0; i + 1 < outlineA.size(); ++i) edges.emplace_back(Segment(outlineA[i], outlineA[i + 1]), i);
  if (edges.empty()) edges.emplace_back(Segment(outlineA.front(), outlineA.front()), 0);
  const bgi::rtree<std::pair<Segment, std::size_t>, bgi::rstar<16, 4, 4, 32>> edgeTree(edges.begin(), edges.end());
  double best = INFINITY;
  AcGePoint2d p = outlineB.front();
  std::vector<std::pair<Segment, std::size_t>> hit;
  for (const AcGePoint2d& v : outlineB) {
    hit.clear();
    edgeTree.query(bgi::nearest(v, 1), std::back_inserter(hit));
    if (hit.empty()) continue;
    const double d = bg::comparable_distance(v, hit.front().first);
    if (d < best) best = d, p = v;
  }
  out.push_back(p);

  std::vector<std::pair<AcGePoint2d, std::size_t>> vertices;
  for (std::size_t i = 0; i < outlineA.size(); ++i) vertices.emplace_back(outlineA[i], i);
  const bgi::rtree<std::pair<AcGePoint2d, std::size_t>, bgi::rstar<16, 4, 4, 32>> vertexTree(vertices.begin(),
                                                                                             vertices.end());
  std::vector<std::pair<AcGePoint2d, std::size_t>> nearest;
  vertexTree.query(bgi::nearest(p, 1), std::back_inserter(nearest));
  if (!nearest.empty()) out.push_back(nearest.front().first);
  return StatusOk;
}

namespace {

// The points, then the circles, of the elements moved to side, in one pass:
// as MoveElementsOfType for each in turn leaves them.
void MovePointsAndCircles(ElementList& elements, ElementList& side) {
  if (elements.empty()) return;
  ElementList circles;
  try {
    for (auto it = elements.begin(); it != elements.end();) {
      const auto next = std::next(it);
      const ElementType type = (*it)->m_Type;
      if (type == PointType) side.splice(side.end(), elements, it);
      else if (type == CircleType) circles.splice(circles.end(), elements, it);
      it = next;
      PollAbort();
    }
  } catch (const tnd_exception&) {
    DeleteAllElements(side);
    DeleteAllElements(circles);
    throw;
  }
  side.splice_back(circles);
}

}  // namespace

int BridgeShapeGaps(HullList& shapes, ElementList& elements, ElementList& bridges, CutParameterMap& cuts) {
  if (shapes.empty()) return StatusFailed;
  CGraphReportScope reports;  // one box per text, as in the intersection
  shapes.sort(EnvelopeAreaLess);

  // Size classes of shapes, factor 1.3. A chain that kept no point has no box
  // and takes part in nothing.
  std::vector<CTndConvexHull*> entries;
  std::list<ShapeTree> trees;
  {
    std::vector<ShapeValue> gathered;
    bool first = true;
    double limit = 0.0;
    for (auto it = shapes.begin(); it != shapes.end();) {
      CTndConvexHull& shape = **it;
      if (!shape.IsRing() && shape.m_Chain.empty()) {
        ++it;
        continue;
      }
      BgBox box;
      shape.GetExtents(box);
      const double area = BoxArea(box);
      if (first) limit = area * 1.3, first = false;
      if (area > limit) {
        if (!gathered.empty()) trees.emplace_back(gathered.begin(), gathered.end());
        gathered.clear();
        limit = area * 1.3;
        continue;  // looked at again: it opens the new class
      }
      entries.push_back(&shape);
      gathered.emplace_back(box, entries.size() - 1);
      ++it;
    }
    if (!gathered.empty()) trees.emplace_back(gathered.begin(), gathered.end());
  }

  // Cutting the elements at the ring edges they cross.
  ElementList side;
  MovePointsAndCircles(elements, side);
  try {
    if (!elements.empty()) {
      ElementEntryTable elementEntries;
      ParamList params;
      auto cut = [&](CTndConvexHull& shape, const ElementTreeValue& v) {
        const ElementPosition element = v.entry->m_Element;
        shape.CutByElement(**element, params);
        if (params.empty()) return;
        auto [at, inserted] = cuts.try_emplace(element, boost::any());
        if (inserted) {
          at->second = params;
        } else if (auto* list = boost::any_cast<ParamList>(&at->second)) {
          list->splice(list->end(), params);
        } else {
          ReportGraphError(L"Critical Error 23");
        }
        params.clear();
      };
      if (QueryClassTreesOneByOne) {
        TreeList elementTrees;
        BuildTreeList(elements, elementTrees, elementEntries);
        std::vector<ElementTreeValue> hits;
        for (const ShapeTree& shapeTree : trees)
          for (const ShapeValue& s : shapeTree)
            for (const ElementTree& tree : elementTrees) {
              hits.clear();
              QuerySegments(tree, s.first, hits);
              for (const ElementTreeValue& v : hits) cut(*entries[s.second], v);
            }
      } else {
        // Each shape takes the values that meet its box in the classes' order
        // (the tree over them answered in its own order, and each cut inserts
        // its crossings into the ring, so the order can move a vertex).
        const std::vector<ElementTreeValue> values = ClassTreeValues(elements, elementEntries);
        const std::vector<std::vector<std::size_t>> meeting = ValuesMeetingShapes(values, trees, entries.size());
        for (const ShapeTree& shapeTree : trees)
          for (const ShapeValue& s : shapeTree)
            for (std::size_t k : meeting[s.second]) cut(*entries[s.second], values[k]);
      }
    }
  } catch (...) {
    elements.splice_back(side);
    throw;
  }
  elements.splice_back(side);

  // Bridging: each shape A against the shapes its grown box reaches in its own
  // and the larger classes; A leaves its tree before the next is taken.
  ElementList working;
  std::vector<ShapeValue> found;
  const double reach = m_MainFuzz + m_ElementalFuzz;
  std::deque<AcGePoint2d> pair;
  std::vector<ShapeValue> allShapes;
  for (const ShapeTree& t : trees) allShapes.insert(allShapes.end(), t.begin(), t.end());
  ShapeTree merged(allShapes.begin(), allShapes.end());
  while (!trees.empty()) {
    ShapeTree& F = trees.front();
    while (!F.empty()) {
      const ShapeValue first = *F.begin();
      CTndConvexHull& A = *entries[first.second];
      found.clear();
      const BgBox box = GrownBox(first.first, reach);
      if (QueryClassTreesOneByOne) {
        for (const ShapeTree& tree : trees) tree.query(bgi::intersects(box), std::back_inserter(found));
      } else {
        merged.query(bgi::intersects(box), std::back_inserter(found));
      }
      std::vector<ShapeValue> own;
      for (const ShapeValue& v : found) {
        if (v.second == first.second) {
          own.push_back(v);
          continue;
        }
        CTndConvexHull& B = *entries[v.second];
        if (ShapesTouch(A, B)) continue;
        FindClosestVertexPair(A, B, pair);
        if (pair.size() < 2 || !(pair[0].distanceTo(pair[1]) < reach)) continue;
        auto bridge = std::make_unique<CTndElement>(std::vector<AcGePoint2d>{pair[0], pair[1]});
        bridge->SetTag(BridgeTag);
        working.push_back(std::move(bridge));
      }
      if (own.size() > 1) {
        char text[64];
        std::snprintf(text, sizeof text, "\nErased Deque: <%d>", static_cast<int>(own.size()));
        OutputDebugStringA(text);
      }
      // The value taken leaves in any case, so the walk ends.
      if (own.empty()) own.push_back(first);
      F.remove(own.begin(), own.end());
      merged.remove(own.begin(), own.end());
    }
    trees.pop_front();
  }

  // Pruning: of bridges leaving one point (ends within m_ElementalFuzz) in one
  // direction, the shortest stays.
  if (working.size() > 1) {
    struct EndRecord {
      bool done = false;
      ElementPosition bridge;
      AcGeVector2d direction;
    };
    GridPointArray points;
    std::vector<EndRecord> records;
    std::deque<AcGePoint2d> ends;
    for (auto it = working.begin(); it != working.end(); ++it) {
      (*it)->GetEndPoints(ends);
      if (ends.size() < 2) continue;
      const AcGePoint2d s = ends.front(), e = ends.back();
      points.push_back(GridPoint{s.x, s.y, {}});
      records.push_back(EndRecord{false, it, e - s});
      points.push_back(GridPoint{e.x, e.y, {}});
      records.push_back(EndRecord{false, it, s - e});
    }
    std::set<ElementPosition, CTndElement::ElementComparator2> doomed;
    if (!points.empty()) {
      PointGrid grid(points);
      GridPointArray query(1);
      GridQueryResult near;
      for (std::size_t h = 0; h < records.size(); ++h) {
        if (records[h].done) continue;
        query[0] = GridPoint{points[h].x, points[h].y, {}};
        grid.setQueryPoints(query);
        grid.QueryAll(near, m_ElementalFuzz);
        if (near.size() > 1) {
          std::multimap<AcGeVector2d, ElementPosition, DirectionAngleLess> index;
          for (GridPoint* g : near) {
            const EndRecord& r = records[static_cast<std::size_t>(g - points.data())];
            index.emplace(r.direction, r.bridge);
          }
          while (index.size() > 1) {
            auto q = index.begin(), p = std::next(q);
            if (!q->first.isCodirectionalTo(p->first, AcGeContext::gTol)) {
              index.erase(q);
            } else {
              std::multiset<ElementPosition, ElementParamLess> group{q->second, p->second};
              const AcGeVector2d direction = q->first;
              index.erase(q);
              index.erase(p);
              while (!index.empty() && index.begin()->first.isCodirectionalTo(direction, AcGeContext::gTol)) {
                group.insert(index.begin()->second);
                index.erase(index.begin());
              }
              for (auto it = std::next(group.begin()); it != group.end(); ++it) doomed.insert(*it);
            }
          }
        }
        for (GridPoint* g : near) records[static_cast<std::size_t>(g - points.data())].done = true;
      }
    }
    // The set orders by the bridges, so it is emptied before they go.
    std::vector<ElementPosition> gone(doomed.begin(), doomed.end());
    doomed.clear();
    for (ElementPosition b : gone) working.erase(b);
  }
  bridges.splice_back(working);
  return StatusOk;
}
