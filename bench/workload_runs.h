#pragma once
// The one main of the programs that compare the engine with its peers: it
// registers one Google Benchmark per workload, named "<prefix><kind>/<size>"
// (the standard rows, or those given as --workload=KIND/SIZE), and reports the
// counters that scripts/bench-peers reads:
//   faces     bounded faces found in the last iteration
//   expected  the faces there are: known by construction, or else counted by
//             Euler's formula on the workload cut at its crossings (for the
//             peers, on their polygons for circles)
//   peak_MiB  the process's peak resident memory after the runs
//   base_MiB  its resident memory when main started, before any input
// A program runs one computation per iteration on input built outside the
// timing, so the time is the computation's alone.

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/noding.h"
#include "bench/process_memory.h"
#include "bench/workload.h"

namespace workload {

// Runs the computation on w once per iteration of state; returns the faces of the last.
using ComputeFn = std::function<long long(benchmark::State&, const Workload&)>;

struct Program {
  std::string prefix;  // benchmark name prefix ("" or "graph/")
  ComputeFn compute;
  // A peer: gets polygons for circles and leaves gaps open.
  bool peer = false;
};

inline int RunPrograms(int argc, char** argv, const std::vector<Program>& programs) {
  const double base = ResidentMiB();
  std::vector<std::pair<std::string, int>> runs;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--workload=", 11) == 0) {
      const std::string row = a + 11;
      const auto slash = row.find('/');
      if (slash == std::string::npos) {
        fprintf(stderr, "--workload takes KIND/SIZE, not %s\n", row.c_str());
        return 2;
      }
      runs.emplace_back(row.substr(0, slash), std::stoi(row.substr(slash + 1)));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (runs.empty()) runs = StandardRuns();
  for (const Program& program : programs) {
    for (const auto& [kind, size] : runs) {
      const std::string name = program.prefix + kind + "/" + std::to_string(size);
      benchmark::RegisterBenchmark(name.c_str(), [program, kind = kind, size = size, base](benchmark::State& state) {
        const Workload w = Make(kind, size);
        long long faces = -1;
        try {
          faces = program.compute(state, w);
        } catch (const std::exception& e) {
          state.SkipWithError(e.what());
          return;
        }
        state.counters["faces"] = double(faces);
        long long expected = program.peer ? w.expectedPeerFaces : w.expectedFaces;
        if (expected < 0) expected = program.peer ? Node(LineWork(w), {}).Faces() : Node(w).Faces();
        state.counters["expected"] = double(expected);
        state.counters["peak_MiB"] = PeakResidentMiB();
        state.counters["base_MiB"] = base;
      })->Unit(benchmark::kMillisecond);
    }
  }
  int n = int(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace workload
