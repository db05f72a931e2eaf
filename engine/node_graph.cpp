#include "engine/node_graph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include <boost/container/small_vector.hpp>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/point_grid.h"
#include "engine/radix_sort.h"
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

namespace {

// Gives a vector's storage back (`v = {}` would only empty it: it assigns an
// empty list and keeps the capacity).
template <class Vector>
void Release(Vector& v) {
  Vector().swap(v);
}

// Sorts records of finite x and y by PointXYLess, equal points keeping their
// order: a stable radix sort on 11-bit digits of the keys, passing over the
// digits all records share. On the hundreds of thousands of ends of a run it
// takes about half the time of std::sort (it does not branch on the data).
// When y has more digits to pass over than a few, the records are sorted by x
// alone and then each run of one x by y: the runs are short but for drawings
// of aligned coordinates, whose y digits are mostly shared.
template <class Record>
void SortByPoint(std::vector<Record>& records) {
  const std::size_t n = records.size();
  if (n < 2) return;
  constexpr int kBits = 11;
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
  constexpr int kDigits = (64 + kBits - 1) / kBits;  // per coordinate
  using Counts = std::array<std::size_t, std::size_t{1} << kBits>;
  std::vector<Counts> counts(2 * kDigits);  // y's digits, then x's
  // x's digits are counted at once; y's only when its passes are to be made,
  // which the bits all keys share tell.
  std::uint64_t yAnd = ~std::uint64_t{0}, yOr = 0;
  for (const Record& r : records) {
    const std::uint64_t ky = OrderedKey(r.y), kx = OrderedKey(r.x);
    yAnd &= ky;
    yOr |= ky;
    for (int d = 0; d < kDigits; ++d) ++counts[static_cast<std::size_t>(kDigits + d)][(kx >> (kBits * d)) & kMask];
  }
  int yPasses = 0;
  for (int d = 0; d < kDigits; ++d) yPasses += (((yAnd ^ yOr) >> (kBits * d)) & kMask) != 0 ? 1 : 0;
  constexpr int kRunsFrom = 3;  // y passes from which the runs are sorted instead
  const bool byRuns = yPasses >= kRunsFrom;
  if (!byRuns && yPasses > 0) {
    for (const Record& r : records) {
      const std::uint64_t ky = OrderedKey(r.y);
      for (int d = 0; d < kDigits; ++d) ++counts[static_cast<std::size_t>(d)][(ky >> (kBits * d)) & kMask];
    }
  }
  // A pass whose digit all records share moves nothing.
  auto needed = [&](int pass) {
    if (pass < kDigits) return (((yAnd ^ yOr) >> (kBits * pass)) & kMask) != 0;
    const std::uint64_t key = OrderedKey(records[0].x);
    return counts[static_cast<std::size_t>(pass)][(key >> (kBits * (pass % kDigits))) & kMask] != n;
  };

  std::vector<Record> other;
  for (int pass = byRuns ? kDigits : 0; pass < 2 * kDigits; ++pass) {
    if (!needed(pass)) continue;
    Counts& c = counts[static_cast<std::size_t>(pass)];
    const int shift = kBits * (pass % kDigits);
    const bool onX = pass >= kDigits;
    std::size_t at = 0;
    for (std::size_t& slot : c) {
      const std::size_t here = slot;
      slot = at;
      at += here;
    }
    if (other.empty()) other.resize(n);
    if (onX) {
      for (const Record& r : records) other[c[(OrderedKey(r.x) >> shift) & kMask]++] = r;
    } else {
      for (const Record& r : records) other[c[(OrderedKey(r.y) >> shift) & kMask]++] = r;
    }
    records.swap(other);
  }
  if (!byRuns) return;
  // The runs of one x, in the order the x passes left them in (that of the
  // records), sorted by y keeping that order for equal y.
  const auto byY = [](const Record& a, const Record& b) { return a.y < b.y; };
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && records[j].x == records[i].x) ++j;
    if (j - i > 16) {
      std::stable_sort(records.begin() + static_cast<std::ptrdiff_t>(i), records.begin() + static_cast<std::ptrdiff_t>(j),
                       byY);
    } else {
      for (std::size_t k = i + 1; k < j; ++k) {
        if (!byY(records[k], records[k - 1])) continue;
        const Record held = records[k];
        std::size_t m = k;
        for (; m > i && byY(held, records[m - 1]); --m) records[m] = records[m - 1];
        records[m] = held;
      }
    }
    i = j;
  }
}

}  // namespace

std::vector<std::pair<float, const CTndBoundaryNode*>> ChainInStepOrder(const EdgeChain& chain) {
  std::vector<std::pair<float, const CTndBoundaryNode*>> entries;
  entries.reserve(chain.size());
  for (const ChainEntry& e : chain) entries.emplace_back(e.step, &e.entry);
  return entries;
}

std::vector<std::pair<float, const CTndLoopEdge*>> ChainInStepOrder(const LoopChain& chain) {
  std::vector<std::pair<float, const CTndLoopEdge*>> entries;
  entries.reserve(chain.size());
  for (const LoopStep& e : chain) entries.emplace_back(e.step, &e.entry);
  return entries;
}

LoopChain::LoopChain(const EdgeChain& walk) {
  m_Entries.reserve(walk.size());
  for (const ChainEntry& e : walk) m_Entries.push_back(LoopStep{CTndLoopEdge(e.entry), e.step});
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

void CTndBoundaryNode::StoreLeave() { StoreLeave(EdgeEndLeave(*this, static_cast<std::int16_t>(1 - m_End))); }

bool LinkedNode(const NodeLink& link, NodeIterator& node) {
  const NodeIterator* held = link.get();
  if (!held) return false;
  node = *held;
  return true;
}

namespace {

// What the graph reads of an element it takes, in one cache line: the graph's
// entries are made node by node, so each element is read twice, at places
// far apart.
struct alignas(64) TakenElement {
  AcGePoint2d point[2];        // start and end
  ElementRef ref;
  std::int32_t node[2] = {-1, -1};  // the nodes of its start and end
  std::int32_t id = 0;
  bool chord = false;          // a line: its leaves are the chords between its points
};

// An element's end at its node: 2 e + 0 (start) or 1 (end) for element e of
// the taken ones, with the element's id, by which a node's entries are ordered.
struct NodeEnd {
  std::int32_t id;
  std::uint32_t end;
};

// Sorts a node's ends by element id, equal ids keeping their order. Nodes hold
// a handful of ends, mostly: an insertion sort.
void SortById(NodeEnd* first, NodeEnd* last) {
  if (last - first > 16) {
    std::stable_sort(first, last, [](const NodeEnd& a, const NodeEnd& b) { return a.id < b.id; });
    return;
  }
  for (NodeEnd* p = first + 1; p < last; ++p) {
    const NodeEnd held = *p;
    NodeEnd* q = p;
    for (; q > first && q[-1].id > held.id; --q) *q = q[-1];
    *q = held;
  }
}

}  // namespace

NodeMap BuildNodeGraph(const ElementList& elements) {
  NodeMap map;
  if (elements.empty()) return map;

  // The end points in x, then y order; 2 e + side names end side of taken
  // element e.
  struct EndPoint {
    double x, y;
    std::uint32_t end;
  };
  std::vector<TakenElement> taken;
  std::vector<EndPoint> sorted;
  bool curved = false;  // an arc, spline or ellipse among them: an edge that may bulge
  taken.reserve(elements.size());
  sorted.reserve(2 * elements.size());
  // The records lie wherever their pieces were made; the one a few places on
  // is asked for while this one is read.
  constexpr int kAhead = 16;
  ElementRef ahead = elements.begin();
  for (int k = 0; k < kAhead && ahead != elements.end(); ++k) ++ahead;
  for (ElementRef it = elements.begin(); it != elements.end(); ++it) {
    if (ahead != elements.end()) {
      __builtin_prefetch(*ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(*ahead) + 64);
      ++ahead;
    }
    const CTndElement* element = *it;
    // An element without two finite end points cannot be an edge: it is left
    // out (a NaN would also break the ordering of the records below).
    AcGePoint2d start, end;
    if (!element || element->GetEndPoints(start, end) != StatusOk || !IsFinite(start) || !IsFinite(end)) {
      Trace("\n--- Element Type: %d", element ? element->GetType() : -1);
      continue;
    }
    const auto e = static_cast<std::uint32_t>(taken.size());
    sorted.push_back(EndPoint{start.x, start.y, 2 * e});
    sorted.push_back(EndPoint{end.x, end.y, 2 * e + 1});
    TakenElement& t = taken.emplace_back();
    t.point[0] = start;
    t.point[1] = end;
    t.ref = it;
    t.id = element->m_Id;
    const ElementType type = element->GetType();
    t.chord = type == LineType && !element->IsLinked();
    curved = curved || type == ArcType || type == SplineType || type == EllipseType;
  }
  if (sorted.empty()) return map;

  // Equal points keep the order of their ends, which is the order they were
  // listed in (the coordinates are finite).
  SortByPoint(sorted);
  const std::size_t n = sorted.size();
  GridPointArray records(n);
  std::vector<std::uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) {
    records[i].x = sorted[i].x;
    records[i].y = sorted[i].y;
    order[i] = sorted[i].end;
  }
  // The end of each run of records of one x (the records of a run are in y order).
  std::vector<std::uint32_t> runEnd(n);
  for (std::size_t i = n; i-- > 0;)
    runEnd[i] = i + 1 < n && sorted[i + 1].x == sorted[i].x ? runEnd[i + 1] : static_cast<std::uint32_t>(i + 1);
  Release(sorted);

  try {
    std::int32_t c = 0;
    {
      // The node of each sorted record, -1 until clustered: the sweep reads
      // and writes it in the records' order.
      std::vector<std::int32_t> nodeAt(n, -1);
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
        std::vector<std::size_t> near;
        auto sweepFrom = [&](std::size_t i, const AcGePoint2d& q) {
          near.clear();
          std::size_t visited = 0;
          for (std::size_t j = i; j < records.size() && records[j].x - q.x <= reach; j = runEnd[j]) {
            auto k = static_cast<std::size_t>(
                std::lower_bound(records.begin() + static_cast<std::ptrdiff_t>(j),
                                 records.begin() + static_cast<std::ptrdiff_t>(runEnd[j]), q.y - reach,
                                 [](const GridPoint& p, double y) { return p.y < y; }) -
                records.begin());
            for (; k < runEnd[j] && records[k].y - q.y <= reach; ++k) {
              if (++visited > kSweepLimit) return false;
              if (AcGePoint2d(records[k].x, records[k].y).distanceTo(q) <= r) near.push_back(k);
            }
            if (++visited > kSweepLimit) return false;
          }
          return true;
        };
        for (std::size_t i = 0; i < n; ++i) {
          if (nodeAt[i] == -1) {
            const AcGePoint2d q(records[i].x, records[i].y);
            if (sweep && sweepFrom(i, q)) {
              for (std::size_t k : near)
                if (nodeAt[k] == -1) nodeAt[k] = c;
            } else {
              grid.QueryNear(q, r, found);
              for (GridPoint* match : found) {
                std::int32_t& node = nodeAt[static_cast<std::size_t>(match - records.data())];
                if (node == -1) node = c;
              }
            }
            nodeAt[i] = c;  // also when the query came back empty
            ++c;
          }
          PollAbort();
        }
      }
      Release(records);
      Release(runEnd);
      for (std::size_t i = 0; i < n; ++i) taken[order[i] >> 1].node[order[i] & 1] = nodeAt[i];
    }
    Release(order);

    // The ends at each node, in the order of the elements (a counting sort by
    // node), then by element id.
    const auto nodes = static_cast<std::size_t>(c);
    std::vector<std::uint32_t> first(nodes + 1, 0);
    for (const TakenElement& t : taken) {
      if (t.node[0] == t.node[1]) continue;
      ++first[static_cast<std::size_t>(t.node[0]) + 1];
      ++first[static_cast<std::size_t>(t.node[1]) + 1];
    }
    for (std::size_t v = 0; v < nodes; ++v) first[v + 1] += first[v];
    std::vector<NodeEnd> ends(first[nodes]);
    {
      std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
      for (std::size_t e = 0; e < taken.size(); ++e) {
        const TakenElement& t = taken[e];
        if (t.node[0] == t.node[1]) {
          OutputDebugStringA("\nCriticalNode Error1!");
          PollAbort();
          continue;
        }
        const auto end = static_cast<std::uint32_t>(2 * e);
        ends[fill[static_cast<std::size_t>(t.node[0])]++] = NodeEnd{t.id, end};
        ends[fill[static_cast<std::size_t>(t.node[1])]++] = NodeEnd{t.id, end + 1};
        PollAbort();
      }
    }
    // A node keeps one entry per element id, the first one listed. Ids are
    // unique but for broken input; when two elements share one, the graph is
    // made as entries taken one by one would make it and pruned as a whole.
    bool shared = false;
    for (std::size_t v = 0; v < nodes; ++v) {
      NodeEnd* from = ends.data() + first[v];
      NodeEnd* to = ends.data() + first[v + 1];
      SortById(from, to);
      for (NodeEnd* p = from + 1; p < to; ++p) shared = shared || p[-1].id == p->id;
    }

    // The dead ends go before any entry is made: what is left is every node
    // with two entries or more after edges at nodes of one have gone, over
    // and over (the order they go in does not change what is left).
    std::vector<char> gone(taken.size(), 0);  // per taken element: pruned
    std::vector<std::uint32_t> degree(nodes);
    for (std::size_t v = 0; v < nodes; ++v) degree[v] = first[v + 1] - first[v];
    if (!shared) {
      std::vector<std::uint32_t> dead;
      for (std::size_t v = 0; v < nodes; ++v)
        if (degree[v] == 1) dead.push_back(static_cast<std::uint32_t>(v));
      while (!dead.empty()) {
        const std::uint32_t v = dead.back();
        dead.pop_back();
        if (degree[v] != 1) continue;  // its last edge went from the other side
        const NodeEnd* p = ends.data() + first[v];
        while (gone[p->end >> 1]) ++p;
        gone[p->end >> 1] = 1;
        degree[v] = 0;
        const auto other = static_cast<std::size_t>(taken[p->end >> 1].node[1 - (p->end & 1)]);
        if (--degree[other] == 1) dead.push_back(static_cast<std::uint32_t>(other));
      }
    }

    // The nodes in id order (each insertion at the map's end), each with room
    // for its entries.
    for (std::size_t v = 0; v < nodes; ++v) {
      if (degree[v] == 0) continue;
      const NodeIterator node = map.emplace_hint(map.end(), static_cast<std::int32_t>(v), NodeSet());
      map.Index(node);
      NodeSet& set = node->second;
      set.reserve(degree[v]);
      for (std::uint32_t k = first[v]; k < first[v + 1]; ++k) {
        if (k + 12 < ends.size()) __builtin_prefetch(&taken[ends[k + 12].end >> 1]);
        const NodeEnd& at = ends[k];
        if (shared ? k > first[v] && ends[k - 1].id == at.id : gone[at.end >> 1] != 0) continue;
        const TakenElement& t = taken[at.end >> 1];
        const unsigned side = at.end & 1;
        CTndBoundaryNode entry(ElementEnd(t.node[1 - side], t.ref, static_cast<std::int16_t>(1 - side)), node, t.id);
        if (t.chord) {
          const AcGePoint3d from(t.point[side].x, t.point[side].y, 0.0);
          const AcGePoint3d to(t.point[1 - side].x, t.point[1 - side].y, 0.0);
          entry.StoreLeave(CTndEdgeLeave{(to - from).normal(), 0.0});
        } else {
          entry.StoreLeave();
        }
        set.insert(set.end(), entry);
      }
      PollAbort();
    }
    if (shared) PruneDeadEnds(map);
  } catch (const tnd_exception&) {
    ClearNodeMap(map);
    throw;
  }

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

namespace {

void Mark(NodeRemovalSet& removal, const NodeIterator& node) { removal.insert(node); }
template <class List>
void Mark(List& removal, const NodeIterator& node) {
  removal.push_back(node);
}

// The chain's walk, with the emptied nodes listed in a set or appended to a
// list (where a node may then occur twice).
template <class Removal>
void PruneChain(NodeMap& map, NodeIterator x, Removal& removal) {
  if (map.empty()) return;
  for (;;) {
    NodeSet& set = x->second;
    if (set.empty()) {
      Mark(removal, x);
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
    Mark(removal, x);
    x = y;
  }
}

}  // namespace

int PruneDeadEndChain(NodeMap& map, NodeIterator x, NodeRemovalSet& removal) {
  PruneChain(map, x, removal);
  return StatusOk;
}

namespace {

// A pass prunes from a few nodes at a time, mostly: its lists live on the
// stack up to this many.
using NodeIteratorList = boost::container::small_vector<NodeIterator, 16>;

bool SameNode(const NodeIterator& a, const NodeIterator& b) { return a->first == b->first; }

// Chains from the given nodes, then the emptied nodes leave the map; the nodes
// listed are erased even when the pass ends on an error.
template <class Starts>
int PruneFrom(NodeMap& map, const Starts& starts) {
  NodeIteratorList removal;
  try {
    for (const NodeIterator& node : starts) {
      PruneChain(map, node, removal);
      PollAbort();
    }
  } catch (const tnd_exception&) {
    ClearNodeMap(map);
    throw;
  } catch (...) {
    ReportGraphError(L"Internal Error #122");
  }
  std::sort(removal.begin(), removal.end(), NodeIteratorLess());
  removal.erase(std::unique(removal.begin(), removal.end(), SameNode), removal.end());
  for (const NodeIterator& node : removal) map.erase(node);
  return StatusOk;
}

// PruneDeadEndsAt over a range of nodes.
int PruneDeadEndsAt(NodeMap& map, const NodeIterator* first, const NodeIterator* last) {
  // Each node once, in id order, as the whole-graph pass would meet them.
  NodeIteratorList starts(first, last);
  std::sort(starts.begin(), starts.end(), NodeIteratorLess());
  starts.erase(std::unique(starts.begin(), starts.end(), SameNode), starts.end());
  return PruneFrom(map, starts);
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
  return PruneDeadEndsAt(map, touched.data(), touched.data() + touched.size());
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

  const NodeIterator touched[2] = {f, t};
  PruneDeadEndsAt(map, touched, touched + (haveT ? 2 : 1));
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

namespace {

AcGePoint3d ElementEndPoint(const CTndElement& element, std::int16_t selector) {
  if (element.GetType() == PointType) {
    const AcGePoint2d* p = element.GetPoint();
    return p ? AcGePoint3d(p->x, p->y, 0.0) : AcGePoint3d::kOrigin;
  }
  const AcGeCurve2d* curve = element.GetCurve();
  if (!curve || (selector != 0 && selector != 1)) return AcGePoint3d::kOrigin;
  // Lines and arcs keep their end points, evaluated at the bounds when the
  // curve last changed: they are read rather than evaluated again.
  if (curve->kind() == AcGe::kLineSeg2d || curve->kind() == AcGe::kCircArc2d) {
    const AcGePoint2d& p = selector == 0 ? curve->startPoint() : curve->endPoint();
    return AcGePoint3d(p.x, p.y, 0.0);
  }
  AcGeInterval iv(1e-12);
  curve->getInterval(iv);
  const AcGePoint2d p = curve->evalPoint(selector == 0 ? iv.lowerBound() : iv.upperBound());
  return AcGePoint3d(p.x, p.y, 0.0);
}

AcGeVector3d ElementEndDirection(const CTndElement& element, std::int16_t selector) {
  const AcGePoint3d from = ElementEndPoint(element, selector);
  AcGePoint3d to = AcGePoint3d::kOrigin;
  if (selector == 0 || selector == 1) {
    switch (element.GetType()) {
      case LineType:
        to = ElementEndPoint(element, static_cast<std::int16_t>(1 - selector));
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

}  // namespace

AcGePoint3d EdgeEndPoint(const CTndBoundaryNode& entry, std::int16_t selector) {
  return ElementEndPoint(entry.Element(), selector);
}
AcGePoint3d EdgeEndPoint(const CTndLoopEdge& entry, std::int16_t selector) {
  return ElementEndPoint(entry.Element(), selector);
}
AcGeVector3d EdgeEndDirection(const CTndBoundaryNode& entry, const std::int16_t& selector) {
  return ElementEndDirection(entry.Element(), selector);
}
AcGeVector3d EdgeEndDirection(const CTndLoopEdge& entry, const std::int16_t& selector) {
  return ElementEndDirection(entry.Element(), selector);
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
