#include "engine/closed_loop.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <cmath>
#include <functional>
#include <random>

#include "engine/loop_entities.h"
#include "engine/loop_tracing.h"
#include "engine/status.h"
#include "graph_fixtures.h"

namespace {

using enginetest::kPi;
using graphtest::Drawing;
using graphtest::Walk;

struct ClosedLoopTest : graphtest::GraphTest {};

EdgeChain TraceFace(NodeMap& map) {
  EdgeChain chain;
  bool lasso = false;
  CTndBoundaryNode closing;
  TraceClosedLoop(map, chain, FaceDirection, lasso, closing);
  EXPECT_FALSE(lasso);
  return chain;
}

// The entry at `node` (by its point) of the element drawn `index`-th.
CTndBoundaryNode EntryAt(const NodeMap& map, const Drawing& d, std::size_t index, AcGePoint2d from) {
  for (const auto& node : map) {
    for (const CTndBoundaryNode& b : node.second) {
      const AcGePoint3d p = EdgeEndPoint(b, static_cast<std::int16_t>(1 - b.m_End));
      if (d.Index(b.ElementId()) == index && p.distanceTo(AcGePoint3d(from.x, from.y, 0)) < 1e-9) return b;
    }
  }
  ADD_FAILURE() << "no entry " << index;
  return {};
}

TEST_F(ClosedLoopTest, SquareWalkGivesACounterClockwiseRing) {
  Drawing d;
  d.Square(0, 0, 1);
  NodeMap map = BuildNodeGraph(d.elements);
  EdgeChain chain = TraceFace(map);
  IndexedPointMap points;
  LoopToPoints(chain, points);
  const std::vector<AcGePoint3d> expected{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};  // B, A, D, C
  ASSERT_EQ(points.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(points.at(k), expected[k]);

  const EdgeChain walk = chain;
  CTndClosedLoop loop(chain);
  EXPECT_TRUE(chain.empty());
  ASSERT_EQ(loop.m_Chain.size(), 4u);
  for (std::size_t k = 0; k < walk.size(); ++k) {  // the loop keeps each step's element, end and number
    EXPECT_EQ(loop.m_Chain[k].entry.m_Element, walk[k].entry.m_Element);
    EXPECT_EQ(loop.m_Chain[k].entry.ElementId(), walk[k].entry.ElementId());
    EXPECT_EQ(loop.m_Chain[k].entry.m_End, walk[k].entry.m_End);
    EXPECT_EQ(loop.m_Chain[k].step, walk[k].step);
  }
  const std::vector<AcGePoint2d> ring(loop.OuterRing().begin(), loop.OuterRing().end());
  EXPECT_EQ(ring, (std::vector<AcGePoint2d>{{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}));  // C, D, A, B, C
  EXPECT_EQ(loop.Area(), 1.0);
  EXPECT_EQ(loop.m_Box.min_corner(), AcGePoint2d(0, 0));
  EXPECT_EQ(loop.m_Box.max_corner(), AcGePoint2d(1, 1));
  EXPECT_EQ(loop.m_InnerPoint, AcGePoint2d(0.5, 0.5));
  EXPECT_FALSE(loop.m_Output);
  EXPECT_EQ(loop.m_SourceElement, nullptr);
}

TEST_F(ClosedLoopTest, ShortChainMakesAnEmptyLoop) {
  EdgeChain chain;
  CTndClosedLoop loop(chain);
  EXPECT_EQ(loop.Area(), 0.0);
  EXPECT_TRUE(loop.OuterRing().empty());
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Error 222-13"});
}

TEST_F(ClosedLoopTest, ClosedElementsMakeLoopsOfTheirOwn) {
  Drawing d;
  CTndElement& circle = d.Add(enginetest::Circle(AcGePoint2d(2, 3), 1.0));
  const CTndClosedLoop c(&circle);
  EXPECT_EQ(c.Area(), 3.141592653589793);
  EXPECT_EQ(c.m_InnerPoint, AcGePoint2d(2, 3));
  EXPECT_EQ(c.m_Box.min_corner(), circle.GetExtents().min_corner());
  EXPECT_EQ(c.m_Box.max_corner(), circle.GetExtents().max_corner());
  EXPECT_EQ(c.m_SourceElement, &circle);
  EXPECT_GT(boost::geometry::area(c.m_Polygon), 3.0);  // counter-clockwise

  // Drawn clockwise: the ring is turned round.
  CTndElement& spline = d.Add(enginetest::Spline({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}));
  ASSERT_TRUE(spline.IsClosed());
  const CTndClosedLoop s(&spline);
  EXPECT_GT(s.Area(), 1.0);
  EXPECT_NEAR(s.Area(), boost::geometry::area(s.m_Polygon), 1e-12);
  EXPECT_TRUE(boost::geometry::within(s.m_InnerPoint, s.m_Polygon));

  // A crescent: its centroid lies outside it, the inner point does not.
  CTndElement& crescent =
      d.Add(enginetest::Spline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {3, 3}, {3, 1}, {0, 0}}));
  ASSERT_TRUE(crescent.IsClosed());
  const CTndClosedLoop m(&crescent);
  EXPECT_TRUE(boost::geometry::within(m.m_InnerPoint, m.m_Polygon));

  // An open element makes an empty loop.
  CTndElement& line = d.Line(0, 0, 1, 0);
  const CTndClosedLoop open(&line);
  EXPECT_EQ(open.m_SourceElement, nullptr);
  EXPECT_EQ(open.Area(), 0.0);
}

TEST_F(ClosedLoopTest, OptimisationCollapsesStraightRunsButKeepsTheRing) {
  Drawing d;
  d.Line(0, 0, 1, 0);
  d.Line(1, 0, 2, 0);
  d.Line(2, 0, 3, 0);
  d.Line(3, 0, 3, 1);
  d.Line(3, 1, 0, 1);
  d.Line(0, 1, 0, 0);
  GlobalSettings->m_optimize_boundary = 1;
  NodeMap map = BuildNodeGraph(d.elements);
  EdgeChain chain = TraceFace(map);
  const CTndClosedLoop loop(chain);
  EXPECT_EQ(loop.m_Chain.size(), 4u);
  EXPECT_EQ(loop.m_MergedElements.size(), 2u);
  EXPECT_EQ(loop.OuterRing().size(), 7u);  // six points and the closing one
  EXPECT_EQ(loop.Area(), 3.0);
  VertexList outline;
  LoopToVertices(loop.m_Chain, outline);
  EXPECT_EQ(outline.size(), 4u);
}

TEST_F(ClosedLoopTest, LoopOfSplitSidesMergesThemAsTheChainPassDoes) {
  // Convex polygons whose sides are cut into collinear pieces at random: the
  // loop keeps one entry per side, merges the rest in the order that merging
  // the walk on its own gives, and its ring is the walk's departure points
  // (as the graph's end points give them) in reverse.
  GlobalSettings->m_optimize_boundary = 1;
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int k = 0; k < 25; ++k) {
    const int sides = 3 + k % 5;
    std::vector<AcGePoint2d> corners;
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * kPi * (i + 0.2 + 0.6 * unit(rng)) / sides;
      corners.emplace_back(10 * std::cos(a), 10 * std::sin(a));
    }
    Drawing d;
    std::size_t pieces = 0;
    for (int i = 0; i < sides; ++i) {
      const AcGePoint2d& p = corners[i];
      const AcGePoint2d& q = corners[(i + 1) % sides];
      std::vector<double> cuts{0.0, 1.0};
      for (int c = static_cast<int>(unit(rng) * 3); c > 0; --c) cuts.push_back(0.1 + 0.8 * unit(rng));
      std::sort(cuts.begin(), cuts.end());
      for (std::size_t c = 0; c + 1 < cuts.size(); ++c, ++pieces) {
        const AcGePoint2d a = p + (q - p) * cuts[c], b = p + (q - p) * cuts[c + 1];
        d.Line(a.x, a.y, b.x, b.y);
      }
    }
    NodeMap map = BuildNodeGraph(d.elements);
    EdgeChain walk = TraceFace(map);
    ASSERT_EQ(walk.size(), pieces);
    std::vector<AcGePoint2d> departures;
    for (const ChainEntry& e : walk) {
      const AcGePoint3d p = EdgeEndPoint(e.entry, static_cast<std::int16_t>(1 - e.entry.m_End));
      departures.emplace_back(p.x, p.y);
    }
    EdgeChain alone = walk;
    std::vector<ElementRef> mergedAlone;
    OptimizeLoopEdges(alone, mergedAlone);

    const CTndClosedLoop loop(walk);
    EXPECT_EQ(loop.m_Chain.size(), static_cast<std::size_t>(sides)) << k;
    EXPECT_EQ(loop.m_MergedElements, mergedAlone) << k;
    ASSERT_EQ(loop.m_Chain.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(loop.m_Chain[i].entry.m_Element, alone[i].entry.m_Element);
      EXPECT_EQ(loop.m_Chain[i].step, alone[i].step);
    }
    const LoopRing& ring = loop.OuterRing();
    ASSERT_EQ(ring.size(), departures.size() + 1);
    for (std::size_t i = 0; i < departures.size(); ++i) {
      EXPECT_EQ(ring[i].x, departures[departures.size() - 1 - i].x);
      EXPECT_EQ(ring[i].y, departures[departures.size() - 1 - i].y);
    }
  }
}

TEST_F(ClosedLoopTest, ArcsOfOneCircleMergeAcrossTheEndOfTheChain) {
  // A circle in four quarter arcs and its vertical diameter; the left half's
  // walk, begun on the upper-left arc: arc, diameter, arc.
  Drawing d;
  for (int q = 0; q < 4; ++q) d.Add(enginetest::Arc(AcGePoint2d(0, 0), 1.0, q * kPi / 2, (q + 1) * kPi / 2));
  d.Line(0, 1, 0, -1);
  const NodeMap map = BuildNodeGraph(d.elements);
  EdgeChain chain;
  chain.insert(ChainEntry(EntryAt(map, d, 1, {-1, 0}), 0.0f));  // upper left, walked clockwise
  chain.insert(ChainEntry(EntryAt(map, d, 4, {0, 1}), 1.0f));
  chain.insert(ChainEntry(EntryAt(map, d, 2, {0, -1}), 2.0f));  // lower left, walked clockwise
  std::vector<ElementRef> merged;
  OptimizeLoopEdges(chain, merged);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(d.Index((*merged.front())->m_Id), 1u);
  EXPECT_EQ(Walk(d, chain), (std::vector<std::size_t>{4, 2}));

  // The last arc runs on to the first entry's start: a half circle, clockwise.
  VertexList outline;
  LoopToVertices(chain, outline);
  ASSERT_EQ(outline.size(), 2u);
  EXPECT_EQ(outline.front().bulge, 0.0);
  EXPECT_NEAR(outline.back().bulge, -1.0, 1e-12);
  IndexedPointMap points;
  LoopToPoints(chain, points);
  double minX = 0;
  for (const auto& p : points) minX = std::min(minX, p.second.x);
  EXPECT_NEAR(minX, -1.0, 1e-3);  // the points follow the merged arc round
}

// Faces whose arcs are shorter than the point spacing (0.06 here), some
// shorter than the sub-tolerance (0.001). Each face is convex, so its ring,
// made of points on its boundary, lies inside it: the ring's area is at most
// the exact one, and with every arc cut into at least four pieces at least
// 0.9 of it (a half disc in four pieces keeps 2 sqrt 2 / pi of its area).
TEST_F(ClosedLoopTest, ShortArcsStillGiveTheirFaceAnArea) {
  struct Case {
    const char* name;
    std::function<void(Drawing&)> draw;
    double area;
  };
  constexpr double h = 0.02;  // half the lens's chord
  const double half = std::asin(h), c = std::sqrt(1 - h * h);
  const double r = 0.0002;  // half discs of radius r: arcs of length 6.3e-4
  const std::vector<Case> cases{
      {"lens of two unit-circle arcs 0.04 long",
       [&](Drawing& d) {
         d.Add(enginetest::Arc(AcGePoint2d(-c, 0), 1.0, -half, half));
         d.Add(enginetest::Arc(AcGePoint2d(c, 0), 1.0, kPi - half, kPi + half));
       },
       2 * 0.5 * (2 * half - std::sin(2 * half))},
      {"half disc on two collinear lines",
       [](Drawing& d) {
         d.Line(0, 0, 0.01, 0);
         d.Line(0.01, 0, 0.02, 0);
         d.Add(enginetest::Arc(AcGePoint2d(0.01, 0), 0.01, 0, kPi));
       },
       kPi * 0.01 * 0.01 / 2},
      {"upper half disc shorter than the sub-tolerance",
       [](Drawing& d) {
         d.Line(-0.0002, 0, 0.0002, 0);
         d.Add(enginetest::Arc(AcGePoint2d(0, 0), 0.0002, 0, kPi));
       },
       kPi * r * r / 2},
      {"lower half disc shorter than the sub-tolerance",
       [](Drawing& d) {
         d.Line(-0.0002, 0, 0.0002, 0);
         d.Add(enginetest::Arc(AcGePoint2d(0, 0), 0.0002, kPi, 2 * kPi));
       },
       kPi * r * r / 2},
      {"lower half disc drawn clockwise",
       [](Drawing& d) {
         d.Line(-0.0002, 0, 0.0002, 0);
         d.Add(std::make_unique<CTndElement>(
             new AcGeCircArc2d(AcGePoint2d(0, 0), 0.0002, 0, kPi, AcGeVector2d::kXAxis, true), ArcType));
       },
       kPi * r * r / 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drawing d;
    k.draw(d);
    NodeMap map = BuildNodeGraph(d.elements);
    EdgeChain chain = TraceFace(map);
    ASSERT_GE(chain.size(), 2u);
    const CTndClosedLoop loop(chain);
    EXPECT_LE(loop.Area(), k.area * (1 + 1e-9));
    EXPECT_GE(loop.Area(), 0.9 * k.area);
    EXPECT_TRUE(boost::geometry::within(loop.m_InnerPoint, loop.m_Polygon));
  }
}

TEST_F(ClosedLoopTest, CopyLeavesTheIslandsBehind) {
  Drawing d;
  d.Square(0, 0, 4);
  d.Square(1, 1, 1);
  LoopList loops;
  NodeMap map = BuildNodeGraph(d.elements);
  while (!map.empty()) {
    EdgeChain chain = TraceFace(map);
    const CTndBoundaryNode start = chain.FindStep(1.0f)->entry;
    loops.emplace_back(chain);
    RemoveEdge(map, start.m_Link, start);
  }
  ASSERT_EQ(loops.size(), 2u);
  loops.front().m_Islands.push_back(std::next(loops.begin()));
  loops.front().m_Output = true;
  loops.front().m_IslandOutlines.push_back(VertexList{{AcGePoint2d(1, 1), 0.0}});
  const CTndClosedLoop copy(loops.front());
  EXPECT_TRUE(copy.m_Islands.empty());
  EXPECT_EQ(copy.m_Chain.size(), loops.front().m_Chain.size());
  EXPECT_EQ(copy.Area(), loops.front().Area());
  EXPECT_EQ(copy.m_InnerPoint, loops.front().m_InnerPoint);
  EXPECT_EQ(copy.m_IslandOutlines.size(), 1u);
  EXPECT_TRUE(copy.m_Output);
  EXPECT_TRUE(std::equal(copy.OuterRing().begin(), copy.OuterRing().end(), loops.front().OuterRing().begin()));
}

}  // namespace
