// Curve-curve intersection: crossings, touches, overlaps and self-crossings
// worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

namespace {
constexpr double kPi = std::numbers::pi;

struct Expected {
  double x, y, t1, t2;
};

void expectInts(const AcGeCurve2d& a, const AcGeCurve2d& b, const std::vector<Expected>& want, const char* what,
                double tol = 1e-12) {
  const AcGeCurveCurveInt2d cci(a, b);
  ASSERT_EQ(cci.numIntPoints(), static_cast<int>(want.size())) << what;
  for (int i = 0; i < cci.numIntPoints(); ++i) {
    double t1, t2;
    cci.getIntParams(i, t1, t2);
    EXPECT_NEAR(cci.intPoint(i).x, want[i].x, tol) << what << " #" << i;
    EXPECT_NEAR(cci.intPoint(i).y, want[i].y, tol) << what << " #" << i;
    EXPECT_NEAR(t1, want[i].t1, tol) << what << " #" << i;
    EXPECT_NEAR(t2, want[i].t2, tol) << what << " #" << i;
  }
}

TEST(CurveCurveInt2d, LinesCrossTouchOverlapAndMiss) {
  expectInts(AcGeLineSeg2d({0, 0}, {2, 2}), AcGeLineSeg2d({0, 2}, {2, 0}), {{1, 1, 0.5, 0.5}}, "cross");
  expectInts(AcGeLineSeg2d({0, 0}, {2, 0}), AcGeLineSeg2d({1, 0}, {1, 1}), {{1, 0, 0.5, 0}}, "T");
  expectInts(AcGeLineSeg2d({0, 0}, {2, 0}), AcGeLineSeg2d({1, 1e-9}, {1, 1}), {}, "near miss 1e-9");
  expectInts(AcGeLineSeg2d({0, 0}, {2, 0}), AcGeLineSeg2d({0, 1e-9}, {2, 1e-9}), {}, "parallel 1e-9 apart");
  // A stem ending within the tolerance of the bar touches it, at the stem's end.
  expectInts(AcGeLineSeg2d({0, 0}, {2, 0}), AcGeLineSeg2d({1, 5e-11}, {1, 1}), {{1, 5e-11, 0.5, 0}}, "gap within tol");
  // Collinear overlap: its two ends only, whatever the directions.
  expectInts(AcGeLineSeg2d({0, 0}, {4, 0}), AcGeLineSeg2d({1, 0}, {6, 0}), {{1, 0, 0.25, 0}, {4, 0, 1, 0.6}}, "overlap");
  expectInts(AcGeLineSeg2d({0, 0}, {4, 0}), AcGeLineSeg2d({6, 0}, {1, 0}), {{1, 0, 0.25, 1}, {4, 0, 1, 0.4}}, "overlap reversed");
  expectInts(AcGeLineSeg2d({0, 0}, {4, 0}), AcGeLineSeg2d({1, 0}, {2, 0}), {{1, 0, 0.25, 0}, {2, 0, 0.5, 1}}, "inside");
  expectInts(AcGeLineSeg2d({0, 0}, {1, 0}), AcGeLineSeg2d({1, 0}, {2, 0}), {{1, 0, 1, 0}}, "end to end");
  expectInts(AcGeLineSeg2d({0, 0}, {1, 0}), AcGeLineSeg2d({1 + 1e-9, 0}, {2, 0}), {}, "collinear apart");
}

TEST(CurveCurveInt2d, CirclesTangentsAndArcOverlaps) {
  const AcGeCircArc2d unit({0, 0}, 1);
  expectInts(AcGeLineSeg2d({-2, 1}, {2, 1}), unit, {{0, 1, 0.5, kPi / 2}}, "tangent line");
  expectInts(AcGeLineSeg2d({-2, 0}, {2, 0}), unit, {{-1, 0, 0.25, kPi}, {1, 0, 0.75, 0}}, "secant");
  expectInts(AcGeLineSeg2d({-2, 1 + 1e-9}, {2, 1 + 1e-9}), unit, {}, "line just off the circle");
  expectInts(unit, AcGeCircArc2d({3, 0}, 2), {{1, 0, 0, kPi}}, "external tangent");
  expectInts(AcGeCircArc2d({0, 0}, 3), AcGeCircArc2d({1, 0}, 2), {{3, 0, 0, 0}}, "internal tangent");
  const double h = std::sqrt(0.75);
  expectInts(unit, AcGeCircArc2d({1, 0}, 1), {{0.5, h, kPi / 3, 2 * kPi / 3}, {0.5, -h, 5 * kPi / 3, 4 * kPi / 3}}, "two crossings");
  // Arcs of one circle: the ends of the common stretch.
  const AcGeCircArc2d upper({0, 0}, 1, 0, kPi), left({0, 0}, 1, kPi / 2, 3 * kPi / 2);
  expectInts(upper, left, {{0, 1, kPi / 2, kPi / 2}, {-1, 0, kPi, kPi}}, "co-circular");
  // The same left half drawn clockwise from the bottom, with another reference.
  const AcGeCircArc2d leftCw({0, 0}, 1, 0, kPi, {0, -1}, true);
  expectInts(upper, leftCw, {{0, 1, kPi / 2, kPi}, {-1, 0, kPi, kPi / 2}}, "co-circular clockwise");
  // A full circle against an arc of it: the arc's ends; across the circle's seam too.
  expectInts(unit, AcGeCircArc2d({0, 0}, 1, -0.5, 0.5), {{std::cos(0.5), std::sin(0.5), 0.5, 0.5}, {std::cos(0.5), -std::sin(0.5), 2 * kPi - 0.5, -0.5}}, "arc across the seam");
  // Two full circles on one another have no ends.
  expectInts(unit, AcGeCircArc2d({0, 0}, 1, 1, 1 + 2 * kPi), {}, "full overlap");
  // Ends that only touch.
  expectInts(upper, AcGeCircArc2d({0, 0}, 1, kPi, 1.5 * kPi), {{-1, 0, kPi, kPi}}, "co-circular ends touch");
}

TEST(CurveCurveInt2d, EllipsesTangentsAndOverlaps) {
  const AcGeEllipArc2d e({0, 0}, {1, 0}, {0, 1}, 2, 1);
  expectInts(AcGeLineSeg2d({-3, 1}, {3, 1}), e, {{0, 1, 0.5, kPi / 2}}, "tangent line");
  expectInts(AcGeLineSeg2d({0, -3}, {0, 3}), e, {{0, -1, 1.0 / 3, 1.5 * kPi}, {0, 1, 2.0 / 3, kPi / 2}}, "minor axis");
  // The same ellipse, its upper half drawn from the other end (major axis reversed).
  const AcGeEllipArc2d half({0, 0}, {-1, 0}, {0, 1}, 2, 1, 0, kPi);
  expectInts(e, half, {{2, 0, 0, kPi}, {-2, 0, kPi, 0}}, "co-elliptic");
  // Tangent from inside: the circle of radius 1 touches at the ends of the minor axis.
  expectInts(e, AcGeCircArc2d({0, 0}, 1), {{0, 1, kPi / 2, kPi / 2}, {0, -1, 1.5 * kPi, 1.5 * kPi}}, "inner circle", 1e-7);
}

AcGeNurbCurve2d figureEight() {
  // A centrally symmetric closed curve round two lobes: it crosses itself once, at the origin.
  const std::vector<AcGePoint2d> pts{{1, -1}, {2, -1}, {3, 0}, {2, 1}, {1, 1}, {-1, -1}, {-2, -1}, {-3, 0}, {-2, 1}, {-1, 1}};
  std::vector<double> knots;
  for (int i = 0; i <= static_cast<int>(pts.size()); ++i) knots.push_back(i);
  return AcGeNurbCurve2d(3, AcGeKnotVector(knots), pts, true);
}

TEST(CurveCurveInt2d, CurveAgainstItsCopyGivesOnlyRealSelfCrossings) {
  const AcGeNurbCurve2d eight = figureEight();
  ASSERT_TRUE(eight.isClosed());
  std::unique_ptr<AcGeCurve2d> copy(eight.copy());
  for (const AcGeCurve2d* other : {static_cast<const AcGeCurve2d*>(&eight), static_cast<const AcGeCurve2d*>(copy.get())}) {
    const AcGeCurveCurveInt2d cci(eight, *other);
    ASSERT_EQ(cci.numIntPoints(), 1);
    EXPECT_NEAR(cci.intPoint(0).x, 0, 1e-12);
    EXPECT_NEAR(cci.intPoint(0).y, 0, 1e-12);
    double t1, t2;
    cci.getIntParams(0, t1, t2);
    EXPECT_LT(t1, t2);
    EXPECT_NEAR(t2 - t1, 5.0, 1e-9);  // half the period apart, by the symmetry
  }
  // An open curve with a loop: one crossing; simple curves have none.
  // y(t) = 9 t (1 - t) is symmetric about t = 1/2, so the loop closes at t and
  // 1 - t where x(t) = 12 t - 30 t^2 + 20 t^3 equals x(1 - t):
  // t = (1 -+ sqrt(3/5)) / 2.
  const AcGeNurbCurve2d loop(3, AcGeKnotVector({0, 0, 0, 0, 1, 1, 1, 1}), {{0, 0}, {4, 3}, {-2, 3}, {2, 0}});
  const AcGeCurveCurveInt2d self(loop, AcGeNurbCurve2d(loop));
  ASSERT_EQ(self.numIntPoints(), 1);
  double u1, u2;
  self.getIntParams(0, u1, u2);
  EXPECT_NEAR(u1, (1 - std::sqrt(0.6)) / 2, 1e-12);
  EXPECT_NEAR(u2, (1 + std::sqrt(0.6)) / 2, 1e-12);
  const AcGeNurbCurve2d simple(3, AcGeKnotVector({0, 0, 0, 0, 1, 2, 2, 2, 2}), {{0, 0}, {1, 2}, {2, 2}, {3, 0}, {4, 1}});
  EXPECT_EQ(AcGeCurveCurveInt2d(simple, AcGeNurbCurve2d(simple)).numIntPoints(), 0);
  const AcGeLineSeg2d line({0, 0}, {1, 1});
  EXPECT_EQ(AcGeCurveCurveInt2d(line, AcGeLineSeg2d(line)).numIntPoints(), 0);
  const AcGeCircArc2d circle({0, 0}, 1);
  EXPECT_EQ(AcGeCurveCurveInt2d(circle, AcGeCircArc2d(circle)).numIntPoints(), 0);
  const AcGeEllipArc2d ellipse({0, 0}, {1, 1}, {-1, 1}, 3, 1, 0.5, 4);
  EXPECT_EQ(AcGeCurveCurveInt2d(ellipse, AcGeEllipArc2d(ellipse)).numIntPoints(), 0);
}

TEST(CurveCurveInt2d, NurbsTouchAndOverlap) {
  const AcGeNurbCurve2d q(2, AcGeKnotVector({0, 0, 0, 1, 1, 1}), {{1, 0}, {1, 1}, {0, 1}}, {1, std::sqrt(0.5), 1});
  const double r = std::sqrt(0.5);
  // The tangent at 45 degrees touches once.
  expectInts(AcGeLineSeg2d({0, 2 * r}, {2 * r, 0}), q, {{r, r, 0.5, 0.5}}, "tangent", 1e-7);
  // A straight NURBS along a line: the two ends of the common stretch.
  const AcGeNurbCurve2d straight(2, AcGeKnotVector({0, 0, 0, 1, 2, 2, 2}), {{0, 0}, {1, 0}, {3, 0}, {4, 0}});
  const AcGeCurveCurveInt2d cci(straight, AcGeLineSeg2d({1, 0}, {6, 0}));
  ASSERT_EQ(cci.numIntPoints(), 2);
  EXPECT_NEAR(cci.intPoint(0).x, 1, 1e-9);
  EXPECT_NEAR(cci.intPoint(1).x, 4, 1e-9);
  // The quarter circle against the circle it lies on: its own two ends.
  const AcGeCurveCurveInt2d on(q, AcGeCircArc2d({0, 0}, 1));
  ASSERT_EQ(on.numIntPoints(), 2);
  EXPECT_NEAR(on.intPoint(0).x, 1, 1e-9);
  EXPECT_NEAR(on.intPoint(1).y, 1, 1e-9);
}

TEST(CurveCurveInt2d, ClosestPointsOfTwoCurves) {
  AcGePoint2d other;
  const AcGePoint2d p = AcGeCircArc2d({0, 0}, 1).closestPointTo(AcGeCircArc2d({5, 0}, 1), other);
  EXPECT_NEAR(p.x, 1, 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-9);
  EXPECT_NEAR(other.x, 4, 1e-9);
  const AcGePoint2d q = AcGeLineSeg2d({-1, 2}, {3, 2}).closestPointTo(AcGeEllipArc2d({0, 0}, {1, 0}, {0, 1}, 2, 1), other);
  EXPECT_NEAR(q.x, 0, 1e-7);
  EXPECT_NEAR(q.y, 2, 1e-12);
  EXPECT_NEAR(other.y, 1, 1e-12);
  // Curves that meet are closest where they meet.
  const AcGePoint2d m = AcGeLineSeg2d({0, 0}, {2, 2}).closestPointTo(AcGeLineSeg2d({0, 2}, {2, 0}), other);
  EXPECT_NEAR(m.distanceTo(other), 0, 1e-15);
}
}  // namespace
