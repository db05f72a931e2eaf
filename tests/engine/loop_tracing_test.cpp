#include "engine/loop_tracing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/status.h"
#include "graph_fixtures.h"

namespace {

using graphtest::Drawing;
using graphtest::Walk;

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
