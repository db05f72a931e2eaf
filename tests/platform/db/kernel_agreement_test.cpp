// Host curves moved into the XY plane against the 2D kernel's curves made
// from them the way the engine makes them: the same point at the same
// parameter, within 1e-9.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/spline.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/knot_vector.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/nurb_curve2d.h"
#include "platform/ge/plane.h"
#include "plane_to_xy.h"
#include "support/protocol_guard.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

AcGePoint2d Flat(const AcGePoint3d& p) { return {p.x, p.y}; }
AcGeVector2d Flat(const AcGeVector3d& v) { return {v.x, v.y}; }

// Host and kernel at 20 parameters across the host's range; kernelParam maps
// a host parameter to the kernel's.
void ExpectAgree(const AcDbCurve& host, const AcGeCurve2d& kernel, const std::function<double(double)>& kernelParam) {
  double lo, hi;
  ASSERT_EQ(host.getStartParam(lo), Acad::eOk);
  ASSERT_EQ(host.getEndParam(hi), Acad::eOk);
  for (int k = 0; k < 20; ++k) {
    const double t = lo + (hi - lo) * k / 19;
    AcGePoint3d p;
    ASSERT_EQ(host.getPointAtParam(t, p), Acad::eOk);
    EXPECT_NEAR(p.z, 0.0, kTol);
    const AcGePoint2d q = kernel.evalPoint(kernelParam(t));
    EXPECT_LT(q.distanceTo(Flat(p)), kTol) << "parameter " << t;
  }
}

double Same(double t) { return t; }

// Planes a curve may come in: tilted, facing down, upright.
std::vector<AcGePlane> Planes() {
  return {AcGePlane(AcGePoint3d(3, -2, 7), AcGeVector3d(0.2, -0.5, 0.8)),
          AcGePlane(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, -1)), AcGePlane(AcGePoint3d(1, 1, 1), AcGeVector3d(1, 0, 0))};
}

using KernelAgreement = ProtocolCheckedTest;

TEST_F(KernelAgreement, LinesRunOverTheirLength) {
  for (const AcGePlane& plane : Planes()) {
    AcDbLine line(plane.pointOnPlane(), plane.pointOnPlane() + plane.normal().perpVector() * 7.0);
    ASSERT_EQ(line.transformBy(PlaneToXY(plane)), Acad::eOk);
    const double len = line.startPoint().distanceTo(line.endPoint());
    AcGeLineSeg2d seg(Flat(line.startPoint()), Flat(line.endPoint()));
    ExpectAgree(line, seg, [len](double t) { return t / len; });
  }
}

TEST_F(KernelAgreement, ArcsAndCirclesRunByAngleAboutZ) {
  for (const AcGePlane& plane : Planes()) {
    const AcGePoint3d c = plane.pointOnPlane() + plane.normal().perpVector() * 2.0;
    // Facing against the plane: turned to face along it the way the engine
    // does (angles flipped, then the normal), then moved into XY.
    AcDbArc arc(c, -plane.normal(), 3.0, 5.9, 1.2);
    const double s = arc.startAngle(), e = arc.endAngle();
    arc.setStartAngle(std::fmod(2 * kPi - e + kPi, 2 * kPi));
    arc.setEndAngle(std::fmod(2 * kPi - s + kPi, 2 * kPi));
    arc.setNormal(plane.normal());
    ASSERT_EQ(arc.transformBy(PlaneToXY(plane)), Acad::eOk);
    ASSERT_GT(arc.normal().z, 0.99);
    double lo, hi;
    arc.getStartParam(lo);
    arc.getEndParam(hi);
    AcGeCircArc2d arc2d(Flat(arc.center()), arc.radius(), arc.startAngle(), arc.endAngle());
    AcGeInterval iv(lo, hi);
    arc2d.setInterval(iv);
    ExpectAgree(arc, arc2d, Same);

    // A circle tilted in the plane.
    AcDbCircle circle(c, plane.normal(), 4.0);
    ASSERT_EQ(circle.transformBy(PlaneToXY(plane)), Acad::eOk);
    AcGeCircArc2d full(Flat(circle.center()), circle.radius());
    ExpectAgree(circle, full, Same);
  }
  // An arc facing -Z brought into XY by a half turn about X.
  AcDbArc down(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, -1), 2.0, 0.5, 1.5);
  ASSERT_EQ(down.transformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kXAxis)), Acad::eOk);
  ASSERT_GT(down.normal().z, 0.99);
  AcGeCircArc2d arc2d(Flat(down.center()), down.radius(), down.startAngle(), down.endAngle());
  ExpectAgree(down, arc2d, Same);
}

TEST_F(KernelAgreement, EllipsesRunByEccentricAngleEitherWayRound) {
  for (const AcGePlane& plane : Planes()) {
    for (double facing : {1.0, -1.0}) {
      const AcGeVector3d n = plane.normal() * facing;
      const AcGeVector3d major = plane.normal().perpVector().rotateBy(0.4, plane.normal()) * 4.0;
      AcDbEllipse ellipse(plane.pointOnPlane(), n, major, 0.5, 5.5, 2.0);  // crosses 0
      ASSERT_EQ(ellipse.transformBy(PlaneToXY(plane)), Acad::eOk);
      // Facing -Z after the move, the minor axis runs clockwise of the major.
      EXPECT_EQ(Flat(ellipse.majorAxis()).crossProduct(Flat(ellipse.minorAxis())) < 0, ellipse.normal().z < 0);
      AcGeEllipArc2d arc2d(Flat(ellipse.center()), Flat(ellipse.majorAxis()), Flat(ellipse.minorAxis()),
                           ellipse.majorRadius(), ellipse.minorRadius(), ellipse.startAngle(), ellipse.endAngle());
      ExpectAgree(ellipse, arc2d, Same);
    }
  }
}

TEST_F(KernelAgreement, RationalSplinesRunByKnot) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> jitter(-2, 2), weight(0.4, 2.5);
  for (const AcGePlane& plane : Planes()) {
    AcGePoint3d o;
    AcGeVector3d u, v;
    plane.getCoordSystem(o, u, v);
    std::vector<AcGePoint3d> ctrl;
    std::vector<double> weights;
    for (int i = 0; i < 7; ++i) {
      ctrl.push_back(o + u * (i * 3.0 + jitter(rng)) + v * jitter(rng) * 3.0);
      weights.push_back(weight(rng));
    }
    const std::vector<double> knots = {1, 1, 1, 1, 2, 2.5, 2.5, 4, 4, 4, 4};
    AcDbSpline spline(3, ctrl, knots, weights);
    ASSERT_EQ(spline.transformBy(PlaneToXY(plane)), Acad::eOk);
    int degree;
    bool rational, closed, periodic;
    std::vector<AcGePoint3d> moved;
    std::vector<double> k, w;
    double ct, kt;
    spline.getNurbsData(degree, rational, closed, periodic, moved, k, w, ct, kt);
    std::vector<AcGePoint2d> flat;
    for (const AcGePoint3d& p : moved) flat.push_back(Flat(p));
    AcGeNurbCurve2d nurb(degree, AcGeKnotVector(k, 1e-9), flat, w, periodic);
    ExpectAgree(spline, nurb, Same);
  }
}

}  // namespace
