// The shared workloads and the bench's noder: face counts of small
// arrangements worked out by hand, the workloads' own counts, the tolerance
// the gaps are made from against the engine's own derivation, and the
// engine's loop stage against the noder's Euler count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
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

namespace {

struct StageRun {
  long long loops = 0, euler = 0;
  std::vector<double> areas, exactAreas, arcLengths;
};

// The signed area of a walk from its elements: the polygon of its nodes plus,
// for every arc, the circle segment between it and its chord.
template <class Chain>
double ExactWalkArea(const Chain& chain) {
  double area = 0.0;
  for (const auto& [step, entry] : ChainInStepOrder(chain)) {
    const AcGePoint3d p = EdgeEndPoint(*entry, static_cast<std::int16_t>(1 - entry->m_End));
    const AcGePoint3d q = EdgeEndPoint(*entry, entry->m_End);
    area += 0.5 * (p.x * q.y - q.x * p.y);
    if (const auto* arc = dynamic_cast<const AcGeCircArc2d*>(entry->Element().GetCurve())) {
      const double r = arc->radius(), theta = arc->endAng() - arc->startAng();
      const double segment = 0.5 * r * r * (theta - std::sin(theta));
      // Walked along a counter-clockwise arc, the segment lies on the left.
      const bool alongCcw = (entry->m_End == 1) != arc->isClockWise();
      area += alongCcw ? segment : -segment;
    }
  }
  return area;
}

// The loop stage over a noded arrangement, with the tolerances the engine
// derives from the workload's curves.
StageRun RunLoopStage(const workload::Workload& w, const workload::Noded& noded) {
  std::vector<double> lengths;
  for (const Seg& s : w.segments) lengths.push_back(s.Length());
  for (const Circle& c : w.circles) lengths.push_back(2 * workload::Pi * c.r);
  CTndTolerance record;
  ComputeFuzz(record, lengths, ToleranceModeAutomaticValue, 0.0);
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
  StageRun run;
  run.loops = (long long)loops.size();
  run.euler = noded.Faces();
  for (const CTndClosedLoop& loop : loops) {
    run.areas.push_back(loop.Area());
    double arcs = 0.0;
    if (loop.m_SourceElement) {
      run.exactAreas.push_back(loop.Area());  // a whole circle's is computed, not sampled
    } else {
      run.exactAreas.push_back(-ExactWalkArea(loop.m_Chain));  // the walk runs clockwise
      for (const LoopStep& step : loop.m_Chain)
        if (step.entry.Element().GetType() == ArcType) arcs += step.entry.Element().GetLength();
    }
    run.arcLengths.push_back(arcs);
  }
  return run;
}

// Ends of different pieces closer than this are one node to the engine: the
// noder's count holds only where there are none.
double ClosestDistinctVertices(const workload::Noded& noded) {
  std::vector<std::pair<double, double>> points;
  for (const Seg& s : noded.lines) {
    points.emplace_back(s.x0, s.y0);
    points.emplace_back(s.x1, s.y1);
  }
  for (const workload::ArcPiece& a : noded.arcs) {
    points.emplace_back(a.cx + a.r * std::cos(a.a0), a.cy + a.r * std::sin(a.a0));
    points.emplace_back(a.cx + a.r * std::cos(a.a1), a.cy + a.r * std::sin(a.a1));
  }
  std::sort(points.begin(), points.end());
  double closest = 1e300;
  const double same = 1e-9;  // arc ends meet the crossing points to within rounding
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size() && points[j].first - points[i].first < closest; ++j) {
      const double d = std::hypot(points[j].first - points[i].first, points[j].second - points[i].second);
      if (d > same) closest = std::min(closest, d);
    }
  }
  return closest;
}

struct RefereeSetup {
  RefereeSetup() {
    win::SetTerminalSink([](std::string_view) {});
    win::SetMessageBoxAutoAnswer(1);
    GlobalSettings = std::make_unique<BoundarySettings>();
  }
  ~RefereeSetup() {
    win::TakeMessageBoxes();
    GlobalSettings.reset();
    win::SetTerminalSink(nullptr);
  }
};

}  // namespace

// The engine's loop stage on random line work cut by the bench's noder finds
// exactly the faces Euler's formula counts, each of positive area.
TEST(LoopStageReferee, FacesOfRandomArrangements) {
  RefereeSetup setup;
  for (const auto& [kind, size] : std::vector<std::pair<std::string, int>>{{"short", 400}, {"long", 60}, {"grid", 12}}) {
    const workload::Workload w = workload::Make(kind, size);
    const StageRun run = RunLoopStage(w, workload::Node(w));
    EXPECT_EQ(run.loops, run.euler) << w.Name();
    for (double a : run.areas) EXPECT_GT(a, 0.0) << w.Name();
  }
}

// The same on circles cut by circles and segments, whose lens faces are often
// bounded by arcs shorter than the ring's point spacing. Every ring lies within
// the sub-tolerance of its face's boundary, so its area is the exact one (from
// the elements) to within the length of its arcs times that tolerance.
TEST(LoopStageReferee, FacesOfRandomArcWork) {
  RefereeSetup setup;
  std::vector<workload::Workload> works{workload::Make("circles", 120), workload::Make("circles", 600)};
  // Small circles crowded among large ones and segments: many short arcs.
  workload::Workload crowd("crowded circles", 0);
  workload::Random rng(4242);
  for (int i = 0; i < 150; ++i) {
    const double r = i % 3 == 0 ? rng.Uniform(4, 12) : rng.Uniform(0.2, 2);
    crowd.circles.push_back({rng.Uniform(20, 80), rng.Uniform(20, 80), r});
  }
  for (int i = 0; i < 40; ++i)
    crowd.segments.push_back({rng.Uniform(10, 90), rng.Uniform(10, 90), rng.Uniform(10, 90), rng.Uniform(10, 90)});
  works.push_back(crowd);
  for (const workload::Workload& w : works) {
    SCOPED_TRACE(w.Name());
    const workload::Noded noded = workload::Node(w);
    ASSERT_GT(noded.arcs.size(), 1000u);
    for (const bool optimize : {false, true}) {
      GlobalSettings->m_optimize_boundary = optimize ? 1 : 0;
      const StageRun run = RunLoopStage(w, noded);
      ASSERT_GT(ClosestDistinctVertices(noded), 10 * m_ElementalFuzz);
      EXPECT_EQ(run.loops, run.euler) << "optimize " << optimize;
      constexpr double kRounding = 1e-9;
      int shortArcFaces = 0;
      for (std::size_t i = 0; i < run.areas.size(); ++i) {
        ASSERT_GT(run.areas[i], 0.0) << i;
        if (run.arcLengths[i] > 0 && run.arcLengths[i] < 2 * m_DivPolygonLength) ++shortArcFaces;
        // Merged arcs are not in the chain: the exact area holds without
        // merging. Both areas are sums of cross products of coordinates up to
        // 1000: rounding alone reaches 1e-11.
        if (!optimize) {
          EXPECT_NEAR(run.areas[i], run.exactAreas[i], run.arcLengths[i] * m_SubFuzz + kRounding) << i;
        }
      }
      EXPECT_GT(shortArcFaces, 10);
    }
  }
}
