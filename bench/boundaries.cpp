// The engine on the shared workloads (bench/workload.h), beside its peers
// (bench/peers): scripts/bench-peers runs each row in a process of its own.
//
//   KIND/SIZE        the whole run: ComputeBoundaries on a drawing of the
//                    workload's lines and circles, collected as the build-all
//                    command collects them (collection not timed)
//   graph/KIND/SIZE  the loop stage alone: node graph, faces, islands and
//                    their outlines, on the workload cut at its crossings by
//                    the bench's noder (segments into lines, circles into
//                    arcs; circles nothing crosses become closed-element loops)
//
//   bench_boundaries --workload=grid/300 --benchmark_filter=graph/

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/noding.h"
#include "bench/workload_runs.h"
#include "engine/closed_loop.h"
#include "engine/element_list.h"
#include "engine/graph_report.h"
#include "engine/islands.h"
#include "engine/loop_passes.h"
#include "engine/node_graph.h"
#include "engine/tolerance.h"
#include "host/settings.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"

#if __has_include("engine/compute.h")
#define ORVELLE_HAVE_COMPUTE 1
#include "engine/compute.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings_file.h"
#include "bench/workload_drawing.h"
#include "platform/db/database.h"
#include "platform/db/host_services.h"
#endif

namespace {

void Quiet() {
  win::SetTerminalSink([](std::string_view) {});
  win::SetMessageBoxAutoAnswer(1);
}

// The run's tolerances from the workload's own curves, as the driver derives them.
void Tolerances(const workload::Workload& w) {
  std::vector<double> lengths;
  for (const workload::Segment& s : w.segments) lengths.push_back(s.Length());
  for (const workload::Circle& c : w.circles) lengths.push_back(workload::CircleLength(c));
  CTndTolerance record;
  ComputeFuzz(record, lengths, ToleranceModeAutomaticValue, 0.0);
}

long long LoopStage(benchmark::State& state, const workload::Workload& w) {
  Quiet();
  GlobalSettings = std::make_unique<BoundarySettings>();
  Tolerances(w);
  const workload::Noded noded = workload::Node(w);
  ElementList open, closed;
  for (const workload::Segment& s : noded.lines)
    open.push_back(std::make_unique<CTndElement>(new AcGeLineSeg2d({s.x0, s.y0}, {s.x1, s.y1}), LineType));
  for (const workload::ArcPiece& a : noded.arcs)
    open.push_back(std::make_unique<CTndElement>(new AcGeCircArc2d({a.cx, a.cy}, a.r, a.a0, a.a1), ArcType));
  for (const workload::Circle& c : noded.circles)
    closed.push_back(std::make_unique<CTndElement>(new AcGeCircArc2d({c.cx, c.cy}, c.r), CircleType));
  long long faces = 0;
  for (auto _ : state) {
    CGraphReportScope reports;
    LoopList loops;
    for (CTndElement* e : closed) loops.emplace_back(e);
    NodeMap graph = BuildNodeGraph(open);
    TraceFaceLoops(graph, loops);
    if (!loops.empty()) FindIslands(loops);
    if (GlobalSettings->IsIslandDetectionOn())
      for (CTndClosedLoop& loop : loops) BuildIslandOutlines(loop);
    faces = (long long)loops.size();
    state.PauseTiming();
    loops.clear();
    state.ResumeTiming();
  }
  win::TakeMessageBoxes();
  return faces;
}

#ifdef ORVELLE_HAVE_COMPUTE

long long FullRun(benchmark::State& state, const workload::Workload& w) {
  Quiet();
  SetSettingsFilePath(L"/dev/null/none");  // the defaults
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  const std::vector<AcDbObjectId> ids = workload::Drawing(db, w);
  long long faces = -1;
  {
    CAppContext app;
    RunMode.m_InterfaceMode = InterfaceCommandLine;
    RunMode.m_Variant = VariantBuildAll;
    for (auto _ : state) {
      state.PauseTiming();
      auto context = std::make_unique<CDivData>();
      CollectEntities(*context, ids, context->m_InputEntities);
      state.ResumeTiming();
      ComputeBoundaries(*context);
      state.PauseTiming();
      faces = (long long)context->m_Loops.size();
      context.reset();
      state.ResumeTiming();
    }
  }
  win::TakeMessageBoxes();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return faces;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<workload::Program> programs;
#ifdef ORVELLE_HAVE_COMPUTE
  programs.push_back({"", FullRun});
#endif
  programs.push_back({"graph/", LoopStage});
  return workload::RunPrograms(argc, argv, programs);
}
