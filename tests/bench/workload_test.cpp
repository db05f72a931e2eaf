// The shared workloads and the bench's noder: face counts of small
// arrangements worked out by hand, the workloads' own counts, the tolerance
// the gaps are made from against the engine's own derivation, and the
// engine's loop stage against the noder's Euler count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/noding.h"
#include "bench/workload.h"
#include "engine/closed_loop.h"
#include "engine/element_list.h"
#include "engine/loop_passes.h"
#include "engine/node_graph.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/settings.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"

namespace {

using Seg = workload::Segment;
using workload::Circle;

struct Arrangement {
  std::string name;
  std::vector<Seg> segments;
  std::vector<Circle> circles;
  long long faces;
};

TEST(Noding, FacesOfSmallArrangementsByHand) {
  const std::vector<Arrangement> cases{
      {"a cross", {{0, 0, 2, 2}, {0, 2, 2, 0}}, {}, 0},
      {"three lines in a triangle", {{0, 0, 10, 0}, {1, -1, 6, 9}, {9, -1, 4, 9}}, {}, 1},
      {"hash of four lines", {{0, 1, 3, 1}, {0, 2, 3, 2}, {1, 0, 1, 3}, {2, 0, 2, 3}}, {}, 1},
      {"closed square of touching ends", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}}, {}, 1},
      {"square with a diagonal", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {-1, -1, 2, 2}}, {}, 2},
      {"T: an end on another line", {{0, 0, 2, 0}, {1, 0, 1, 1}, {0, 0, 1, 1}, {2, 0, 1, 1}}, {}, 2},
      {"lone circle", {}, {{0, 0, 1}}, 1},
      {"circle cut by a chord", {{-2, 0.5, 2, 0.5}}, {{0, 0, 1}}, 2},
      {"circle with a line ending inside", {{-2, 0, 0, 0}}, {{0, 0, 1}}, 1},
      {"two overlapping circles", {}, {{0, 0, 1}, {1, 0, 1}}, 3},
      {"two disjoint circles and a line through both", {{-2, 0, 5, 0}}, {{0, 0, 1}, {3, 0, 1}}, 4},
      {"nested circles", {}, {{0, 0, 1}, {0, 0, 2}}, 2},
  };
  for (const Arrangement& a : cases) {
    EXPECT_EQ(workload::Node(a.segments, a.circles).Faces(), a.faces) << a.name;
  }
}

// Pieces of a noded line work meet only at their ends: checked against every
// pair by brute force, on random segments from a fixed seed.
TEST(Noding, PiecesCrossNowhereInside) {
  workload::Random rng(77);
  std::vector<Seg> segments;
  for (int i = 0; i < 150; ++i)
    segments.push_back({rng.Uniform(0, 100), rng.Uniform(0, 100), rng.Uniform(0, 100), rng.Uniform(0, 100)});
  const workload::Noded noded = workload::Node(segments, {});
  ASSERT_GT(noded.crossings, 1000);
  EXPECT_EQ(noded.lines.size(), segments.size() + 2 * noded.crossings);
  const auto& p = noded.lines;
  for (std::size_t i = 0; i < p.size(); ++i) {
    for (std::size_t j = i + 1; j < p.size(); ++j) {
      const double dax = p[i].x1 - p[i].x0, day = p[i].y1 - p[i].y0;
      const double dbx = p[j].x1 - p[j].x0, dby = p[j].y1 - p[j].y0;
      const double den = dax * dby - day * dbx;
      if (den == 0) continue;
      const double ex = p[j].x0 - p[i].x0, ey = p[j].y0 - p[i].y0;
      const double s = (ex * dby - ey * dbx) / den, t = (ex * day - ey * dax) / den;
      // Well inside both pieces (ends shared by rounding sit at 0 or 1).
      ASSERT_FALSE(s > 1e-6 && s < 1 - 1e-6 && t > 1e-6 && t < 1 - 1e-6) << i << " " << j;
    }
  }
}

TEST(Workloads, CountsByConstruction) {
  EXPECT_EQ(workload::Make("grid", 300).expectedFaces, 89401);
  for (const auto& [kind, size] : workload::StandardRuns()) {
    const workload::Workload w = workload::Make(kind, size);
    SCOPED_TRACE(w.Name());
    for (const Seg& s : w.segments) {
      EXPECT_GT(s.Length(), 0.0);
      if (kind != "grid") {
        EXPECT_TRUE(s.x0 >= 0 && s.x0 <= 1000 && s.y0 >= 0 && s.y0 <= 1000);
        EXPECT_TRUE(s.x1 >= 0 && s.x1 <= 1000 && s.y1 >= 0 && s.y1 <= 1000);
      }
    }
    if (kind == "short" || kind == "grid" || kind == "squares") {
      const long long faces = workload::Node(w).Faces();
      if (w.expectedFaces >= 0) {
        EXPECT_EQ(faces, w.expectedFaces);
      }
      EXPECT_EQ(workload::Node(workload::LineWork(w), {}).Faces(), faces);
    }
  }
  for (const Seg& s : workload::Make("short", 10000).segments) ASSERT_NEAR(s.Length(), 50.0, 1e-9);
}

// The tolerance the workloads state is the one the engine derives from the
// same lengths, and the gaps are a tenth of it.
TEST(Workloads, ToleranceIsTheEngines) {
  for (const auto& [kind, size] : workload::StandardRuns()) {
    const workload::Workload w = workload::Make(kind, size);
    std::vector<double> lengths;
    for (const Seg& s : w.segments) lengths.push_back(s.Length());
    for (const Circle& c : w.circles) lengths.push_back(2 * workload::Pi * c.r);
    CTndTolerance record;
    ASSERT_EQ(ComputeFuzz(record, lengths, ToleranceModeAutomaticValue, 0.0), StatusOk);
    EXPECT_NEAR(w.tolerance, m_MainFuzz, 1e-12 * m_MainFuzz) << w.Name();
  }
  const workload::Workload w = workload::Make("gaps", 5000);
  double smallest = 1e300, largest = 0;
  for (std::size_t i = 0, first = 0; i < w.segments.size(); ++i) {
    const Seg& a = w.segments[i];
    // The next edge of the same shape, or the shape's first edge after its last.
    const bool last = i + 1 == w.segments.size() ||
                      std::hypot(w.segments[i + 1].x0 - a.x1, w.segments[i + 1].y0 - a.y1) > 1;
    const Seg& b = last ? w.segments[first] : w.segments[i + 1];
    const double gap = std::hypot(b.x0 - a.x1, b.y0 - a.y1);
    smallest = std::min(smallest, gap);
    largest = std::max(largest, gap);
    if (last) first = i + 1;
  }
  EXPECT_NEAR(smallest, w.tolerance / 10, 1e-3 * w.tolerance / 10);
  EXPECT_NEAR(largest, w.tolerance / 10, 1e-3 * w.tolerance / 10);
}

}  // namespace

// The engine's loop stage on random line work cut by the bench's noder finds
// exactly the faces Euler's formula counts, each of positive area. (Arcs are
// left out: small lens faces between arcs shorter than the polygon spacing
// still come out with zero area, and a few faces are lost there.)
TEST(LoopStageReferee, FacesOfRandomArrangements) {
  win::SetTerminalSink([](std::string_view) {});
  win::SetMessageBoxAutoAnswer(1);
  GlobalSettings = std::make_unique<BoundarySettings>();
  for (const auto& [kind, size] : std::vector<std::pair<std::string, int>>{{"short", 400}, {"long", 60}, {"grid", 12}}) {
    const workload::Workload w = workload::Make(kind, size);
    std::vector<double> lengths;
    for (const Seg& s : w.segments) lengths.push_back(s.Length());
    for (const Circle& c : w.circles) lengths.push_back(2 * workload::Pi * c.r);
    CTndTolerance record;
    ComputeFuzz(record, lengths, ToleranceModeAutomaticValue, 0.0);
    const workload::Noded noded = workload::Node(w);
    ElementList open, closed;
    for (const Seg& s : noded.lines)
      open.push_back(std::make_unique<CTndElement>(new AcGeLineSeg2d({s.x0, s.y0}, {s.x1, s.y1}), LineType));
    for (const workload::ArcPiece& a : noded.arcs)
      open.push_back(std::make_unique<CTndElement>(new AcGeCircArc2d({a.cx, a.cy}, a.r, a.a0, a.a1), ArcType));
    for (const Circle& c : noded.circles)
      closed.push_back(std::make_unique<CTndElement>(new AcGeCircArc2d({c.cx, c.cy}, c.r), CircleType));
    LoopList loops;
    for (CTndElement* e : closed) loops.emplace_back(e);
    NodeMap graph = BuildNodeGraph(open);
    TraceFaceLoops(graph, loops);
    EXPECT_EQ((long long)loops.size(), noded.Faces()) << w.Name();
    for (const CTndClosedLoop& loop : loops) EXPECT_GT(loop.Area(), 0.0) << w.Name();
  }
  win::TakeMessageBoxes();
}
