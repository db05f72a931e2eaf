// The loop stage on the lines and arcs of real drawings: the faces found must
// be a subdivision (no two overlap, each area less its islands adds up to the
// union of all of them), whatever the drawing.

// Boost.Geometry's union trips g++'s flow analysis at -O2 (a known false alarm).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/islands.h"
#include "engine/loop_passes.h"
#include "engine/status.h"
#include "graph_fixtures.h"
#include "platform/dxf/document.h"
#include "platform/dxf/file_io.h"

namespace {

using enginetest::kPi;
using graphtest::Drawing;

double Number(const DxfRawRecord& r, int code) {
  const std::size_t i = r.find(code);
  if (i == DxfRawRecord::npos) return 0.0;
  const std::string_view v = r.value(i);
  std::string text(v.begin(), v.end());
  return std::stod(text);
}

// The LINE and ARC entities of the drawing's ENTITIES section.
bool LoadLinesAndArcs(const std::string& path, Drawing& d) {
  std::string bytes, error;
  if (!ReadWholeFile(path, bytes, error)) return false;
  DxfReport report;
  const DxfDocument doc = DxfDocument::Parse(bytes, report);
  const DxfDocument::Section* entities = doc.section("ENTITIES");
  if (!entities) return false;
  for (std::size_t i = entities->begin + 1; i < entities->end; ++i) {
    const DxfRawRecord& r = doc.records[i];
    if (r.type() == "LINE") {
      d.Line(Number(r, 10), Number(r, 20), Number(r, 11), Number(r, 21));
    } else if (r.type() == "ARC") {
      d.Add(enginetest::Arc(AcGePoint2d(Number(r, 10), Number(r, 20)), Number(r, 40), Number(r, 50) * kPi / 180.0,
                            Number(r, 51) * kPi / 180.0));
    }
  }
  return true;
}

// Splits every element where it crosses or touches another (all pairs: the
// drawings are small), as the clean-up stages would before the graph is built.
ElementList Noded(Drawing& d) {
  std::vector<ParamList> cuts(d.added.size());
  for (std::size_t i = 0; i < d.added.size(); ++i) {
    for (std::size_t j = i + 1; j < d.added.size(); ++j) {
      ParamList own, other;
      if ((*d.added[i])->IntersectWith(**d.added[j], own, other)) {
        cuts[i].splice(cuts[i].end(), own);
        cuts[j].splice(cuts[j].end(), other);
      }
    }
  }
  ElementList noded;
  for (std::size_t i = 0; i < d.added.size(); ++i) {
    ElementList pieces;
    if (!cuts[i].empty() && (*d.added[i])->SplitAtParams(cuts[i], pieces) == StatusOk && !pieces.empty()) {
      noded.splice_back(pieces);
    } else {
      noded.push_back(new CTndElement(**d.added[i]));
    }
  }
  return noded;
}

struct CorpusLoopsTest : graphtest::GraphTest, ::testing::WithParamInterface<const char*> {};

TEST_P(CorpusLoopsTest, FacesTileTheirUnion) {
  const std::string path = std::string(ORVELLE_CORPUS) + "/" + GetParam();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not here";
  Drawing d;
  ASSERT_TRUE(LoadLinesAndArcs(path, d));
  ASSERT_FALSE(d.elements.empty());
  const ElementList elements = Noded(d);
  NodeMap graph = BuildNodeGraph(elements);
  LoopList faces;
  TraceFaceLoops(graph, faces);
  ASSERT_FALSE(faces.empty());
  FindIslands(faces);

  boost::geometry::model::multi_polygon<LoopPolygon> all;
  double net = 0.0;
  for (const CTndClosedLoop& f : faces) {
    EXPECT_GT(f.Area(), 0.0);
    double area = f.Area();
    for (const LoopRef& island : f.m_Islands) area -= island->Area();
    net += area;
    boost::geometry::model::multi_polygon<LoopPolygon> merged;
    boost::geometry::union_(all, f.m_Polygon, merged);
    all = std::move(merged);
  }
  const double united = boost::geometry::area(all);
  EXPECT_NEAR(net, united, 1e-6 * united) << faces.size() << " faces";
  EXPECT_TRUE(Boxes().empty());
  RecordProperty("faces", static_cast<int>(faces.size()));
}

// Each loop as its walk (elements, ends, steps) and its ring, for comparing
// two runs exactly.
struct LoopPrint {
  std::vector<std::tuple<std::int32_t, std::int16_t, float>> steps;
  std::vector<std::pair<double, double>> ring;
  bool operator==(const LoopPrint&) const = default;
};
std::vector<LoopPrint> Prints(const LoopList& loops) {
  std::vector<LoopPrint> out;
  for (const CTndClosedLoop& l : loops) {
    LoopPrint p;
    for (const LoopStep& s : l.m_Chain) p.steps.emplace_back(s.entry.ElementId(), s.entry.m_End, s.step);
    for (const AcGePoint2d& q : l.OuterRing()) p.ring.emplace_back(q.x, q.y);
    out.push_back(std::move(p));
  }
  return out;
}

TEST_P(CorpusLoopsTest, KeptRanksWalkAsRankingAtEveryVisitDoes) {
  // The same passes over the same graph, once as they run and once with every
  // node marked to be ranked afresh at each visit: the loops must be the same
  // to the bit.
  const std::string path = std::string(ORVELLE_CORPUS) + "/" + GetParam();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not here";
  Drawing d;
  ASSERT_TRUE(LoadLinesAndArcs(path, d));
  const ElementList elements = Noded(d);
  for (auto* pass : {&TraceFaceLoops, &TraceOuterLoops}) {
    NodeMap kept = BuildNodeGraph(elements);
    NodeMap afresh = CopyNodeMap(kept);
    for (const auto& node : afresh)
      for (const CTndBoundaryNode& b : node.second) b.m_Rank = 0xFFFF;
    LoopList a, b;
    pass(kept, a);
    pass(afresh, b);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(Prints(a) == Prints(b)) << a.size() << " and " << b.size() << " loops";
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, CorpusLoopsTest,
                         ::testing::Values("1_polylines.dxf", "2_polylines.dxf", "6_closed_loop_with_arcs.dxf"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
