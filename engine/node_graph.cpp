#include "engine/node_graph.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/point_grid.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/curve2d.h"
#include "platform/ge/interval.h"
#include "platform/win/debug_output.h"

namespace {

void Trace(const char* format, int value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  OutputDebugStringA(text);
}

bool IsFinite(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The entry of the same element in the set of the node it names; end() of that
// set, or a null node, when there is none.
NodeSet::iterator ReverseEntry(NodeMap& map, const CTndBoundaryNode& entry, NodeIterator& node) {
  node = map.find(entry.m_NodeId);
  if (node == map.end()) return {};
  return node->second.find(entry);
}

// ---- leftmost bulges

AcGePoint2d CurvePoint(const AcGeCurve2d& curve, double t) { return curve.evalPoint(t); }

// The point of the curve farthest left, refined around the leftmost of a set of
// parameters by a ternary search on x.
bool LeftmostOnCurve(const CTndElement& element, double& param, AcGePoint2d& point) {
  const AcGeCurve2d* curve = element.GetCurve();
  if (!curve) return false;
  AcGeInterval iv;
  curve->getInterval(iv);
  const double lo = iv.lowerBound(), hi = iv.upperBound();
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return false;

  std::vector<double> params;
  for (const CTndSample& s : element.GetSamples()) params.push_back(s.m_Param);
  constexpr int kSteps = 32;
  for (int i = 0; i <= kSteps; ++i) params.push_back(lo + (hi - lo) * i / kSteps);
  std::sort(params.begin(), params.end());
  params.erase(std::unique(params.begin(), params.end()), params.end());

  std::size_t best = 0;
  double bestX = CurvePoint(*curve, params[0]).x;
  for (std::size_t i = 1; i < params.size(); ++i) {
    const double x = CurvePoint(*curve, params[i]).x;
    if (x < bestX) {
      bestX = x;
      best = i;
    }
  }
  double a = params[best == 0 ? 0 : best - 1];
  double b = params[std::min(best + 1, params.size() - 1)];
  for (int k = 0; k < 100 && b - a > 1e-15 * (std::fabs(a) + std::fabs(b) + 1.0); ++k) {
    const double m1 = a + (b - a) / 3.0, m2 = b - (b - a) / 3.0;
    if (CurvePoint(*curve, m1).x < CurvePoint(*curve, m2).x) b = m2;
    else a = m1;
  }
  param = 0.5 * (a + b);
  point = CurvePoint(*curve, param);
  if (bestX < point.x) {
    param = params[best];
    point = CurvePoint(*curve, param);
  }
  return IsFinite(point);
}

bool RunsNorth(const AcGeCurve2d& curve, double t) {
  AcGeVector2d d[1];
  curve.evalPoint(t, 1, d);
  const double len = std::hypot(d[0].x, d[0].y);
  if (len > 0.0 && std::fabs(d[0].y) > 1e-9 * len) return d[0].y > 0.0;
  AcGeInterval iv;
  curve.getInterval(iv);
  const double h = 1e-4 * (iv.upperBound() - iv.lowerBound());
  const double t0 = std::max(iv.lowerBound(), t - h), t1 = std::min(iv.upperBound(), t + h);
  return curve.evalPoint(t1).y >= curve.evalPoint(t0).y;
}

void FindLeftBulges(NodeMap& map) {
  map.m_Bulges.clear();
  map.m_FirstBulge = 0;
  for (auto& [id, set] : map) {
    for (const CTndBoundaryNode& entry : set) {
      if (entry.m_End != 1) continue;  // each edge once, at its start node
      const CTndElement& element = entry.Element();
      const ElementType type = element.GetType();
      if (type != ArcType && type != SplineType && type != EllipseType) continue;
      const double endX = std::min(EdgeEndPoint(entry, 0).x, EdgeEndPoint(entry, 1).x);
      const double slack = std::max(m_ElementalFuzz, 1e-12 * (std::fabs(endX) + 1.0));
      if (!(MinX(element.GetExtents()) < endX - slack)) continue;  // most curves: their box says no
      double t = 0.0;
      AcGePoint2d p;
      if (!LeftmostOnCurve(element, t, p) || !(p.x < endX - slack)) continue;
      map.m_Bulges.push_back(CTndLeftBulge{p, entry.m_Element, id, entry.m_NodeId, RunsNorth(*element.GetCurve(), t)});
    }
  }
  std::stable_sort(map.m_Bulges.begin(), map.m_Bulges.end(),
                   [](const CTndLeftBulge& a, const CTndLeftBulge& b) { return a.point.x < b.point.x; });
}

}  // namespace

std::vector<std::pair<float, const CTndBoundaryNode*>> ChainInStepOrder(const EdgeChain& chain) {
  std::vector<std::pair<float, const CTndBoundaryNode*>> entries;
  entries.reserve(chain.size());
  for (const ChainEntry& e : chain) entries.emplace_back(e.step, &e.entry);
  return entries;
}

namespace {

// Fibonacci hashing (the table's size is a power of two): the top bits of the
// id times 2^32 / golden ratio.
std::size_t SlotOf(std::int32_t elementId, std::size_t slots) {
  const int bits = std::countr_zero(slots);
  return static_cast<std::size_t>((static_cast<std::uint32_t>(elementId) * 2654435769u) >> (32 - bits));
}

}  // namespace

std::size_t EdgeChain::Position(std::int32_t elementId) const {
  if (m_Index.empty()) {
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
      if (m_Entries[i].entry.ElementId() == elementId) return i;
    return kNone;
  }
  for (std::size_t slot = SlotOf(elementId, m_Index.size());; slot = (slot + 1) & (m_Index.size() - 1)) {
    const std::uint32_t held = m_Index[slot];
    if (held == 0) return kNone;
    if (m_Entries[held - 1].entry.ElementId() == elementId) return held - 1;
  }
}

void EdgeChain::Index(std::size_t at) {
  std::size_t slot = SlotOf(m_Entries[at].entry.ElementId(), m_Index.size());
  while (m_Index[slot] != 0) slot = (slot + 1) & (m_Index.size() - 1);
  m_Index[slot] = static_cast<std::uint32_t>(at + 1);
}

void EdgeChain::Reindex(std::size_t slots) {
  m_Index.assign(slots, 0);
  for (std::size_t i = 0; i < m_Entries.size(); ++i) Index(i);
}

bool EdgeChain::insert(const ChainEntry& added) {
  const bool append = m_Entries.empty() || m_Entries.back().step < added.step;
  auto at = m_Entries.end();
  if (!append) {
    at = std::lower_bound(m_Entries.begin(), m_Entries.end(), added.step,
                          [](const ChainEntry& e, float step) { return e.step < step; });
    if (at->step == added.step) return false;
  }
  if (m_Entries.size() >= kScanned && m_Index.empty()) Reindex(4 * std::bit_ceil(m_Entries.size() + 1));
  if (Position(added.entry.ElementId()) != kNone) return false;
  if (!append) {
    m_Entries.insert(at, added);
    m_Index.clear();  // positions moved
    return true;
  }
  m_Entries.push_back(added);
  if (m_Index.empty()) return true;
  if (2 * m_Entries.size() > m_Index.size()) Reindex(2 * m_Index.size());
  else Index(m_Entries.size() - 1);
  return true;
}

const ChainEntry* EdgeChain::FindElement(std::int32_t elementId) const {
  const std::size_t at = Position(elementId);
  return at == kNone ? nullptr : &m_Entries[at];
}

EdgeChain::const_iterator EdgeChain::FindStep(float step) const {
  const auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), step,
                                   [](const ChainEntry& e, float s) { return e.step < s; });
  return at != m_Entries.end() && at->step == step ? at : m_Entries.end();
}

void EdgeChain::EraseThrough(float step) {
  const auto stop = std::upper_bound(m_Entries.begin(), m_Entries.end(), step,
                                     [](float s, const ChainEntry& e) { return s < e.step; });
  m_Entries.erase(m_Entries.begin(), stop);
  m_Index.clear();
}

void EdgeChain::EraseMarked(const std::vector<bool>& gone) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    if (i < gone.size() && gone[i]) continue;
    if (kept != i) m_Entries[kept] = m_Entries[i];
    ++kept;
  }
  m_Entries.resize(kept);
  m_Index.clear();
}

void EdgeChain::clear() noexcept {
  m_Entries.clear();
  m_Index.clear();
}

void EdgeChain::swap(EdgeChain& other) noexcept {
  m_Entries.swap(other.m_Entries);
  m_Index.swap(other.m_Index);
}

void EdgeChain::TakeOver(EdgeChain& other) {
  std::vector<ChainEntry> taken(other.m_Entries.begin(), other.m_Entries.end());
  m_Entries.swap(taken);
  m_Index.clear();
  other.clear();
}

CTndEdgeLeave CTndBoundaryNode::Leave() const {
  if (!m_HasLeave) return EdgeEndLeave(*this, static_cast<std::int16_t>(1 - m_End));
  CTndEdgeLeave leave;
  leave.tangent.set(m_LeaveX, m_LeaveY, 0.0);
  leave.curvature = m_LeaveCurvature;
  return leave;
}

void CTndBoundaryNode::StoreLeave() { StoreLeave(EdgeEndLeave(*this, static_cast<std::int16_t>(1 - m_End))); }

void CTndBoundaryNode::StoreLeave(const CTndEdgeLeave& leave) {
  m_LeaveX = leave.tangent.x;
  m_LeaveY = leave.tangent.y;
  m_LeaveCurvature = leave.curvature;
  m_HasLeave = true;
}

bool LinkedNode(const NodeLink& link, NodeIterator& node) {
  const NodeIterator* held = link.get();
  if (!held) return false;
  node = *held;
  return true;
}

NodeMap BuildNodeGraph(const ElementList& elements) {
  NodeMap map;
  if (elements.empty()) return map;

  // The end points in x, then y order; the grid reads the points only, and
  // each sorted record's end is at the same place in `order`.
  struct EndPoint {
    double x, y;
    std::size_t end;
  };
  std::vector<ElementEnd> ends;
  std::vector<EndPoint> sorted;
  // A line's leaves are the chords between these points (as EdgeEndLeave
  // works them out), so its curve is not read again for them.
  std::vector<AcGePoint2d> points;
  // Per element taken, read while it is at hand: its id, and whether it is a
  // line (its leaves are then the chords).
  std::vector<std::int32_t> ids;
  bool curved = false;  // an arc, spline or ellipse among them: an edge that may bulge
  std::vector<char> chords;
  ends.reserve(2 * elements.size());
  sorted.reserve(2 * elements.size());
  points.reserve(2 * elements.size());
  chords.reserve(elements.size());
  ids.reserve(elements.size());
  for (ElementRef it = elements.begin(); it != elements.end(); ++it) {
    const CTndElement* element = *it;
    // An element without two finite end points cannot be an edge: it is left
    // out (a NaN would also break the ordering of the records below).
    AcGePoint2d start, end;
    if (!element || element->GetEndPoints(start, end) != StatusOk || !IsFinite(start) || !IsFinite(end)) {
      Trace("\n--- Element Type: %d", element ? element->GetType() : -1);
      continue;
    }
    sorted.push_back(EndPoint{start.x, start.y, ends.size()});
    ends.emplace_back(-1, it, std::int16_t{0});
    points.push_back(start);
    sorted.push_back(EndPoint{end.x, end.y, ends.size()});
    ends.emplace_back(-1, it, std::int16_t{1});
    points.push_back(end);
    chords.push_back(element->GetType() == LineType && !element->IsLinked());
    ids.push_back(element->m_Id);
    const ElementType type = element->GetType();
    curved = curved || type == ArcType || type == SplineType || type == EllipseType;
  }
  if (sorted.empty()) return map;

  // Equal points keep the order of their ends (a stable sort, without its buffer).
  std::sort(sorted.begin(), sorted.end(), [](const EndPoint& a, const EndPoint& b) {
    if (PointXYLess()(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y))) return true;
    if (PointXYLess()(AcGePoint2d(b.x, b.y), AcGePoint2d(a.x, a.y))) return false;
    return a.end < b.end;
  });
  GridPointArray records(sorted.size());
  std::vector<std::size_t> order(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    records[i].x = sorted[i].x;
    records[i].y = sorted[i].y;
    order[i] = sorted[i].end;
  }
  // The end of each run of records of one x (the records of a run are in y order).
  std::vector<std::size_t> runEnd(sorted.size());
  for (std::size_t i = sorted.size(); i-- > 0;)
    runEnd[i] = i + 1 < sorted.size() && sorted[i + 1].x == sorted[i].x ? runEnd[i + 1] : i + 1;
  sorted = {};

  try {
    std::int32_t c = 0;
    {
      // The grid and its records are gone before the graph's entries are made.
      // The grid moves the records to its origin; distances are taken there.
      PointGrid grid(records);
      GridQueryResult found;
      const double r = m_ElementalFuzz;
      // Every record before a seed has its node already, so what a seed can
      // still take lies after it, within r in x: the runs of one x there, each
      // entered at its first record within r below in y. (The origin keeps the
      // order of x and, in a run, of y; the bounds are widened for rounding
      // and for squares that vanish below the smallest double.) A seed with a
      // crowd of records in that strip asks the grid instead.
      const bool sweep = r >= 0.0 && std::isfinite(r);
      const double reach = r * (1.0 + 1e-9) + 1e-150;
      constexpr std::size_t kSweepLimit = 64;
      std::vector<std::size_t> taken;
      auto sweepFrom = [&](std::size_t i, const AcGePoint2d& q) {
        taken.clear();
        std::size_t visited = 0;
        for (std::size_t j = i; j < records.size() && records[j].x - q.x <= reach; j = runEnd[j]) {
          auto k = static_cast<std::size_t>(
              std::lower_bound(records.begin() + static_cast<std::ptrdiff_t>(j),
                               records.begin() + static_cast<std::ptrdiff_t>(runEnd[j]), q.y - reach,
                               [](const GridPoint& p, double y) { return p.y < y; }) -
              records.begin());
          for (; k < runEnd[j] && records[k].y - q.y <= reach; ++k) {
            if (++visited > kSweepLimit) return false;
            if (AcGePoint2d(records[k].x, records[k].y).distanceTo(q) <= r) taken.push_back(k);
          }
          if (++visited > kSweepLimit) return false;
        }
        return true;
      };
      for (std::size_t i = 0; i < records.size(); ++i) {
        ElementEnd& seed = ends[order[i]];
        if (seed.get<0>() == -1) {
          const AcGePoint2d q(records[i].x, records[i].y);
          if (sweep && sweepFrom(i, q)) {
            for (std::size_t k : taken) {
              ElementEnd& end = ends[order[k]];
              if (end.get<0>() == -1) end.get<0>() = c;
            }
          } else {
            grid.QueryNear(q, r, found);
            for (GridPoint* match : found) {
              ElementEnd& end = ends[order[static_cast<std::size_t>(match - records.data())]];
              if (end.get<0>() == -1) end.get<0>() = c;
            }
          }
          seed.get<0>() = c;  // also when the query came back empty
          ++c;
        }
        PollAbort();
      }
    }
    records = {};
    order = {};

    // Every node that gets an entry, made in id order (each insertion at the
    // map's end) with room for its entries.
    std::vector<std::uint32_t> degree(static_cast<std::size_t>(c), 0);
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2) {
      if (ends[k].get<0>() == ends[k + 1].get<0>()) continue;
      ++degree[static_cast<std::size_t>(ends[k].get<0>())];
      ++degree[static_cast<std::size_t>(ends[k + 1].get<0>())];
    }
    std::vector<NodeIterator> nodes(static_cast<std::size_t>(c), map.end());
    for (std::int32_t id = 0; id < c; ++id) {
      const std::uint32_t d = degree[static_cast<std::size_t>(id)];
      if (d == 0) continue;
      nodes[static_cast<std::size_t>(id)] = map.emplace_hint(map.end(), id, NodeSet());
      map.Index(nodes[static_cast<std::size_t>(id)]);
      nodes[static_cast<std::size_t>(id)]->second.reserve(d);
    }
    degree = {};

    // The two ends of an element sit next to each other in the list.
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2) {
      const ElementEnd& start = ends[k];
      const ElementEnd& end = ends[k + 1];
      if (start.get<0>() == end.get<0>()) {
        OutputDebugStringA("\nCriticalNode Error1!");
        PollAbort();
        continue;
      }
      const bool chord = chords[k / 2] != 0;
      const AcGePoint3d from(points[k].x, points[k].y, 0.0), to(points[k + 1].x, points[k + 1].y, 0.0);
      const NodeIterator s = nodes[static_cast<std::size_t>(start.get<0>())];
      CTndBoundaryNode out(ElementEnd(end.get<0>(), end.get<1>(), 1), s, ids[k / 2]);
      if (chord) out.StoreLeave(CTndEdgeLeave{(to - from).normal(), 0.0});
      else out.StoreLeave();
      s->second.insert(out);
      const NodeIterator e = nodes[static_cast<std::size_t>(end.get<0>())];
      CTndBoundaryNode back(ElementEnd(start.get<0>(), start.get<1>(), 0), e, ids[k / 2]);
      if (chord) back.StoreLeave(CTndEdgeLeave{(from - to).normal(), 0.0});
      else back.StoreLeave();
      e->second.insert(back);
      PollAbort();
    }
  } catch (const tnd_exception&) {
    ClearNodeMap(map);
    throw;
  }

  // No entry joins a node to itself (those elements were left out above), so
  // there are no self edges to remove.
  PruneDeadEnds(map);
  if (curved) FindLeftBulges(map);  // only arcs, splines and ellipses bulge
  return map;
}

NodeMap CopyNodeMap(const NodeMap& source) {
  NodeMap copy;
  copy.m_Bulges = source.m_Bulges;
  copy.m_FirstBulge = source.m_FirstBulge;
  for (const auto& [id, set] : source) {
    const NodeIterator node = copy.try_emplace(copy.end(), id);
    for (const CTndBoundaryNode& entry : set) {
      NodeIterator old;
      if (!LinkedNode(entry.m_Link, old)) continue;  // no node to refer to: dropped
      const NodeIterator target = old->first == id ? node : copy.find(old->first);
      if (target == copy.end()) {
        ReportGraphError(L"Critical Node Error!");
        continue;
      }
      CTndBoundaryNode moved(entry);
      moved.m_Link = target;
      node->second.insert(node->second.end(), std::move(moved));
    }
  }
  return copy;
}

int ClearNodeMap(NodeMap& map) {
  map.clear();
  map.m_Bulges.clear();
  map.m_FirstBulge = 0;
  return StatusOk;
}

int RemoveSelfEdges(NodeMap& map) {
  for (auto& [id, set] : map) {
    for (auto it = set.begin(); it != set.end();) {
      if (it->m_NodeId == id) it = set.erase(it);
      else ++it;
    }
    PollAbort();
  }
  return StatusOk;
}

int PruneDeadEndChain(NodeMap& map, NodeIterator x, NodeRemovalSet& removal) {
  if (map.empty()) return StatusOk;
  for (;;) {
    NodeSet& set = x->second;
    if (set.empty()) {
      removal.insert(x);
      break;
    }
    if (set.size() >= 2) break;
    const CTndBoundaryNode b = *set.begin();
    NodeIterator y;
    const NodeSet::iterator back = ReverseEntry(map, b, y);
    if (y == map.end()) {
      ReportGraphError(L"Internal Error #116-1");
      break;
    }
    if (back == y->second.end()) {
      Trace("\nNode size: <%d>", static_cast<int>(y->second.size()));
      ReportGraphError(L"Internal Error #115-1");
      break;
    }
    // The reverse entry first: clearing the set would void it were y this node.
    if (y != x) y->second.erase(back);
    set.clear();
    removal.insert(x);
    x = y;
  }
  return StatusOk;
}

namespace {

void EraseListed(NodeMap& map, const NodeRemovalSet& removal) {
  for (const NodeIterator& node : removal) map.erase(node);
}

// Chains from the given nodes, then the emptied nodes leave the map; the nodes
// listed are erased even when the pass ends on an error.
template <class Starts>
int PruneFrom(NodeMap& map, const Starts& starts) {
  NodeRemovalSet removal;
  try {
    for (const NodeIterator& node : starts) {
      PruneDeadEndChain(map, node, removal);
      PollAbort();
    }
  } catch (const tnd_exception&) {
    ClearNodeMap(map);
    throw;
  } catch (...) {
    ReportGraphError(L"Internal Error #122");
  }
  EraseListed(map, removal);
  return StatusOk;
}

struct AllNodes {
  NodeMap& map;
  struct iterator {
    NodeIterator it;
    const NodeIterator& operator*() const { return it; }
    iterator& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const iterator& o) const { return it != o.it; }
  };
  iterator begin() const { return {map.begin()}; }
  iterator end() const { return {map.end()}; }
};

}  // namespace

int PruneDeadEnds(NodeMap& map) { return PruneFrom(map, AllNodes{map}); }

int PruneDeadEndsAt(NodeMap& map, const std::vector<NodeIterator>& touched) {
  // Each node once, in id order, as the whole-graph pass would meet them.
  std::vector<NodeIterator> starts(touched);
  std::sort(starts.begin(), starts.end(), NodeIteratorLess());
  starts.erase(std::unique(starts.begin(), starts.end(),
                           [](const NodeIterator& a, const NodeIterator& b) { return a->first == b->first; }),
               starts.end());
  return PruneFrom(map, starts);
}

void RemoveEdge(NodeMap& map, const NodeLink& from, const CTndBoundaryNode& edge) {
  NodeIterator f, t;
  if (map.empty() || !LinkedNode(from, f) || !LinkedNode(edge.m_Link, t)) return;
  if (t == f) t = map.find(edge.m_NodeId);
  const bool haveT = t != map.end();
  if (!haveT) {
    ReportGraphError(L"Internal Error #131-2");
  } else {
    t->second.erase(edge);
  }
  if (f->second.erase(edge) == 0) ReportGraphError(L"Internal Error #131-3");

  std::vector<NodeIterator> touched{f};
  if (haveT) touched.push_back(t);
  PruneDeadEndsAt(map, touched);
}

void ClearNodeEdges(NodeMap& map, NodeIterator node, std::vector<NodeIterator>& touched) {
  touched.push_back(node);
  NodeSet& set = node->second;
  while (!set.empty()) {
    NodeIterator y;
    const NodeSet::iterator back = ReverseEntry(map, *set.begin(), y);
    if (y == map.end()) {
      ReportGraphError(L"Internal Error #334");
    } else {
      if (back == y->second.end()) ReportGraphError(L"Internal Error #335");
      else y->second.erase(back);
      touched.push_back(y);
    }
    set.erase(set.begin());
  }
}

void RemoveNodeEdges(NodeMap& map, NodeIterator node) {
  std::vector<NodeIterator> touched;
  ClearNodeEdges(map, node, touched);
  PruneDeadEndsAt(map, touched);
}

AcGePoint3d EdgeEndPoint(const CTndBoundaryNode& entry, std::int16_t selector) {
  const CTndElement& element = entry.Element();
  if (element.GetType() == PointType) {
    const AcGePoint2d* p = element.GetPoint();
    return p ? AcGePoint3d(p->x, p->y, 0.0) : AcGePoint3d::kOrigin;
  }
  const AcGeCurve2d* curve = element.GetCurve();
  if (!curve || (selector != 0 && selector != 1)) return AcGePoint3d::kOrigin;
  AcGeInterval iv(1e-12);
  curve->getInterval(iv);
  const AcGePoint2d p = curve->evalPoint(selector == 0 ? iv.lowerBound() : iv.upperBound());
  return AcGePoint3d(p.x, p.y, 0.0);
}

AcGeVector3d EdgeEndDirection(const CTndBoundaryNode& entry, const std::int16_t& selector) {
  const AcGePoint3d from = EdgeEndPoint(entry, selector);
  const CTndElement& element = entry.Element();
  AcGePoint3d to = AcGePoint3d::kOrigin;
  if (selector == 0 || selector == 1) {
    switch (element.GetType()) {
      case LineType:
        to = EdgeEndPoint(entry, static_cast<std::int16_t>(1 - selector));
        break;
      case ArcType:
      case SplineType:
      case EllipseType:
        if (const AcGeCurve2d* curve = element.GetCurve()) {
          AcGeInterval iv(1e-12);
          curve->getInterval(iv);
          const double t = iv.lowerBound() + (selector == 0 ? 0.25 : 0.75) * iv.length();
          const AcGePoint2d p = element.GetPointAtParam(t);
          to.set(p.x, p.y, 0.0);
        }
        break;
      default:
        break;
    }
  }
  return to - from;
}

CTndEdgeLeave EdgeEndLeave(const CTndBoundaryNode& entry, std::int16_t selector) {
  CTndEdgeLeave leave;
  const CTndElement& element = entry.Element();
  const AcGeCurve2d* curve = element.GetCurve();
  if (curve && element.GetType() != LineType && (selector == 0 || selector == 1)) {
    AcGeInterval iv(1e-12);
    curve->getInterval(iv);
    AcGeVector2d d[2];
    curve->evalPoint(selector == 0 ? iv.lowerBound() : iv.upperBound(), 2, d);
    const double speed = std::hypot(d[0].x, d[0].y);
    if (speed > 0.0 && std::isfinite(speed)) {
      // Leaving from the end runs against the parameter: the tangent turns
      // round and the bending changes sign.
      const double sign = selector == 0 ? 1.0 : -1.0;
      leave.tangent.set(sign * d[0].x / speed, sign * d[0].y / speed, 0.0);
      const double k = (d[0].x * d[1].y - d[0].y * d[1].x) / (speed * speed * speed);
      leave.curvature = std::isfinite(k) ? sign * k : 0.0;
      return leave;
    }
  }
  // Lines, and curves without a usable derivative: the chord.
  leave.tangent = EdgeEndDirection(entry, selector).normal();
  leave.curvature = 0.0;
  return leave;
}
