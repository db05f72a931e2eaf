// ComputeBoundaries on generated drawings at two sizes a factor of ten apart
// (in curves): the time of one run and the peak memory it takes beyond what
// the drawing already holds, so that the growth from one size to the next
// shows how the run scales.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>

#include <cstddef>
#include <functional>
#include <new>

#include "engine/compute.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "platform/db/host_services.h"
#include "platform/win/message_box.h"
#include "tests/support/generated_drawings.h"

// Every allocation of the program is counted, so the peak of one run is known.
namespace {
std::atomic<std::size_t> BytesInUse{0};
std::atomic<std::size_t> PeakBytes{0};
void* Counted(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = BytesInUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = PeakBytes.load();
  while (now > peak && !PeakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Uncounted(void* p) noexcept {
  if (!p) return;
  BytesInUse.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

using Generator = std::function<std::vector<AcDbObjectId>(AcDbDatabase&, int)>;

void RunOnce(benchmark::State& state, const Generator& generate) {
  win::SetMessageBoxAutoAnswer(1);
  SetSettingsFilePath(L"/dev/null/none");
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  const std::vector<AcDbObjectId> ids = generate(db, static_cast<int>(state.range(0)));
  CAppContext app;
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  RunMode.m_Variant = VariantBuildAll;
  std::size_t loops = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto context = std::make_unique<CDivData>();
    CollectEntities(*context, ids, context->m_InputEntities);
    const std::size_t before = BytesInUse.load();
    PeakBytes.store(before);
    state.ResumeTiming();
    ComputeBoundaries(*context);
    state.PauseTiming();
    peak = std::max(peak, PeakBytes.load() - before);
    loops = context->m_Loops.size();
    context.reset();
    state.ResumeTiming();
  }
  state.counters["curves"] = static_cast<double>(ids.size());
  state.counters["loops"] = static_cast<double>(loops);
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

void BM_GridOfLines(benchmark::State& state) {
  RunOnce(state, [](AcDbDatabase& db, int n) { return generated::GridOfLines(db, n); });
}
void BM_RandomSegments(benchmark::State& state) {
  RunOnce(state, [](AcDbDatabase& db, int n) { return generated::RandomSegments(db, n, 1000.0, 40.0, 5); });
}
void BM_CirclesAndArcs(benchmark::State& state) {
  RunOnce(state, [](AcDbDatabase& db, int n) { return generated::CirclesAndArcs(db, n); });
}
void BM_SquaresWithGaps(benchmark::State& state) {
  RunOnce(state, [](AcDbDatabase& db, int n) { return generated::SquaresWithGaps(db, n, 10.0, 0.001); });
}

}  // namespace

// Sizes in cells or shapes per side (squares: curves grow with the square), or
// in segments: each pair is a factor of ten apart in curves.
BENCHMARK(BM_GridOfLines)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomSegments)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclesAndArcs)->Arg(20)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquaresWithGaps)->Arg(20)->Arg(63)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
