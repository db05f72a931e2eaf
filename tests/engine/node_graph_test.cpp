#include "engine/node_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "engine/cancellation.h"
#include "engine/status.h"
#include "graph_fixtures.h"

namespace {

using enginetest::kPi;
using graphtest::Drawing;
using graphtest::ExpectInvariants;
using graphtest::GraphShape;
using graphtest::Shape;

struct NodeGraphTest : graphtest::GraphTest {};

TEST_F(NodeGraphTest, SmallDrawingsGiveTheirCycles) {
  struct Case {
    const char* name;
    void (*draw)(Drawing&);
    GraphShape shape;
  };
  const Case cases[] = {
      {"empty", [](Drawing&) {}, {}},
      {"one line: both ends are dead", [](Drawing& d) { d.Line(0, 0, 1, 0); }, {}},
      {"triangle", [](Drawing& d) { d.Polygon({{0, 0}, {2, 0}, {1, 1}}); }, {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}}},
      {"triangle with a spur: the spur and its free node go",
       [](Drawing& d) {
         d.Polygon({{0, 0}, {2, 0}, {1, 1}});
         d.Line(1, 1, 3, 3);
       },
       {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}}},
      {"two triangles joined by a line keep the line",
       [](Drawing& d) {
         d.Polygon({{0, 0}, {2, 0}, {1, 1}});
         d.Polygon({{5, 0}, {7, 0}, {6, 1}});
         d.Line(2, 0, 5, 0);
       },
       {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1, 3}}, {3, {2, 4, 5}}, {4, {3, 5}}, {5, {3, 4}}}},
      {"two elements between the same nodes are two edges",
       [](Drawing& d) {
         d.Line(0, 0, 2, 0);
         d.Add(enginetest::Arc(AcGePoint2d(1, 0), 1.0, 0.0, kPi));
       },
       {{0, {1, 1}}, {1, {0, 0}}}},
  };
  for (const Case& c : cases) {
    Drawing d;
    c.draw(d);
    const NodeMap map = BuildNodeGraph(d.elements);
    EXPECT_EQ(Shape(map), c.shape) << c.name;
    ExpectInvariants(map);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NodeGraphTest, ElementsWithoutTwoEndsStayOutOfTheGraph) {
  Drawing d;
  d.Polygon({{0, 0}, {2, 0}, {1, 1}});
  d.Add(std::make_unique<CTndElement>(AcGePoint2d(0.5, 0.5)));  // a point has no two ends
  d.Line(1, 0, 1, 0.000001);                                     // both ends in one node
  win::TakeTraces();
  const NodeMap map = BuildNodeGraph(d.elements);
  EXPECT_EQ(map.size(), 3u);
  const std::wstring traces = win::TakeTraces();
  EXPECT_NE(traces.find(L"\n--- Element Type: 3"), std::wstring::npos) << traces;
  EXPECT_NE(traces.find(L"\nCriticalNode Error1!"), std::wstring::npos) << traces;
  EXPECT_EQ(d.elements.size(), 5u);  // the graph never takes elements out of their list
}

TEST_F(NodeGraphTest, ClusteringTakesPointsWithinTheFuzzOfTheSeedOnly) {
  // Ends at x = 0, 0.8 f and 1.6 f, all joined to one far node: 0 and 0.8 f
  // are one node, 1.6 f is not taken through its neighbour and stays a dead end.
  m_ElementalFuzz = 0.5;
  m_GridMargin = 0.25;
  Drawing d;
  d.Line(0, 0, 0, 10);
  d.Line(0.4, 0, 0, 10);
  d.Line(0.8, 0, 0, 10);
  EXPECT_EQ(Shape(BuildNodeGraph(d.elements)), (GraphShape{{0, {1, 1}}, {1, {0, 0}}}));

  // A point at exactly the fuzz from the seed joins its node.
  Drawing e;
  e.Line(0, 0, 0, 10);
  e.Line(0.5, 0, 0, 10);
  EXPECT_EQ(Shape(BuildNodeGraph(e.elements)), (GraphShape{{0, {1, 1}}, {1, {0, 0}}}));
}

TEST_F(NodeGraphTest, NodeIdsFollowTheirPointsInXThenYOrder) {
  // Lines joining points of a pool at random (fixed seed); the pool's points
  // share many x and many y, with coordinates of every sign and size (zeros
  // of both signs, huge ones, long mantissas). Each node holds the ends of one
  // point (a zero of either sign being one value), and the ids rise with the
  // points under PointXYLess.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> any(-1000.0, 1000.0);
  const std::vector<double> xs{-2.5e7, -3.5, -0.0, 0.0, 3.25, 1e6, any(rng), any(rng)};
  const std::vector<double> ys{-1e9, -0.0, 0.0, 0.5, 7.0, 4.5e12, any(rng), any(rng)};
  std::vector<AcGePoint2d> pool;
  for (int k = 0; k < 40; ++k) pool.emplace_back(xs[rng() % xs.size()], ys[rng() % ys.size()]);
  Drawing d;
  for (int k = 0; k < 200; ++k) {
    const AcGePoint2d& a = pool[rng() % pool.size()];
    const AcGePoint2d& b = pool[rng() % pool.size()];
    if (a.distanceTo(b) > 1.0) d.Line(a.x, a.y, b.x, b.y);
  }
  const NodeMap map = BuildNodeGraph(d.elements);
  ASSERT_GT(map.size(), 20u);
  // The end an entry leaves its node by, as the graph read it.
  auto at = [](const CTndBoundaryNode& b) {
    AcGePoint2d start, end;
    EXPECT_EQ(b.Element().GetEndPoints(start, end), StatusOk);
    return b.m_End == 1 ? start : end;
  };
  // A node's seed is the least of its points, and all of them lie within the
  // fuzz of it.
  std::optional<AcGePoint2d> previous;
  for (const auto& [id, set] : map) {
    ASSERT_FALSE(set.empty());
    AcGePoint2d seed = at(*set.begin());
    for (const CTndBoundaryNode& b : set) seed = std::min(seed, at(b), PointXYLess());
    for (const CTndBoundaryNode& b : set) EXPECT_LE(at(b).distanceTo(seed), m_ElementalFuzz) << "node " << id;
    if (previous) {
      EXPECT_TRUE(PointXYLess()(*previous, seed)) << "node " << id;
    }
    previous = seed;
  }
}

TEST_F(NodeGraphTest, RemovingOneSideEmptiesATriangle) {
  Drawing d;
  d.Polygon({{0, 0}, {2, 0}, {1, 1}});
  NodeMap map = BuildNodeGraph(d.elements);
  const auto first = map.begin();
  const CTndBoundaryNode side = *first->second.begin();
  RemoveEdge(map, first, side);
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NodeGraphTest, CopyIsIndependentOfItsSource) {
  Drawing d;
  d.Square(0, 0, 1);
  d.Line(0, 0, 1, 1);
  NodeMap source = BuildNodeGraph(d.elements);
  const GraphShape before = Shape(source);
  NodeMap copy = CopyNodeMap(source);
  EXPECT_EQ(Shape(copy), before);
  ExpectInvariants(copy);
  for (const auto& node : copy) {
    for (const CTndBoundaryNode& b : node.second) {
      NodeIterator linked;
      ASSERT_TRUE(LinkedNode(b.m_Link, linked));
      EXPECT_EQ(&*linked, &*copy.find(node.first));  // into the copy, not the source
    }
  }
  while (!copy.empty()) RemoveEdge(copy, copy.begin(), *copy.begin()->second.begin());
  EXPECT_EQ(Shape(source), before);
  ExpectInvariants(source);
}

// A grid of lines with random gaps and random spurs: many dead ends, bridges
// and cycles.
void RandomGridDrawing(Drawing& d, std::mt19937& rng, int n, double keep) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (u(rng) < keep) d.Line(i, j, i, j + 1);
      if (u(rng) < keep) d.Line(j, i, j + 1, i);
    }
  }
  for (int k = 0; k < n; ++k) d.Line(u(rng) * n, u(rng) * n, u(rng) * n, u(rng) * n);  // may cross: not clustered
}

TEST_F(NodeGraphTest, LocalPruningLeavesWhatAWholeGraphPassLeaves) {
  std::mt19937 rng(4711);
  for (int round = 0; round < 20; ++round) {
    Drawing d;
    RandomGridDrawing(d, rng, 12, 0.75);
    NodeMap local = BuildNodeGraph(d.elements);
    ExpectInvariants(local);
    NodeMap whole = CopyNodeMap(local);
    while (!local.empty()) {
      // The same edge out of both: the first entry of a random node.
      auto pick = local.begin();
      std::advance(pick, rng() % local.size());
      const CTndBoundaryNode edge = *pick->second.begin();
      RemoveEdge(local, pick, edge);

      // In the whole graph: take the edge out at both ends, then one pass over every node.
      for (auto& node : whole) node.second.erase(edge);
      PruneDeadEnds(whole);
      ASSERT_EQ(Shape(local), Shape(whole)) << "round " << round;
      ExpectInvariants(local);
    }
  }
}

TEST_F(NodeGraphTest, CancellationEmptiesTheGraphBeingPruned) {
  Drawing d;
  std::mt19937 rng(5);
  RandomGridDrawing(d, rng, 6, 0.8);
  SetAbortAtPoll(0);
  NodeMap full = BuildNodeGraph(d.elements);
  const long polls = PollCount();
  ASSERT_GT(polls, 3);
  for (long k = 1; k <= polls; k += std::max(1L, polls / 7)) {
    SetAbortAtPoll(k);
    EXPECT_THROW(BuildNodeGraph(d.elements), tnd_exception) << k;
    ClearAbort();
  }
  SetAbortAtPoll(1);
  NodeMap copy = CopyNodeMap(full);
  EXPECT_THROW(PruneDeadEnds(copy), tnd_exception);
  EXPECT_TRUE(copy.empty());
  SetAbortAtPoll(-1);
  ClearAbort();
}

TEST_F(NodeGraphTest, EdgeEndsAndDirections) {
  Drawing d;
  d.Line(1, 1, 4, 5);
  d.Add(enginetest::Arc(AcGePoint2d(0, 0), 2.0, 0.0, kPi));  // counter-clockwise from (2, 0) to (-2, 0)
  CTndBoundaryNode line, arc;
  line.SetElement(d.added[0]);
  arc.SetElement(d.added[1]);
  EXPECT_EQ(EdgeEndPoint(line, 0), AcGePoint3d(1, 1, 0));
  EXPECT_EQ(EdgeEndPoint(line, 1), AcGePoint3d(4, 5, 0));
  EXPECT_EQ(EdgeEndPoint(line, 7), AcGePoint3d(0, 0, 0));
  EXPECT_EQ(EdgeEndDirection(line, 1), AcGeVector3d(-3, -4, 0));

  // Arcs: the chord to the quarter-parameter point, and the tangent with the bending.
  const double c = 2.0 * std::cos(kPi / 4), s = 2.0 * std::sin(kPi / 4);
  const AcGeVector3d chord0 = EdgeEndDirection(arc, 0);
  EXPECT_NEAR(chord0.x, c - 2.0, 1e-12);
  EXPECT_NEAR(chord0.y, s, 1e-12);
  const AcGeVector3d chord1 = EdgeEndDirection(arc, 1);
  EXPECT_NEAR(chord1.x, -c + 2.0, 1e-12);
  EXPECT_NEAR(chord1.y, s, 1e-12);
  const CTndEdgeLeave leave0 = EdgeEndLeave(arc, 0), leave1 = EdgeEndLeave(arc, 1);
  EXPECT_NEAR(leave0.tangent.x, 0.0, 1e-12);
  EXPECT_NEAR(leave0.tangent.y, 1.0, 1e-12);
  EXPECT_NEAR(leave0.curvature, 0.5, 1e-12);  // leaves (2, 0) upwards, bending left
  EXPECT_NEAR(leave1.tangent.x, 0.0, 1e-12);
  EXPECT_NEAR(leave1.tangent.y, 1.0, 1e-12);
  EXPECT_NEAR(leave1.curvature, -0.5, 1e-12);  // leaves (-2, 0) upwards, bending right
  const CTndEdgeLeave lineLeave = EdgeEndLeave(line, 0);
  EXPECT_NEAR(lineLeave.tangent.x, 0.6, 1e-12);
  EXPECT_NEAR(lineLeave.tangent.y, 0.8, 1e-12);
  EXPECT_EQ(lineLeave.curvature, 0.0);
}

}  // namespace

namespace {

// Every id from 0 to past the largest: find agrees with a walk over the map's
// own nodes (an id that is gone gives end()).
void ExpectFindAgreesWithWalk(NodeMap& map, std::int32_t past, const char* when) {
  for (std::int32_t id = -1; id <= past; ++id) {
    NodeIterator walked = map.end();
    for (auto it = map.begin(); it != map.end(); ++it)
      if (it->first == id) walked = it;
    const NodeIterator found = map.find(id);
    EXPECT_TRUE(found == walked) << when << ", id " << id;
    const NodeMap& constant = map;
    EXPECT_TRUE(constant.find(id) == NodeMap::const_iterator(walked)) << when << ", id " << id;
  }
}

}  // namespace

TEST_F(NodeGraphTest, NodesFoundByIdThroughRemovalsCopiesAndMoves) {
  // A lattice of squares, taken apart edge by edge and node by node in a
  // random order (fixed seed); the index by id must follow every change.
  Drawing d;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) d.Square(i, j, 1);
  NodeMap map = BuildNodeGraph(d.elements);
  ASSERT_FALSE(map.empty());
  const std::int32_t past = std::prev(map.end())->first + 2;
  ExpectFindAgreesWithWalk(map, past, "built");

  std::mt19937 rng(7);
  int step = 0;
  while (!map.empty()) {
    auto node = map.begin();
    std::advance(node, static_cast<long>(rng() % map.size()));
    if (rng() % 3 == 0) RemoveNodeEdges(map, node);
    else RemoveEdge(map, node, *node->second.begin());
    ++step;
    if (step % 5 == 0) {
      ExpectFindAgreesWithWalk(map, past, "after removals");
      NodeMap copy(map);  // a copy answers with its own nodes
      ExpectFindAgreesWithWalk(copy, past, "copy");
      NodeMap moved(std::move(copy));
      ExpectFindAgreesWithWalk(moved, past, "moved");
      NodeMap assigned;
      assigned = moved;
      ExpectFindAgreesWithWalk(assigned, past, "assigned");
      assigned = std::move(moved);
      ExpectFindAgreesWithWalk(assigned, past, "move-assigned");
      assigned.clear();
      ExpectFindAgreesWithWalk(assigned, past, "cleared");
    }
  }
  ExpectFindAgreesWithWalk(map, past, "emptied");
}

TEST_F(NodeGraphTest, LinkHoldsAnyNodeOfTheMapEndIncluded) {
  Drawing d;
  d.Square(0, 0, 1);
  NodeMap map = BuildNodeGraph(d.elements);
  ASSERT_FALSE(map.empty());
  NodeIterator got;
  EXPECT_TRUE(NodeLink().empty());
  EXPECT_FALSE(LinkedNode(NodeLink(), got));
  for (const NodeIterator node : {map.begin(), std::prev(map.end()), map.end()}) {
    const NodeLink link(node);
    EXPECT_FALSE(link.empty());
    ASSERT_TRUE(LinkedNode(link, got));
    EXPECT_TRUE(got == node);
  }
  for (const auto& [id, set] : map) {
    for (const CTndBoundaryNode& b : set) {
      ASSERT_TRUE(LinkedNode(b.m_Link, got));
      EXPECT_EQ(got->first, id);
    }
  }
}

TEST_F(NodeGraphTest, EndsWithinTheFuzzOfACornerMeetInOneNodeHoweverCrowded) {
  // Triangles on three corners, each corner's ends scattered within a quarter
  // of the fuzz (or all exactly on it): every corner is one node holding two
  // entries per triangle, few ends at a corner or a crowd of them.
  const double r = m_ElementalFuzz;
  ASSERT_GT(r, 0.0);
  const AcGePoint2d corners[] = {{0, 0}, {10, 0}, {5, 8}};  // nodes 0, 2 and 1 (x order)
  for (const int triangles : {5, 20, 100}) {
    for (const double spread : {0.0, r / 4}) {
      Drawing d;
      std::mt19937 rng(static_cast<unsigned>(triangles));
      std::uniform_real_distribution<double> off(-spread, spread);
      for (int t = 0; t < triangles; ++t) {
        std::vector<AcGePoint2d> at;
        for (const AcGePoint2d& c : corners) at.emplace_back(c.x + off(rng), c.y + off(rng));
        for (int k = 0; k < 3; ++k) d.Line(at[k].x, at[k].y, at[(k + 1) % 3].x, at[(k + 1) % 3].y);
      }
      GraphShape expected;
      for (int k = 0; k < triangles; ++k) {
        expected[0].insert({1, 2});
        expected[1].insert({0, 2});
        expected[2].insert({0, 1});
      }
      const NodeMap map = BuildNodeGraph(d.elements);
      EXPECT_EQ(Shape(map), expected) << triangles << " triangles, spread " << spread;
      ExpectInvariants(map);
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

// The chain against a referee of two ordered containers (step -> element and
// the elements held): random inserts (mostly appends, as a walk makes them,
// some in between), refusals of repeated elements and steps, cuts, marked
// erasures, take-overs and clears, over chains short enough to be scanned and
// long enough to be indexed.
TEST(EdgeChainTest, BehavesAsAChainUniqueOnElementsAndSteps) {
  std::mt19937 rng(20270103);
  std::map<float, std::int32_t> steps;
  std::set<std::int32_t> elements;
  EdgeChain chain, other;
  auto check = [&](const EdgeChain& c) {
    ASSERT_EQ(c.size(), steps.size());
    auto ref = steps.begin();
    for (const ChainEntry& e : c) {
      EXPECT_EQ(e.step, ref->first);
      EXPECT_EQ(e.entry.ElementId(), ref->second);
      ++ref;
    }
    for (std::int32_t id = 0; id < 400; id += 7) {
      const ChainEntry* found = c.FindElement(id);
      ASSERT_EQ(found != nullptr, elements.count(id) == 1) << id;
      if (found) {
        EXPECT_EQ(found->entry.ElementId(), id);
      }
    }
    for (float step = 0.0f; step < 300.0f; step += 13.0f) {
      const auto at = c.FindStep(step);
      ASSERT_EQ(at != c.end(), steps.count(step) == 1) << step;
      if (at != c.end()) {
        EXPECT_EQ(at->entry.ElementId(), steps[step]);
      }
    }
  };
  float next = 0.0f;
  for (int round = 0; round < 4000; ++round) {
    const int op = static_cast<int>(rng() % 100);
    if (op < 80) {
      CTndBoundaryNode entry;
      entry.m_ElementId = static_cast<std::int32_t>(rng() % 400);
      const float step = op < 70 ? next : static_cast<float>(rng() % 300);
      if (op < 70) next += 1.0f + static_cast<float>(rng() % 2);
      const bool fresh = steps.count(step) == 0 && elements.count(entry.m_ElementId) == 0;
      ASSERT_EQ(chain.insert(ChainEntry(entry, step)), fresh) << round;
      if (fresh) {
        steps[step] = entry.m_ElementId;
        elements.insert(entry.m_ElementId);
      }
    } else if (op < 85 && !steps.empty()) {
      auto cut = steps.begin();
      std::advance(cut, static_cast<long>(rng() % steps.size()));
      const float upTo = cut->first;
      chain.EraseThrough(upTo);
      while (!steps.empty() && steps.begin()->first <= upTo) {
        elements.erase(steps.begin()->second);
        steps.erase(steps.begin());
      }
    } else if (op < 92) {
      std::vector<bool> gone;
      for (auto it = steps.begin(); it != steps.end();) {
        gone.push_back(rng() % 4 == 0);
        if (gone.back()) {
          elements.erase(it->second);
          it = steps.erase(it);
        } else {
          ++it;
        }
      }
      chain.EraseMarked(gone);
    } else if (op < 98) {
      other.TakeOver(chain);
      EXPECT_TRUE(chain.empty());
      chain.swap(other);
      EXPECT_TRUE(other.empty());
    } else {
      chain.clear();
      steps.clear();
      elements.clear();
      next = 0.0f;
    }
    check(chain);
    if (::testing::Test::HasFailure()) return;
  }
}

namespace {

// What the graph holds of an entry, for comparing graphs made two ways.
struct EntryFacts {
  std::int32_t elementId;
  std::int32_t nodeId;
  std::int16_t end;
  double leaveX, leaveY, curvature;
  bool operator==(const EntryFacts&) const = default;
};
using GraphFacts = std::map<std::int32_t, std::vector<EntryFacts>>;

GraphFacts Facts(const NodeMap& map) {
  GraphFacts facts;
  for (const auto& [id, set] : map) {
    for (const CTndBoundaryNode& b : set) {
      const CTndEdgeLeave leave = b.Leave();
      facts[id].push_back({b.ElementId(), b.m_NodeId, b.m_End, leave.tangent.x, leave.tangent.y, leave.curvature});
    }
  }
  return facts;
}

// The graph the plain way: ends clustered by a scan of all of them (seeds in
// x, then y order, each taking every free end within the fuzz), then every
// node with fewer than two entries dropped with its edges until none is left.
// Leaves as EdgeEndLeave has them. Element ids must be unique.
// An element with two ends and the nodes they fall in.
struct RefereeEdge {
  ElementRef element;
  std::int32_t node[2];
};

// The ends clustered by a scan of all of them: seeds in x, then y order, each
// taking every end not yet taken within the fuzz of it.
std::vector<RefereeEdge> RefereeEdges(const ElementList& elements) {
  struct End {
    AcGePoint2d p;
    std::int32_t node = -1;
  };
  std::vector<End> ends;
  std::vector<RefereeEdge> edges;
  for (ElementRef it = elements.begin(); it != elements.end(); ++it) {
    AcGePoint2d s, e;
    if ((*it)->GetEndPoints(s, e) != StatusOk) continue;
    ends.push_back({s});
    ends.push_back({e});
    edges.push_back({it, {-1, -1}});
  }
  std::vector<std::size_t> byPoint(ends.size());
  for (std::size_t i = 0; i < ends.size(); ++i) byPoint[i] = i;
  std::stable_sort(byPoint.begin(), byPoint.end(),
                   [&](std::size_t a, std::size_t b) { return PointXYLess()(ends[a].p, ends[b].p); });
  std::int32_t nodes = 0;
  for (std::size_t seed : byPoint) {
    if (ends[seed].node != -1) continue;
    for (End& e : ends)
      if (e.node == -1 && e.p.distanceTo(ends[seed].p) <= m_ElementalFuzz) e.node = nodes;
    ends[seed].node = nodes++;
  }
  for (std::size_t k = 0; k < edges.size(); ++k) {
    edges[k].node[0] = ends[2 * k].node;
    edges[k].node[1] = ends[2 * k + 1].node;
  }
  return edges;
}

// The graph the plain way: RefereeEdges, then every node with fewer than two
// entries dropped with its edges until none is left. Leaves as EdgeEndLeave
// has them. Element ids must be unique.
GraphFacts RefereeGraph(const ElementList& elements) {
  // node -> element id -> (other node, the element's end there)
  std::map<std::int32_t, std::map<std::int32_t, std::pair<std::int32_t, std::int16_t>>> graph;
  std::map<std::int32_t, ElementRef> byId;
  for (const RefereeEdge& edge : RefereeEdges(elements)) {
    if (edge.node[0] == edge.node[1]) continue;
    const std::int32_t id = (*edge.element)->m_Id;
    byId[id] = edge.element;
    graph[edge.node[0]][id] = {edge.node[1], 1};
    graph[edge.node[1]][id] = {edge.node[0], 0};
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = graph.begin(); it != graph.end();) {
      if (it->second.size() >= 2) {
        ++it;
        continue;
      }
      for (const auto& [id, to] : it->second) graph[to.first].erase(id);
      it = graph.erase(it);
      changed = true;
    }
  }
  GraphFacts facts;
  for (const auto& [node, entries] : graph) {
    for (const auto& [id, to] : entries) {
      CTndBoundaryNode entry;
      entry.SetElement(byId[id]);
      const CTndEdgeLeave leave = EdgeEndLeave(entry, static_cast<std::int16_t>(1 - to.second));
      facts[node].push_back({id, to.first, to.second, leave.tangent.x, leave.tangent.y, leave.curvature});
    }
  }
  return facts;
}

// Lines and half circles between the points of a lattice (the ends within a
// quarter of the fuzz of their point, so that clustering has one answer), some of them twice, some from a point to itself, and a few points
// that many elements meet at: many dead ends, cycles and crowded nodes.
void RandomLatticeDrawing(Drawing& d, std::mt19937& rng, int side, int elements) {
  const double r = m_ElementalFuzz;
  std::uniform_real_distribution<double> jitter(-r / 4, r / 4);
  std::uniform_int_distribution<int> coordinate(0, side - 1);
  // The points of even columns share their x: runs of ends of one x, long
  // and short, whose y orders them.
  auto point = [&](int i, int j) {
    return AcGePoint2d(i % 2 == 0 ? i : i + jitter(rng), j + 0.5 * (i % 2) + jitter(rng));
  };
  for (int k = 0; k < elements; ++k) {
    const int i0 = k % 7 == 0 ? 0 : coordinate(rng), j0 = k % 7 == 0 ? 0 : coordinate(rng);  // a crowd at (0, 0)
    const int i1 = coordinate(rng), j1 = coordinate(rng);
    const AcGePoint2d a = point(i0, j0);
    const AcGePoint2d b = k % 29 == 0 ? point(i0, j0) : point(i1, j1);
    if (k % 5 == 0 && a.distanceTo(b) > 0.5) {
      const AcGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
      const double from = std::atan2(a.y - mid.y, a.x - mid.x);
      d.Add(enginetest::Arc(mid, a.distanceTo(b) / 2, from, from + kPi));
    } else {
      d.Line(a.x, a.y, b.x, b.y);
      if (k % 11 == 0) d.Line(b.x, b.y, a.x, a.y);
    }
  }
}

}  // namespace

TEST_F(NodeGraphTest, GraphEqualsOneMadeThePlainWay) {
  std::mt19937 rng(20270103);
  for (int round = 0; round < 12; ++round) {
    Drawing d;
    RandomLatticeDrawing(d, rng, 4 + round, 30 + 25 * round);
    // Ids out of the list's order, as pieces made later in a run have them.
    std::vector<std::int32_t> ids;
    for (CTndElement* e : d.elements) ids.push_back(e->m_Id);
    std::shuffle(ids.begin(), ids.end(), rng);
    std::size_t k = 0;
    for (CTndElement* e : d.elements) e->m_Id = ids[k++];
    win::TakeTraces();
    const NodeMap map = BuildNodeGraph(d.elements);
    ExpectInvariants(map);
    EXPECT_EQ(Facts(map), RefereeGraph(d.elements)) << "round " << round;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NodeGraphTest, ElementsSharingAnIdGiveTheGraphOfEntriesTakenOneByOne) {
  // Broken input: an id held by two elements. A node keeps the entry of the
  // first element listed with it, and the dead ends go as the whole-graph
  // pass takes them from those entries.
  std::mt19937 rng(99);
  for (int round = 0; round < 8; ++round) {
    Drawing d;
    RandomLatticeDrawing(d, rng, 5, 60);
    std::vector<CTndElement*> all(d.elements.begin(), d.elements.end());
    for (int k = 0; k < 6; ++k) all[rng() % all.size()]->m_Id = all[rng() % all.size()]->m_Id;

    NodeMap expected;
    for (const RefereeEdge& edge : RefereeEdges(d.elements)) {
      if (edge.node[0] == edge.node[1]) continue;
      for (int side = 0; side < 2; ++side) {
        const NodeIterator node = expected.try_emplace(edge.node[side]).first;
        CTndBoundaryNode entry(ElementEnd(edge.node[1 - side], edge.element, static_cast<std::int16_t>(1 - side)), node);
        entry.StoreLeave();
        node->second.insert(entry);
      }
    }
    PruneDeadEnds(expected);
    win::TakeTraces();
    EXPECT_EQ(Facts(BuildNodeGraph(d.elements)), Facts(expected)) << "round " << round;
  }
}
