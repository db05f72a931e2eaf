// The element clean-up as the per-run driver runs it (grouping, then per group
// the first stage, closed elements, the second stage) on generated drawings:
// a grid of n x n lines (n^2 crossings, one group) and random short segments
// at constant density (many small groups, many loose ends and gaps). Each at
// two sizes a factor of ten apart, to show how the cost grows.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/duplicates.h"
#include "engine/element_list.h"
#include "engine/endpoint_fixing.h"
#include "engine/grouping.h"
#include "engine/intersection.h"
#include "engine/tolerance.h"
#include "platform/ge/line_seg2d.h"

namespace {

void SetMainFuzz(double main) {
  CTndTolerance record;
  ComputeFuzz(record, {}, 1, main);
}

void AddLine(ElementList& list, double x0, double y0, double x1, double y1) {
  list.push_back(new CTndElement(new AcGeLineSeg2d(AcGePoint2d(x0, y0), AcGePoint2d(x1, y1)), LineType));
}

// n horizontal and n vertical lines of length n - 1, one unit apart.
void GridOfLines(ElementList& list, int n) {
  for (int i = 0; i < n; ++i) {
    AddLine(list, 0, i, n - 1, i);
    AddLine(list, i, 0, i, n - 1);
  }
}

// Segments of length 0.5 to 2 in a square holding about one per unit area.
void RandomSegments(ElementList& list, int n) {
  std::mt19937 rng(5);
  const double side = std::sqrt(static_cast<double>(n));
  std::uniform_real_distribution<double> u(0, side), len(0.5, 2.0), ang(0, 6.283185307179586);
  for (int i = 0; i < n; ++i) {
    const double x = u(rng), y = u(rng), a = ang(rng), l = len(rng);
    AddLine(list, x, y, x + l * std::cos(a), y + l * std::sin(a));
  }
}

// The driver's element step: groups, then each group's clean-up.
std::size_t CleanUp(ElementList& elements) {
  ElementGroupList groups;
  GroupElements(elements, groups);
  ElementList gathered, closedAll;
  for (ElementGroup& group : groups) {
    ElementList list;
    for (ElementPosition p : group) list.splice(list.end(), elements, p);
    group.clear();
    CleanUpStage1(list);
    ElementList closed;
    MoveClosedElements(list, closed);
    ProcessClosedElements(closed);
    CleanUpStage2(list);
    closedAll.splice_back(closed);
    gathered.splice_back(list);
  }
  elements.splice_back(gathered);
  return elements.size() + closedAll.size();
}

// One clean-up per iteration of a drawing made afresh (not timed).
template <void (*Make)(ElementList&, int)>
void RunCleanUp(benchmark::State& state) {
  SetMainFuzz(0.1);
  const int n = static_cast<int>(state.range(0));
  std::size_t out = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ElementList list;
    Make(list, n);
    state.ResumeTiming();
    out = CleanUp(list);
    state.PauseTiming();
    list.clear();
    state.ResumeTiming();
  }
  state.counters["elements_out"] = static_cast<double>(out);
}

void BM_CleanUpGridOfLines(benchmark::State& state) {
  RunCleanUp<GridOfLines>(state);
  state.counters["crossings"] = static_cast<double>(state.range(0)) * static_cast<double>(state.range(0));
}
BENCHMARK(BM_CleanUpGridOfLines)->Arg(95)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CleanUpRandomSegments(benchmark::State& state) { RunCleanUp<RandomSegments>(state); }
BENCHMARK(BM_CleanUpRandomSegments)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The mutual intersection alone on the grid: its cost per crossing against
// the kernel's below.
void BM_IntersectGridOfLines(benchmark::State& state) {
  SetMainFuzz(0.1);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ElementList list;
    GridOfLines(list, n);
    state.ResumeTiming();
    IntersectAllElements(list);
    state.PauseTiming();
    list.clear();
    state.ResumeTiming();
  }
  state.counters["crossings"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_IntersectGridOfLines)->Arg(95)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The kernel alone: every crossing pair of the same grid intersected once,
// the floor the clean-up's cost per crossing is measured against.
void BM_KernelCrossingsOfGrid(benchmark::State& state) {
  SetMainFuzz(0.1);
  const int n = static_cast<int>(state.range(0));
  ElementList list;
  GridOfLines(list, n);
  std::vector<const CTndElement*> rows, columns;
  for (const CTndElement* e : list) (e->m_Curve->startPoint().y == e->m_Curve->endPoint().y ? rows : columns).push_back(e);
  std::size_t found = 0;
  ParamList a, b;
  for (auto _ : state) {
    for (const CTndElement* r : rows)
      for (const CTndElement* c : columns) {
        a.clear();
        b.clear();
        found += r->IntersectWith(*c, a, b) ? a.size() : 0;
      }
  }
  benchmark::DoNotOptimize(found);
  state.counters["crossings"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_KernelCrossingsOfGrid)->Arg(95)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
