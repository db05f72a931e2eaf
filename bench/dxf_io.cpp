// DXF text in and out on a real drawing of 0.9 MB (mostly a thumbnail and the
// objects section): bytes per second of DXF text each way.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/dxf/document.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/writer.h"

namespace {

const std::string kDrawing = std::string(ORVELLE_CORPUS) + "/6_closed_loop_with_arcs.dxf";

std::string LoadOrSkip(benchmark::State& state) {
  std::string bytes, error;
  if (!ReadWholeFile(kDrawing, bytes, error)) state.SkipWithError(error.c_str());
  return bytes;
}

// File to raw model.
void BM_DxfParse(benchmark::State& state) {
  std::string bytes = LoadOrSkip(state);
  for (auto _ : state) {
    DxfReport report;
    DxfDocument doc = DxfDocument::Parse(bytes, report);
    benchmark::DoNotOptimize(doc.records.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxfParse)->Unit(benchmark::kMillisecond);

// Raw model to text.
void BM_DxfWriteText(benchmark::State& state) {
  std::string bytes = LoadOrSkip(state);
  DxfReport report;
  DxfDocument doc = DxfDocument::Parse(bytes, report);
  for (auto _ : state) {
    std::string text = WriteDxfText(doc);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxfWriteText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
