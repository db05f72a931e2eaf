// Whole runs at library level on drawings made here, each with its answer
// worked out by hand: how many loops, their areas, where they lie.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/cancellation.h"
#include "engine/compute.h"
#include "engine/curve_preparation.h"
#include "engine/status.h"
#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/spline.h"
#include "run_fixture.h"
#include "support/generated_drawings.h"

namespace {

constexpr double Pi = std::numbers::pi;

// The corners run counter-clockwise from the lower left, and each line starts at exactly the point
// where the one before it ends, so the outline has no gaps. The four lines are bare new objects
// that belong to no database until Add appends them.
std::vector<AcDbEntity*> Square(double x, double y, double side, double z = 0) {
  const AcGePoint3d a(x, y, z), b(x + side, y, z), c(x + side, y + side, z), d(x, y + side, z);
  return {new AcDbLine(a, b), new AcDbLine(b, c), new AcDbLine(c, d), new AcDbLine(d, a)};
}

std::vector<AcDbObjectId> Add(AcDbDatabase& db, std::vector<AcDbEntity*> entities) {
  return generated::AppendAll(db, entities);
}

// Areas are compared place by place, so the expected list must stand in the order PolylineAreas or
// HatchAreas returns; the lists in these tests are written from small to large. A wrong count ends
// only this helper, before the indexing below could run past the shorter list, and the calling
// test goes on.
void ExpectAreas(const std::vector<double>& actual, const std::vector<double>& expected, double tol) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tol) << i;
}

// The first list is taken by value, so the caller's copy stays as it was. The ids of b follow
// those of a, an order that the test of the plane tie relies on.
std::vector<AcDbObjectId> Join(std::vector<AcDbObjectId> a, const std::vector<AcDbObjectId>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The sides are 10, 6 and 2, one inside the other, so the outlines enclose 100, 36 and 4. The two
// inner squares are each the island of the ring around them, hence three loops and two islands.
TEST_F(RunTest, NestedSquaresGiveRingsWithIslands) {
  auto ids = Add(m_db, Square(0, 0, 10));
  ids = Join(ids, Add(m_db, Square(2, 2, 6)));
  ids = Join(ids, Add(m_db, Square(4, 4, 2)));
  // With 0 an island's outline comes out as a polyline of its own beside the ring's outer one.
  // That makes 3 outlines plus 2 islands, five polylines, with 4 and 36 each appearing twice.
  m_settings.m_combine_polyline = 0;
  const RunOutcome polylines = Run(ids);
  EXPECT_EQ(polylines.status, StatusOk);
  EXPECT_EQ(polylines.loops, 3u);
  EXPECT_EQ(polylines.islands, 2u);
  EXPECT_EQ(polylines.runState, RunStateLoopsFound);
  // Each face's outline and the outline of the island inside it.
  ExpectAreas(PolylineAreas(polylines.created), {4, 4, 36, 36, 100}, 1e-9);

  // The same ids run again as hatches, where an island is taken off the area around it: 100 - 36 =
  // 64, 36 - 4 = 32, and the innermost square keeps its 4. One hatch comes per loop, so three
  // objects instead of five.
  m_settings.m_output_kind = OutputKindSolidHatch;
  const RunOutcome hatches = Run(ids);
  ASSERT_EQ(hatches.created.size(), 3u);
  ExpectAreas(HatchAreas(hatches.created), {4, 32, 64}, 1e-9);
  EXPECT_TRUE(Boxes().empty());
}

// Centres stand 3 apart and the radius is 1, which leaves a clear strip of 1 between neighbours.
// No circle touches or holds another, so each gives one loop of area pi and none has an island.
TEST_F(RunTest, FieldOfCircles) {
  std::vector<AcDbEntity*> circles;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) circles.push_back(new AcDbCircle(AcGePoint3d(3 * i, 3 * j, 0), AcGeVector3d::kZAxis, 1));
  const RunOutcome outcome = Run(Add(m_db, circles));
  EXPECT_EQ(outcome.loops, 25u);
  ExpectAreas(PolylineAreas(outcome.created), std::vector<double>(25, Pi), 1e-9);
}

// The area may miss 100 by 0.05, much more than in the exact drawings, because closing a gap can
// shift the corners a little.
TEST_F(RunTest, GapsSmallerThanTheToleranceClose) {
  const RunOutcome outcome = Run(generated::SquaresWithGaps(m_db, 1, 10.0, 0.001));
  EXPECT_EQ(outcome.loops, 1u);
  ExpectAreas(PolylineAreas(outcome.created), {100}, 0.05);
}

TEST_F(RunTest, ATiltedDrawingStaysInItsPlane) {
  // A square with a circle inside, tilted 30 degrees about X and moved.
  const AcGeMatrix3d tilt = AcGeMatrix3d::translation(AcGeVector3d(5, -3, 7)) *
                            AcGeMatrix3d::rotation(Pi / 6, AcGeVector3d::kXAxis);
  std::vector<AcDbEntity*> entities = Square(0, 0, 10);
  entities.push_back(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
  // The entities are transformed while still outside the database, so the run sees only the tilted
  // drawing.
  for (AcDbEntity* e : entities) ASSERT_EQ(e->transformBy(tilt), Acad::eOk);
  // Uncombined output draws the circle twice, once as its own loop and once as the island of the
  // square, which is why 4 pi is expected two times below.
  m_settings.m_combine_polyline = 0;
  const RunOutcome outcome = Run(Add(m_db, entities));
  EXPECT_EQ(outcome.loops, 2u);
  // The matrix product applies the rotation first and the move second. The rotation leaves the
  // origin where it is, so the origin ends at (5, -3, 7), and that point with the turned Z axis
  // fixes the plane the results must lie in.
  const AcGePlane plane(AcGePoint3d(5, -3, 7), AcGeVector3d(AcGeVector3d::kZAxis).transformBy(tilt));
  ExpectAreas(PolylineAreas(outcome.created), {4 * Pi, 4 * Pi, 100}, 1e-6);
  for (const AcDbObjectId& id : outcome.created) {
    AcDbPolyline* polyline = nullptr;
    ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk);
    // Parallel also accepts a normal pointing the opposite way, so this checks the tilt of the
    // plane and not which side it faces.
    EXPECT_TRUE(polyline->normal().isParallelTo(plane.normal(), AcGeTol(1e-9, 1e-9)));
    for (unsigned i = 0; i < polyline->numVerts(); ++i) {
      AcGePoint3d p;
      polyline->getPointAt(i, p);
      // The vertices are read as world points, so an outline drawn in the right direction but at a
      // wrong height along the normal fails here.
      EXPECT_LT(plane.distanceTo(p), 1e-9);
    }
    polyline->close();
  }
}

// The four lines outnumber the single circle, so the square's plane becomes the work plane and the
// circle is the part that gets projected.
TEST_F(RunTest, TheSmallerPlaneGroupIsProjected) {
  // A square on XY, and a circle of radius 2 tilted 30 degrees above its middle:
  // projected, an ellipse of semi-axes 2 and 2 cos 30 inside the square.
  const AcGeVector3d n(0, -std::sin(Pi / 6), std::cos(Pi / 6));
  std::vector<AcDbEntity*> entities = Square(0, 0, 10);
  entities.push_back(new AcDbCircle(AcGePoint3d(5, 5, 3), n, 2));
  const RunOutcome outcome = Run(Add(m_db, entities));
  EXPECT_EQ(outcome.loops, 2u);
  ASSERT_EQ(m_lastLoops.size(), 2u);
  // Sorting puts the smaller loop first whatever order the run found them in. Its area is pi x 2 x
  // 2 cos 30, about 10.88, and the margin of 0.05 leaves room for an ellipse that is approximated.
  std::sort(m_lastLoops.begin(), m_lastLoops.end());
  EXPECT_NEAR(m_lastLoops[0], 4 * Pi * std::cos(Pi / 6), 0.05);
  // The tilted normal n would fail this check, so it proves that the work plane came from the
  // square and not from the circle.
  EXPECT_TRUE(WorkPlane.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
}

TEST_F(RunTest, BlocksWithNestedBlocksAndAnUnevenScale) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(m_db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* inner = new AcDbBlockTableRecord();
  inner->setName(L"Inner");
  auto* outer = new AcDbBlockTableRecord();
  outer->setName(L"Outer");
  AcDbObjectId innerId, outerId;
  table->add(innerId, inner);
  table->add(outerId, outer);
  // Appending hands the line over to the block record, which owns it from then on; it must still
  // be closed here, since appending leaves it open.
  for (AcDbEntity* e : Square(0, 0, 1)) inner->appendAcDbEntity(e), e->close();
  auto* nested = new AcDbBlockReference(AcGePoint3d(0, 0, 0), innerId);
  // Only the nested block of straight lines is stretched unevenly. The circle sits directly in the
  // outer block and meets just the even scale of 2, so it stays a true circle.
  nested->setScaleFactors(AcGeScale3d(3, 1, 1));
  outer->appendAcDbEntity(nested);
  nested->close();
  auto* circle = new AcDbCircle(AcGePoint3d(0, 5, 0), AcGeVector3d::kZAxis, 1);
  outer->appendAcDbEntity(circle);
  circle->close();
  inner->close();
  outer->close();
  // The records and the table were open for write, which keeps others from opening them. They have
  // to be closed before the run can read the block contents through the reference.
  table->close();
  auto* reference = new AcDbBlockReference(AcGePoint3d(10, 10, 0), outerId);
  reference->setScaleFactors(AcGeScale3d(2));
  const RunOutcome outcome = Run(Add(m_db, {reference}));
  // Four lines from the inner block and one circle from the outer one make five. The unit square
  // grows to 1 x 3 x 2 = 6 by 1 x 1 x 2 = 2. The circle's centre (0, 5) lands on (10, 20), well
  // clear of the rectangle between y = 10 and y = 12, so the two loops stay apart.
  EXPECT_EQ(outcome.curves, 5u);
  // A 6 x 2 rectangle and a circle of radius 2.
  ExpectAreas(PolylineAreas(outcome.created), {12, 4 * Pi}, 1e-9);
}

TEST_F(RunTest, ExternalReferenceBlocks) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(m_db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* xref = new AcDbBlockTableRecord();
  xref->setName(L"Site");
  // The flag marks the record as an external reference, while its four lines lie in this same
  // database, so no other drawing has to be loaded.
  xref->setIsFromExternalReference(true);
  AcDbObjectId xrefId;
  table->add(xrefId, xref);
  for (AcDbEntity* e : Square(0, 0, 3)) xref->appendAcDbEntity(e), e->close();
  xref->close();
  table->close();
  auto* reference = new AcDbBlockReference(AcGePoint3d(1, 1, 0), xrefId);
  reference->setScaleFactors(AcGeScale3d(2));
  const RunOutcome outcome = Run(Add(m_db, {reference}));
  // The side of 3 is doubled to 6, which gives 36. The insertion point (1, 1) moves the square
  // without changing its area.
  ExpectAreas(PolylineAreas(outcome.created), {36}, 1e-9);
}

// All four end points lie on the line y = x, and points on one line do not fix a normal. The run
// therefore fails before any loop can be looked for.
TEST_F(RunTest, OnlyCollinearLinesFindNoPlane) {
  const auto ids = Add(m_db, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)),
                              new AcDbLine(AcGePoint3d(2, 2, 0), AcGePoint3d(3, 3, 0))});
  // The first run uses the interface mode the fixture starts with, and must fail without a message
  // box. Only after the switch to the dialog below is the text expected.
  EXPECT_EQ(Run(ids).status, StatusFailed);
  EXPECT_TRUE(Boxes().empty());
  RunMode.m_InterfaceMode = InterfaceDialog;
  const RunOutcome dialog = Run(ids);
  EXPECT_EQ(dialog.status, StatusFailed);
  EXPECT_EQ(dialog.runState, RunStateCollected);
  // The whole list is compared, so the message must appear exactly once, and none may be left from
  // the silent run before it.
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Closed area was not found!"});
}

TEST_F(RunTest, APlaneTieGoesToTheLaterSeed) {
  // Two triangles of three lines each, on z = 0 and on z = 5.
  auto triangle = [](double z) {
    return std::vector<AcDbEntity*>{new AcDbLine(AcGePoint3d(0, 0, z), AcGePoint3d(4, 0, z)),
                                    new AcDbLine(AcGePoint3d(4, 0, z), AcGePoint3d(0, 3, z)),
                                    new AcDbLine(AcGePoint3d(0, 3, z), AcGePoint3d(0, 0, z))};
  };
  const auto first = Add(m_db, triangle(0));
  // Both planes hold three lines, so their counts tie. The ids at z = 5 are joined last, which
  // makes them the later seed, and the work plane must then lie at height 5.
  const auto ids = Join(first, Add(m_db, triangle(5)));
  const RunOutcome outcome = Run(ids);
  EXPECT_NEAR(WorkPlane.pointOnPlane().z, 5, 1e-9);
  EXPECT_EQ(outcome.loops, 1u);  // the projected triangle falls on the other
}

TEST_F(RunTest, AMainPlaneFacingDownIsTurnedOver) {
  const auto ids = Add(m_db, {new AcDbCircle(AcGePoint3d(1, 1, 2), -AcGeVector3d::kZAxis, 1)});
  const RunOutcome outcome = Run(ids);
  // The circle faces -Z, yet the work plane must face +Z. Here the direction matters, so the check
  // is codirectional and not just parallel.
  EXPECT_TRUE(WorkPlane.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
  ASSERT_EQ(outcome.created.size(), 1u);
  AcDbPolyline* polyline = nullptr;
  ASSERT_EQ(acdbOpenObject(polyline, outcome.created[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(polyline->normal().isCodirectionalTo(AcGeVector3d::kZAxis));
  // Elevation is measured along the polyline's own normal. With a normal of -Z the same circle at
  // z = 2 would have an elevation of -2, so this and the check of the normal belong together.
  EXPECT_NEAR(polyline->elevation(), 2, 1e-12);
  polyline->close();
}

// Three runs separate the two causes: the grid alone gives no outer loop, the pick variant gives
// one, and so does a closed element without that variant.
TEST_F(RunTest, OuterLoopsOnlyForThePickVariantOrFromClosedElements) {
  const auto grid = generated::GridOfLines(m_db, 3);
  EXPECT_EQ(Run(grid, false).outerLoops, 0u);
  RunMode.m_Variant = VariantPickPoints;
  EXPECT_EQ(Run(grid, false).outerLoops, 1u);
  // The variant must go back before the circle is added. Under the pick variant the grid alone
  // already gives 1, and the last check would then say nothing about the circle.
  RunMode.m_Variant = VariantBuildAll;
  const auto circle = Add(m_db, {new AcDbCircle(AcGePoint3d(100, 100, 0), AcGeVector3d::kZAxis, 1)});
  EXPECT_EQ(Run(Join(grid, circle), false).outerLoops, 1u);
}

TEST_F(RunTest, CancellingAtAnyPollLeavesTheDrawingAsItWas) {
  const auto grid = generated::GridOfLines(m_db, 3);
  const auto ids = Join(grid, generated::CirclesAndArcs(m_db, 2));
  // Count the polls of a whole run (collection, compute, output).
  SetAbortAtPoll(0);
  const RunOutcome whole = Run(ids);
  // The count is read before another call resets it. It is the number of places where a run over
  // these ids can be stopped, and the loop below visits each one.
  const long polls = PollCount();
  // A run with few polls or few loops would make the loop below prove very little, so both must be
  // above 10 before it starts.
  ASSERT_GT(polls, 10);
  ASSERT_GT(whole.loops, 10u);
  // The baseline is read after the whole run, so whatever that run left in model space counts as
  // part of the drawing that the cancelled runs must not change.
  const std::size_t entities = ModelSpace().size();
  // The hook trips at the nth poll, so n runs from 1 to the last poll inclusive; 0 would only
  // count.
  for (long n = 1; n <= polls; ++n) {
    SetAbortAtPoll(n);
    const RunOutcome outcome = Run(ids);
    EXPECT_TRUE(outcome.created.empty()) << n;
    EXPECT_EQ(ModelSpace().size(), entities) << n;
    EXPECT_EQ(outcome.tempBlockEntities, 0u) << n;
    // A run stopped late may already have its loops, and then the element count is left unchecked.
    // A run that reports no loops must report no elements either.
    if (outcome.loops == 0) {
      EXPECT_EQ(outcome.elements, 0u) << n;
    }
  }
  // Both settings outlive this test: -1 turns the hook off and ClearAbort lowers the flag that the
  // last cancelled run raised. Without them the next test's run could stop at a poll.
  SetAbortAtPoll(-1);
  ClearAbort();
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

// A clamped cubic spline through the control points (closed when the first and
// last coincide).
AcDbSpline* CubicSpline(const std::vector<AcGePoint3d>& points) {
  // The knot vector needs n + 4 values for a cubic. With 6 points it is 0 0 0 0 1 2 3 3 3 3: four
  // equal knots at each end pin the curve to its first and last point, and the inner knots are 1
  // to n - 4. At least four points are needed.
  const int n = static_cast<int>(points.size());
  std::vector<double> knots(4, 0.0);
  for (int i = 1; i <= n - 4; ++i) knots.push_back(i);
  for (int i = 0; i < 4; ++i) knots.push_back(n - 3);
  auto* spline = new AcDbSpline();
  // The closed and periodic flags stay false even for a closed outline, which closes only because
  // its end points coincide. EXPECT is used because ASSERT cannot leave a function that returns a
  // value.
  EXPECT_EQ(spline->setNurbsData(3, false, false, false, points, knots, {}), Acad::eOk);
  return spline;
}

// The area a closed curve encloses, by a fine polygon over its parameters.
double SampledArea(const AcDbCurve* curve, int n = 20000) {
  double s = 0, e = 0;
  curve->getStartParam(s);
  curve->getEndParam(e);
  double area = 0;
  AcGePoint3d prev;
  curve->getPointAtParam(s, prev);
  for (int i = 1; i <= n; ++i) {
    AcGePoint3d p;
    curve->getPointAtParam(s + (e - s) * i / n, p);
    // Each step adds the signed triangle between the origin and two neighbouring samples. The sum
    // is the enclosed area only if the last sample meets the first and the curve lies in XY, as z
    // is ignored; its sign depends on the direction of travel, so the result is made positive.
    area += (prev.x * p.y - p.x * prev.y) / 2;
    prev = p;
  }
  return std::fabs(area);
}

TEST_F(RunTest, ClosedSplinesInBothModes) {
  const std::vector<AcGePoint3d> points = {{0, 0, 0}, {10, -2, 0}, {14, 6, 0}, {6, 12, 0}, {-3, 8, 0}, {0, 0, 0}};
  AcDbSpline* spline = CubicSpline(points);
  ASSERT_TRUE(spline->isClosed());
  // The reference area is measured on the spline itself before it is handed over; afterwards the
  // test works with the id only.
  const double area = SampledArea(spline);
  const auto ids = generated::AppendAll(m_db, {spline});
  for (std::int32_t mode : {SplineModeStandard, SplineModeAccelerated}) {
    m_settings.m_spline_mode = mode;
    const RunOutcome outcome = Run(ids);
    EXPECT_EQ(outcome.loops, 1u) << mode;
    const auto areas = PolylineAreas(outcome.created);
    ASSERT_EQ(areas.size(), 1u) << mode;
    // The result is a polyline fitted to the spline, so the area may differ by one percent, in
    // either mode.
    EXPECT_NEAR(areas[0], area, 0.01 * area) << mode;
  }
}

TEST_F(RunTest, ASplineThatCrossesItselfGivesItsLoop) {
  // Runs right, turns up, left and down across its own start: one loop with
  // two tails. Sampled into lines or kept as a spline, the loop is the same,
  // also when the spline stands upright (the crossing is found in its plane).
  const std::vector<AcGePoint3d> points = {{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {2, 6, 0}, {2, -3, 0}};
  std::vector<double> areas;
  for (double tilt : {0.0, Pi / 2}) {
    AcDbSpline* spline = CubicSpline(points);
    // The quarter turn about X carries the XY drawing into the XZ plane, where a crossing looked
    // for in world x and y would not be seen.
    ASSERT_EQ(spline->transformBy(AcGeMatrix3d::rotation(tilt, AcGeVector3d::kXAxis)), Acad::eOk);
    const auto ids = generated::AppendAll(m_db, {spline});
    for (std::int32_t mode : {SplineModeStandard, SplineModeAccelerated}) {
      m_settings.m_spline_mode = mode;
      const RunOutcome outcome = Run(ids);
      EXPECT_EQ(outcome.loops, 1u) << mode << " " << tilt;
      const auto found = PolylineAreas(outcome.created);
      ASSERT_EQ(found.size(), 1u) << mode << " " << tilt;
      areas.push_back(found[0]);
    }
    // The spline of this tilt is removed before the next one is made, so the drawing holds one
    // spline at a time.
    EraseObject(ids[0]);
  }
  // Two tilts and two modes give four areas, and the flat spline in standard mode is the measure
  // for the rest. It must be a real loop, larger than 5, for a margin of one percent to mean
  // anything.
  EXPECT_GT(areas[0], 5.0);
  for (double a : areas) EXPECT_NEAR(a, areas[0], 0.01 * areas[0]);
}

}  // namespace

namespace {

TEST_F(RunTest, CurvesShorterThanTheLimitAreDropped) {
  InputEntityMap map;
  // All four lines go in under the same null id, so the map has to keep entries with equal ids
  // apart.
  const AcDbObjectId id;
  for (double length : {1e-5, 0.99e-5, 1.0, 0.0})
    map.insert(id, new AcDbLine(AcGePoint3d(0, 4, 0), AcGePoint3d(length, 4, 0)));
  // The limit itself is kept: of 1e-5, 0.99e-5, 1 and 0, the first and third stay, and the
  // survivors keep the order in which they went in.
  EXPECT_EQ(FilterInputCurves(map), StatusOk);
  std::vector<double> kept;
  // Every line starts at x = 0, so the x of its end point is its length and tells which lines
  // remain.
  for (const InputEntity& e : map) kept.push_back(AcDbLine::cast(e.m_Entity)->endPoint().x);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NEAR(kept[0], 1e-5, 1e-15);
  EXPECT_NEAR(kept[1], 1.0, 1e-15);
}

}  // namespace

namespace {

// Whether any of the polylines passes within tol of the point (sampled finely).
bool PassesThrough(const std::vector<AcDbObjectId>& ids, const AcGePoint3d& point, double tol = 1e-6) {
  for (const AcDbObjectId& id : ids) {
    AcDbPolyline* polyline = nullptr;
    if (acdbOpenObject(polyline, id, AcDb::kForRead) != Acad::eOk) continue;
    double start = 0, end = 0, nearest = 1e300;
    polyline->getStartParam(start);
    polyline->getEndParam(end);
    // The point may fall between two samples, so tol has to cover half a step. A segment of length
    // 10 that gets 10000 of the steps has samples 0.001 apart and can miss the point by 0.0005.
    const int n = 20000;
    for (int i = 0; i <= n; ++i) {
      AcGePoint3d p;
      polyline->getPointAtParam(start + (end - start) * i / n, p);
      nearest = std::min(nearest, p.distanceTo(point));
    }
    polyline->close();
    if (nearest <= tol) return true;
  }
  return false;
}

TEST_F(RunTest, AnUprightDrawingWithAGroupFacingTheOtherWay) {
  // On the plane y = 0: a square and a circle. On y = 3, facing the other
  // way: a half disc (an arc below its chord), projected onto y = 0.
  const auto square = Add(m_db, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)),
                                 new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(10, 0, 10)),
                                 new AcDbLine(AcGePoint3d(10, 0, 10), AcGePoint3d(0, 0, 10)),
                                 new AcDbLine(AcGePoint3d(0, 0, 10), AcGePoint3d(0, 0, 0)),
                                 new AcDbCircle(AcGePoint3d(3, 0, 5), AcGeVector3d::kYAxis, 1)});
  auto* arc = new AcDbArc(AcGePoint3d(7, 3, 5), -AcGeVector3d::kYAxis, 2, 0, Pi);
  AcGePoint3d a, b, mid;
  // The ends and the middle are read from the arc instead of being written down, because where
  // angle 0 lies follows from the axes the library derives from the normal. The chord then meets
  // the arc exactly.
  arc->getStartPoint(a);
  arc->getEndPoint(b);
  arc->getPointAtParam(Pi / 2, mid);
  const auto halfDisc = Add(m_db, {arc, new AcDbLine(a, b)});
  // On y = 0 too, one facing each way: halves of ellipses (semi-axes 2 and
  // 1), each closed by its chord.
  std::vector<AcGePoint3d> tops;
  std::vector<AcDbObjectId> ids = Join(square, halfDisc);
  for (const auto& [center, normal] : {std::pair{AcGePoint3d(5, 0, 8), -AcGeVector3d::kYAxis},
                                       std::pair{AcGePoint3d(5, 0, 2.5), AcGeVector3d::kYAxis}}) {
    // The major axis of length 2 and the ratio 0.5 give the minor axis of 1. The same parameter
    // range, 0 to pi, gives opposite halves for the two normals, so a mixed-up direction would put
    // a top on the wrong side of its chord.
    auto* ellipse = new AcDbEllipse(center, normal, AcGeVector3d(2, 0, 0), 0.5, 0, Pi);
    AcGePoint3d ea, eb, top;
    ellipse->getStartPoint(ea);
    ellipse->getEndPoint(eb);
    ellipse->getPointAtParam(Pi / 2, top);
    tops.push_back(top);
    ids = Join(ids, Add(m_db, {ellipse, new AcDbLine(ea, eb)}));
  }
  m_settings.m_combine_polyline = 0;
  const RunOutcome outcome = Run(ids);
  EXPECT_EQ(outcome.loops, 5u);
  const auto areas = PolylineAreas(outcome.created);
  // The square, the circle, the half disc and the two half ellipses make five loops. Four of them
  // are islands of the square and are drawn a second time, which gives nine polylines.
  ASSERT_EQ(areas.size(), 9u);
  EXPECT_NEAR(areas.back(), 100, 1e-6);
  // The half disc and the half ellipses lie where they were drawn, seen along y.
  EXPECT_TRUE(PassesThrough(outcome.created, AcGePoint3d(mid.x, 0, mid.z), 1e-3));
  // The tops already lie on y = 0 and need no projection. The margin is wider than for the half
  // disc because a polyline can hold an arc exactly but an ellipse only approximately.
  for (const AcGePoint3d& top : tops) EXPECT_TRUE(PassesThrough(outcome.created, top, 0.05));
}

TEST_F(RunTest, ACircleSeenEdgeOnIsLeftOut) {
  // A square on XY and, in a second plane, a circle standing upright on it:
  // its projection would be a line, so it takes no part.
  auto ids = Add(m_db, Square(0, 0, 10));
  // The normal along X means that the circle's plane contains the view direction Z. Seen from
  // above it would shrink to the segment from (5, 3) to (5, 7), inside the square, and must leave
  // no trace in the loops.
  ids = Join(ids, Add(m_db, {new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kXAxis, 2)}));
  const RunOutcome outcome = Run(ids);
  EXPECT_EQ(outcome.loops, 1u);
  ExpectAreas(PolylineAreas(outcome.created), {100}, 1e-9);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace

namespace {

TEST_F(RunTest, NoLoopLeavesTheRunStateAndTellsOnlyTheDialog) {
  // An open zigzag: a plane, but no closed area.
  const auto ids = Add(m_db, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)),
                              new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)),
                              new AcDbLine(AcGePoint3d(2, 0, 0), AcGePoint3d(3, 1, 0))});
  const RunOutcome commandLine = Run(ids);
  // Finding no closed area is not a failure: a plane exists, so the status is StatusOk, unlike the
  // run over collinear lines, which ends with StatusFailed. The run state stays at
  // RunStateCollected in both cases.
  EXPECT_EQ(commandLine.status, StatusOk);
  EXPECT_EQ(commandLine.loops, 0u);
  EXPECT_EQ(commandLine.runState, RunStateCollected);
  EXPECT_TRUE(Boxes().empty());
  RunMode.m_InterfaceMode = InterfaceDialog;
  EXPECT_EQ(Run(ids).runState, RunStateCollected);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Closed area was not found!"});
}

}  // namespace

namespace {

TEST_F(RunTest, TwoRunsOfOneDrawingFindTheSameLoops) {
  // Many crossing segments and circles: the loops and their order do not
  // depend on where the collected copies happen to lie in memory.
  auto ids = generated::RandomSegments(m_db, 300, 100.0, 30.0, 17);
  ids = Join(ids, generated::CirclesAndArcs(m_db, 4, 5.0));
  Run(ids, false);
  // The list is copied because the next run overwrites m_lastLoops. More than 20 areas are asked
  // for so that a change of order has a chance to show.
  const std::vector<double> first = m_lastLoops;
  ASSERT_GT(first.size(), 20u);
  std::vector<AcDbEntity*> ballast;  // moves the next run's copies elsewhere
  for (int i = 0; i < 1000; ++i) ballast.push_back(new AcDbLine());
  Run(ids, false);
  // The ballast is freed only after the second run, since memory released earlier could be used
  // again for the copies.
  for (AcDbEntity* e : ballast) delete e;
  // The areas must match to the last bit and in the same order, so no tolerance is used.
  EXPECT_EQ(m_lastLoops, first);
}

}  // namespace
