#include "engine/islands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include <boost/geometry/algorithms/covered_by.hpp>
#include <boost/geometry/algorithms/within.hpp>
#include <boost/geometry/index/rtree.hpp>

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

TEST_F(IslandsTest, AreaOrderIsStableBothWays) {
  // Many equal areas, both zeros, infinities and (in the last round) a NaN:
  // the lists come out as a stable sort of the areas leaves them, smallest
  // first for the islands, largest first for the disjoint selection.
  Drawing d;
  CTndElement& circle = d.Add(enginetest::Circle(AcGePoint2d(0, 0), 1));
  const CTndClosedLoop model(&circle);
  const double inf = std::numeric_limits<double>::infinity();
  const double pool[] = {-3, -0.0, 0.0, 1e-300, 2.5, 2.5000000000000004, inf, -inf, 7, -1e300};
  std::mt19937 rng(99);
  for (int round = 0; round < 4; ++round) {
    for (const bool descending : {false, true}) {
      LoopList loops;
      std::vector<std::pair<double, double>> expected;  // area, id
      const int count = round == 0 ? 40 : 3000;
      for (int i = 0; i < count; ++i) {
        const double area = rng() % 3 ? pool[rng() % std::size(pool)] : std::ldexp(double(rng() % 1000) - 500, int(rng() % 40) - 20);
        loops.push_back(model);
        loops.back().m_Area = round == 3 && i == 17 ? std::nan("") : area;
        loops.back().m_InnerPoint = AcGePoint2d(i, 0);
        expected.emplace_back(loops.back().m_Area, i);
      }
      std::stable_sort(expected.begin(), expected.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
      });
      if (descending) {
        std::deque<LoopRef> picked;
        SelectDisjointLoops(loops, picked);
      } else {
        GlobalSettings->m_island_detection = 0;
        FindIslands(loops);
      }
      std::vector<double> ids, want;
      for (const CTndClosedLoop& l : loops) ids.push_back(l.m_InnerPoint.x);
      for (const auto& e : expected) want.push_back(e.second);
      EXPECT_EQ(ids, want) << "round " << round << (descending ? ", largest first" : ", smallest first");
    }
  }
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

// A square in the slot of side s at (x, y), and down to `depth` levels, each
// quarter of it holding a smaller slot but for one in `skip` at random.
void NestSquares(Drawing& d, std::mt19937& rng, unsigned skip, double x, double y, double s, int depth) {
  d.Square(x + 0.1 * s, y + 0.1 * s, 0.8 * s);
  if (depth == 0) return;
  const double h = 0.4 * s;
  for (int q = 0; q < 4; ++q)
    if (rng() % skip != 0) NestSquares(d, rng, skip, x + 0.1 * s + (q % 2) * h, y + 0.1 * s + (q / 2) * h, h, depth - 1);
}

TEST_F(IslandsTest, IslandsAgreeWithAllPairsOnRandomSquares) {
  // Random axis-aligned squares that never cross (each fits in a free slot of
  // a quadtree of slots); the direct container of each is the smallest other
  // square holding its centre.
  std::mt19937 rng(31337);
  for (int round = 0; round < 10; ++round) {
    Drawing d;
    for (int k = 0; k < 3; ++k) NestSquares(d, rng, 3, 100.0 * k, 0, 90, 3);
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

// The island lists as a bulk-loaded R*-tree of the inner points gives them:
// per loop, smallest first, the unplaced smaller loops whose inner point its
// box covers and its polygon holds strictly, in the tree's order.
std::vector<std::vector<std::size_t>> TreeIslands(const LoopList& loops) {
  namespace bgi = boost::geometry::index;
  using Value = std::pair<AcGePoint2d, std::size_t>;
  std::vector<const CTndClosedLoop*> byIndex;
  std::vector<Value> values;
  for (const CTndClosedLoop& l : loops) {
    values.emplace_back(l.m_InnerPoint, byIndex.size());
    byIndex.push_back(&l);
  }
  const bgi::rtree<Value, bgi::rstar<16, 4, 4, 32>> tree(values.begin(), values.end());
  std::vector<char> placed(byIndex.size(), 0);
  std::vector<std::vector<std::size_t>> islands(byIndex.size());
  for (std::size_t mi = 0; mi < byIndex.size(); ++mi) {
    std::vector<Value> found;
    tree.query(bgi::covered_by(byIndex[mi]->m_Box), std::back_inserter(found));
    for (const Value& v : found) {
      const CTndClosedLoop& a = *byIndex[v.second];
      if (!placed[v.second] && v.second != mi && a.Area() < byIndex[mi]->Area() &&
          boost::geometry::within(a.m_InnerPoint, byIndex[mi]->m_Polygon))
        islands[mi].push_back(v.second);
    }
    for (std::size_t i : islands[mi]) placed[i] = 1;
  }
  return islands;
}

// Runs FindIslands and compares every loop's islands with TreeIslands, order
// included; the number of loops with two islands or more.
std::size_t FoundAsTheTreeFinds(LoopList& loops) {
  EXPECT_EQ(FindIslands(loops), StatusOk);
  const std::vector<std::vector<std::size_t>> expected = TreeIslands(loops);
  std::map<const CTndClosedLoop*, std::size_t> position;
  for (const CTndClosedLoop& l : loops) position.emplace(&l, position.size());
  std::size_t mi = 0, several = 0;
  for (const CTndClosedLoop& m : loops) {
    std::vector<std::size_t> got;
    for (const LoopRef& i : m.m_Islands) got.push_back(position.at(&*i));
    EXPECT_EQ(got, expected[mi]) << "loop " << mi;
    several += got.size() >= 2;
    ++mi;
  }
  return several;
}

TEST_F(IslandsTest, IslandListsKeepTheTreeOrder) {
  // Squares nested four to a slot, and circles scattered over them: many loops
  // hold several islands, in an order the tree of inner points decides.
  std::mt19937 rng(4242);
  Drawing d;
  for (int k = 0; k < 40; ++k) NestSquares(d, rng, 4, 100.0 * (k % 8), 100.0 * (k / 8), 90, 3);
  LoopList loops = Faces(d.elements);
  std::uniform_real_distribution<double> at(0.0, 800.0);
  for (int c = 0; c < 300; ++c) {
    CTndElement& circle = d.Add(enginetest::Circle(AcGePoint2d(at(rng), at(rng) / 1.6), 0.05));
    loops.emplace_back(&circle);
  }
  ASSERT_GT(loops.size(), 1000u);
  EXPECT_GT(FoundAsTheTreeFinds(loops), 100u);

  // A clump: 300 equal small circles about one spot inside a larger one, and
  // one circle far off, so that nearly all inner points share a speck.
  Drawing clump;
  LoopList crowded;
  crowded.emplace_back(&clump.Add(enginetest::Circle(AcGePoint2d(1000, 1000), 2)));
  std::uniform_real_distribution<double> speck(-0.01, 0.01);
  for (int c = 0; c < 300; ++c) crowded.emplace_back(&clump.Add(enginetest::Circle(AcGePoint2d(speck(rng), speck(rng)), 0.001)));
  crowded.emplace_back(&clump.Add(enginetest::Circle(AcGePoint2d(0, 0), 1)));
  EXPECT_EQ(FoundAsTheTreeFinds(crowded), 1u);
  EXPECT_EQ(std::prev(crowded.end(), 2)->m_Islands.size(), 300u);  // the larger circle at the speck
}

TEST_F(IslandsTest, IslandListsMatchTheTreeOnLoopsOfEqualAreasAndSomeNaN) {
  // Loops whose fields are drawn at random: square rings, boxes around them,
  // inner points anywhere near, areas from a short list (many equal), and in
  // the last rounds one NaN area. The islands and their order must be what
  // the tree finds; the loops named as holders are the ones given islands.
  Drawing d;
  CTndElement& circle = d.Add(enginetest::Circle(AcGePoint2d(0, 0), 1));
  const CTndClosedLoop model(&circle);
  std::mt19937 rng(8086);
  std::uniform_real_distribution<double> at(0.0, 100.0), side(0.5, 30.0);
  const double areas[] = {1, 2, 2, 3, 5, 5, 5, 8, 13, 40};
  std::size_t several = 0;
  for (int round = 0; round < 6; ++round) {
    LoopList loops;
    for (int i = 0; i < 1500; ++i) {
      CTndClosedLoop& l = loops.emplace_back(model);
      const double x = at(rng), y = at(rng), s = side(rng);
      l.m_Polygon.outer() = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
      l.m_Box = BgBox(AcGePoint2d(x, y), AcGePoint2d(x + s, y + s));
      l.m_InnerPoint = rng() % 4 ? AcGePoint2d(x + s * at(rng) / 100, y + s * at(rng) / 100) : AcGePoint2d(at(rng), at(rng));
      l.m_Area = areas[rng() % std::size(areas)] * (1 + s / 30);
      if (rng() % 3 == 0) l.m_Area = areas[rng() % std::size(areas)];
    }
    if (round >= 4) std::next(loops.begin(), 700)->m_Area = std::nan("");
    std::vector<LoopRef> holders;
    ASSERT_EQ(FindIslands(loops, holders), StatusOk);
    std::vector<LoopRef> withIslands;
    for (LoopRef it = loops.begin(); it != loops.end(); ++it)
      if (!it->m_Islands.empty()) withIslands.push_back(it);
    EXPECT_EQ(holders, withIslands) << "round " << round;
    for (CTndClosedLoop& l : loops) l.m_Islands.clear();
    several += FoundAsTheTreeFinds(loops);
  }
  EXPECT_GT(several, 100u);
}

TEST(StrictlyInsideLoop, IsThePointInPolygonTestOneByOneOrManyAtOnce) {
  // Rings on a small integer lattice (vertical edges, points on edges and at
  // corners), the same far from the origin and scaled up, or with a vertex
  // one step of rounding off the lattice; points on the lattice, a rounding
  // step or a few epsilons beside it, at random, and not finite. Referee:
  // Boost.Geometry's within, point by point.
  enginetest::SetTolerances(0.01);
  std::unique_ptr<CTndElement> circle = enginetest::Circle(AcGePoint2d(0, 0), 1);
  CTndClosedLoop loop(circle.get());
  const double inf = std::numeric_limits<double>::infinity(), eps = std::numeric_limits<double>::epsilon();
  std::mt19937 rng(5150);
  std::size_t inside = 0, outside = 0;
  for (int round = 0; round < 400; ++round) {
    const int kind = round % 5;
    const double scale = kind == 2 ? 1e7 : 1, shift = kind == 2 ? 3e9 : kind == 3 ? -7.5 : 0;
    const auto place = [&](double v) { return shift + scale * v; };
    // A star around (4, 4): corners at whole angles steps, whole radii.
    const int corners = 3 + static_cast<int>(rng() % 12);
    LoopRing ring;
    for (int c = 0; c < corners; ++c) {
      const double angle = 2 * 3.141592653589793 * c / corners;
      const double r = 1 + static_cast<double>(rng() % 4);
      AcGePoint2d p(place(std::round(4 + r * std::cos(angle))), place(std::round(4 + r * std::sin(angle))));
      if (kind == 4 && c == 1) p.x = std::nextafter(p.x, inf);
      if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    }
    if (round % 97 == 13) ring.back().x = round % 2 ? inf : std::nan("");
    ring.push_back(ring.front());
    if (round % 50 == 7) ring.resize(3);  // too short to hold anything
    loop.m_Polygon.outer() = ring;
    std::vector<AcGePoint2d> points;
    for (int x = 0; x <= 16; ++x)
      for (int y = 0; y <= 16; ++y) {
        AcGePoint2d p(place(x / 2.0), place(y / 2.0));
        switch (rng() % 6) {
          case 0: p.x = std::nextafter(p.x, rng() % 2 ? inf : -inf); break;
          case 1: p.x += (rng() % 2 ? 3 : -3) * eps * std::max(1.0, std::fabs(p.x)); break;
          case 2: p.y = std::nextafter(p.y, -inf); break;
          default: break;
        }
        points.push_back(p);
      }
    for (int r = 0; r < 40; ++r) points.emplace_back(place(8 * std::ldexp(double(rng()), -32)), place(8 * std::ldexp(double(rng()), -32)));
    if (round % 10 == 3) points.emplace_back(std::nan(""), place(4));
    if (round % 10 == 4) points.emplace_back(place(4), inf);
    std::shuffle(points.begin(), points.end(), rng);
    std::vector<char> expected;
    for (const AcGePoint2d& p : points) expected.push_back(boost::geometry::within(p, loop.m_Polygon));
    // All at once, and in short runs.
    EXPECT_EQ(StrictlyInsideLoop(loop, points), expected) << "round " << round;
    for (std::size_t first = 0; first < points.size(); first += 7) {
      const std::size_t last = std::min(points.size(), first + 1 + rng() % 12);
      const std::vector<AcGePoint2d> some(points.begin() + first, points.begin() + last);
      EXPECT_EQ(StrictlyInsideLoop(loop, some), std::vector<char>(expected.begin() + first, expected.begin() + last))
          << "round " << round << ", from " << first;
    }
    for (char e : expected) (e ? inside : outside)++;
  }
  EXPECT_GT(inside, 10000u);
  EXPECT_GT(outside, 10000u);
  // A polygon with a hole, and a ring with nothing in it.
  loop.m_Polygon.outer() = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  loop.m_Polygon.inners().push_back({{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}});
  std::vector<AcGePoint2d> points(20, AcGePoint2d(3, 3));
  points.emplace_back(5, 5);
  points.emplace_back(2, 3);
  std::vector<char> expected(20, 0);
  expected.insert(expected.end(), {1, 0});
  EXPECT_EQ(StrictlyInsideLoop(loop, points), expected);
  loop.m_Polygon.clear();
  EXPECT_EQ(StrictlyInsideLoop(loop, points), std::vector<char>(points.size(), 0));
}

// Point sets that make a tree's last nodes short, clump, line up, coincide
// or reach infinity.
struct PointSet {
  const char* name;
  std::vector<AcGePoint2d> points;
};

std::vector<PointSet> PointSets() {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::size_t count;
    int layout;  // 0 spread, 1 clumps on a coarse lattice, 2 one line, 3 one point, 4 spread with infinities,
                 // 5 magnitudes past float's range either way
  };
  const Case cases[] = {{"one", 1, 0},          {"a leaf", 16, 0},          {"one past a leaf", 17, 0},
                        {"short last leaf", 67, 0}, {"two levels", 256, 0},     {"short tail", 259, 0},
                        {"three levels", 4097, 0}, {"four levels", 70001, 0}, {"clumps", 3000, 1},
                        {"a line", 1000, 2},    {"one point", 300, 3},      {"infinities", 2000, 4},
                        {"magnitudes", 2000, 5}};
  std::mt19937 rng(2718);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<PointSet> sets;
  for (const Case& c : cases) {
    PointSet set{c.name, {}};
    for (std::size_t i = 0; i < c.count; ++i) {
      const double u = unit(rng), v = unit(rng);
      switch (c.layout) {
        case 0: set.points.emplace_back(1000 * u, 300 * v); break;
        case 1: set.points.emplace_back(std::floor(8 * u), std::floor(5 * v)); break;
        case 2: set.points.emplace_back(5 * u, 2 + 3 * u); break;
        case 3: set.points.emplace_back(1, 2); break;
        case 4: set.points.emplace_back(i % 97 == 5 ? inf : 10 * u, i % 89 == 3 ? -inf : 10 * v); break;
        default: set.points.emplace_back(1e300 * (u - 0.5), 1e-300 * v);
      }
    }
    sets.push_back(std::move(set));
  }
  return sets;
}

TEST(PointOrder, IsTheOrderOfABulkLoadedTree) {
  namespace bgi = boost::geometry::index;
  using Value = std::pair<AcGePoint2d, std::size_t>;
  for (const PointSet& set : PointSets()) {
    std::vector<Value> values;
    for (const AcGePoint2d& p : set.points) values.emplace_back(p, values.size());
    const bgi::rtree<Value, bgi::rstar<16, 4, 4, 32>> tree(values.begin(), values.end());
    std::vector<Value> all;
    tree.query(bgi::satisfies([](const Value&) { return true; }), std::back_inserter(all));
    std::vector<std::size_t> expected;
    for (const Value& v : all) expected.push_back(v.second);
    EXPECT_EQ(RTreePackOrder(set.points.size(), [&set](std::size_t i) { return set.points[i]; }), expected) << set.name;
  }
  EXPECT_TRUE(RTreePackOrder(0, [](std::size_t) { return AcGePoint2d(0, 0); }).empty());
}

TEST(PointSlabsAndBuckets, FindWhatEveryBoxCovers) {
  // Against testing every point; boxes from two of the points (bounds on
  // points), anywhere, everything, and one with a NaN bound. Buckets only
  // take points spread evenly enough.
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<PointSet> sets = PointSets();
  sets.push_back({"a NaN", {{1, 1}, {std::nan(""), 1}, {2, std::nan("")}, {2, 2}}});
  std::mt19937 rng(1618);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const PointSet& set : sets) {
    const std::vector<AcGePoint2d>& points = set.points;
    const PointAt at = [&points](std::size_t i) { return points[i]; };
    const CPointSlabs slabs(points.size(), at);
    const CPointBuckets buckets(points.size(), at);
    const std::string name = set.name;
    if (name == "four levels" || name == "infinities" || name == "magnitudes") {
      EXPECT_TRUE(buckets.Even()) << name;
    }
    if (name == "clumps" || name == "one point" || name == "a line") {
      EXPECT_FALSE(buckets.Even()) << name;
    }
    for (int q = 0; q < 200; ++q) {
      const AcGePoint2d& p = points[rng() % points.size()];
      const AcGePoint2d& r = points[rng() % points.size()];
      BgBox box(AcGePoint2d(std::fmin(p.x, r.x), std::fmin(p.y, r.y)), AcGePoint2d(std::fmax(p.x, r.x), std::fmax(p.y, r.y)));
      if (q % 3 == 1 && name != "magnitudes") {
        const AcGePoint2d low(1000 * unit(rng) - 50, 300 * unit(rng) - 50);
        box = BgBox(low, AcGePoint2d(low.x + 100 * unit(rng), low.y + 100 * unit(rng)));
      }
      if (q == 0) box = BgBox(AcGePoint2d(-inf, -inf), AcGePoint2d(inf, inf));
      if (q == 2) box = BgBox(AcGePoint2d(-inf, std::nan("")), AcGePoint2d(inf, inf));
      const std::size_t below = q % 2 ? points.size() : rng() % (points.size() + 1);
      std::vector<std::size_t> expected, got;
      for (std::size_t i = 0; i < below; ++i)
        if (boost::geometry::covered_by(points[i], box)) expected.push_back(i);
      slabs.Query(box, below, got);
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, expected) << name << ", query " << q;
      if (!buckets.Even()) continue;
      got.clear();
      buckets.Query(box, below, got);
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, expected) << name << ", query " << q << " in buckets";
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
