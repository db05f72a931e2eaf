#include "engine/loop_passes.h"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/within.hpp>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

#include "engine/cancellation.h"
#include "engine/islands.h"
#include "engine/loop_entities.h"
#include "engine/loop_tracing.h"
#include "engine/status.h"
#include "graph_fixtures.h"

namespace {

using enginetest::kPi;
using graphtest::Drawing;
using graphtest::Keys;

struct LoopPassesTest : graphtest::GraphTest {};

LoopList Faces(const ElementList& elements) {
  NodeMap graph = BuildNodeGraph(elements);
  LoopList faces;
  TraceFaceLoops(graph, faces);
  EXPECT_TRUE(graph.empty());
  return faces;
}

LoopList Outer(const ElementList& elements) {
  NodeMap graph = BuildNodeGraph(elements);
  LoopList outer;
  TraceOuterLoops(graph, outer);
  EXPECT_TRUE(graph.empty());
  return outer;
}

// The signed area of a closed outline with bulges: the polygon plus, for
// every arc, the circle segment between it and its chord.
double BulgeArea(const VertexList& vertices) {
  std::vector<PolylineVertex> v(vertices.begin(), vertices.end());
  double area = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const AcGePoint2d& p = v[i].point;
    const AcGePoint2d& q = v[(i + 1) % v.size()].point;
    area += 0.5 * (p.x * q.y - q.x * p.y);
    if (v[i].bulge != 0.0) {
      const double theta = 4.0 * std::atan(std::fabs(v[i].bulge));
      const double r = p.distanceTo(q) / (2.0 * std::sin(theta / 2.0));
      area += std::copysign(0.5 * r * r * (theta - std::sin(theta)), v[i].bulge);
    }
  }
  return area;
}

// A grid of n x n unit cells made of segments one cell long.
void GridOfCells(Drawing& d, int n) {
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < n; ++j) {
      d.Line(i, j, i, j + 1);
      d.Line(j, i, j + 1, i);
    }
  }
}

TEST_F(LoopPassesTest, GridOfUnitSquaresGivesOneFacePerCellAndOneOuterLoop) {
  Drawing d;
  GridOfCells(d, 3);
  ASSERT_EQ(d.elements.size(), 24u);
  const LoopList faces = Faces(d.elements);
  ASSERT_EQ(faces.size(), 9u);
  std::set<std::pair<double, double>> centres;
  for (const CTndClosedLoop& f : faces) {
    EXPECT_EQ(f.Area(), 1.0);
    EXPECT_EQ(f.m_Chain.size(), 4u);
    centres.insert({f.m_InnerPoint.x, f.m_InnerPoint.y});
  }
  std::set<std::pair<double, double>> expected;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) expected.insert({i + 0.5, j + 0.5});
  EXPECT_EQ(centres, expected);

  const LoopList outer = Outer(d.elements);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer.front().Area(), 9.0);
  EXPECT_EQ(outer.front().m_Chain.size(), 12u);

  GlobalSettings->m_optimize_boundary = 1;
  const LoopList optimised = Outer(d.elements);
  ASSERT_EQ(optimised.size(), 1u);
  EXPECT_EQ(optimised.front().Area(), 9.0);
  EXPECT_EQ(optimised.front().m_Chain.size(), 4u);
  EXPECT_EQ(optimised.front().m_MergedElements.size(), 8u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoopPassesTest, SeparatePartsEachGetAnOuterLoopUnlessInsideOne) {
  Drawing d;
  d.Square(0, 0, 10);
  d.Square(2, 2, 2);  // inside the first: no outer loop of its own
  d.Square(20, 0, 1);
  d.Polygon({{30, 0}, {32, 0}, {31, 1}});
  d.Polygon({{35, 0}, {37, 0}, {36, 1}});
  d.Line(32, 0, 35, 0);  // a bridge: both triangles get a loop
  const LoopList outer = Outer(d.elements);
  std::vector<double> areas;
  for (const CTndClosedLoop& l : outer) areas.push_back(l.Area());
  std::sort(areas.begin(), areas.end());
  EXPECT_EQ(areas, (std::vector<double>{1.0, 1.0, 1.0, 100.0}));
}

TEST_F(LoopPassesTest, CircleCutByAChordGivesBothPartsWithTheirArcs) {
  // Unit circle cut at x = 0.6: the chord meets it at (0.6, +-0.8).
  Drawing d;
  const double a = std::atan2(0.8, 0.6);
  d.Add(enginetest::Arc(AcGePoint2d(0, 0), 1.0, -a, a));
  d.Add(enginetest::Arc(AcGePoint2d(0, 0), 1.0, a, 2 * kPi - a));
  d.Line(0.6, -0.8, 0.6, 0.8);
  const double cap = 0.5 * (2 * a - std::sin(2 * a));
  LoopList faces = Faces(d.elements);
  ASSERT_EQ(faces.size(), 2u);
  std::vector<double> areas;
  for (const CTndClosedLoop& f : faces) {
    VertexList outline;
    EXPECT_EQ(LoopToVertices(f.m_Chain, outline), StatusOk);
    EXPECT_EQ(outline.size(), 2u);
    const double area = BulgeArea(outline);
    EXPECT_LT(area, 0.0);  // the walk runs clockwise
    areas.push_back(-area);
    EXPECT_NEAR(f.Area(), -area, 0.01);  // the ring is the sampled outline
  }
  std::sort(areas.begin(), areas.end());
  EXPECT_NEAR(areas[0], cap, 1e-9);
  EXPECT_NEAR(areas[1], kPi - cap, 1e-9);
}

TEST_F(LoopPassesTest, ArcLeavingAlmostAlongALineIsRankedByItsTangent) {
  // A half disc (arc from (0, 0) over (1, 1) to (0, 2), closed by x = 0) with
  // a small triangle in its lower corner. At (0, 0) the arc leaves due east,
  // below the triangle's side at 10 degrees; the chord to the arc's quarter
  // point would rise at 22.5 degrees and rank it above that side.
  Drawing d;
  d.Add(enginetest::Arc(AcGePoint2d(0, 1), 1.0, -kPi / 2, kPi / 2));
  const AcGePoint2d p(0.2 * std::cos(kPi / 18), 0.2 * std::sin(kPi / 18));
  d.Line(0, 0, p.x, p.y);
  d.Line(p.x, p.y, 0, 0.5);
  d.Line(0, 0, 0, 0.5);
  d.Line(0, 0.5, 0, 2);
  const double triangle = 0.5 * p.x * 0.5;
  std::vector<double> areas;
  for (const CTndClosedLoop& f : Faces(d.elements)) areas.push_back(f.Area());
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], triangle, 1e-12);
  EXPECT_NEAR(areas[1], kPi / 2 - triangle, 2e-3);
}

// Arcs that leave a node along one tangent are ordered by how they bend;
// arcs that cross at a very small angle by their tangents. Circles are drawn
// as half-circle arcs from (cx - r, cy) and (cx + r, cy).
TEST_F(LoopPassesTest, ArcsLeavingTogetherAreRankedByTheirBending) {
  auto circle = [](Drawing& d, double cx, double r) {
    d.Add(enginetest::Arc(AcGePoint2d(cx, 0), r, 0, kPi));
    d.Add(enginetest::Arc(AcGePoint2d(cx, 0), r, kPi, 2 * kPi));
  };
  auto segment = [](double r, double theta) { return 0.5 * r * r * (theta - std::sin(theta)); };
  const double h = 1e-3;  // half the chord of the lens of two nearly touching circles
  const double lens = 2 * segment(1, 2 * std::asin(h));
  struct Case {
    const char* name;
    std::function<void(Drawing&)> draw;
    std::vector<double> areas;  // ascending
  };
  const std::vector<Case> cases{
      {"circle inside a circle, touching it", [&](Drawing& d) { circle(d, 2, 2), circle(d, 1, 1); }, {kPi, 3 * kPi}},
      {"circles touching outside", [&](Drawing& d) { circle(d, -1, 1), circle(d, 1, 1); }, {kPi, kPi}},
      {"touching circles and their common tangent",
       [&](Drawing& d) {
         circle(d, 2, 2);
         circle(d, 1, 1);
         d.Line(0, -3, 0, 0);
         d.Line(0, 0, 0, 3);
         d.Line(0, 3, -1, 3);
         d.Line(-1, 3, -1, -3);
         d.Line(-1, -3, 0, -3);
       },
       {kPi, 6, 3 * kPi}},
      {"circles crossing at a small angle",
       [&](Drawing& d) {
         const double half = std::asin(h), c = std::sqrt(1 - h * h);
         d.Add(enginetest::Arc(AcGePoint2d(-c, 0), 1, half, 2 * kPi - half));
         d.Add(enginetest::Arc(AcGePoint2d(-c, 0), 1, -half, half));
         d.Add(enginetest::Arc(AcGePoint2d(c, 0), 1, kPi + half, 3 * kPi - half));
         d.Add(enginetest::Arc(AcGePoint2d(c, 0), 1, kPi - half, kPi + half));
       },
       {lens, kPi - lens, kPi - lens}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Drawing d;
    k.draw(d);
    std::vector<double> areas;
    for (const CTndClosedLoop& f : Faces(d.elements)) areas.push_back(f.Area());
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), k.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], k.areas[i], 0.1 * k.areas[i]) << i;
  }
}

TEST_F(LoopPassesTest, CurveReachingLeftOfEveryNodeDoesNotHideAFace) {
  // A spline bulging to x = -0.475 between (0.5, 1) and (0.5, -1), closed by
  // x = 0.5, with a node at (0, 0) joined to both ends: the leftmost node lies
  // inside the left face, not outside the drawing.
  Drawing d;
  d.Add(enginetest::Spline({{0.5, 1}, {-0.8, 1}, {-0.8, -1}, {0.5, -1}}));
  d.Line(0.5, -1, 0.5, 1);
  d.Line(0, 0, 0.5, 1);
  d.Line(0, 0, 0.5, -1);
  // The region inside the spline and x = 0.5, by Green's theorem on the curve.
  double whole = 0.0;
  const int n = 20000;
  auto bez = [](double t) {
    const double u = 1 - t;
    return AcGePoint2d(0.5 * u * u * u - 0.8 * 3 * u * u * t - 0.8 * 3 * u * t * t + 0.5 * t * t * t,
                       u * u * u + 3 * u * u * t - 3 * u * t * t - t * t * t);
  };
  for (int i = 0; i < n; ++i) {
    const AcGePoint2d a = bez(double(i) / n), b = bez(double(i + 1) / n);
    whole += 0.5 * (a.x * b.y - b.x * a.y);
  }
  whole += 0.5 * (0.5 * 1 - 0.5 * -1);  // the segment from (0.5, -1) up to (0.5, 1)
  const double triangle = 0.5;

  std::vector<double> areas;
  for (const CTndClosedLoop& f : Faces(d.elements)) areas.push_back(f.Area());
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NEAR(areas[0], triangle, 1e-12);
  EXPECT_NEAR(areas[1], whole - triangle, 1e-3);

  const LoopList outer = Outer(d.elements);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_NEAR(outer.front().Area(), whole, 1e-3);
}

TEST_F(LoopPassesTest, EveryPassTakesSomethingOutOfABrokenGraph) {
  // A graph whose entries name a node that is not there: the walks cannot
  // close, yet both passes end, and each coded box shows once.
  Drawing d;
  for (int k = 0; k < 5; ++k) d.Square(3.0 * k, 0, 1);
  for (auto* pass : {&TraceOuterLoops, &TraceFaceLoops}) {
    NodeMap graph = BuildNodeGraph(d.elements);
    for (auto& node : graph) {
      if (node.first % 4 != 1) continue;
      NodeSet broken;
      for (CTndBoundaryNode b : node.second) {
        b.m_NodeId = 9999;
        broken.insert(b);
      }
      node.second.swap(broken);
    }
    LoopList loops;
    pass(graph, loops);
    EXPECT_TRUE(graph.empty());
    std::vector<std::wstring> boxes = Boxes();
    std::set<std::wstring> distinct(boxes.begin(), boxes.end());
    EXPECT_EQ(distinct.size(), boxes.size());
    EXPECT_FALSE(boxes.empty());
  }
}

// ---- literal forms of the passes, for comparison: whole-graph pruning after
// every removal, and every outer loop tried in list order.

void LiteralRemoveEdge(NodeMap& map, const CTndBoundaryNode& edge) {
  for (auto& node : map) node.second.erase(edge);
  PruneDeadEnds(map);
}

void LiteralRemoveLoopEdges(NodeMap& map, const EdgeChain& chain) {
  std::vector<NodeIterator> touched;
  for (const ChainEntry& step : chain) {
    NodeIterator x;
    if (LinkedNode(step.entry.m_Link, x)) ClearNodeEdges(map, x, touched);
  }
  PruneDeadEnds(map);
}

void LiteralFaces(NodeMap& graph, LoopList& loops) {
  EdgeChain chain;
  while (!graph.empty()) {
    bool lasso = false;
    CTndBoundaryNode closing;
    TraceClosedLoop(graph, chain, FaceDirection, lasso, closing);
    CTndBoundaryNode edge;
    if (!lasso && chain.size() >= 2) {
      edge = chain.FindStep(1.0f)->entry;
      loops.emplace_back(chain);
      if (loops.back().Area() < 0) loops.pop_back();
    } else {
      ASSERT_TRUE(lasso && !chain.empty());
      edge = closing;
    }
    chain.clear();
    LiteralRemoveEdge(graph, edge);
  }
}

void LiteralOuter(NodeMap& graph, LoopList& loops) {
  EdgeChain chain;
  while (!graph.empty()) {
    bool lasso = false;
    CTndBoundaryNode closing;
    TraceClosedLoop(graph, chain, OuterDirection, lasso, closing);
    ASSERT_FALSE(chain.empty());
    LiteralRemoveLoopEdges(graph, chain);
    if (chain.size() >= 2) {
      loops.emplace_back(chain);
      if (loops.back().Area() < 0) loops.pop_back();
    }
    chain.clear();
    for (auto l = loops.begin(); !graph.empty() && l != loops.end();) {
      const CTndBoundaryNode& b = *graph.begin()->second.begin();
      const AcGePoint3d p = EdgeEndPoint(b, static_cast<std::int16_t>(1 - b.m_End));
      if (boost::geometry::within(AcGePoint2d(p.x, p.y), l->m_Polygon)) {
        ExtractConnectedNodes(graph);
        l = loops.begin();
      } else {
        ++l;
      }
    }
  }
}

// Random planar drawings: a grid of cells with random inner walls missing and
// random squares (some nested) in free space; every bounded region of cells is
// one face.
struct RandomCells {
  int n;
  std::vector<char> wallRight, wallUp;  // wall on the right / upper side of cell (i, j)
  Drawing d;

  RandomCells(std::mt19937& rng, int size, double keep) : n(size) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    wallRight.assign(n * n, 0);
    wallUp.assign(n * n, 0);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        wallRight[i * n + j] = i == n - 1 || u(rng) < keep;
        wallUp[i * n + j] = j == n - 1 || u(rng) < keep;
        if (wallRight[i * n + j]) d.Line(i + 1, j, i + 1, j + 1);
        if (wallUp[i * n + j]) d.Line(i, j + 1, i + 1, j + 1);
      }
    }
    for (int k = 0; k < n; ++k) d.Line(0, k, 0, k + 1), d.Line(k, 0, k + 1, 0);
  }
  // Cells joined across missing walls; the number of cells of each region.
  std::vector<int> Regions(std::vector<int>& regionOf) const {
    regionOf.assign(n * n, -1);
    std::vector<int> sizes;
    for (int start = 0; start < n * n; ++start) {
      if (regionOf[start] >= 0) continue;
      const int r = static_cast<int>(sizes.size());
      sizes.push_back(0);
      std::vector<int> stack{start};
      regionOf[start] = r;
      while (!stack.empty()) {
        const int c = stack.back();
        stack.pop_back();
        ++sizes[r];
        const int i = c / n, j = c % n;
        auto visit = [&](int ni, int nj) {
          const int k = ni * n + nj;
          if (regionOf[k] < 0) regionOf[k] = r, stack.push_back(k);
        };
        if (i + 1 < n && !wallRight[c]) visit(i + 1, j);
        if (i > 0 && !wallRight[c - n]) visit(i - 1, j);
        if (j + 1 < n && !wallUp[c]) visit(i, j + 1);
        if (j > 0 && !wallUp[c - 1]) visit(i, j - 1);
      }
    }
    return sizes;
  }
};

TEST_F(LoopPassesTest, FacesAreTheRegionsOfCellsOnRandomDrawings) {
  std::mt19937 rng(99);
  for (int round = 0; round < 25; ++round) {
    RandomCells cells(rng, 4 + round % 9, 0.35 + 0.02 * (round % 10));
    std::vector<int> regionOf;
    const std::vector<int> sizes = cells.Regions(regionOf);
    LoopList faces = Faces(cells.d.elements);
    ASSERT_EQ(FindIslands(faces), StatusOk);
    // Each region is one face: the cells inside it and inside none of its
    // islands are the region's, and its area less its islands' is their number.
    std::vector<int> seen(sizes.size(), 0);
    for (const CTndClosedLoop& f : faces) {
      std::set<int> regions;
      int count = 0;
      for (int c = 0; c < cells.n * cells.n; ++c) {
        const AcGePoint2d centre(c / cells.n + 0.5, c % cells.n + 0.5);
        if (!boost::geometry::within(centre, f.m_Polygon)) continue;
        bool inIsland = false;
        for (const LoopRef& island : f.m_Islands) inIsland = inIsland || boost::geometry::within(centre, island->m_Polygon);
        if (inIsland) continue;
        regions.insert(regionOf[c]);
        ++count;
      }
      ASSERT_EQ(regions.size(), 1u) << "round " << round;
      const int r = *regions.begin();
      ++seen[r];
      EXPECT_EQ(count, sizes[r]) << "round " << round;
      double area = f.Area();
      for (const LoopRef& island : f.m_Islands) area -= island->Area();
      EXPECT_NEAR(area, sizes[r], 1e-9) << "round " << round;
    }
    for (std::size_t r = 0; r < sizes.size(); ++r) EXPECT_EQ(seen[r], 1) << "round " << round << " region " << r;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoopPassesTest, PassesGiveTheLoopsOfTheirLiteralForms) {
  std::mt19937 rng(2718);
  for (int round = 0; round < 30; ++round) {
    RandomCells cells(rng, 3 + round % 8, 0.3 + 0.03 * (round % 12));
    // Free-standing squares, some inside others, and a bridged pair.
    const double off = cells.n + 2.0;
    for (int k = 0; k < 1 + round % 4; ++k) {
      cells.d.Square(off + 10.0 * k, 0, 8);
      if (k % 2 == 0) cells.d.Square(off + 10.0 * k + 2, 2, 3);
      if (k % 3 == 0) cells.d.Square(off + 10.0 * k + 2.5, 2.5, 1);
    }
    cells.d.Square(-10, 0, 2);
    cells.d.Square(-6, 0, 2);
    cells.d.Line(-8, 1, -6, 1);
    for (const int optimise : {0, 1}) {
      GlobalSettings->m_optimize_boundary = optimise;
      NodeMap graph = BuildNodeGraph(cells.d.elements);
      NodeMap literal = CopyNodeMap(graph);
      NodeMap outerGraph = CopyNodeMap(graph), literalOuterGraph = CopyNodeMap(graph);
      LoopList fast, slow, fastOuter, slowOuter;
      TraceFaceLoops(graph, fast);
      LiteralFaces(literal, slow);
      ASSERT_EQ(Keys(fast).size(), Keys(slow).size());
      const auto fk = Keys(fast), sk = Keys(slow);
      for (std::size_t i = 0; i < fk.size(); ++i) {
        EXPECT_EQ(fk[i].elements, sk[i].elements) << "round " << round;
        EXPECT_EQ(fk[i].area, sk[i].area);
      }
      TraceOuterLoops(outerGraph, fastOuter);
      LiteralOuter(literalOuterGraph, slowOuter);
      const auto fo = Keys(fastOuter), so = Keys(slowOuter);
      ASSERT_EQ(fo.size(), so.size()) << "round " << round;
      for (std::size_t i = 0; i < fo.size(); ++i) EXPECT_EQ(fo[i].elements, so[i].elements) << "round " << round;
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

// The faces of a pass over the elements that is cancelled at its k-th poll.
LoopList FacesCutAtPoll(const ElementList& elements, long k) {
  NodeMap graph = BuildNodeGraph(elements);
  SetAbortAtPoll(k);
  LoopList faces;
  try {
    TraceFaceLoops(graph, faces);
  } catch (const tnd_exception& e) {
    EXPECT_TRUE(IsAbort(e));
  }
  SetAbortAtPoll(-1);
  ClearAbort();
  return faces;
}

TEST_F(LoopPassesTest, CancellationEmptiesNothingItShouldKeep) {
  Drawing d;
  GridOfCells(d, 4);
  SetAbortAtPoll(0);
  {
    NodeMap graph = BuildNodeGraph(d.elements);
    LoopList faces;
    TraceFaceLoops(graph, faces);
  }
  const long polls = PollCount();
  for (long k = 1; k <= polls; k += 3) {
    const LoopList faces = FacesCutAtPoll(d.elements, k);
    for (const CTndClosedLoop& f : faces) EXPECT_EQ(f.Area(), 1.0);
  }
}

// A pass cut short keeps the faces it had walked, as the whole pass makes
// them and in its order, and a later cut keeps at least as many.
TEST_F(LoopPassesTest, CancelledFacePassKeepsAPrefixOfTheFaces) {
  std::mt19937 rng(4242);
  RandomCells cells(rng, 6, 0.5);
  for (const int optimise : {0, 1}) {
    GlobalSettings->m_optimize_boundary = optimise;
    SetAbortAtPoll(0);
    LoopList whole;
    {
      NodeMap graph = BuildNodeGraph(cells.d.elements);
      TraceFaceLoops(graph, whole);
    }
    const long polls = PollCount();
    ASSERT_GT(whole.size(), 3u);
    std::size_t kept = 0;
    for (long k = 1; k <= polls; ++k) {
      const LoopList faces = FacesCutAtPoll(cells.d.elements, k);
      ASSERT_LE(faces.size(), whole.size());
      EXPECT_GE(faces.size(), kept) << "abort at poll " << k;
      kept = faces.size();
      auto w = whole.begin();
      for (const CTndClosedLoop& f : faces) {
        const LoopRing& a = f.OuterRing();
        const LoopRing& b = (w++)->OuterRing();
        ASSERT_EQ(a.size(), b.size()) << "abort at poll " << k;
        for (std::size_t i = 0; i < a.size(); ++i) {
          EXPECT_EQ(a[i].x, b[i].x);
          EXPECT_EQ(a[i].y, b[i].y);
        }
      }
    }
    EXPECT_EQ(kept, whole.size());
  }
}

}  // namespace
