#include "engine/curve_preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/status.h"
#include "host/app_context.h"
#include "host/input_entity_map.h"
#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/polyline3d.h"
#include "support/protocol_guard.h"

namespace {

constexpr double Pi = std::numbers::pi;

class CurvePreparationTest : public ProtocolCheckedTest {
 protected:
  void SetUp() override {
    PlaneTolerance.setEqualPoint(0.001);
    PlaneTolerance.setEqualVector(0.001);
  }
  void TearDown() override {
    m_map.clear();
    ProtocolCheckedTest::TearDown();
  }
  // A curve list over entities held by the test's own input map.
  InputCurveList List(std::initializer_list<AcDbEntity*> entities) {
    InputCurveList list;
    for (AcDbEntity* e : entities) {
      m_map.insert(AcDbObjectId(), e);
      list.push_back(m_map.find(e));
    }
    return list;
  }
  static AcDbLine* Line(AcGePoint3d a, AcGePoint3d b) { return new AcDbLine(a, b); }
  // Points along a curve at n + 1 equal parameter steps.
  static std::vector<AcGePoint3d> Samples(const AcDbCurve* c, int n = 16) {
    double s = 0, e = 0;
    c->getStartParam(s);
    c->getEndParam(e);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i <= n; ++i) {
      AcGePoint3d p;
      c->getPointAtParam(s + (e - s) * i / n, p);
      points.push_back(p);
    }
    return points;
  }
  // Every sample of a lies on b (within 1e-9), whatever b's parameters.
  static void ExpectSameCurve(const std::vector<AcGePoint3d>& a, const AcDbCurve* b) {
    for (const AcGePoint3d& p : a) {
      double t = 0;
      EXPECT_EQ(b->getParamAtPoint(p, t), Acad::eOk) << p.x << "," << p.y << "," << p.z;
    }
  }
  InputEntityMap m_map;
};

TEST_F(CurvePreparationTest, EntityPlanes) {
  AcGePlane plane;
  // A sloping line: a plane through it that holds the horizontal across it.
  auto* sloping = Line(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 2, 7));
  GetEntityPlane(sloping, plane);
  EXPECT_TRUE(plane.isOn(sloping->startPoint(), PlaneTolerance));
  EXPECT_TRUE(plane.isOn(sloping->endPoint(), PlaneTolerance));
  EXPECT_TRUE(plane.normal().isPerpendicularTo(AcGeVector3d(0, 1, 0)));
  EXPECT_GE(plane.normal().z, 0.0);
  // A flat line: the plane of its normal; a tiny one: XY.
  AcDbLine flat(AcGePoint3d(0, 0, 5), AcGePoint3d(1, 1, 5));
  GetEntityPlane(&flat, plane);
  EXPECT_TRUE(plane.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
  EXPECT_NEAR(plane.pointOnPlane().z, 5, 1e-12);
  AcDbLine tiny(AcGePoint3d(0, 0, 5), AcGePoint3d(1e-7, 0, 5));
  GetEntityPlane(&tiny, plane);
  EXPECT_TRUE(plane.isEqualTo(AcGePlane::kXYPlane));
  // A line along Z lies in the plane it is given.
  auto* upright = Line(AcGePoint3d(2, 3, 0), AcGePoint3d(2, 3, 10));
  GetEntityPlane(upright, plane);
  EXPECT_TRUE(plane.isOn(upright->startPoint()) && plane.isOn(upright->endPoint()));
  EXPECT_FALSE(plane.isDegenerate());
  // A tilted circle: its centre and normal.
  const AcGeVector3d n(0, -std::sin(Pi / 6), std::cos(Pi / 6));
  auto* circle = new AcDbCircle(AcGePoint3d(1, 1, 1), n, 2.0);
  GetEntityPlane(circle, plane);
  EXPECT_TRUE(plane.normal().isCodirectionalTo(n));
  EXPECT_TRUE(plane.isOn(circle->center()));
  for (AcDbEntity* e : {static_cast<AcDbEntity*>(sloping), static_cast<AcDbEntity*>(upright),
                        static_cast<AcDbEntity*>(circle)})
    delete e;
}

TEST_F(CurvePreparationTest, ATiltedCircleIsNotOnAPlaneItsThreePointsTouch) {
  // Tilted 30 degrees about X: its start, middle and end all lie on XY.
  AcDbCircle tilted(AcGePoint3d(0, 0, 0), AcGeVector3d(0, -std::sin(Pi / 6), std::cos(Pi / 6)), 1.0);
  AcGePoint3d start, mid;
  tilted.getStartPoint(start);
  GetCurveMidPoint(&tilted, mid);
  ASSERT_NEAR(start.z, 0, 1e-12);
  ASSERT_NEAR(mid.z, 0, 1e-12);
  EXPECT_FALSE(IsCurveOnPlane(&tilted, AcGePlane::kXYPlane));
  EXPECT_TRUE(IsCurvePlanar(&tilted));
  AcDbArc flat(AcGePoint3d(0, 0, 0), 1.0, 0.0, 2.0);
  EXPECT_TRUE(IsCurveOnPlane(&flat, AcGePlane::kXYPlane));
}

TEST_F(CurvePreparationTest, CommonPlaneOfTheFrontCurve) {
  AcGePlane plane;
  {
    // Front circle: its own plane, whatever follows.
    InputCurveList list = List({new AcDbCircle(AcGePoint3d(0, 0, 3), AcGeVector3d::kZAxis, 1),
                                Line(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 1))});
    EXPECT_EQ(FindCommonPlane(list, plane), StatusOk);
    EXPECT_NEAR(plane.pointOnPlane().z, 3, 1e-12);
  }
  {
    // Lines: the second collinear with the first, the third crossing it in a sloping plane.
    InputCurveList list = List({Line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                                Line(AcGePoint3d(2, 0, 0), AcGePoint3d(3, 0, 0)),
                                Line(AcGePoint3d(0.5, -1, -1), AcGePoint3d(0.5, 1, 1))});
    EXPECT_EQ(FindCommonPlane(list, plane), StatusOk);
    EXPECT_TRUE(plane.isOn(AcGePoint3d(0.5, 1, 1), PlaneTolerance));
    EXPECT_TRUE(plane.isOn(AcGePoint3d(0.5, -1, -1), PlaneTolerance));
    EXPECT_TRUE(plane.isOn(AcGePoint3d(1, 0, 0), PlaneTolerance));
  }
  {
    // Only collinear lines: no plane; the grouping then takes one line at a time.
    InputCurveList list = List({Line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)),
                                Line(AcGePoint3d(2, 2, 2), AcGePoint3d(3, 3, 3)),
                                Line(AcGePoint3d(5, 5, 5), AcGePoint3d(4, 4, 4))});
    EXPECT_EQ(FindCommonPlane(list, plane), StatusCollinear);
    for (std::size_t left = 2;; --left) {
      InputCurveList group;
      ASSERT_EQ(TakeNextPlaneGroup(list, group, plane), StatusOk);
      EXPECT_EQ(group.size(), 1u);
      EXPECT_EQ(list.size(), left);
      if (left == 0) break;
    }
    InputCurveList group;
    EXPECT_EQ(TakeNextPlaneGroup(list, group, plane), StatusFailed);
  }
}

TEST_F(CurvePreparationTest, GroupingAlwaysTakesTheFrontCurve) {
  // A flat 3D polyline above XY: its own plane is not known here (XY is
  // taken), so no curve lies on the plane found; the front one still goes.
  InputCurveList list = List({new AcDb3dPolyline({{0, 0, 5}, {4, 0, 5}, {4, 4, 5}}, true),
                              Line(AcGePoint3d(0, 0, 9), AcGePoint3d(1, 0, 9))});
  InputCurveList group;
  AcGePlane plane;
  ASSERT_EQ(TakeNextPlaneGroup(list, group, plane), StatusOk);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group.front()->m_Entity->isA(), AcDb3dPolyline::desc());
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(CurvePreparationTest, NormalsTurnOnlyWhenOpposite) {
  // The arc of the worked example: angles mirrored, points kept.
  AcDbArc arc(AcGePoint3d(1, 2, 0), -AcGeVector3d::kZAxis, 3.0, 0.5, 1.5);
  const auto before = Samples(&arc);
  AlignCurveNormal(&arc, AcGeVector3d::kZAxis);
  EXPECT_NEAR(arc.startAngle(), Pi - 1.5, 1e-12);
  EXPECT_NEAR(arc.endAngle(), Pi - 0.5, 1e-12);
  EXPECT_TRUE(arc.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
  ExpectSameCurve(before, &arc);
  // An elliptical arc facing down turns up with the same points.
  AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), -AcGeVector3d::kZAxis, AcGeVector3d(2, 1, 0), 0.5, 0.3, 2.5);
  const auto ellipseBefore = Samples(&ellipse);
  AlignCurveNormal(&ellipse, AcGeVector3d::kZAxis);
  EXPECT_TRUE(ellipse.normal().isCodirectionalTo(AcGeVector3d::kZAxis));
  ExpectSameCurve(ellipseBefore, &ellipse);
  // Merely off: an arc or circle is left as it is.
  const AcGeVector3d tilt(0, std::sin(0.2), std::cos(0.2));
  AcDbArc leaning(AcGePoint3d(0, 0, 0), tilt, 1.0, 0.5, 1.5);
  AlignCurveNormal(&leaning, AcGeVector3d::kZAxis);
  EXPECT_NEAR(leaning.startAngle(), 0.5, 1e-15);
  EXPECT_TRUE(leaning.normal().isCodirectionalTo(tilt));
  AcDbCircle circle(AcGePoint3d(0, 0, 0), tilt, 1.0);
  AlignCurveNormal(&circle, AcGeVector3d::kZAxis);
  EXPECT_TRUE(circle.normal().isCodirectionalTo(tilt));
}

TEST_F(CurvePreparationTest, WorkingCoordinatesRoundTripOnRandomPlanes) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> u(-100, 100);
  for (int i = 0; i < 50; ++i) {
    AcGeVector3d n(u(random), u(random), u(random));
    if (i % 5 == 0) n.z = 0;  // vertical planes too
    if (n.length() < 1) continue;
    const AcGePlane plane(AcGePoint3d(u(random), u(random), u(random)), n.normal());
    AcGePoint3d o;
    AcGeVector3d x, y;
    plane.getCoordSystem(o, x, y);
    // An arc in the plane lands in XY facing +Z with the same radius.
    auto* arc = new AcDbArc(o + x * 3 + y * 4, plane.normal(), 2.0, 0.25, 2.0);
    const auto before = Samples(arc);
    InputCurveList list = List({arc});
    TransformToXY(list, plane);
    for (const AcGePoint3d& p : Samples(arc)) EXPECT_NEAR(p.z, 0, 1e-9);
    EXPECT_TRUE(arc->normal().isCodirectionalTo(AcGeVector3d::kZAxis, AcGeTol(1e-9, 1e-9)));
    WorkPlane = plane;
    TransformToWorkPlane(arc);
    ExpectSameCurve(before, arc);
  }
  WorkPlane = AcGePlane();
}

}  // namespace
