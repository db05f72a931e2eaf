// Hatches, multi-polygons, regions, multilines, tables and proxies: what
// they keep and what they explode into, in world coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/db/arc.h"
#include "platform/db/block_table.h"
#include "platform/db/circle.h"
#include "platform/db/hatch.h"
#include "platform/db/line.h"
#include "platform/db/mline.h"
#include "platform/db/mpolygon.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/db/proxy_entity.h"
#include "platform/db/region.h"
#include "platform/db/table.h"
#include "platform/db/text.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/knot_vector.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/nurb_curve2d.h"
#include "platform/ge/plane.h"
#include "parts.h"
#include "support/protocol_guard.h"

namespace {

constexpr double kPi = std::numbers::pi;


// Runs counter-clockwise from the lower left corner and repeats it at the end, so there are five
// points for four sides.
std::vector<AcGePoint2d> Square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

using Complex = DrawingTest;

TEST_F(Complex, SolidHatchKeepsItsLoopsAndEvaluates) {
  AcDbHatch hatch;
  EXPECT_EQ(hatch.evaluateHatch(), Acad::eInvalidInput);  // nothing to fill
  hatch.setNormal(AcGeVector3d::kZAxis);
  hatch.setElevation(0);
  hatch.setAssociative(false);
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"SOLID"), Acad::eOk);
  EXPECT_TRUE(hatch.isSolidFill());
  hatch.setHatchStyle(AcDbHatch::kNormal);
  // The outline with a bulge, closed by repeating the first point and bulge.
  std::vector<AcGePoint2d> outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that starts
  // at its vertex. 0.5 here bends the right side, from (10, 0) to (10, 10), outwards by 0.5 * 10 /
  // 2 = 2.5.
  std::vector<double> bulges = {0, 0.5, 0, 0, 0};
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, outer, bulges), Acad::eOk);
  // An island drawn as a circle: two half circles.
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, {{3, 5}, {5, 5}, {3, 5}}, {1, 1, 1}), Acad::eOk);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, Square(6, 6, 2), {}), Acad::eOk);
  // Refused are a single point, two bulges for five points, and a coordinate that is not a number.
  // None of them may leave a loop behind: the count below is still 3.
  EXPECT_EQ(hatch.appendLoop(AcDbHatch::kDefault, {{1, 1}}, {}), Acad::eInvalidInput);
  EXPECT_EQ(hatch.appendLoop(AcDbHatch::kDefault, Square(0, 0, 1), {1, 2}), Acad::eInvalidInput);
  EXPECT_EQ(hatch.appendLoop(AcDbHatch::kDefault, {{0, 0}, {std::nan(""), 1}}, {}), Acad::eInvalidInput);
  EXPECT_EQ(hatch.evaluateHatch(false), Acad::eOk);
  EXPECT_TRUE(hatch.isEvaluated());

  ASSERT_EQ(hatch.numLoops(), 3);
  int type = 0;
  std::vector<AcGePoint2d> v;
  std::vector<double> b;
  ASSERT_EQ(hatch.getLoopAt(0, type, v, b), Acad::eOk);
  // A loop given as points is marked kPolyline by the hatch, in addition to the caller's flags.
  EXPECT_EQ(type, AcDbHatch::kExternal | AcDbHatch::kPolyline);
  EXPECT_EQ(v, outer);
  EXPECT_EQ(b, bulges);
  ASSERT_EQ(hatch.getLoopAt(2, type, v, b), Acad::eOk);
  EXPECT_EQ(b, std::vector<double>(5, 0.0));

  // A loop with no area cannot be filled.
  AcDbHatch flat;
  // Out and back along one line: appendLoop takes the loop, but it encloses nothing, which shows
  // only on evaluation.
  flat.appendLoop(AcDbHatch::kExternal, {{0, 0}, {5, 0}, {0, 0}}, {});
  EXPECT_EQ(flat.evaluateHatch(), Acad::eInvalidInput);
}

TEST_F(Complex, HatchLoopsMoveWithTheirPlane) {
  AcDbHatch hatch;
  hatch.appendLoop(AcDbHatch::kExternal, {{0, 0}, {4, 0}, {4, 4}}, {0, -0.3, 0});
  // The rightmost factor acts first: scale by 2, then rotate, then move. The tilt gives the hatch
  // a new normal, so its loop points alone cannot be compared with the old ones.
  const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)) *
                         AcGeMatrix3d::rotation(0.8, AcGeVector3d(1, 1, 0)) * AcGeMatrix3d::scaling(2);
  ASSERT_EQ(hatch.transformBy(m), Acad::eOk);
  // The referee: each old vertex (in XY) moved by m, seen in the hatch's new plane.
  int type;
  std::vector<AcGePoint2d> v;
  std::vector<double> b;
  hatch.getLoopAt(0, type, v, b);
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(hatch.normal());
  const AcGePoint2d old[] = {{0, 0}, {4, 0}, {4, 4}};
  for (int i = 0; i < 3; ++i) {
    const AcGePoint3d got = toWorld * AcGePoint3d(v[i].x, v[i].y, hatch.elevation());
    EXPECT_LT(got.distanceTo(m * AcGePoint3d(old[i].x, old[i].y, 0)), 1e-9) << i;
  }
  // A bulge measures an angle, which turning and uniform scaling leave alone.
  EXPECT_EQ(b, (std::vector<double>{0, -0.3, 0}));
  AcGeMatrix3d stretch;
  // Stretching x alone would turn the bulged side into part of an ellipse, which a bulge cannot
  // express.
  stretch(0, 0) = 3;
  EXPECT_EQ(hatch.transformBy(stretch), Acad::eCannotScaleNonUniformly);
}

// A closed chain of every edge kind round (0,0) - (10,0) - (10,10) - (0,10).
std::vector<std::unique_ptr<AcGeCurve2d>> EdgeChain() {
  // Each edge starts where the one before ends, and the last ends at (0, 0). The tests rely on the
  // order: they expect the kinds in this sequence, remove edge 2 and borrow edges 0 and 4. The
  // spline has 4 control points, hence 4 + 3 + 1 = 8 knots, and unequal weights, so it is
  // rational.
  std::vector<std::unique_ptr<AcGeCurve2d>> edges;
  edges.emplace_back(new AcGeLineSeg2d(AcGePoint2d(0, 0), AcGePoint2d(10, 0)));
  // A half circle bulging out to the right, counter-clockwise.
  edges.emplace_back(new AcGeCircArc2d(AcGePoint2d(10, 5), 5, -kPi / 2, kPi / 2));
  edges.emplace_back(new AcGeLineSeg2d(AcGePoint2d(10, 10), AcGePoint2d(4, 10)));
  // Half an ellipse over the top from (4, 10) to (0, 10).
  edges.emplace_back(new AcGeEllipArc2d(AcGePoint2d(2, 10), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 2, 1, 0, kPi));
  // Back down the left side along a cubic.
  edges.emplace_back(new AcGeNurbCurve2d(3, AcGeKnotVector({0, 0, 0, 0, 1, 1, 1, 1}),
                                         {AcGePoint2d(0, 10), AcGePoint2d(-2, 7), AcGePoint2d(2, 3), AcGePoint2d(0, 0)},
                                         std::vector<double>{1, 2, 0.5, 1}));
  return edges;
}

// The pointers are borrowed: edges must stay alive as long as the result is used.
std::vector<const AcGeCurve2d*> Raw(const std::vector<std::unique_ptr<AcGeCurve2d>>& edges) {
  std::vector<const AcGeCurve2d*> raw;
  for (const auto& e : edges) raw.push_back(e.get());
  return raw;
}

TEST_F(Complex, HatchEdgeLoopsChainAndMoveWithTheirPlane) {
  const auto edges = EdgeChain();
  AcDbHatch hatch;
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, Raw(edges)), Acad::eOk);
  EXPECT_FALSE(hatch.isPolylineLoop(0));
  EXPECT_EQ(hatch.evaluateHatch(), Acad::eOk);
  int type = 0;
  std::vector<const AcGeCurve2d*> got;
  std::vector<int> kinds;
  ASSERT_EQ(hatch.getLoopAt(0, type, got, kinds), Acad::eOk);
  EXPECT_EQ(type, AcDbHatch::kExternal);
  EXPECT_EQ(kinds, (std::vector<int>{AcDbHatch::kLine, AcDbHatch::kCirArc, AcDbHatch::kLine, AcDbHatch::kEllArc,
                                     AcDbHatch::kSpline}));
  ASSERT_NE(got[0], edges[0].get());  // the hatch keeps copies
  std::vector<AcGePoint2d> v;
  std::vector<double> b;
  // Points and bulges cannot describe an ellipse or a spline, so that form of getLoopAt refuses an
  // edge loop.
  EXPECT_EQ(hatch.getLoopAt(0, type, v, b), Acad::eNotApplicable);

  // Moved, mirrored and turned: every edge point follows, at the same parameter.
  const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(5, -3, 2)) *
                         AcGeMatrix3d::rotation(0.9, AcGeVector3d(1, 2, 3)) *
                         AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d(1, 0, 0))) *
                         AcGeMatrix3d::scaling(1.5);
  ASSERT_EQ(hatch.transformBy(m), Acad::eOk);
  hatch.getLoopAt(0, type, got, kinds);
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(hatch.normal());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(got[i]->startParam(), edges[i]->startParam());
    EXPECT_EQ(got[i]->endParam(), edges[i]->endParam());
    for (int k = 0; k <= 8; ++k) {
      // Nine points including both ends. For the half circle the range is -pi/2 to pi/2, so k = 4
      // gives t = 0.
      const double t = edges[i]->startParam() + (edges[i]->endParam() - edges[i]->startParam()) * k / 8;
      const AcGePoint2d before = edges[i]->evalPoint(t), after = got[i]->evalPoint(t);
      const AcGePoint3d want = m * AcGePoint3d(before.x, before.y, 0);
      const AcGePoint3d have = toWorld * AcGePoint3d(after.x, after.y, hatch.elevation());
      EXPECT_LT(have.distanceTo(want), 1e-9) << "edge " << i << " at " << t;
    }
  }
  EXPECT_EQ(hatch.evaluateHatch(), Acad::eOk);

  // A stretch bends arcs out of their kind; a chain of lines and a curve takes it.
  AcGeMatrix3d stretch;
  stretch(0, 0) = 3;
  EXPECT_EQ(hatch.transformBy(stretch), Acad::eCannotScaleNonUniformly);
  AcDbHatch straight;
  // Closes a triangle with edge 0, from (0, 0) to (10, 0), and the spline, from (0, 10) back to
  // the origin. Lines and splines survive a stretch because moving their defining points is
  // enough.
  const AcGeLineSeg2d diagonal(AcGePoint2d(10, 0), AcGePoint2d(0, 10));
  ASSERT_EQ(straight.appendLoop(AcDbHatch::kExternal, {edges[0].get(), &diagonal, edges[4].get()}), Acad::eOk);
  EXPECT_EQ(straight.evaluateHatch(), Acad::eOk);
  EXPECT_EQ(straight.transformBy(stretch), Acad::eOk);
}

TEST_F(Complex, HatchEdgeLoopWithAGapIsNotFilled) {
  const auto edges = EdgeChain();
  auto raw = Raw(edges);
  raw.erase(raw.begin() + 2);  // a gap from (10,10) to (4,10)
  AcDbHatch hatch;
  // appendLoop accepts edges that do not meet; the gap is found when the hatch is evaluated.
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, raw), Acad::eOk);
  EXPECT_EQ(hatch.evaluateHatch(), Acad::eInvalidInput);
  // A full circle alone is a loop.
  AcDbHatch disc;
  AcGeCircArc2d circle(AcGePoint2d(0, 0), 2);
  ASSERT_EQ(disc.appendLoop(AcDbHatch::kExternal, {&circle}), Acad::eOk);
  EXPECT_EQ(disc.evaluateHatch(), Acad::eOk);
  AcGeLineSeg2d bad(AcGePoint2d(0, 0), AcGePoint2d(std::nan(""), 0));
  EXPECT_EQ(disc.appendLoop(AcDbHatch::kDefault, {&bad}), Acad::eInvalidInput);
  EXPECT_EQ(disc.appendLoop(AcDbHatch::kDefault, std::vector<const AcGeCurve2d*>{}), Acad::eInvalidInput);
}

TEST_F(Complex, MultiPolygonExplodesIntoClosedPolylines) {
  AcDbMPolygon mpolygon;
  mpolygon.setNormal(AcGeVector3d(0, 0, -1));
  // Elevation runs along the normal, so with -Z as the normal 4 becomes a world z of -4.
  mpolygon.setElevation(4);
  ASSERT_EQ(mpolygon.appendLoop(Square(0, 0, 10), {0, 0, 1, 0, 0}), Acad::eOk);
  ASSERT_EQ(mpolygon.appendLoop({{2, 2}, {4, 2}, {3, 4}}, {}), Acad::eOk);
  AcDbVoidPtrArray raw;
  ASSERT_EQ(mpolygon.explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 2u);
  auto* outer = parts.at<AcDbPolyline>(0);
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->isClosed());
  EXPECT_EQ(outer->numVerts(), 4u);  // the repeated closing point is dropped
  double bulge;
  outer->getBulgeAt(2, bulge);
  EXPECT_EQ(bulge, 1);
  AcGePoint3d p;
  outer->getPointAt(1, p);
  EXPECT_LT(p.distanceTo(AcGePoint3d(-10, 0, -4)), 1e-12);  // normal -Z: x is world -X
  EXPECT_EQ(parts.at<AcDbPolyline>(1)->numVerts(), 3u);
}

TEST_F(Complex, RegionExplodesIntoItsCurvesWithItsProperties) {
  AcDbRegion region;
  // The curves passed in are temporaries that die with the statement, so the region has to keep
  // copies.
  region.appendCurve(AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2));
  region.appendCurve(AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  region.setColorIndex(5);
  ASSERT_EQ(region.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 7))), Acad::eOk);
  AcDbVoidPtrArray raw;
  ASSERT_EQ(region.explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 2u);
  auto* circle = parts.at<AcDbCircle>(0);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->center(), AcGePoint3d(1, 1, 7));
  // The colour was set on the region; its parts take it over on exploding.
  EXPECT_EQ(circle->colorIndex(), 5);
  // Its own curves are part of it, not loose objects; a copy copies them.
  std::unique_ptr<AcDbRegion> copy(static_cast<AcDbRegion*>(region.clone()));
  EXPECT_EQ(copy->numCurves(), 2u);
  AcDbRegion empty;
  raw.clear();
  // Having no curves is not an error: explode succeeds and adds nothing.
  EXPECT_EQ(empty.explode(raw), Acad::eOk);
  EXPECT_TRUE(raw.empty());
}

TEST_F(Complex, MultilineExplodesIntoOffsetLines) {
  AcDbMline mline;
  // Two elements at +1 and -1 along the miter; a right angle at (10, 0).
  const double s = std::sqrt(0.5);
  AcDbMline::Vertex v0{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {{1.0}, {-1.0}}};
  // The miter is one unit long, so at a right angle each offset grows to 1 / s, about 1.414. The
  // inner corner is then (10 - 1, 0 + 1) = (9, 1) and the outer one (11, -1).
  AcDbMline::Vertex v1{{10, 0, 0}, {0, 1, 0}, {-s, s, 0}, {{1.0 / s}, {-1.0 / s}}};
  // The extra values 2.0 and 3.0 of the first element lead to no extra lines: two segments with
  // two elements make four.
  AcDbMline::Vertex v2{{10, 10, 0}, {0, 1, 0}, {-1, 0, 0}, {{1.0, 2.0, 3.0}, {-1.0}}};
  for (const auto& v : {v0, v1, v2}) ASSERT_EQ(mline.appendVertex(v), Acad::eOk);
  AcDbVoidPtrArray raw;
  ASSERT_EQ(mline.explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 4u);
  auto* first = parts.at<AcDbLine>(0);
  EXPECT_LT(first->startPoint().distanceTo(AcGePoint3d(0, 1, 0)), 1e-12);
  EXPECT_LT(first->endPoint().distanceTo(AcGePoint3d(9, 1, 0)), 1e-12);
  auto* inner = parts.at<AcDbLine>(3);
  EXPECT_LT(inner->startPoint().distanceTo(AcGePoint3d(11, -1, 0)), 1e-12);
  EXPECT_LT(inner->endPoint().distanceTo(AcGePoint3d(11, 10, 0)), 1e-12);
}

TEST_F(Complex, TableExplodesIntoItsBlockOrItsGrid) {
  AcDbTable table;
  table.setPosition(AcGePoint3d(0, 10, 0));
  // Two rows by three columns. The grid below measures 6 by 2, so whatever setColumnWidth does not
  // touch is 1 wide and 1 high: 4 + 1 + 1 = 6.
  table.setSize(2, 3);
  table.setColumnWidth(1, 4);
  AcDbVoidPtrArray raw;
  ASSERT_EQ(table.explode(raw), Acad::eOk);
  {
    Parts grid(raw);
    // Two rows need 3 horizontal lines, three columns need 4 vertical ones. The horizontal lines
    // come first, which makes index 2 the bottom and index 6 the right edge.
    ASSERT_EQ(grid.list.size(), 3u + 4u);
    auto* bottom = grid.at<AcDbLine>(2);
    EXPECT_LT(bottom->startPoint().distanceTo(AcGePoint3d(0, 8, 0)), 1e-12);
    EXPECT_LT(bottom->endPoint().distanceTo(AcGePoint3d(6, 8, 0)), 1e-12);
    auto* right = grid.at<AcDbLine>(6);
    EXPECT_LT(right->startPoint().distanceTo(AcGePoint3d(6, 10, 0)), 1e-12);
  }
  EXPECT_TRUE(table.isKindOf(AcDbBlockReference::desc()));
  // A table is a kind of block reference but has its own class, so a test for the exact class with
  // isA misses it.
  EXPECT_NE(table.isA(), AcDbBlockReference::desc());

  // With a block of graphics, that is what it is made of.
  AcDbBlockTable* blocks = nullptr;
  m_db.getBlockTable(blocks, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName(L"*T1");
  AcDbObjectId blockId;
  // Adding the record to the block table gives it its id. The drawing then owns the record and the
  // text appended to it, so they are closed rather than deleted.
  blocks->add(blockId, block);
  auto* text = new AcDbText(AcGePoint3d(1, -1, 0), L"cell");
  block->appendAcDbEntity(text);
  text->close();
  block->close();
  blocks->close();
  table.setBlockTableRecord(blockId);
  raw.clear();
  ASSERT_EQ(table.explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 1u);
  auto* moved = parts.at<AcDbText>(0);
  ASSERT_NE(moved, nullptr);
  // The text stands at (1, -1) in the block, and the table's position (0, 10) moves it to (1, 9).
  EXPECT_LT(moved->position().distanceTo(AcGePoint3d(1, 9, 0)), 1e-12);
}

TEST_F(Complex, ProxyKeepsItsClassNameAndExplodesIntoItsGraphics) {
  AcDbProxyEntity zombie(L"AcDbZombieEntity", L"ACAD_ZOMBIE");
  EXPECT_STREQ(zombie.isA()->name(), L"AcDbZombieEntity");
  EXPECT_TRUE(zombie.isKindOf(AcDbProxyEntity::desc()));
  EXPECT_TRUE(zombie.isKindOf(AcDbEntity::desc()));
  EXPECT_EQ(AcDbProxyEntity::cast(&zombie), &zombie);
  // Asking for the same name returns the same descriptor, so proxy classes can be compared by
  // pointer.
  EXPECT_EQ(AcDbProxyEntity::classNamed(L"AcDbZombieEntity"), zombie.isA());
  EXPECT_NE(AcDbProxyEntity::classNamed(L"AeccDbFeatureLine"), zombie.isA());
  EXPECT_STREQ(zombie.originalDxfName(), L"ACAD_ZOMBIE");

  AcDbVoidPtrArray raw;
  ASSERT_EQ(zombie.explode(raw), Acad::eOk);
  EXPECT_TRUE(raw.empty());
  zombie.appendGraphics(AcDbArc(AcGePoint3d::kOrigin, 1, 0, kPi));
  zombie.transformBy(AcGeMatrix3d::translation(AcGeVector3d(2, 0, 0)));
  std::unique_ptr<AcDbProxyEntity> copy(static_cast<AcDbProxyEntity*>(zombie.clone()));
  // A copy keeps the class it stands for, along with the graphics as already moved.
  EXPECT_EQ(copy->isA(), zombie.isA());
  ASSERT_EQ(copy->explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 1u);
  EXPECT_EQ(parts.at<AcDbArc>(0)->center(), AcGePoint3d(2, 0, 0));
}

TEST_F(Complex, TextFollowsAnyTransform) {
  AcDbText text(AcGePoint3d(1, 1, 0), L"label", 2.0, 0.0);
  const AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  // Scaling comes first: (1, 1) goes to (3, 3), and the quarter turn takes that to (-3, 3). The
  // height grows from 2 to 6.
  ASSERT_EQ(text.transformBy(m * AcGeMatrix3d::scaling(3)), Acad::eOk);
  EXPECT_LT(text.position().distanceTo(AcGePoint3d(-3, 3, 0)), 1e-12);
  EXPECT_NEAR(text.height(), 6.0, 1e-12);
  EXPECT_NEAR(text.rotation(), kPi / 2, 1e-12);
  AcDbVoidPtrArray raw;
  // Text reports that it cannot be exploded, unlike the empty region, which succeeds with no
  // parts.
  EXPECT_EQ(text.explode(raw), Acad::eNotApplicable);
}

}  // namespace
