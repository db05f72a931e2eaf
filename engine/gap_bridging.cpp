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

// The shapes' boxes, for the values (in the values' order) whose box and
// segment meet a shape's box: what a query of a tree holding the values in
// that order, with its segment test (QuerySegments), gives each shape. The
// shapes are few and small, so they are filed in a grid and each value looks
// up the cells under its box; boxes that no grid can hold make every value
// be tested against every shape.
class ShapeGrid {
 public:
  explicit ShapeGrid(const std::list<ShapeTree>& trees) {
    for (const ShapeTree& t : trees) m_Shapes.insert(m_Shapes.end(), t.begin(), t.end());
    if (m_Shapes.empty()) return;
    m_Extent = m_Shapes.front().first;
    for (const ShapeValue& s : m_Shapes) bg::expand(m_Extent, s.first);
    const double w = MaxX(m_Extent) - MinX(m_Extent), h = MaxY(m_Extent) - MinY(m_Extent);
    if (!std::all_of(m_Shapes.begin(), m_Shapes.end(), [](const ShapeValue& s) { return FiniteBox(s.first); }) ||
        !std::isfinite(w) || !std::isfinite(h))
      return;
    m_Gridded = true;
    const double m = static_cast<double>(m_Shapes.size());
    m_Cell = std::max(std::sqrt(w * h / m), std::max(w, h) / m);
    if (!(m_Cell > 0.0) || !std::isfinite(m_Cell)) m_Cell = 1.0;
    // Coarser cells while large shapes would be filed in too many.
    for (;;) {
      m_Scale = 1.0 / m_Cell;
      m_Cols = static_cast<std::size_t>(std::min(w / m_Cell, 1e6)) + 1;
      m_Rows = static_cast<std::size_t>(std::min(h / m_Cell, 1e6)) + 1;
      std::size_t filed = 0;
      for (const ShapeValue& s : m_Shapes) {
        const Range r = RangeOf(s.first);
        filed += (r.c1 - r.c0 + 1) * (r.r1 - r.r0 + 1);
      }
      if (filed <= 16 * m_Shapes.size() + 1024 || (m_Cols == 1 && m_Rows == 1)) break;
      m_Cell *= 2.0;
    }
    m_Starts.assign(m_Cols * m_Rows + 1, 0);
    for (const ShapeValue& s : m_Shapes) ForEachCell(RangeOf(s.first), [&](std::size_t c) { ++m_Starts[c + 1]; });
    for (std::size_t c = 1; c < m_Starts.size(); ++c) m_Starts[c] += m_Starts[c - 1];
    std::vector<std::size_t> fill(m_Starts.begin(), m_Starts.end() - 1);
    m_Filed.resize(m_Starts.back());
    for (std::uint32_t i = 0; i < m_Shapes.size(); ++i)
      ForEachCell(RangeOf(m_Shapes[i].first), [&](std::size_t c) { m_Filed[fill[c]++] = i; });
    m_Seen.assign(m_Shapes.size(), 0);
  }

  // Calls f with the entry of each shape that v meets, each once.
  template <class F>
  void ForEachMet(const ElementTreeValue& v, F f) {
    auto meets = [&v](const BgBox& box) { return bg::intersects(v.box, box) && SegmentMeetsBox(v.segment, box); };
    if (!m_Gridded) {
      for (const ShapeValue& s : m_Shapes)
        if (meets(s.first)) f(s.second);
      return;
    }
    if (!bg::intersects(v.box, m_Extent)) return;
    // A shape in several cells under the value is tested once.
    ++m_Query;
    ForEachCell(RangeOf(v.box), [&](std::size_t c) {
      for (std::size_t at = m_Starts[c]; at < m_Starts[c + 1]; ++at) {
        const std::uint32_t i = m_Filed[at];
        if (m_Seen[i] == m_Query) continue;
        m_Seen[i] = m_Query;
        if (meets(m_Shapes[i].first)) f(m_Shapes[i].second);
      }
    });
  }

 private:
  struct Range {
    std::size_t c0, c1, r0, r1;
  };
  // Monotonic in the coordinate and clamped to the grid, so that a point of
  // both a value's box and a shape's lies in a cell of both ranges (a product
  // with the cell's inverse, and a positive number cut to its integer part:
  // a quotient or a call of floor costs more than the rest of the test).
  static std::size_t Cell(double v, double origin, double scale, std::size_t count) {
    const double f = (v - origin) * scale;
    if (!(f > 0.0)) return 0;
    return f >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(f);
  }
  Range RangeOf(const BgBox& b) const {
    const double s = m_Scale;
    return Range{Cell(MinX(b), MinX(m_Extent), s, m_Cols), Cell(MaxX(b), MinX(m_Extent), s, m_Cols),
                 Cell(MinY(b), MinY(m_Extent), s, m_Rows), Cell(MaxY(b), MinY(m_Extent), s, m_Rows)};
  }
  template <class F>
  void ForEachCell(const Range& r, F f) const {
    for (std::size_t c = r.c0; c <= r.c1; ++c)
      for (std::size_t row = r.r0; row <= r.r1; ++row) f(c * m_Rows + row);
  }

  std::vector<ShapeValue> m_Shapes;
  BgBox m_Extent;
  bool m_Gridded = false;
  double m_Cell = 1.0, m_Scale = 1.0;
  std::size_t m_Cols = 0, m_Rows = 0;
  std::vector<std::size_t> m_Starts;   // cell -> first filed shape; one more at the end
  std::vector<std::uint32_t> m_Filed;  // shape indexes, by cell
  std::vector<std::uint64_t> m_Seen;   // the last value that looked at each shape
  std::uint64_t m_Query = 0;
};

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
    // The links are followed first (from both ends at once), and the records
    // (lying all over memory) read after, those a few places on fetched ahead:
    // reading each type before the next link is taken waits on memory twice
    // at every step.
    std::vector<std::pair<ElementPosition, const CTndElement*>> order(elements.size());
    ForEachPositionFromBothEnds(elements, [&order](std::size_t at, ElementPosition it) { order[at] = {it, *it}; });
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i + kAhead < order.size()) __builtin_prefetch(order[i + kAhead].second);
      const ElementType type = order[i].second->m_Type;
      if (type == PointType) side.splice(side.end(), elements, order[i].first);
      else if (type == CircleType) circles.splice(circles.end(), elements, order[i].first);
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
        // its crossings into the ring, so the order can move a vertex). Only
        // the values that meet a shape are kept: the shapes lie in the gaps,
        // and most of the elements lie far from all of them.
        ShapeGrid grid(trees);
        std::vector<std::vector<std::size_t>> meeting(entries.size());
        std::size_t kept = 0;
        const std::vector<ElementTreeValue> values =
            ClassTreeValues(elements, elementEntries, [&](const ElementTreeValue& v) {
              bool met = false;
              grid.ForEachMet(v, [&](std::size_t shape) {
                meeting[shape].push_back(kept);
                met = true;
              });
              kept += met ? 1 : 0;
              return met;
            });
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
