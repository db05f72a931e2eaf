#include "engine/islands.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/within.hpp>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/loop_entities.h"
#include "engine/loop_tracing.h"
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

// The loops in a stable order of their areas. The keys are gathered into an
// array and sorted there, then the loops are relinked in that order: the
// list's own merge sort would read two loop records, far apart, at every step.
template <class Less>
void SortByArea(LoopList& loops, Less less) {
  std::vector<std::pair<double, LoopRef>> keyed;
  keyed.reserve(loops.size());
  for (LoopRef it = loops.begin(); it != loops.end(); ++it) keyed.emplace_back(it->Area(), it);
  std::stable_sort(keyed.begin(), keyed.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
  for (const auto& [area, it] : keyed) loops.splice(loops.end(), loops, it);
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

int FindIslands(LoopList& loops) {
  if (loops.empty()) return StatusFailed;
  SortByArea(loops, std::less<double>());
  if (!IslandDetectionOn()) return StatusFailed;

  // Inner points with the loop's position in the list; a placed island is
  // passed over from then on, as if it had left the tree.
  using Value = std::pair<AcGePoint2d, std::size_t>;
  std::vector<LoopRef> byIndex;
  std::vector<Value> values;
  for (LoopRef it = loops.begin(); it != loops.end(); ++it) {
    values.emplace_back(it->m_InnerPoint, byIndex.size());
    byIndex.push_back(it);
  }
  const bgi::rtree<Value, bgi::rstar<16, 4, 4, 32>> tree(values.begin(), values.end());
  std::vector<char> placed(byIndex.size(), 0);

  std::vector<Value> found;
  for (std::size_t mi = 0; mi < byIndex.size(); ++mi) {
    const LoopRef m = byIndex[mi];
    found.clear();
    tree.query(bgi::covered_by(m->m_Box), std::back_inserter(found));
    std::vector<std::size_t> islands;
    for (const Value& v : found) {
      const LoopRef a = byIndex[v.second];
      if (placed[v.second] || a == m || !(a->Area() < m->Area()) || !StrictlyInside(a->m_InnerPoint, *m)) continue;
      m->m_Islands.push_back(a);
      islands.push_back(v.second);
    }
    for (std::size_t i : islands) placed[i] = 1;
  }
  return StatusOk;
}

int BuildIslandOutlines(CTndClosedLoop& loop) {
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
  SortByArea(candidates, std::greater<double>());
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
