// The loop stage on generated drawings: node graph, face and outer walks,
// island nesting and outlines; the point grid with and without a far outlier;
// and, when GEOS is installed, its polygonizer on the same segments.
//
//   bench_engine_graph --benchmark_filter=Squares   (1e3 and 1e4 squares: the growth)

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/closed_loop.h"
#include "engine/element_list.h"
#include "engine/islands.h"
#include "engine/loop_passes.h"
#include "engine/node_graph.h"
#include "engine/point_grid.h"
#include "engine/tolerance.h"
#include "host/settings.h"
#include "platform/ge/line_seg2d.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"

#ifdef ORVELLE_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

struct Segment2 {
  double x0, y0, x1, y1;
};

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  win::SetTerminalSink([](std::string_view) {});
  GlobalSettings = std::make_unique<BoundarySettings>();
  GlobalSettings->m_island_detection = 1;
  GlobalSettings->m_optimize_boundary = 1;
  CTndTolerance record;
  ComputeFuzz(record, {}, 1, 0.01);
}

// n unit squares, two units apart.
std::vector<Segment2> Squares(int n) {
  std::vector<Segment2> s;
  const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
  for (int k = 0; k < n; ++k) {
    const double x = 2.0 * (k % side), y = 2.0 * (k / side);
    s.push_back({x, y, x + 1, y});
    s.push_back({x + 1, y, x + 1, y + 1});
    s.push_back({x + 1, y + 1, x, y + 1});
    s.push_back({x, y + 1, x, y});
  }
  return s;
}

// An n x n grid of unit cells, each wall one segment.
std::vector<Segment2> Grid(int n) {
  std::vector<Segment2> s;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j < n; ++j) {
      s.push_back({double(i), double(j), double(i), double(j + 1)});
      s.push_back({double(j), double(i), double(j + 1), double(i)});
    }
  }
  return s;
}

// n unit squares inside one frame: one loop with n islands.
std::vector<Segment2> SquaresInFrame(int n) {
  std::vector<Segment2> s = Squares(n);
  const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
  const double far = 2.0 * side + 1;
  for (Segment2 f : std::vector<Segment2>{{-1, -1, far, -1}, {far, -1, far, far}, {far, far, -1, far}, {-1, far, -1, -1}})
    s.push_back(f);
  return s;
}

ElementList Elements(const std::vector<Segment2>& segments) {
  ElementList list;
  for (const Segment2& s : segments)
    list.push_back(std::make_unique<CTndElement>(new AcGeLineSeg2d(AcGePoint2d(s.x0, s.y0), AcGePoint2d(s.x1, s.y1)),
                                                 LineType));
  return list;
}

// What the driver does after the clean-up: graph, outer loops on a copy,
// faces, islands and their outlines.
void LoopStage(benchmark::State& state, const std::vector<Segment2>& segments) {
  Setup();
  const ElementList elements = Elements(segments);
  std::size_t loops = 0;
  for (auto _ : state) {
    NodeMap graph = BuildNodeGraph(elements);
    NodeMap copy = CopyNodeMap(graph);
    LoopList outer, faces;
    TraceOuterLoops(copy, outer);
    TraceFaceLoops(graph, faces);
    FindIslands(faces);
    for (CTndClosedLoop& loop : faces) BuildIslandOutlines(loop);
    loops = faces.size();
    benchmark::DoNotOptimize(outer.size());
  }
  state.counters["faces"] = static_cast<double>(loops);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * segments.size()));
  win::TakeMessageBoxes();
}

void BM_Squares(benchmark::State& state) { LoopStage(state, Squares(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_Squares)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SquaresInFrame(benchmark::State& state) { LoopStage(state, SquaresInFrame(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_SquaresInFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Grid(benchmark::State& state) { LoopStage(state, Grid(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_Grid)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Near queries for every record of n random points at the radius that finds a
// handful, with and without one point a million spreads away.
void PointGridQueries(benchmark::State& state, bool outlier) {
  Setup();
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1000.0);
  GridPointArray base;
  for (std::size_t i = 0; i < n; ++i) base.push_back(GridPoint{u(rng), u(rng), {}});
  if (outlier) base.push_back(GridPoint{1e9, 1e9, {}});
  const double r = 1000.0 * std::sqrt(4.0 / double(n));
  std::size_t found = 0;
  for (auto _ : state) {
    GridPointArray points = base;
    PointGrid grid(points);
    GridQueryResult result;
    for (const GridPoint& p : points) found += grid.QueryNear(AcGePoint2d(p.x, p.y), r, result);
  }
  state.counters["found/query"] = double(found) / double(state.iterations()) / double(base.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * base.size()));
}
// The same queries over the cell tables alone, one ring round the query's
// cell: what a grid sized by the count of points costs when an outlier packs
// the rest into one cell.
void CellTableQueries(benchmark::State& state, bool outlier) {
  Setup();
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1000.0);
  GridPointArray base;
  for (std::size_t i = 0; i < n; ++i) base.push_back(GridPoint{u(rng), u(rng), {}});
  if (outlier) base.push_back(GridPoint{1e9, 1e9, {}});
  const double r = 1000.0 * std::sqrt(4.0 / double(n));
  for (auto _ : state) {
    GridPointArray points = base;
    PointGrid grid(points);
    grid.setQueryPoints(points);
    GridQueryResult result;
    for (std::size_t q = 0; q < points.size(); ++q) {
      const std::uint64_t c = grid.CellIndex(AcGePoint2d(points[q].x, points[q].y));
      grid.QueryCell(c, q, r, result);
      grid.QueryRing(1, c, q, result, r);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * base.size()));
}
void BM_CellTables(benchmark::State& state) { CellTableQueries(state, false); }
void BM_CellTablesFarOutlier(benchmark::State& state) { CellTableQueries(state, true); }
BENCHMARK(BM_CellTables)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellTablesFarOutlier)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PointGrid(benchmark::State& state) { PointGridQueries(state, false); }
void BM_PointGridFarOutlier(benchmark::State& state) { PointGridQueries(state, true); }
BENCHMARK(BM_PointGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointGridFarOutlier)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef ORVELLE_HAVE_GEOS
// GEOS's polygonizer over the same segments: faces with their holes.
void GeosPolygonize(benchmark::State& state, const std::vector<Segment2>& segments) {
  GEOSContextHandle_t h = GEOS_init_r();
  std::size_t polygons = 0;
  for (auto _ : state) {
    std::vector<GEOSGeometry*> lines;
    lines.reserve(segments.size());
    for (const Segment2& s : segments) {
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 2, 2);
      GEOSCoordSeq_setXY_r(h, seq, 0, s.x0, s.y0);
      GEOSCoordSeq_setXY_r(h, seq, 1, s.x1, s.y1);
      lines.push_back(GEOSGeom_createLineString_r(h, seq));
    }
    GEOSGeometry* result = GEOSPolygonize_r(h, lines.data(), static_cast<unsigned>(lines.size()));
    polygons = static_cast<std::size_t>(GEOSGetNumGeometries_r(h, result));
    GEOSGeom_destroy_r(h, result);
    for (GEOSGeometry* g : lines) GEOSGeom_destroy_r(h, g);
  }
  state.counters["faces"] = static_cast<double>(polygons);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * segments.size()));
  GEOS_finish_r(h);
}
void BM_GeosSquares(benchmark::State& state) { GeosPolygonize(state, Squares(static_cast<int>(state.range(0)))); }
void BM_GeosGrid(benchmark::State& state) { GeosPolygonize(state, Grid(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_GeosSquares)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosGrid)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
