#include "engine/islands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include <boost/geometry/algorithms/within.hpp>

#include "engine/loop_passes.h"
#include "engine/status.h"
#include "graph_fixtures.h"

namespace {

using graphtest::Drawing;

struct IslandsTest : graphtest::GraphTest {};

LoopList Faces(const ElementList& elements) {
  NodeMap graph = BuildNodeGraph(elements);
  LoopList faces;
  TraceFaceLoops(graph, faces);
  return faces;
}

const CTndClosedLoop& WithArea(const LoopList& loops, double area) {
  for (const CTndClosedLoop& l : loops)
    if (std::fabs(l.Area() - area) < 1e-9) return l;
  ADD_FAILURE() << "no loop of area " << area;
  return loops.front();
}

std::vector<double> IslandAreas(const CTndClosedLoop& loop) {
  std::vector<double> areas;
  for (const LoopRef& i : loop.m_Islands) areas.push_back(i->Area());
  std::sort(areas.begin(), areas.end());
  return areas;
}

TEST_F(IslandsTest, IslandsAreTheLoopsDirectlyInside) {
  Drawing d;
  d.Square(0, 0, 10);  // 100, holds 36
  d.Square(2, 2, 6);   // 36, holds 4
  d.Square(4, 4, 2);   // 4
  d.Square(20, 0, 3);  // 9, holds nothing
  LoopList loops = Faces(d.elements);
  ASSERT_EQ(loops.size(), 4u);
  EXPECT_EQ(FindIslands(loops), StatusOk);
  std::vector<double> order;
  for (const CTndClosedLoop& l : loops) order.push_back(l.Area());
  EXPECT_EQ(order, (std::vector<double>{4, 9, 36, 100}));
  EXPECT_EQ(IslandAreas(WithArea(loops, 100)), std::vector<double>{36});
  EXPECT_EQ(IslandAreas(WithArea(loops, 36)), std::vector<double>{4});
  EXPECT_TRUE(WithArea(loops, 4).m_Islands.empty());
  EXPECT_TRUE(WithArea(loops, 9).m_Islands.empty());
}

TEST_F(IslandsTest, NoIslandOfEqualAreaOrOnTheBoundary) {
  // Two squares on top of each other, and a square whose inner point lies on
  // another loop's side.
  Drawing d, e;
  d.Square(0, 0, 2);
  e.Square(0, 0, 2);
  LoopList loops = Faces(d.elements);
  loops.splice(loops.end(), Faces(e.elements));
  Drawing f, g;
  f.Polygon({{10, 0}, {14, 0}, {14, 4}, {10, 4}});
  g.Polygon({{13, 1}, {15, 1}, {15, 3}, {13, 3}});  // inner point (14, 2) on the first's right side
  loops.splice(loops.end(), Faces(f.elements));
  loops.splice(loops.end(), Faces(g.elements));
  ASSERT_EQ(loops.size(), 4u);
  FindIslands(loops);
  for (const CTndClosedLoop& l : loops) EXPECT_TRUE(l.m_Islands.empty()) << l.Area();
}

TEST_F(IslandsTest, DetectionOffStillSortsByArea) {
  Drawing d;
  d.Square(0, 0, 10);
  d.Square(2, 2, 2);
  LoopList loops = Faces(d.elements);
  loops.sort([](const CTndClosedLoop& a, const CTndClosedLoop& b) { return a.Area() > b.Area(); });
  GlobalSettings->m_island_detection = 0;
  EXPECT_EQ(FindIslands(loops), StatusFailed);
  EXPECT_EQ(loops.front().Area(), 4.0);
  for (const CTndClosedLoop& l : loops) EXPECT_TRUE(l.m_Islands.empty());
  LoopList none;
  EXPECT_EQ(FindIslands(none), StatusFailed);
}

TEST_F(IslandsTest, IslandsThatTouchGiveOneOutlineAndCirclesComeFirst) {
  Drawing d;
  d.Square(0, 0, 10);
  // Two cells sharing a side.
  d.Polygon({{2, 2}, {3, 2}, {4, 2}, {4, 3}, {3, 3}, {2, 3}});
  d.Line(3, 2, 3, 3);
  // A 2 x 2 block of cells: one outline; its inner walls are inside it.
  d.Polygon({{6, 6}, {7, 6}, {8, 6}, {8, 7}, {8, 8}, {7, 8}, {6, 8}, {6, 7}});
  d.Line(7, 6, 7, 7);
  d.Line(7, 7, 7, 8);
  d.Line(6, 7, 7, 7);
  d.Line(7, 7, 8, 7);
  CTndElement& circle = d.Add(enginetest::Circle(AcGePoint2d(5, 2), 0.5));
  // Closed elements are not edges: they make loops of their own.
  LoopList loops;
  loops.emplace_back(&circle);
  {
    ElementList edges;
    for (auto it = d.elements.begin(); it != d.elements.end();) {
      auto next = std::next(it);
      if (*it != &circle) edges.splice(edges.end(), d.elements, it);
      it = next;
    }
    loops.splice(loops.end(), Faces(edges));
    FindIslands(loops);
    CTndClosedLoop& outer = const_cast<CTndClosedLoop&>(WithArea(loops, 100));
    EXPECT_EQ(outer.m_Islands.size(), 7u);
    EXPECT_EQ(BuildIslandOutlines(outer), StatusOk);
    ASSERT_EQ(outer.m_IslandOutlines.size(), 3u);
    // The circle's outline: its extreme points, as two half circles.
    const VertexList& c = outer.m_IslandOutlines.front();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c.front().point, AcGePoint2d(4.5, 2));
    EXPECT_EQ(c.back().point, AcGePoint2d(5.5, 2));
    EXPECT_EQ(c.front().bulge, 1.0);
    std::multiset<std::size_t> sizes;
    for (auto it = std::next(outer.m_IslandOutlines.begin()); it != outer.m_IslandOutlines.end(); ++it)
      sizes.insert(it->size());
    EXPECT_EQ(sizes, (std::multiset<std::size_t>{6, 8}));  // the 2 x 1 and the 2 x 2 outlines, corners and joints
    EXPECT_EQ(edges.size(), 4u + 7u + 12u);  // borrowed, not taken
    d.elements.splice(d.elements.end(), edges);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(IslandsTest, DisjointSelectionPicksLargestFirstAndNothingThatMeetsIt) {
  struct Case {
    const char* name;
    std::vector<std::vector<AcGePoint2d>> polygons;
    std::vector<double> picked;
  };
  const Case cases[] = {
      {"touching at a point", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}}, {4}},
      {"nested", {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {16}},
      {"disjoint", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{5, 0}, {7, 0}, {7, 2}, {5, 2}}}, {4, 1}},
      {"equal areas, overlapping", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 0}, {3, 0}, {3, 2}, {1, 2}}}, {4}},
      // Near the largest by box only, then ruled out by the second: only
      // what meets a picked loop leaves the index.
      {"box neighbour of the largest",
       {{{0, 0}, {10, 0}, {0, 10}}, {{7, 7}, {9, 7}, {9, 9}, {7, 9}}, {{8, 8}, {11, 8}, {11, 11}, {8, 11}}},
       {50, 9}},
  };
  for (const Case& c : cases) {
    std::vector<Drawing> drawings(c.polygons.size());
    LoopList candidates;
    for (std::size_t i = 0; i < c.polygons.size(); ++i) {
      drawings[i].Polygon(c.polygons[i]);
      candidates.splice(candidates.end(), Faces(drawings[i].elements));
    }
    for (CTndClosedLoop& l : candidates) l.m_Output = true;
    std::deque<LoopRef> picked;
    EXPECT_EQ(SelectDisjointLoops(candidates, picked), StatusOk);
    std::vector<double> areas;
    for (const LoopRef& p : picked) areas.push_back(p->Area());
    EXPECT_EQ(areas, c.picked) << c.name;
    for (const CTndClosedLoop& l : candidates) EXPECT_FALSE(l.m_Output) << c.name;
  }
  LoopList none;
  std::deque<LoopRef> picked;
  EXPECT_EQ(SelectDisjointLoops(none, picked), StatusFailed);
}

TEST_F(IslandsTest, IslandsAgreeWithAllPairsOnRandomSquares) {
  // Random axis-aligned squares that never cross (each fits in a free slot of
  // a quadtree of slots); the direct container of each is the smallest other
  // square holding its centre.
  std::mt19937 rng(31337);
  for (int round = 0; round < 10; ++round) {
    Drawing d;
    std::function<void(double, double, double, int)> place = [&](double x, double y, double s, int depth) {
      d.Square(x + 0.1 * s, y + 0.1 * s, 0.8 * s);
      if (depth == 0) return;
      const double h = 0.4 * s;
      for (int q = 0; q < 4; ++q)
        if (rng() % 3 != 0) place(x + 0.1 * s + (q % 2) * h, y + 0.1 * s + (q / 2) * h, h, depth - 1);
    };
    for (int k = 0; k < 3; ++k) place(100.0 * k, 0, 90, 3);
    LoopList loops = Faces(d.elements);
    FindIslands(loops);
    for (const CTndClosedLoop& a : loops) {
      const CTndClosedLoop* container = nullptr;
      for (const CTndClosedLoop& m : loops) {
        if (&m == &a || !(a.Area() < m.Area()) || !boost::geometry::within(a.m_InnerPoint, m.m_Polygon)) continue;
        if (!container || m.Area() < container->Area()) container = &m;
      }
      int holders = 0;
      for (const CTndClosedLoop& m : loops)
        for (const LoopRef& i : m.m_Islands)
          if (&*i == &a) {
            ++holders;
            EXPECT_EQ(&m, container);
          }
      EXPECT_EQ(holders, container ? 1 : 0);
    }
  }
}

TEST_F(IslandsTest, EnclosedPartsLeaveTheGraph) {
  Drawing outer, inner;
  outer.Square(0, 0, 10);
  inner.Square(2, 2, 2);
  inner.Square(20, 0, 1);
  LoopList loops = Faces(outer.elements);
  NodeMap map = BuildNodeGraph(inner.elements);
  NodeMap untouched = CopyNodeMap(map);
  LoopList far;
  Drawing f;
  f.Square(50, 50, 1);
  far = Faces(f.elements);
  RemoveEnclosedComponents(untouched, far);
  EXPECT_EQ(untouched.size(), 8u);
  RemoveEnclosedComponents(map, loops);
  EXPECT_EQ(map.size(), 4u);  // the square at (20, 0) is outside
}

}  // namespace
