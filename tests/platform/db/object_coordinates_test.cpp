// The arbitrary-axis rule in entities, and parameters after a move into the
// XY plane: those the 2D curves of the working plane use (angles about +Z
// from +X for arcs, eccentric angles for ellipses).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"
#include "plane_to_xy.h"
#include "support/protocol_guard.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

AcGePoint3d At(const AcDbCurve& c, double t) {
  AcGePoint3d p;
  EXPECT_EQ(c.getPointAtParam(t, p), Acad::eOk);
  return p;
}

using ObjectCoordinates = ProtocolCheckedTest;

TEST_F(ObjectCoordinates, ArcFacingDownRunsClockwiseFromWorldMinusX) {
  // Normal -Z: object x is world -X, object y is world +Y.
  AcDbArc arc(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, -1), 2.0, 0.5, 1.5);
  for (double t : {0.5, 1.0, 1.5})
    EXPECT_LT(At(arc, t).distanceTo(AcGePoint3d(1 + 2 * std::cos(kPi - t), 2 + 2 * std::sin(kPi - t), 3)), kTol);

  // Turned to face +Z the way the engine does it: the angles flip and the
  // arc keeps its points, its start where its end was.
  std::unique_ptr<AcDbArc> copy(static_cast<AcDbArc*>(arc.clone()));
  AcDbArc& flipped = *copy;
  const double s = 2 * kPi - 1.5 + kPi - 2 * kPi, e = 2 * kPi - 0.5 + kPi - 2 * kPi;
  flipped.setStartAngle(s);
  flipped.setEndAngle(e);
  flipped.setNormal(AcGeVector3d::kZAxis);
  EXPECT_NEAR(flipped.startAngle(), kPi - 1.5, 1e-12);
  EXPECT_NEAR(flipped.endAngle(), kPi - 0.5, 1e-12);
  AcGePoint3d a0, a1, f0, f1;
  arc.getStartPoint(a0);
  arc.getEndPoint(a1);
  flipped.getStartPoint(f0);
  flipped.getEndPoint(f1);
  EXPECT_LT(f0.distanceTo(a1), kTol);
  EXPECT_LT(f1.distanceTo(a0), kTol);
}

TEST_F(ObjectCoordinates, CurvesMovedIntoXYHaveTheWorkingPlaneParameters) {
  const AcGePlane planes[] = {
      AcGePlane(AcGePoint3d(3, -2, 7), AcGeVector3d(0.2, -0.5, 0.8)),
      AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, -1)),
      AcGePlane(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 0, 0)),
  };
  for (const AcGePlane& plane : planes) {
    const AcGeMatrix3d toXY = PlaneToXY(plane);
    for (double sign : {1.0, -1.0}) {
      // An arc in the plane, facing along or against its normal.
      const AcGePoint3d c = plane.pointOnPlane() + plane.normal().perpVector() * 2.0;
      AcDbArc arc(c, plane.normal() * sign, 3.0, 5.9, 1.2);  // crosses the angle 0
      ASSERT_EQ(arc.transformBy(toXY), Acad::eOk);
      const AcGeVector3d n = arc.normal();
      ASSERT_TRUE(n.isParallelTo(AcGeVector3d::kZAxis));
      double lo, hi;
      arc.getStartParam(lo);
      arc.getEndParam(hi);
      EXPECT_NEAR(hi - lo, 2 * kPi - 5.9 + 1.2, 1e-12);
      const AcGePoint3d cc = arc.center();
      EXPECT_NEAR(cc.z, 0.0, kTol);
      for (int k = 0; k < 20; ++k) {
        const double t = lo + (hi - lo) * k / 19;
        // Facing +Z: angle t about +Z from +X. Facing -Z: the mirror image.
        const double a = n.z > 0 ? t : kPi - t;
        EXPECT_LT(At(arc, t).distanceTo(AcGePoint3d(cc.x + 3 * std::cos(a), cc.y + 3 * std::sin(a), 0)), kTol);
      }
      // An ellipse in the plane, facing either way: the minor axis is
      // clockwise of the major when it faces -Z; eccentric angles either way.
      AcGeVector3d major = plane.normal().perpVector().rotateBy(0.4, plane.normal()) * 4.0;
      AcDbEllipse ellipse(c, plane.normal() * sign, major, 0.5, 1.0, 4.0);
      ASSERT_EQ(ellipse.transformBy(toXY), Acad::eOk);
      const AcGeVector3d M = ellipse.majorAxis(), m = ellipse.minorAxis();
      EXPECT_NEAR(M.z, 0.0, kTol);
      EXPECT_NEAR(M.crossProduct(m).normal().z, ellipse.normal().z, 1e-12);
      EXPECT_NEAR(ellipse.endAngle() - ellipse.startAngle(), 3.0, 1e-12);
      for (int k = 0; k < 20; ++k) {
        const double t = ellipse.startAngle() + 3.0 * k / 19;
        const AcGePoint3d expected = ellipse.center() + M * std::cos(t) + m * std::sin(t);
        EXPECT_LT(At(ellipse, t).distanceTo(expected), kTol);
      }
    }
  }
}

TEST_F(ObjectCoordinates, EllipseParametersFollowItsPointsUnderAnyAffineMap) {
  AcDbEllipse ellipse(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, AcGeVector3d(3, 1, 0), 0.4, 0.3, 2.5);
  AcGeMatrix3d shear;
  shear(0, 1) = 0.7;
  shear(1, 1) = 1.8;
  shear(2, 0) = 0.3;
  std::unique_ptr<AcDbEllipse> copy(static_cast<AcDbEllipse*>(ellipse.clone()));
  AcDbEllipse& moved = *copy;
  ASSERT_EQ(moved.transformBy(shear), Acad::eOk);
  // Same parameter fraction, same point: the parameters shift by one constant.
  for (int k = 0; k <= 10; ++k) {
    const double f = k / 10.0;
    const AcGePoint3d want = shear * At(ellipse, 0.3 + f * 2.2);
    const AcGePoint3d got = At(moved, moved.startAngle() + f * (moved.endAngle() - moved.startAngle()));
    EXPECT_LT(got.distanceTo(want), kTol);
  }
  EXPECT_LE(moved.radiusRatio(), 1.0);
}

TEST_F(ObjectCoordinates, TiltedCircleProjectsToAnEllipse) {
  const double r = 5.0, tilt = kPi / 6;
  AcDbCircle circle(AcGePoint3d(10, 20, 30), AcGeVector3d(0, -std::sin(tilt), std::cos(tilt)), r);
  AcDbCurve* projected = nullptr;
  ASSERT_EQ(circle.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eOk);
  std::unique_ptr<AcDbCurve> owner(projected);
  auto* ellipse = AcDbEllipse::cast(projected);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->majorRadius(), r, 1e-12);
  EXPECT_NEAR(ellipse->minorRadius(), r * std::cos(tilt), 1e-12);
  EXPECT_LT(ellipse->center().distanceTo(AcGePoint3d(10, 20, 0)), 1e-12);
  EXPECT_TRUE(ellipse->majorAxis().isParallelTo(AcGeVector3d::kXAxis, AcGeTol(1e-9, 1e-9)));
  EXPECT_TRUE(ellipse->isClosed());
  // Seen edge on there is nothing left to make a curve of.
  AcDbCircle upright(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, r);
  EXPECT_EQ(upright.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eDegenerateGeometry);
  // Parallel: still a circle.
  AcDbCircle flat(AcGePoint3d(0, 0, 9), AcGeVector3d(0, 0, -1), r);
  ASSERT_EQ(flat.getOrthoProjectedCurve(AcGePlane::kXYPlane, projected), Acad::eOk);
  owner.reset(projected);
  ASSERT_NE(AcDbCircle::cast(projected), nullptr);
  EXPECT_NEAR(AcDbCircle::cast(projected)->center().z, 0.0, 1e-12);
}

TEST_F(ObjectCoordinates, CircleRefusesANonUniformScaleButItsCopyBecomesAnEllipse) {
  AcDbCircle circle(AcGePoint3d(1, 0, 0), AcGeVector3d::kZAxis, 2);
  AcGeMatrix3d stretch;
  stretch(1, 1) = 3;
  EXPECT_EQ(circle.transformBy(stretch), Acad::eCannotScaleNonUniformly);
  EXPECT_EQ(circle.radius(), 2);
  AcDbEntity* copy = nullptr;
  ASSERT_EQ(circle.getTransformedCopy(stretch, copy), Acad::eOk);
  std::unique_ptr<AcDbEntity> owner(copy);
  auto* ellipse = AcDbEllipse::cast(copy);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_NEAR(ellipse->majorRadius(), 6, 1e-12);
  EXPECT_NEAR(ellipse->minorRadius(), 2, 1e-12);
}

}  // namespace
