#include "engine/loop_tracing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/status.h"
#include "graph_fixtures.h"

namespace {

using graphtest::Drawing;
using graphtest::Walk;
using graphtest::kPi;

struct LoopTracingTest : graphtest::GraphTest {};

// Indexes of the lines in the order they were drawn.
std::size_t WalkedIndex(const Drawing& d, const CTndBoundaryNode& entry) { return d.Index(entry.ElementId()); }

TEST_F(LoopTracingTest, SquareIsWalkedFromItsLowerLeftCornerInBothDirections) {
  Drawing d;
  d.Square(0, 0, 1);  // 0: A-B, 1: B-C, 2: C-D, 3: D-A
  for (const int direction : {OuterDirection, FaceDirection}) {
    NodeMap map = BuildNodeGraph(d.elements);
    EdgeChain chain;
    bool lasso = true;
    CTndBoundaryNode closing;
    ASSERT_EQ(TraceClosedLoop(map, chain, direction, lasso, closing), StatusOk);
    EXPECT_FALSE(lasso);
    // B->A arrives, then A->D, D->C, C->B.
    EXPECT_EQ(Walk(d, chain), (std::vector<std::size_t>{0, 3, 2, 1})) << direction;
    const auto arrival = chain.FindStep(0.0f)->entry;
    EXPECT_EQ(EdgeEndPoint(arrival, arrival.m_End), AcGePoint3d(0, 0, 0));
  }
}

TEST_F(LoopTracingTest, StartLeavesOverTheTopmostEdgeAndComesBackOverItsNeighbour) {
  // Three edges leave (0, 0): down-right, right, up-right; their far ends are joined.
  Drawing d;
  d.Line(0, 0, 1, -1);  // 0
  d.Line(0, 0, 1, 0);   // 1
  d.Line(0, 0, 1, 1);   // 2
  d.Line(1, -1, 1, 0);
  d.Line(1, 0, 1, 1);
  const NodeMap map = BuildNodeGraph(d.elements);
  struct Case {
    int direction;
    std::size_t arrival;
  };
  for (const Case c : {Case{OuterDirection, 0}, Case{FaceDirection, 1}}) {
    CTndBoundaryNode arrival, departure;
    ASSERT_EQ(ChooseStartEdge(map, c.direction, arrival, departure), StatusOk);
    EXPECT_EQ(WalkedIndex(d, departure), 2u);
    EXPECT_EQ(WalkedIndex(d, arrival), c.arrival);
  }

  // Two edges along one direction: the larger id ranks later.
  Drawing t;
  t.Line(0, 0, 2, 2);
  t.Line(0, 0, 1, 1);
  t.Line(0, 0, 2, 0);
  t.Line(2, 0, 2, 2);
  t.Line(1, 1, 2, 1);
  t.Line(2, 1, 2, 2);
  const NodeMap tied = BuildNodeGraph(t.elements);
  CTndBoundaryNode arrival, departure;
  ASSERT_EQ(ChooseStartEdge(tied, FaceDirection, arrival, departure), StatusOk);
  EXPECT_EQ(WalkedIndex(t, departure), 1u);
  EXPECT_EQ(WalkedIndex(t, arrival), 0u);
}

// A hub at the origin with spokes to rim points at the given angles and
// radius, the rim points joined in angle order into a ring, so that no spoke
// is a dead end.
struct Wheel {
  Drawing d;
  std::vector<double> angles;  // of the spokes, by spoke index (element index)

  Wheel(std::vector<double> spokeAngles, double radius) : angles(std::move(spokeAngles)) {
    std::vector<AcGePoint2d> rim;
    for (const double a : angles) {
      rim.emplace_back(radius * std::cos(a), radius * std::sin(a));
      d.Line(0, 0, rim.back().x, rim.back().y);
    }
    std::vector<std::size_t> order(rim.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return angles[a] < angles[b]; });
    for (std::size_t k = 0; k < order.size(); ++k) {
      const AcGePoint2d& p = rim[order[k]];
      const AcGePoint2d& q = rim[order[(k + 1) % order.size()]];
      d.Line(p.x, p.y, q.x, q.y);
    }
  }
  // The spokes' directions from the hub as the graph has them (the rim
  // points' double coordinates), in long double.
  std::vector<long double> Directions() const {
    std::vector<long double> out;
    for (std::size_t spoke = 0; spoke < angles.size(); ++spoke) {
      const AcGePoint3d end = EdgeEndPoint(Entry(spoke), 1);
      out.push_back(std::atan2(static_cast<long double>(end.y), static_cast<long double>(end.x)));
    }
    return out;
  }
  // The node two spokes meet at, which then holds every spoke's entry.
  NodeIterator Hub(NodeMap& map) {
    const auto hub = std::find_if(map.begin(), map.end(), [&](const auto& node) {
      return node.second.count(Probe(0)) != 0 && node.second.count(Probe(1)) != 0;
    });
    hubSet = hub == map.end() ? nullptr : &hub->second;
    return hub;
  }
  const CTndBoundaryNode& Entry(std::size_t spoke) const { return *hubSet->find(Probe(spoke)); }
  CTndBoundaryNode Probe(std::size_t spoke) const {
    CTndBoundaryNode probe;
    probe.SetElement(d.added[spoke]);
    return probe;
  }
  const NodeSet* hubSet = nullptr;
};

// Counter-clockwise from a to b, in [0, 2 pi).
long double Ccw(long double a, long double b) {
  const long double twoPi = 2.0L * 3.141592653589793238462643383279502884L;
  long double d = std::fmod(b - a, twoPi);
  return d < 0 ? d + twoPi : d;
}

TEST_F(LoopTracingTest, NextEdgeAtAHubIsTheNearestTurnFromTheWayBack) {
  // Arriving over a spoke, a face walk leaves over the spoke next
  // counter-clockwise from it, an outer walk over the one next clockwise.
  // Each hub is asked over every spoke in both directions, then again after
  // spokes have left it; the answers are checked against angles in long
  // double. Spokes a little over and a little under 1e-7 apart take both
  // ways through the ranking.
  struct Case {
    const char* name;
    std::vector<double> angles;
  };
  std::vector<Case> cases = {
      {"square cross", {0.0, kPi / 2, kPi, -kPi / 2}},
      {"spokes 2e-7 apart", {0.3, 0.3 + 2e-7, 2.0, 4.0, 4.0 + 2e-7}},
      {"spokes 3e-8 apart", {0.3, 0.3 + 3e-8, 2.0, 4.0}},
      {"around the x axis", {-1e-6, 1e-6, 3.0, 3.2}},
  };
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  for (int k = 0; k < 40; ++k) {
    Case c{"random", {}};
    const int spokes = 3 + k % 6;
    for (int i = 0; i < spokes; ++i) c.angles.push_back(angle(rng));
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    Wheel w(c.angles, 1e4);
    NodeMap map = BuildNodeGraph(w.d.elements);
    const NodeIterator hub = w.Hub(map);
    ASSERT_NE(hub, map.end()) << c.name;
    const std::int32_t hubId = hub->first;
    const std::vector<long double> dir = w.Directions();
    std::vector<std::size_t> present(c.angles.size());
    for (std::size_t i = 0; i < present.size(); ++i) present[i] = i;
    std::mt19937 drop(7);
    while (present.size() >= 2) {
      for (const std::size_t s : present) {
        // The entry that arrives at the hub over spoke s, at its rim node.
        const CTndBoundaryNode& out = w.Entry(s);
        const auto rim = map.find(out.m_NodeId);
        ASSERT_NE(rim, map.end());
        const CTndBoundaryNode arriving = *rim->second.find(out);
        std::size_t face = s, outer = s;
        for (const std::size_t t : present) {
          if (t == s) continue;
          const long double turn = Ccw(dir[s], dir[t]);
          if (face == s || turn < Ccw(dir[s], dir[face])) face = t;
          if (outer == s || turn > Ccw(dir[s], dir[outer])) outer = t;
        }
        for (const int direction : {FaceDirection, OuterDirection}) {
          CTndBoundaryNode next;
          ASSERT_EQ(ChooseNextEdge(map, arriving, direction, next), StatusOk);
          EXPECT_EQ(w.d.Index(next.ElementId()), direction == FaceDirection ? face : outer)
              << c.name << ": spoke " << s << " of " << present.size() << ", direction " << direction;
        }
      }
      // A spoke leaves; its rim node keeps its two ring edges.
      const std::size_t gone = present[drop() % present.size()];
      const CTndBoundaryNode leaving = w.Entry(gone);
      RemoveEdge(map, leaving.m_Link, leaving);
      present.erase(std::find(present.begin(), present.end(), gone));
      if (map.find(hubId) == map.end()) break;  // its last spokes were pruned
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoopTracingTest, SpokesWithinTheTangentTieLeaveAlongTheWayBack) {
  // Spoke 1 leaves 5e-10 counter-clockwise of spoke 0: arriving over it, a
  // face walk takes spoke 0 as leaving along the way back (it bends no less),
  // though spoke 0 is the farthest counter-clockwise turn by angle.
  Wheel w({0.3, 0.3 + 5e-10, 2.0, 4.0}, 1e5);
  NodeMap map = BuildNodeGraph(w.d.elements);
  ASSERT_NE(w.Hub(map), map.end());
  ASSERT_EQ(w.hubSet->size(), 4u);
  struct Case {
    std::size_t arriving;
    int direction;
    std::size_t next;
  };
  for (const Case c : {Case{1, FaceDirection, 0}, Case{0, FaceDirection, 1}, Case{2, FaceDirection, 3},
                       Case{1, OuterDirection, 3}}) {
    const CTndBoundaryNode& out = w.Entry(c.arriving);
    const CTndBoundaryNode arriving = *map.find(out.m_NodeId)->second.find(out);
    CTndBoundaryNode next;
    ASSERT_EQ(ChooseNextEdge(map, arriving, c.direction, next), StatusOk);
    EXPECT_EQ(w.d.Index(next.ElementId()), c.next) << c.arriving << " " << c.direction;
  }
}

TEST_F(LoopTracingTest, StartAtAHubLeavesOverTheTopmostTurnFromWest) {
  // The hub is the leftmost node: the walk leaves over the spoke farthest
  // counter-clockwise from due west and comes back over the first one (outer
  // walks) or the one before the departure (face walks).
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> angle(-1.5, 1.5);
  for (int k = 0; k < 30; ++k) {
    std::vector<double> angles;
    for (int i = 0; i < 3 + k % 5; ++i) angles.push_back(angle(rng));
    if (k == 0) angles = {0.2, 0.2 + 2e-7, -0.7, 1.5};
    if (k == 1) angles = {0.2, 0.2 + 3e-8, -0.7, 1.5};
    Wheel w(angles, 100.0);
    const NodeMap map = BuildNodeGraph(w.d.elements);
    ASSERT_EQ(map.begin()->second.size(), angles.size());
    w.hubSet = &map.begin()->second;
    const std::vector<long double> dir = w.Directions();
    std::vector<std::size_t> byTurn(angles.size());
    for (std::size_t i = 0; i < byTurn.size(); ++i) byTurn[i] = i;
    const long double west = std::atan2(0.0L, -1.0L);
    std::sort(byTurn.begin(), byTurn.end(),
              [&](std::size_t a, std::size_t b) { return Ccw(west, dir[a]) < Ccw(west, dir[b]); });
    for (const int direction : {OuterDirection, FaceDirection}) {
      CTndBoundaryNode arrival, departure;
      ASSERT_EQ(ChooseStartEdge(map, direction, arrival, departure), StatusOk);
      EXPECT_EQ(w.d.Index(departure.ElementId()), byTurn.back()) << k;
      EXPECT_EQ(w.d.Index(arrival.ElementId()),
                direction == OuterDirection ? byTurn.front() : byTurn[byTurn.size() - 2])
          << k;
      EXPECT_EQ(arrival.m_NodeId, map.begin()->first);  // it comes back to the hub
    }
  }
}

TEST_F(LoopTracingTest, FailedStartLeavesAnEmptyChain) {
  NodeMap empty;
  EdgeChain chain;
  bool lasso = true;
  CTndBoundaryNode closing;
  EXPECT_EQ(TraceClosedLoop(empty, chain, OuterDirection, lasso, closing), StatusFailed);
  EXPECT_TRUE(chain.empty());
  EXPECT_FALSE(lasso);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Internal Error #107"});
}

TEST_F(LoopTracingTest, WalkBackAtTheStartOverAnotherEdgeGoesOn) {
  // A bow tie at (0, 0): the outer walk passes the first node twice.
  Drawing d;
  d.Polygon({{0, 0}, {2, 3}, {2, 1}});
  d.Polygon({{0, 0}, {2, -1}, {2, -3}});
  NodeMap map = BuildNodeGraph(d.elements);
  EdgeChain chain;
  bool lasso = true;
  CTndBoundaryNode closing;
  TraceClosedLoop(map, chain, OuterDirection, lasso, closing);
  EXPECT_FALSE(lasso);
  EXPECT_EQ(chain.size(), 6u);
}

TEST_F(LoopTracingTest, BridgeMakesALassoAroundThePartBeyondIt) {
  Drawing d;
  d.Polygon({{0, 0}, {2, 0}, {1, 1}});  // 0, 1, 2
  d.Polygon({{5, 0}, {7, 0}, {6, 1}});  // 3, 4, 5
  d.Line(2, 0, 5, 0);                   // 6: the bridge
  NodeMap map = BuildNodeGraph(d.elements);
  EdgeChain chain;
  bool lasso = false;
  CTndBoundaryNode closing;
  TraceClosedLoop(map, chain, OuterDirection, lasso, closing);
  EXPECT_TRUE(lasso);
  EXPECT_EQ(WalkedIndex(d, closing), 6u);
  std::vector<std::size_t> walked = Walk(d, chain);
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, (std::vector<std::size_t>{3, 4, 5}));
}

TEST_F(LoopTracingTest, RemovingAWalkTakesEveryEdgeAtItsNodes) {
  Drawing d;
  d.Square(0, 0, 1);
  d.Line(0, 0, 1, 1);
  NodeMap map = BuildNodeGraph(d.elements);
  EdgeChain chain;
  bool lasso;
  CTndBoundaryNode closing;
  TraceClosedLoop(map, chain, OuterDirection, lasso, closing);
  EXPECT_EQ(chain.size(), 4u);
  RemoveLoopEdges(map, chain);
  EXPECT_TRUE(map.empty());
  RemoveLoopEdges(map, EdgeChain());
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Internal Error #338"});
}

TEST_F(LoopTracingTest, PointInLoopCountsCrossingsHalfOpen) {
  const IndexedPointMap square{{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {0, 1, 0}}};
  struct Case {
    AcGePoint3d p;
    bool inside;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0}, true},  {{-0.5, 0.5, 0}, false}, {{1.5, 0.5, 0}, false},
      {{0.5, 1.5, 0}, false}, {{0.5, 0.5, 9}, true},   // z is ignored
      {{0, 0, 0}, true},      {{1, 1, 0}, false},      // vertices: the half-open rule
  };
  for (const Case& c : cases) EXPECT_EQ(IsPointInLoop(square, c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(IsPointInLoop(IndexedPointMap(), AcGePoint3d(0, 0, 0)));
}

TEST_F(LoopTracingTest, ExtractingTakesThePartOfTheSmallestNode) {
  Drawing d;
  d.Polygon({{5, 0}, {7, 0}, {6, 1}});
  d.Polygon({{0, 0}, {2, 0}, {1, 1}});
  NodeMap map = BuildNodeGraph(d.elements);
  ASSERT_EQ(map.size(), 6u);
  EXPECT_TRUE(ExtractConnectedNodes(map));
  EXPECT_EQ(graphtest::Shape(map), (graphtest::GraphShape{{3, {4, 5}}, {4, {3, 5}}, {5, {3, 4}}}));
  NodeMap empty;
  EXPECT_FALSE(ExtractConnectedNodes(empty));
}

}  // namespace
