/*
 * Checks how CreateLoopEntities turns closed loops into hatches and polylines. Each test draws
 * elements, traces them into faces through a node graph and reads the resulting entities or
 * outline vertices back. Results are appended to one list owned by the fixture, so tests empty it
 * before counting a further call's output. The cases cover vertex order and bulge signs, the mode
 * argument, outlines that enclose nothing, and cancellation part way.
 */
#include "engine/loop_entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/cancellation.h"
#include "engine/islands.h"
#include "engine/loop_passes.h"
#include "engine/status.h"
#include "graph_fixtures.h"
#include "platform/db/hatch.h"
#include "platform/db/polyline.h"

namespace {

using enginetest::kPi;
using graphtest::Drawing;

struct LoopEntitiesTest : graphtest::GraphTest {
  // Frees the entities before the base fixture is torn down. The pointers stay in the list
  // afterwards, so nothing may use it after this; Clear is the variant for use within a test.
  void TearDown() override {
    for (AcDbEntity* e : entities) delete e;
    graphtest::GraphTest::TearDown();
  }
  struct Made {
    int hatches = 0;
    int polylines = 0;
  };
  Made Count() const {
    Made m;
    for (AcDbEntity* e : entities) {
      if (AcDbHatch::cast(e)) ++m.hatches;
      if (AcDbPolyline::cast(e)) ++m.polylines;
    }
    return m;
  }
  void Clear() {
    for (AcDbEntity* e : entities) delete e;
    entities.clear();
  }
  // Owning raw pointers: whatever CreateLoopEntities appends here is deleted by Clear or TearDown,
  // so a test must not delete an entity itself.
  EntityList entities;
};

LoopList Faces(const ElementList& elements) {
  NodeMap graph = BuildNodeGraph(elements);
  LoopList faces;
  TraceFaceLoops(graph, faces);
  return faces;
}

// Reads point and bulge per vertex; a bulge belongs to the segment that starts at its vertex.
std::vector<PolylineVertex> Vertices(const AcDbPolyline& p) {
  std::vector<PolylineVertex> v(p.numVerts());
  for (unsigned i = 0; i < p.numVerts(); ++i) {
    p.getPointAt(i, v[i].point);
    p.getBulgeAt(i, v[i].bulge);
  }
  return v;
}

TEST_F(LoopEntitiesTest, SquareGivesOneClosedPolylineInWalkOrder) {
  Drawing d;
  d.Square(0, 0, 1);
  const LoopList loops = Faces(d.elements);
  ASSERT_EQ(CreateLoopEntities(loops.front(), LoopEntitiesPolylines, entities), StatusOk);
  ASSERT_EQ(entities.size(), 1u);
  const AcDbPolyline* p = AcDbPolyline::cast(entities.front());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isClosed());
  const auto v = Vertices(*p);
  ASSERT_EQ(v.size(), 4u);
  // Departure points from the arrival edge on: B, A, D, C, clockwise.
  const AcGePoint2d expected[] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].point, expected[i]) << i;
    EXPECT_EQ(v[i].bulge, 0.0);
  }
}

TEST_F(LoopEntitiesTest, ArcWalkedAgainstItsDirectionTurnsItsBulge) {
  // A half disc: the arc runs counter-clockwise from (1, 0) to (-1, 0); the
  // clockwise walk takes it the other way round.
  Drawing d;
  d.Add(enginetest::Arc(AcGePoint2d(0, 0), 1.0, 0.0, kPi));
  d.Line(-1, 0, 1, 0);
  const LoopList loops = Faces(d.elements);
  ASSERT_EQ(loops.size(), 1u);
  VertexList outline;
  LoopToVertices(loops.front().m_Chain, outline);
  ASSERT_EQ(outline.size(), 2u);
  std::vector<double> bulges;
  for (const PolylineVertex& v : outline) bulges.push_back(v.bulge);
  // Sorting makes the check independent of the vertex the walk starts at. A half circle has bulge
  // tan(180/4 degrees) = 1, negative when walked clockwise, so the arc sorts before the line's 0.
  std::sort(bulges.begin(), bulges.end());
  EXPECT_NEAR(bulges[0], -1.0, 1e-12);
  EXPECT_EQ(bulges[1], 0.0);
}

TEST_F(LoopEntitiesTest, ModesChooseTheEntities) {
  // A square with two islands: a circle and a smaller square.
  Drawing d;
  d.Square(0, 0, 10);
  d.Square(6, 6, 2);
  Drawing c;
  CTndElement& circle = c.Add(enginetest::Circle(AcGePoint2d(3, 3), 1.0));
  LoopList loops = Faces(d.elements);
  // The circle joins the list as a loop made straight from its element, without passing through
  // the graph.
  loops.emplace_back(&circle);
  FindIslands(loops);
  // Taken only after FindIslands, which leaves the big square last although the circle was
  // appended behind it; the area of 100 confirms the right loop was picked.
  CTndClosedLoop& outer = loops.back();
  ASSERT_EQ(outer.Area(), 100.0);
  BuildIslandOutlines(outer);
  ASSERT_EQ(outer.m_IslandOutlines.size(), 2u);

  struct Case {
    int mode;
    int hatches, polylines;
  };
  // Mode 0 makes both kinds, 1 only polylines and 3 only the hatch; 2 and 11 make nothing yet
  // still report StatusOk. One hatch holds all three outlines, while polylines come one per
  // outline.
  for (const Case k : {Case{0, 1, 3}, Case{1, 0, 3}, Case{3, 1, 0}, Case{2, 0, 0}, Case{11, 0, 0}}) {
    Clear();
    EXPECT_EQ(CreateLoopEntities(outer, k.mode, entities), StatusOk);
    EXPECT_EQ(Count().hatches, k.hatches) << k.mode;
    EXPECT_EQ(Count().polylines, k.polylines) << k.mode;
  }

  Clear();
  CreateLoopEntities(outer, LoopEntitiesHatch, entities);
  const AcDbHatch* hatch = AcDbHatch::cast(entities.front());
  ASSERT_NE(hatch, nullptr);
  EXPECT_TRUE(hatch->isSolidFill());
  EXPECT_TRUE(hatch->isEvaluated());
  EXPECT_FALSE(hatch->associative());
  ASSERT_EQ(hatch->numLoops(), 3);
  int type = 0;
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;
  hatch->getLoopAt(0, type, points, bulges);
  EXPECT_EQ(type, AcDbHatch::kExternal | AcDbHatch::kPolyline);
  ASSERT_EQ(points.size(), 5u);  // four corners and the first again
  EXPECT_EQ(points.front(), points.back());
  // The circle island: its extreme points with half-circle bulges.
  hatch->getLoopAt(1, type, points, bulges);
  EXPECT_EQ(type, AcDbHatch::kDefault | AcDbHatch::kPolyline);
  // Centre (3, 3) and radius 1 give (2, 3) and (4, 3). The hatch loop repeats its first point, and
  // that point's bulge, at the end.
  EXPECT_EQ(points, (std::vector<AcGePoint2d>{{2, 3}, {4, 3}, {2, 3}}));
  EXPECT_EQ(bulges, (std::vector<double>{1, 1, 1}));

  // A loop of one closed element is written from its extreme points.
  Clear();
  // With the big square last, the circle is one of the first two loops; m_SourceElement tells it
  // from the small square.
  CreateLoopEntities(loops.front().m_SourceElement ? loops.front() : *std::next(loops.begin()), LoopEntitiesPolylines,
                     entities);
  ASSERT_EQ(entities.size(), 1u);
  const auto v = Vertices(*AcDbPolyline::cast(entities.front()));
  // Unlike the hatch loop, the closed polyline does not repeat its first vertex.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].point, AcGePoint2d(2, 3));
  EXPECT_EQ(v[1].bulge, 1.0);
}

TEST_F(LoopEntitiesTest, LoopsThatAreNotWholeMakeNothing) {
  // Two vertices enclose something when an arc joins them.
  Drawing sliver;
  sliver.Line(0, 0, 1, 0);
  sliver.Add(enginetest::Arc(AcGePoint2d(0.5, 0), 0.5, kPi, 2 * kPi));  // fine: an arc closes it
  for (const CTndClosedLoop& l : Faces(sliver.elements)) {
    EXPECT_EQ(CreateLoopEntities(l, LoopEntitiesHatchAndPolylines, entities), StatusOk);
  }
  // One face gives one hatch and one polyline.
  EXPECT_EQ(entities.size(), 2u);
  Clear();

  // Two lines between the same two points: an outline of two straight vertices.
  Drawing two;
  two.Line(0, 0, 2, 0);
  two.Line(2, 0, 0, 0);
  LoopList loops = Faces(two.elements);
  ASSERT_FALSE(loops.empty());
  EXPECT_EQ(CreateLoopEntities(loops.front(), LoopEntitiesHatchAndPolylines, entities), StatusFailed);
  EXPECT_TRUE(entities.empty());

  // A broken island outline keeps the whole loop out.
  Drawing sq;
  sq.Square(0, 0, 4);
  LoopList outer = Faces(sq.elements);
  // The outer square is sound by itself, so the failure can only come from this two-point straight
  // island.
  outer.front().m_IslandOutlines.push_back(VertexList{{AcGePoint2d(1, 1), 0.0}, {AcGePoint2d(2, 2), 0.0}});
  EXPECT_EQ(CreateLoopEntities(outer.front(), LoopEntitiesPolylines, entities), StatusFailed);
  EXPECT_TRUE(entities.empty());
  // With the bad outline gone, the fault flag alone has to cause the next failure.
  outer.front().m_IslandOutlines.clear();
  outer.front().m_IslandOutlineFault = true;
  EXPECT_EQ(CreateLoopEntities(outer.front(), LoopEntitiesHatch, entities), StatusFailed);
  EXPECT_TRUE(entities.empty());
}

TEST_F(LoopEntitiesTest, CancellationAppendsNothingForTheLoop) {
  Drawing d;
  for (int i = 0; i < 10; ++i) d.Line(i, 0, i + 1, 0);
  d.Line(10, 0, 10, 1);
  d.Line(10, 1, 0, 1);
  d.Line(0, 1, 0, 0);
  const LoopList loops = Faces(d.elements);
  // Set after tracing, so that the abort strikes inside CreateLoopEntities. The loop's 13 edges
  // must give that call at least five polls, or nothing is thrown.
  SetAbortAtPoll(5);
  EXPECT_THROW(CreateLoopEntities(loops.front(), LoopEntitiesHatchAndPolylines, entities), tnd_exception);
  // The abort settings live outside the fixture's members, so the test resets them itself.
  SetAbortAtPoll(-1);
  ClearAbort();
  EXPECT_TRUE(entities.empty());
}

}  // namespace
