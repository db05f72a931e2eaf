// Curve-curve intersection speed: line x arc pairs (random in a 10 x 10
// square, a third of them with overlapping boxes; and only such pairs) and
// pairs of 6-pole cubic NURBS curves in the same square (nearly all
// overlapping, about three crossings a pair). us_per_pair is microseconds a
// pair (the library prints it with an "s").
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

namespace {
constexpr int kPairs = 4096;

struct Pairs {
  std::vector<std::unique_ptr<AcGeCurve2d>> a, b;
};

const Pairs& lineArcPairs() {
  static const Pairs p = [] {
    Pairs r;
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> u(0, 10), ang(0, 2 * std::numbers::pi), rad(1, 4);
    for (int i = 0; i < kPairs; ++i) {
      r.a.push_back(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(u(rng), u(rng)), AcGePoint2d(u(rng), u(rng))));
      const double s = ang(rng);
      r.b.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(u(rng), u(rng)), rad(rng), s, s + ang(rng)));
    }
    return r;
  }();
  return p;
}

// Only pairs whose boxes overlap: what the engine's spatial index hands over.
const Pairs& lineArcOverlappingPairs() {
  static const Pairs p = [] {
    Pairs r;
    std::mt19937 rng(44);
    std::uniform_real_distribution<double> u(0, 10), ang(0, 2 * std::numbers::pi), rad(1, 4);
    while (static_cast<int>(r.a.size()) < kPairs) {
      auto line = std::make_unique<AcGeLineSeg2d>(AcGePoint2d(u(rng), u(rng)), AcGePoint2d(u(rng), u(rng)));
      const double s = ang(rng);
      auto arc = std::make_unique<AcGeCircArc2d>(AcGePoint2d(u(rng), u(rng)), rad(rng), s, s + ang(rng));
      if (!line->box().overlaps(arc->box(), 0.0)) continue;
      r.a.push_back(std::move(line));
      r.b.push_back(std::move(arc));
    }
    return r;
  }();
  return p;
}

std::unique_ptr<AcGeNurbCurve2d> randomCubic(std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 10);
  std::vector<AcGePoint2d> ctrl;
  for (int i = 0; i < 6; ++i) ctrl.emplace_back(u(rng), u(rng));
  return std::make_unique<AcGeNurbCurve2d>(3, AcGeKnotVector({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}), ctrl);
}

const Pairs& nurbsPairs() {
  static const Pairs p = [] {
    Pairs r;
    std::mt19937 rng(43);
    for (int i = 0; i < kPairs; ++i) {
      r.a.push_back(randomCubic(rng));
      r.b.push_back(randomCubic(rng));
    }
    return r;
  }();
  return p;
}

void runPairs(benchmark::State& state, const Pairs& p) {
  long points = 0, pairs = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const AcGeCurveCurveInt2d cci(*p.a[i], *p.b[i]);
      points += cci.numIntPoints();
      benchmark::DoNotOptimize(points);
    }
    pairs += kPairs;
  }
  state.SetItemsProcessed(pairs);
  state.counters["points_per_pair"] = static_cast<double>(points) / static_cast<double>(pairs);
  state.counters["us_per_pair"] = benchmark::Counter(static_cast<double>(pairs) * 1e-6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LineArcPairs(benchmark::State& state) { runPairs(state, lineArcPairs()); }
void BM_LineArcOverlappingPairs(benchmark::State& state) { runPairs(state, lineArcOverlappingPairs()); }
void BM_NurbsCubic6Pairs(benchmark::State& state) { runPairs(state, nurbsPairs()); }

// A grid of n horizontal and n vertical lines, every pair tried: n^2 crossings.
void BM_LineGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<AcGeLineSeg2d> lines;
  for (int i = 0; i < n; ++i) {
    lines.emplace_back(AcGePoint2d(0, i + 0.5), AcGePoint2d(n, i + 0.5));
    lines.emplace_back(AcGePoint2d(i + 0.5, 0), AcGePoint2d(i + 0.5, n));
  }
  long pairs = 0;
  for (auto _ : state) {
    long points = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      for (size_t j = i + 1; j < lines.size(); ++j) {
        const AcGeCurveCurveInt2d cci(lines[i], lines[j]);
        points += cci.numIntPoints();
        ++pairs;
      }
    benchmark::DoNotOptimize(points);
  }
  state.SetItemsProcessed(pairs);
}

BENCHMARK(BM_LineArcPairs);
BENCHMARK(BM_LineArcOverlappingPairs);
BENCHMARK(BM_NurbsCubic6Pairs);
BENCHMARK(BM_LineGrid)->Arg(64);
}  // namespace

BENCHMARK_MAIN();
