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

namespace {
AcGeNurbCurve2d nurbs(int degree, std::vector<double> knots, std::vector<AcGePoint2d> ctrl, std::vector<double> w = {}) {
  return AcGeNurbCurve2d(degree, AcGeKnotVector(knots), ctrl, w);
}

void expectOnBoth(const AcGeCurveCurveInt2d& cci, const AcGeCurve2d& a, const AcGeCurve2d& b, const char* what) {
  for (int i = 0; i < cci.numIntPoints(); ++i) {
    double s, t;
    cci.getIntParams(i, s, t);
    EXPECT_LE(a.evalPoint(s).distanceTo(cci.intPoint(i)), 1e-9) << what << " #" << i;
    EXPECT_LE(b.evalPoint(t).distanceTo(cci.intPoint(i)), 1e-9) << what << " #" << i;
  }
}

// Pairs the random referee once caught out, kept as they were drawn.
TEST(CurveCurveInt2d, CasesTheRefereeFound) {
  {
    // Two crossings 0.02 apart in one pair of flat pieces: both, not just the first found.
    const AcGeNurbCurve2d line = nurbs(1, {0, 0, 1, 1}, {{-1, 0}, {1, 0}});
    const AcGeNurbCurve2d dip = nurbs(2, {0, 0, 0, 1, 1, 1}, {{-1, 1 - 1e-4}, {0, -1 - 1e-4}, {1, 1 - 1e-4}});
    const AcGeCurveCurveInt2d cci(line, dip);  // y = x^2 - 1e-4 crosses y = 0 at x = -+0.01
    ASSERT_EQ(cci.numIntPoints(), 2);
    EXPECT_NEAR(cci.intPoint(0).x, -0.01, 1e-12);
    EXPECT_NEAR(cci.intPoint(1).x, 0.01, 1e-12);
    const AcGeNurbCurve2d a = nurbs(2, {0, 0, 0, 1.1895867350497848, 2.0966612613047886, 2.3434536357620996, 3.8085072711488728, 5.265712946668005, 5.8827619083408811, 5.8827619083408811, 5.8827619083408811},
                                    {{4.9779874949441263, 3.7664109946259168}, {2.2069464247318766, 4.1203527602556189}, {0.80197881623730094, -2.7121051957022106}, {3.0188816572648962, -3.4342744434379768}, {-0.17988852594920646, -0.97337340909899528}, {-1.8168306414035218, 3.2553813034195227}, {5.8790874556427077, 3.0534820968344767}, {2.0956488641228783, 2.1372252222105206}},
                                    {2.2630880517164176, 0.43682801312359298, 0.63740488468829581, 0.88587546346133927, 1.8040687543420881, 2.8848478840098246, 2.6639670795699906, 2.9871232983214409});
    const AcGeNurbCurve2d b = nurbs(3, {0, 0, 0, 0, 0.94087844797172604, 2.4880025366114378, 4.1460752647908148, 4.3822750997569528, 4.3822750997569528, 4.3822750997569528, 4.3822750997569528},
                                    {{1.8229950592231021, 3.4244612527074834}, {-0.87661833197846706, -0.66999762285812503}, {0.97372154184334736, -0.87848650213578461}, {3.0413833521245861, 3.2574189756938106}, {2.7744259373132749, 5.45983104879679}, {6.2384911330947688, 3.645776423114973}, {-0.96111030829510602, 7.0349960384076908}},
                                    {1.4775795471347337, 0.31462889664846105, 2.7882607955246947, 1.1013179371077246, 2.0648887195549812, 2.4468631712229461, 0.99416169270454113});
    const AcGeCurveCurveInt2d two(a, b);
    ASSERT_EQ(two.numIntPoints(), 5);
    EXPECT_NEAR(two.intPoint(0).distanceTo({1.5261600573497569, 0.35310106597840907}), 0, 1e-9);
    EXPECT_NEAR(two.intPoint(1).distanceTo({1.4885952904257331, 0.26599754517855628}), 0, 1e-9);
    expectOnBoth(two, a, b, "close crossings");
    // An arc through two crossings of a quartic 0.065 apart in one flat leaf.
    const AcGeCircArc2d arc({6.0267824063244149, 4.2530923660555127}, 3.0684821087823599, 0.78039583585050265, 5.945772575680877);
    const AcGeNurbCurve2d quartic = nurbs(4, {0, 0, 0, 0, 0, 1.8755362225890801, 3.5384917332022692, 4.436209296502228, 4.8134552045986245, 5.0476593673387846, 5.0476593673387846, 5.0476593673387846, 5.0476593673387846, 5.0476593673387846},
                                          {{-3.9380586553583403, 6.2724537924385961}, {-1.8224524992947675, 5.0259663615633245}, {-2.3425810304949759, 2.252934193543032}, {-1.9070768827403937, 7.2797178484452587}, {-3.3968446304250279, 7.41384825925737}, {-3.0887433135725373, 9.7880234807143314}, {3.3332358247659704, 3.359777052474012}, {3.1912752070132795, 3.3420442764352645}, {1.9860475571669927, 6.1194984124356271}});
    const AcGeCurveCurveInt2d near(arc, quartic);
    ASSERT_EQ(near.numIntPoints(), 2);
    EXPECT_NEAR(near.intPoint(0).distanceTo({3.0003025811598136, 3.7471256479908921}), 0, 1e-9);
    EXPECT_NEAR(near.intPoint(1).distanceTo({3.0117023610068276, 3.6831144960946398}), 0, 1e-9);
    expectOnBoth(near, arc, quartic, "arc through two close crossings");
  }
  {
    // Straight pieces with strongly uneven rational weights: Newton from the
    // chord's crossing starts far off; the crossing must still be found.
    const AcGeNurbCurve2d a = nurbs(1, {0, 0, 1.6868243244795658, 2.4545584011827231, 2.7513751912546223, 3.3092771533636798, 3.7265398360357525, 3.7265398360357525},
                                    {{8.409624571305411, 6.304083765402531}, {12.412866935277686, 11.338460936772025}, {12.326278189682146, 11.517175605436048}, {11.976403153382854, 6.4977823673604487}, {9.2398313851379896, 4.8800523307933883}, {10.730648625557363, 6.3278498195841371}},
                                    {0.98027509441951555, 1.0103561233600364, 2.6888516998742626, 2.0496906104747397, 0.47460820834617373, 0.48794393697422522});
    const AcGeNurbCurve2d b = nurbs(1, {0, 0, 1.8848782998324933, 2.0974540583595473, 2.3873452556702688, 3.4099586682036485, 4.0882987762468401, 4.0882987762468401},
                                    {{8.6045587770657797, 1.4695741869351848}, {10.247120595732312, 6.8937321936143103}, {10.809974201478454, 6.7535921840168722}, {10.72800253351182, 6.6371352364887599}, {7.8226401594249921, 3.1494813627656231}, {10.650236241686372, 0.1816218727525265}});
    const AcGeCurveCurveInt2d cci(a, b);
    ASSERT_EQ(cci.numIntPoints(), 4);
    EXPECT_NEAR(cci.intPoint(0).distanceTo({9.7240055412129447, 5.1662728802783082}), 0, 1e-9);
    expectOnBoth(cci, a, b, "uneven weights");
  }
  {
    // A nearly straight three-point arc (radius 21444) across a small circle:
    // the points must lie on the small circle too, not just on the huge one.
    const AcGeCircArc2d huge({9220.5444434018191, -19360.841026158465}, 21444.284808457418, 2.0149936534497419, 8.2980410636510662);
    const AcGeCircArc2d small({7.7107270167111075, 2.5594815090350744}, 3.1189202455278813, 5.9457892332798306, 12.001117050392013,
                              {-0.89493519783188413, 0.44619613588825086});
    const AcGeCurveCurveInt2d cci(huge, small);
    ASSERT_EQ(cci.numIntPoints(), 2);
    expectOnBoth(cci, huge, small, "huge circle");
  }
}
}  // namespace
