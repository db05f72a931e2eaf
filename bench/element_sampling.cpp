// The sampling on the hot path of large runs: making spline and ellipse
// elements (division, thinning, the bulk-loaded sample tree), their enclosing
// polygons, and the sample tree built in bulk against value by value.

// g++ 12 sees an uninitialised read inside the R*-tree's reinsertion (a false
// alarm in Boost's inlined code) when a tree is filled value by value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/element.h"
#include "engine/tolerance.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/knot_vector.h"
#include "platform/ge/nurb_curve2d.h"

namespace {

void SetMainFuzz(double main) {
  CTndTolerance record;
  ComputeFuzz(record, {}, 1, main);
}

AcGeNurbCurve2d* RandomCubic(std::mt19937& rng, int poles) {
  std::uniform_real_distribution<double> u(0, 100);
  std::vector<AcGePoint2d> cps;
  for (int i = 0; i < poles; ++i) cps.emplace_back(u(rng), u(rng));
  std::vector<double> knots(4, 0.0);
  for (int i = 1; i < poles - 3; ++i) knots.push_back(i);
  for (int i = 0; i < 4; ++i) knots.push_back(poles - 3);
  return new AcGeNurbCurve2d(3, AcGeKnotVector(knots, 1e-9), cps);
}

// Main tolerance 0.05 on a 100 x 100 drawing: a few thousand samples per spline.
void BM_SplineElement(benchmark::State& state) {
  SetMainFuzz(0.05);
  std::mt19937 rng(1);
  std::size_t samples = 0;
  for (auto _ : state) {
    CTndElement e(RandomCubic(rng, 6), SplineType);
    samples += e.GetSamples().size();
    benchmark::DoNotOptimize(e.m_Box);
  }
  state.counters["samples"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(static_cast<std::int64_t>(samples));
}
BENCHMARK(BM_SplineElement);

void BM_EllipseElement(benchmark::State& state) {
  SetMainFuzz(0.05);
  std::size_t samples = 0;
  for (auto _ : state) {
    CTndElement e(new AcGeEllipArc2d({50, 50}, {1, 0}, {0, 1}, 40, 10), EllipseType);
    samples += e.GetSamples().size();
    benchmark::DoNotOptimize(e.m_Box);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(samples));
}
BENCHMARK(BM_EllipseElement);

void BM_EnclosingPolygon(benchmark::State& state) {
  SetMainFuzz(0.05);
  std::mt19937 rng(2);
  const ElementType type = static_cast<ElementType>(state.range(0));
  std::unique_ptr<CTndElement> e;
  if (type == SplineType)
    e = std::make_unique<CTndElement>(RandomCubic(rng, 6), SplineType);
  else if (type == EllipseType)
    e = std::make_unique<CTndElement>(new AcGeEllipArc2d({50, 50}, {1, 0}, {0, 1}, 40, 10), EllipseType);
  else
    e = std::make_unique<CTndElement>(new AcGeCircArc2d({50, 50}, 40), CircleType);
  std::vector<Segment> segments;
  for (auto _ : state) {
    segments.clear();
    e->BuildEnclosingPolygon(segments, 6, 10);
    benchmark::DoNotOptimize(segments.data());
  }
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_EnclosingPolygon)->Arg(CircleType)->Arg(SplineType)->Arg(EllipseType);

// The sample tree: bulk loading (packing) against inserting value by value.
void BM_SampleTree(benchmark::State& state) {
  const bool bulk = state.range(0) != 0;
  std::vector<SampleTreeValue> values;
  for (std::size_t i = 0; i < 4000; ++i) {
    const double t = static_cast<double>(i) * 0.01;
    values.emplace_back(AcGePoint2d(50 + 40 * std::cos(t), 50 + 10 * std::sin(3 * t)), i);
  }
  for (auto _ : state) {
    if (bulk) {
      SampleTree tree(values.begin(), values.end());
      benchmark::DoNotOptimize(tree.size());
    } else {
      SampleTree tree;
      for (const SampleTreeValue& v : values) tree.insert(v);
      benchmark::DoNotOptimize(tree.size());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4000);
}
BENCHMARK(BM_SampleTree)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
