// Every loop a full run finds on the shared workloads, one line per loop, so
// that a change to the engine can be checked to keep its results: run it
// before and after and compare the outputs (or their checksums).
//
//   bench_loop_digest [KIND/SIZE ...]      (default: the standard rows)
//
// Per workload: a header with the loop count and the summed area, then per
// loop in the run's order its area, outer ring size and box, first ring
// point, the island count and each island outline's vertex count.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/workload.h"
#include "engine/closed_loop.h"
#include "engine/compute.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings_file.h"
#include "bench/workload_drawing.h"
#include "platform/db/database.h"
#include "platform/db/host_services.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"

namespace {


void Digest(const std::string& kind, int size) {
  const workload::Workload w = workload::Make(kind, size);
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  const std::vector<AcDbObjectId> ids = workload::Drawing(db, w);
  {
    CAppContext app;
    RunMode.m_InterfaceMode = InterfaceCommandLine;
    RunMode.m_Variant = VariantBuildAll;
    auto context = std::make_unique<CDivData>();
    CollectEntities(*context, ids, context->m_InputEntities);
    ComputeBoundaries(*context);
    double total = 0.0;
    for (const CTndClosedLoop& loop : context->m_Loops) total += loop.Area();
    std::printf("%s loops %zu area %.9g\n", w.Name().c_str(), context->m_Loops.size(), total);
    for (const CTndClosedLoop& loop : context->m_Loops) {
      const LoopRing& ring = loop.OuterRing();
      std::printf("%.9g %zu [%.9g %.9g %.9g %.9g]", loop.Area(), ring.size(), loop.m_Box.min_corner().x,
                  loop.m_Box.min_corner().y, loop.m_Box.max_corner().x, loop.m_Box.max_corner().y);
      if (!ring.empty()) std::printf(" (%.9g %.9g)", ring.front().x, ring.front().y);
      std::printf(" i%zu", loop.m_Islands.size());
      for (const VertexList& outline : loop.m_IslandOutlines) std::printf(" %zu", outline.size());
      std::printf("%s\n", loop.m_Output ? " out" : "");
    }
  }
  win::TakeMessageBoxes();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  win::SetTerminalSink([](std::string_view) {});
  win::SetMessageBoxAutoAnswer(1);
  SetSettingsFilePath(L"/dev/null/none");  // the defaults
  std::vector<std::pair<std::string, int>> runs;
  for (int i = 1; i < argc; ++i) {
    const std::string row = argv[i];
    const auto slash = row.find('/');
    if (slash == std::string::npos) {
      std::fprintf(stderr, "bench_loop_digest takes KIND/SIZE rows, not %s\n", argv[i]);
      return 2;
    }
    runs.emplace_back(row.substr(0, slash), std::stoi(row.substr(slash + 1)));
  }
  if (runs.empty()) runs = workload::StandardRuns();
  for (const auto& [kind, size] : runs) Digest(kind, size);
  return 0;
}
