#include "engine/loop_tracing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <numbers>
#include <set>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/win/debug_output.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Tangents closer than this (radians) leave a node together; their bending
// decides their order.
constexpr double kTangentTie = 1e-9;

struct Ranked {
  const CTndBoundaryNode* entry;
  double angle;      // counter-clockwise from the reference, in (-tie, 2 pi - tie]
  double curvature;  // of the edge as it leaves the node
};

// The entries of a node in counter-clockwise order of their leave tangents,
// starting at the reference direction. Entries that leave along one tangent
// are ordered by how far they bend counter-clockwise. Those that leave along
// the reference itself come first when they bend at least as far
// counter-clockwise as the reference edge does (pivot), last otherwise.
// A node has a handful of entries: ranking them allocates nothing.
using RankedEntries = boost::container::small_vector<Ranked, 8>;

// Stable insertion sort: the same order as std::stable_sort without its buffer.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
  for (It i = first; i != last; ++i) {
    for (It j = i; j != first && less(*j, *std::prev(j)); --j) std::iter_swap(j, std::prev(j));
  }
}

// Stable partition, the same as std::stable_partition without its buffer.
template <class Pred>
RankedEntries::iterator StablePartition(RankedEntries::iterator first, RankedEntries::iterator last, Pred pred) {
  first = std::find_if_not(first, last, pred);  // those in place already stay
  if (first == last) return last;
  RankedEntries rest;
  auto out = first;
  for (auto i = first; i != last; ++i) {
    if (pred(*i)) *out++ = *i;
    else rest.push_back(*i);
  }
  std::copy(rest.begin(), rest.end(), out);
  return out;
}

bool InPlane(const AcGeVector3d& v) {
  return v.z == 0.0 && !std::signbit(v.z) && std::isfinite(v.x) && std::isfinite(v.y);
}

// reference.angleTo(v, kZAxis) for the vectors of the plane that the walks
// rank (finite, z = +0), the same arithmetic step by step with the axis's
// zeros in place, so that the result is the same to the bit; anything else
// goes to angleTo itself. Ranking asks it for every entry at every step.
double CcwAngleAboutZ(const AcGeVector3d& reference, bool referenceInPlane, const AcGeVector3d& v) {
  if (!referenceInPlane || !InPlane(v)) return reference.angleTo(v, AcGeVector3d::kZAxis);
  // The reference itself (the way back at its node, asked at every step):
  // below, the cross product's z is then p - p = +0 and so is the sum it
  // ends in, the dot product is a sum of squares, and atan2 of +0 and a
  // value not negative is +0.
  if (std::bit_cast<std::uint64_t>(v.x) == std::bit_cast<std::uint64_t>(reference.x) &&
      std::bit_cast<std::uint64_t>(v.y) == std::bit_cast<std::uint64_t>(reference.y))
    return 0.0;
  // Components along the axis taken off: (x - +0, y - +0, +0 - +0).
  const double ax = reference.x - 0.0, ay = reference.y - 0.0, az = 0.0;
  const double bx = v.x - 0.0, by = v.y - 0.0, bz = 0.0;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  double ang = std::atan2(cx * 0.0 + cy * 0.0 + cz * 1.0, ax * bx + ay * by + az * bz);
  if (!(ang == ang)) return 0.0;
  if (ang < 0.0) ang += kTwoPi;
  return ang >= kTwoPi ? 0.0 : ang;
}

RankedEntries RankEntries(const NodeSet& set, const AcGeVector3d& reference, double pivot) {
  RankedEntries ranked(set.size(), boost::container::default_init);  // each one set below
  const bool referenceInPlane = InPlane(reference);
  Ranked* out = ranked.data();
  for (const CTndBoundaryNode& b : set) {
    const CTndEdgeLeave leave = b.Leave();
    double a = CcwAngleAboutZ(reference, referenceInPlane, leave.tangent);
    if (a > kTwoPi - kTangentTie) a -= kTwoPi;
    *out++ = Ranked{&b, a, leave.curvature};
  }
  // The set is in element-id order, so a stable sort keeps ids as the last key.
  InsertionSort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) { return x.angle < y.angle; });
  std::size_t firstGroupEnd = 0;
  for (std::size_t first = 0; first < ranked.size();) {
    std::size_t last = first + 1;
    while (last < ranked.size() && ranked[last].angle - ranked[last - 1].angle <= kTangentTie) ++last;
    if (last - first > 1) {
      InsertionSort(ranked.begin() + first, ranked.begin() + last,
                    [](const Ranked& x, const Ranked& y) { return x.curvature < y.curvature; });
    }
    if (first == 0) firstGroupEnd = last;
    first = last;
  }
  if (!ranked.empty() && std::fabs(ranked[0].angle) <= kTangentTie) {
    // Along the reference: those bending less than the pivot lie just
    // clockwise of it, at the far end of the turn.
    const auto groupEnd = ranked.begin() + firstGroupEnd;
    const auto split =
        StablePartition(ranked.begin(), groupEnd, [pivot](const Ranked& r) { return !(r.curvature < pivot); });
    std::rotate(split, groupEnd, ranked.end());
  }
  return ranked;
}

// ---- ranks kept in the entries
//
// Ranking a node at every visit costs an arc tangent per entry, and a walk
// around every face visits each node once per face at it. When the leaves of
// a node are far enough apart, their counter-clockwise order is worked out
// once and kept in the entries (m_Rank 1, 2, ...): the ranking from the way
// back is then that order started at the way back, which gives the same
// answer as RankEntries. Rounding moves an angle by some 1e-15, so leaves
// kRankGap apart keep their order from every reference, none lies within the
// tangent tie of another, and no group or pivot rule comes into play. Nodes
// with closer leaves are marked kRankNone and ranked at every visit. Edges
// only leave a node while the walks run, which keeps the order of the rest
// and widens the gaps; an entry that joins a ranked node has no rank and
// makes the node be ranked again.
constexpr std::uint16_t kRankUnknown = 0;
constexpr std::uint16_t kRankNone = 0xFFFF;
constexpr double kRankGap = 1e-7;

// A stand-in for the direction's angle, in [0, 4) counter-clockwise from +x
// (1 up, 2 left, 3 down), without an arc tangent. It grows with the angle at
// between half and the full rate, so a gap of g between two of them is a
// gap of at least g between the angles.
double PseudoAngle(const AcGeVector3d& t) {
  const double r = t.x / (std::fabs(t.x) + std::fabs(t.y));
  return t.y >= 0.0 ? 1.0 - r : 3.0 + r;
}

// The leaves fit the bounds above: unit tangents in the plane.
bool Rankable(const AcGeVector3d& t) {
  const double length2 = t.x * t.x + t.y * t.y;
  return InPlane(t) && length2 > 0.25 && length2 < 4.0;
}

void RankNode(const NodeSet& set) {
  struct Leaf {
    double angle;
    const CTndBoundaryNode* entry;
  };
  boost::container::small_vector<Leaf, 8> leaves;
  leaves.reserve(set.size());
  bool apart = set.size() < kRankNone;
  for (const CTndBoundaryNode& b : set) {
    const AcGeVector3d t = b.Leave().tangent;
    if (!Rankable(t)) apart = false;
    leaves.push_back(Leaf{apart ? PseudoAngle(t) : 0.0, &b});
  }
  if (apart) {
    InsertionSort(leaves.begin(), leaves.end(), [](const Leaf& x, const Leaf& y) { return x.angle < y.angle; });
    for (std::size_t i = 0; apart && i + 1 < leaves.size(); ++i)
      apart = leaves[i + 1].angle - leaves[i].angle > kRankGap;
    apart = apart && (leaves.empty() || leaves.front().angle + 4.0 - leaves.back().angle > kRankGap);
  }
  std::uint16_t rank = 0;
  for (const Leaf& leaf : leaves) leaf.entry->m_Rank = apart ? ++rank : kRankNone;
}

// The node's entries hold their ranks, worked out now when they were not.
bool RanksHeld(const NodeSet& set) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool held = true, none = true;
    for (const CTndBoundaryNode& b : set) {
      held = held && b.m_Rank != kRankUnknown && b.m_Rank != kRankNone;
      none = none && b.m_Rank == kRankNone;
    }
    if (held) return true;
    if (none) return false;
    RankNode(set);
  }
  return false;
}

// The entry after own in the ranking from own's way back (first direction:
// the last of it), from the kept ranks; null when the node is ranked at every
// visit.
const CTndBoundaryNode* RankedNext(const NodeSet& set, const CTndBoundaryNode& own, int direction) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint16_t r0 = own.m_Rank;
    if (r0 == kRankNone) return nullptr;
    bool stale = r0 == kRankUnknown;
    // Face walks take the next rank up, wrapping to the lowest; outer walks
    // the next one down, wrapping to the highest.
    const CTndBoundaryNode* closest = nullptr;
    const CTndBoundaryNode* wrap = nullptr;
    for (const CTndBoundaryNode& b : set) {
      if (stale) break;
      if (&b == &own) continue;
      const std::uint16_t r = b.m_Rank;
      if (r == kRankUnknown || r == kRankNone || r == r0) {
        stale = true;
        break;
      }
      if (direction == OuterDirection) {
        if (r < r0 && (!closest || r > closest->m_Rank)) closest = &b;
        if (!wrap || r > wrap->m_Rank) wrap = &b;
      } else {
        if (r > r0 && (!closest || r < closest->m_Rank)) closest = &b;
        if (!wrap || r < wrap->m_Rank) wrap = &b;
      }
    }
    if (!stale) return closest ? closest : wrap ? wrap : &own;
    RankNode(set);
  }
  return nullptr;
}

// RankEntries from due west (the start's reference, pivot 0) from the kept
// ranks: its first, last and last but one entry. False when the node is
// ranked at every visit or a leaf lies within kRankGap of due west, where the
// tie rules could apply.
struct WestRanking {
  const CTndBoundaryNode* first = nullptr;
  const CTndBoundaryNode* last = nullptr;
  const CTndBoundaryNode* beforeLast = nullptr;
};
bool RankedFromWest(const NodeSet& set, WestRanking& out) {
  if (set.size() < 2 || !RanksHeld(set)) return false;
  double firstKey = 0.0, lastKey = 0.0, beforeLastKey = 0.0;
  for (const CTndBoundaryNode& b : set) {
    const double p = PseudoAngle(b.Leave().tangent);
    if (!(std::fabs(p - 2.0) > kRankGap)) return false;
    const double key = p > 2.0 ? p - 2.0 : p + 2.0;  // counter-clockwise from west
    if (!out.first || key < firstKey) {
      out.first = &b;
      firstKey = key;
    }
    if (!out.last || key > lastKey) {
      out.beforeLast = out.last;
      beforeLastKey = lastKey;
      out.last = &b;
      lastKey = key;
    } else if (!out.beforeLast || key > beforeLastKey) {
      out.beforeLast = &b;
      beforeLastKey = key;
    }
  }
  return true;
}

bool Reverse(const NodeMap& map, const CTndBoundaryNode& entry, CTndBoundaryNode& reverse) {
  const auto node = map.find(entry.m_NodeId);
  if (node == map.end()) {
    ReportGraphError(L"Internal Error #131-1");
    return false;
  }
  const auto it = node->second.find(entry);
  if (it == node->second.end()) {
    ReportGraphError(L"Internal Error #138-1");
    return false;
  }
  reverse = *it;
  return true;
}

// The leftmost bulge still in the graph, when it lies left of the leftmost node.
const CTndLeftBulge* LeftBulge(const NodeMap& map, double leftmostNodeX) {
  while (map.m_FirstBulge < map.m_Bulges.size()) {
    const CTndLeftBulge& bulge = map.m_Bulges[map.m_FirstBulge];
    const auto node = map.find(bulge.startNode);
    CTndBoundaryNode probe;
    probe.SetElement(bulge.element);
    if (node != map.end() && node->second.count(probe) != 0) break;
    ++map.m_FirstBulge;
  }
  if (map.m_FirstBulge == map.m_Bulges.size()) return nullptr;
  const CTndLeftBulge& bulge = map.m_Bulges[map.m_FirstBulge];
  const double slack = std::max(m_ElementalFuzz, 1e-12 * (std::fabs(leftmostNodeX) + 1.0));
  return bulge.point.x < leftmostNodeX - slack ? &bulge : nullptr;
}

}  // namespace

int ChooseStartEdge(const NodeMap& map, int direction, CTndBoundaryNode& arrival, CTndBoundaryNode& departure) {
  if (map.empty()) {
    ReportGraphError(L"Internal Error #107");
    return StatusFailed;
  }
  if (direction != OuterDirection && direction != FaceDirection) return StatusFailed;
  const auto n = map.begin();
  if (n->second.empty()) {
    ReportGraphError(L"Internal Error #119-1");
    return StatusFailed;
  }
  // The node's x only matters when there are bulges to compare it with.
  const CTndLeftBulge* bulge = nullptr;
  if (map.m_FirstBulge < map.m_Bulges.size()) {
    const CTndBoundaryNode& any = *n->second.begin();
    bulge = LeftBulge(map, EdgeEndPoint(any, static_cast<std::int16_t>(1 - any.m_End)).x);
  }
  if (bulge) {
    // Nothing lies west of the bulge's leftmost point: walking the edge
    // upwards through it has the outside on its left.
    const auto tail = map.find(bulge->forwardIsNorth ? bulge->startNode : bulge->endNode);
    if (tail == map.end() || tail->second.size() < 2) return StatusFailed;
    CTndBoundaryNode probe;
    probe.SetElement(bulge->element);
    const auto out = tail->second.find(probe);
    if (out == tail->second.end()) return StatusFailed;
    const CTndEdgeLeave leave = out->Leave();
    const RankedEntries ranked = RankEntries(tail->second, leave.tangent, leave.curvature);
    // The walk comes back over the departure's neighbour on the side of the
    // face it traces: counter-clockwise next for the outside, previous for a face.
    const std::size_t n = ranked.size();
    std::size_t k = 0;
    while (k < n && ranked[k].entry->ElementId() != out->ElementId()) ++k;
    if (k == n) return StatusFailed;
    const CTndBoundaryNode& closer = *ranked[direction == OuterDirection ? (k + 1) % n : (k + n - 1) % n].entry;
    CTndBoundaryNode back;
    if (!Reverse(map, closer, back)) return StatusFailed;
    arrival = back;
    departure = *out;
    return StatusOk;
  }

  // Start angles from due west: down pi/2, right pi, up 3 pi/2.
  WestRanking west;
  if (!RankedFromWest(n->second, west)) {
    const RankedEntries ranked = RankEntries(n->second, AcGeVector3d(-1.0, 0.0, 0.0), 0.0);
    if (ranked.size() < 2) return StatusFailed;
    west = WestRanking{ranked.front().entry, ranked.back().entry, ranked[ranked.size() - 2].entry};
  }
  const CTndBoundaryNode& out = *west.last;
  const CTndBoundaryNode& closer = direction == OuterDirection ? *west.first : *west.beforeLast;
  CTndBoundaryNode back;
  if (!Reverse(map, closer, back)) return StatusFailed;
  arrival = back;
  departure = out;
  return StatusOk;
}

namespace {

// The edge after current as an entry of the graph (which the walk leaves as
// it is), or null when the node current reaches is not in the map: a walk
// steps on without copying entries.
const CTndBoundaryNode* NextEdge(const NodeMap& map, const CTndBoundaryNode& current, int direction) {
  const auto v = map.find(current.m_NodeId);
  if (v == map.end()) {
    char text[64];
    std::snprintf(text, sizeof text, "\nErr TrueNode: %i", current.m_NodeId);
    OutputDebugStringA(text);
    ReportGraphError(L"Internal Error #108");
    return nullptr;
  }
  if (v->second.empty()) return nullptr;
  // The way back leaves this node as current arrives at it: the stored leave
  // of current's own entry here.
  const auto own = v->second.find(current);
  if (own != v->second.end()) {
    if (const CTndBoundaryNode* pick = RankedNext(v->second, *own, direction)) return pick;
  }
  const CTndEdgeLeave back = own != v->second.end() ? own->Leave() : EdgeEndLeave(current, current.m_End);
  const RankedEntries ranked = RankEntries(v->second, back.tangent, back.curvature);
  auto isWayBack = [&](const Ranked& r) { return r.entry->ElementId() == current.ElementId(); };

  if (direction == OuterDirection) {
    const Ranked* pick = &ranked.back();
    if (isWayBack(*pick) && ranked.size() > 1) pick = &ranked[ranked.size() - 2];
    return pick->entry;
  }
  const Ranked* pick = &ranked.front();
  if (isWayBack(*pick)) {
    if (ranked.size() > 1) pick = &ranked[1];
  } else {
    OutputDebugStringA("\nError-55-01");
  }
  return pick->entry;
}

}  // namespace

int ChooseNextEdge(const NodeMap& map, const CTndBoundaryNode& current, int direction, CTndBoundaryNode& next) {
  const CTndBoundaryNode* pick = NextEdge(map, current, direction);
  if (!pick) return StatusMissing;
  next = *pick;
  return StatusOk;
}

int TraceClosedLoop(NodeMap& map, EdgeChain& chain, const int& direction, bool& lasso, CTndBoundaryNode& closing) {
  chain.clear();
  lasso = false;
  CTndBoundaryNode arrival, departure;
  if (ChooseStartEdge(map, direction, arrival, departure) != StatusOk) return StatusFailed;
  chain.insert(ChainEntry(arrival, 0.0f));
  if (!chain.insert(ChainEntry(departure, 1.0f))) {
    chain.clear();  // one edge both ways: no walk
    return StatusFailed;
  }

  __builtin_prefetch(&*arrival.m_Element);
  __builtin_prefetch(&*departure.m_Element);
  // current: departure, then entries of the graph, which the walk does not change.
  const CTndBoundaryNode* current = &departure;
  float step = 2.0f;
  for (;;) {
    const CTndBoundaryNode* next = NextEdge(map, *current, direction);
    if (!next) {
      closing = *current;
      chain.clear();
      lasso = true;
      return StatusOk;
    }
    if (!chain.insert(ChainEntry(*next, step))) {
      const ChainEntry* repeated = chain.FindElement(next->ElementId());
      if (repeated->step != 0.0f) {
        closing = repeated->entry;
        chain.EraseThrough(repeated->step);
        lasso = true;
      } else {
        // Closed at the start: the loop made of the walk reads these two too.
        PrefetchElementHead(*current->m_Element);
        PrefetchElementHead(*chain.front().entry.m_Element);
      }
      return StatusOk;
    }
    // The loop made of the walk reads every element of it, which lie
    // wherever their pieces were made: while the walk goes on, the list node
    // of this edge is asked for, and the record of the last one, whose list
    // node was asked for a step ago.
    __builtin_prefetch(&*next->m_Element);
    PrefetchElementHead(*current->m_Element);
    current = next;
    step += 1.0f;
    PollAbort();
  }
}

int RemoveLoopEdges(NodeMap& map, const EdgeChain& chain) {
  if (chain.empty()) {
    ReportGraphError(L"Internal Error #338");
    return StatusOk;
  }
  try {
    std::vector<NodeIterator> touched;
    for (const ChainEntry& step : chain) {
      const CTndBoundaryNode& entry = step.entry;
      if (entry.m_Link.empty()) {
        OutputDebugStringA("\nNode Error 112");
        continue;
      }
      NodeIterator x;
      if (LinkedNode(entry.m_Link, x)) ClearNodeEdges(map, x, touched);
      PollAbort();
    }
    PruneDeadEndsAt(map, touched);
  } catch (const tnd_exception&) {
    ClearNodeMap(map);
    throw;
  } catch (...) {
    ReportGraphError(L"Internal Error #336");
  }
  return StatusOk;
}

bool IsPointInLoop(const IndexedPointMap& points, const AcGePoint3d& p) {
  bool inside = false;
  if (points.empty()) return false;
  auto j = std::prev(points.end());
  for (auto i = points.begin(); i != points.end(); j = i++) {
    const AcGePoint3d& pi = i->second;
    const AcGePoint3d& pj = j->second;
    if ((pi.y > p.y) != (pj.y > p.y)) {
      const double x = (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x;
      if (x > p.x) inside = !inside;
    }
  }
  return inside;
}

bool ExtractConnectedNodes(NodeMap& map) {
  if (map.empty()) return false;
  const std::size_t before = map.size();
  std::deque<std::int32_t> queue{map.begin()->first};
  std::set<std::int32_t> visited;
  while (!queue.empty()) {
    const auto node = map.find(queue.front());
    if (node != map.end()) {
      for (const CTndBoundaryNode& b : node->second) {
        if (!visited.count(b.m_NodeId)) queue.push_back(b.m_NodeId);
      }
      visited.insert(node->first);
      map.erase(node);
    }
    queue.pop_front();
    if (map.empty()) queue.clear();
  }
  return map.size() < before;
}
