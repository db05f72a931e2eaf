// Degenerate and non-finite input: every answer is defined, finite where the
// data allow, and every call returns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

namespace {
// Feeds zero-size, ill-formed and non-finite curves to the query methods and checks that the
// answers stay defined. Each test builds its curves, passes them to exercise for the queries
// common to all kinds, then asserts the values its own sort of degeneracy must give. Three
// outcomes are kept apart: valid data of zero size act as a point, ill-formed NURBS data give a
// curve over the range 0 to 0, and NaN or infinite data give zero length, no intersections and no
// split pieces.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Everything a caller may ask, checked for finite and sane answers.
void exercise(const AcGeCurve2d& c, const char* what) {
  // One straight and one round partner for the intersection calls. The line y = 0.5 runs through
  // (0.5, 0.5), where several of the degenerate curves lie.
  const AcGeLineSeg2d probe({-5, 0.5}, {5, 0.5});
  const AcGeCircArc2d circle({0, 0}, 1);
  const double len = c.length(c.startParam(), c.endParam());
  EXPECT_TRUE(std::isfinite(len)) << what;
  EXPECT_GE(len, 0.0) << what;
  // On a curve shorter than 2 this asks for more than there is: a length of 0 asks for 1. The
  // answer must still be a finite parameter.
  EXPECT_TRUE(std::isfinite(c.paramAtLength(c.startParam(), 0.5 * len + 1))) << what;
  EXPECT_TRUE(std::isfinite(c.paramOf({0.3, 0.2}))) << what;
  // A NaN query point has no closest point, but callers still get a finite parameter. isOn is what
  // tells them that the point is not on the curve.
  EXPECT_TRUE(std::isfinite(c.paramOf({kNaN, 0}))) << what;
  EXPECT_FALSE(c.isOn({kNaN, 0})) << what;
  (void)c.isClosed();
  // The casts give both pointers one type, without which the braced list could not be deduced.
  for (const AcGeCurve2d* other : {static_cast<const AcGeCurve2d*>(&probe), static_cast<const AcGeCurve2d*>(&circle)}) {
    const AcGeCurveCurveInt2d cci(c, *other);
    // No intersection at all is accepted here. The loop checks just those that are reported, and
    // the tests assert the counts.
    for (int i = 0; i < cci.numIntPoints(); ++i) {
      double a, b;
      cci.getIntParams(i, a, b);
      EXPECT_TRUE(std::isfinite(a) && std::isfinite(b)) << what;
      EXPECT_TRUE(std::isfinite(cci.intPoint(i).x) && std::isfinite(cci.intPoint(i).y)) << what;
    }
    AcGePoint2d q;
    (void)c.closestPointTo(*other, q);
  }
  AcGeCurve2d *a, *b;
  c.getSplitCurves(0.5 * (c.startParam() + c.endParam()), a, b);
  // Either piece may be null here, which unique_ptr accepts. Whether there should be pieces is
  // left to the tests.
  std::unique_ptr<AcGeCurve2d> pa(a), pb(b);
  std::unique_ptr<AcGeCurve2d> copy(c.copy());
  // This also fails on a NaN start parameter, since NaN is not equal to itself.
  EXPECT_EQ(copy->startParam(), c.startParam()) << what;
}

TEST(DegenerateCurves, ZeroLengthSegmentIsAPoint) {
  const AcGeLineSeg2d p({0.5, 0.5}, {0.5, 0.5});
  exercise(p, "zero-length segment");
  EXPECT_EQ(p.length(0, 1), 0.0);
  // Start and end coincide, but that alone does not make a closed curve: it must have some length
  // too.
  EXPECT_FALSE(p.isClosed());
  // There is no length to walk, so the answer stays at 0. Dividing the wanted length by the
  // segment's length would give infinity.
  EXPECT_EQ(p.paramAtLength(0, 1), 0.0);
  EXPECT_EQ(p.paramOf({3, 3}), 0.0);
  // It meets a curve only where the curve passes through the point.
  const AcGeCurveCurveInt2d on(p, AcGeLineSeg2d({-5, 0.5}, {5, 0.5}));
  ASSERT_EQ(on.numIntPoints(), 1);
  double a, b;
  on.getIntParams(0, a, b);
  EXPECT_EQ(a, 0.0);
  // The probe runs from x = -5 to 5, so x = 0.5 lies at (0.5 + 5) / 10 = 0.55.
  EXPECT_NEAR(b, 0.55, 1e-15);
  // The point is about 0.707 from the origin, well inside the unit circle and not on it.
  EXPECT_EQ(AcGeCurveCurveInt2d(p, AcGeCircArc2d({0, 0}, 1)).numIntPoints(), 0);
  EXPECT_EQ(AcGeCurveCurveInt2d(p, AcGeLineSeg2d(p)).numIntPoints(), 0);  // a copy of itself
}

TEST(DegenerateCurves, ZeroRadiusAndCoincidentThreePointArcs) {
  // 0.36 + 0.64 = 1 puts this centre on the unit circle, which the intersection below relies on.
  const AcGeCircArc2d zero({0.6, 0.8}, 0.0);
  exercise(zero, "zero radius");
  EXPECT_EQ(zero.length(0, 6), 0.0);
  EXPECT_FALSE(zero.isClosed());  // a point is no closed curve
  EXPECT_TRUE(zero.isOn({0.6, 0.8}));
  // It lies on the unit circle: one meeting point.
  EXPECT_EQ(AcGeCurveCurveInt2d(zero, AcGeCircArc2d({0, 0}, 1)).numIntPoints(), 1);
  // Collinear or coincident points have no circle: a point at the first one.
  for (const auto& pts : std::vector<std::vector<AcGePoint2d>>{{{0, 0}, {1, 1}, {2, 2}}, {{1, 1}, {1, 1}, {1, 1}}, {{0, 0}, {1, 0}, {0, 0}}}) {
    // All three triangles have zero area, by which the formula for the centre of a circle through
    // three points would divide. In the last set the first and third points coincide.
    const AcGeCircArc2d a(pts[0], pts[1], pts[2]);
    exercise(a, "degenerate three-point arc");
    EXPECT_EQ(a.radius(), 0.0);
    EXPECT_EQ(a.center(), pts[0]);
    EXPECT_EQ(a.startAng(), a.endAng());
    EXPECT_EQ(a.length(a.startAng(), a.endAng()), 0.0);
  }
  const AcGeEllipArc2d flat({0, 0}, {1, 0}, {0, 1}, 2, 0);  // a doubly traversed segment
  exercise(flat, "flat ellipse");
  // With a minor radius of 0 the curve runs from x = 2 to -2 and back, 4 each way. Its speed drops
  // to zero at both turns.
  EXPECT_NEAR(flat.length(0, 2 * std::numbers::pi), 8.0, 1e-9);
  // Zero axes have no direction, so normalising them by their length would bring in NaN.
  exercise(AcGeEllipArc2d({0, 0}, {0, 0}, {0, 0}, 0, 0), "point ellipse");
}

TEST(DegenerateCurves, NurbsWithRepeatedControlPointsAndBadData) {
  // Repeated control points: the curve pauses there; everything still works.
  const AcGeNurbCurve2d rep(3, AcGeKnotVector({0, 0, 0, 0, 1, 2, 2, 2, 2}), {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 0}});
  ASSERT_TRUE(rep.isValid());
  exercise(rep, "repeated control points");
  // Half the length from the start and half from the end must meet at one parameter, even though
  // the repeated points slow the curve.
  EXPECT_NEAR(rep.paramAtLength(0, rep.length(0, 2) / 2), rep.paramAtLength(2, rep.length(0, 2) / 2, false), 1e-9);
  const AcGeNurbCurve2d allSame(2, AcGeKnotVector({0, 0, 0, 1, 1, 1}), {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}});
  exercise(allSame, "all control points equal");
  EXPECT_TRUE(allSame.isPointLike());
  EXPECT_EQ(allSame.length(0, 1), 0.0);
  // Data that define no curve make a null curve at the first control point.
  struct Bad {
    int degree;
    std::vector<double> knots;
    // Empty in the cases where something other than the weights is wrong.
    std::vector<double> weights;
  };
  const std::vector<AcGePoint2d> ctrl{{0, 0}, {1, 1}, {2, 0}};
  // In order: degree 0; five knots where 3 points of degree 2 need 3 + 2 + 1 = 6; knots that go
  // down; knots that span no range; a negative weight; and a degree far too high for the points
  // and knots given.
  for (const Bad& b : {Bad{0, {0, 0, 1, 1}, {}}, Bad{2, {0, 0, 0, 1, 1}, {}}, Bad{2, {0, 0, 1, 0, 1, 1}, {}},
                       Bad{2, {1, 1, 1, 1, 1, 1}, {}}, Bad{2, {0, 0, 0, 1, 1, 1}, {1, -1, 1}}, Bad{40, {0, 1}, {}}}) {
    const AcGeNurbCurve2d n(b.degree, AcGeKnotVector(b.knots), ctrl, b.weights);
    EXPECT_FALSE(n.isValid());
    EXPECT_EQ(n.startParam(), 0.0);
    EXPECT_EQ(n.endParam(), 0.0);
    // 0.3 lies outside the range 0 to 0, and still gives the first control point.
    EXPECT_EQ(n.evalPoint(0.3), AcGePoint2d(0, 0));
    exercise(n, "invalid NURBS data");
  }
}

TEST(DegenerateCurves, NonFiniteDataAnswerWithoutNaN) {
  // Each curve gets a single NaN or infinity among good numbers, in a different place each time:
  // an end, a radius, a centre, an angle, a control point, a knot. A constructor that fails to
  // check one of them shows up here.
  std::vector<std::unique_ptr<AcGeCurve2d>> curves;
  // Keep this one first: the last check of the test reads curves[0] and expects its start x to be
  // NaN.
  curves.push_back(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(kNaN, 0), AcGePoint2d(1, 1)));
  curves.push_back(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(0, 0), AcGePoint2d(kInf, 1)));
  curves.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(0, 0), kNaN));
  curves.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(kInf, 0), 1.0));
  curves.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(0, 0), 1.0, 0.0, kNaN));
  curves.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(kNaN, 0), AcGePoint2d(1, 0), AcGePoint2d(0, 1)));
  curves.push_back(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), kInf, 1));
  curves.push_back(std::make_unique<AcGeNurbCurve2d>(2, AcGeKnotVector({0, 0, 0, 1, 1, 1}),
                                                     std::vector<AcGePoint2d>{{0, 0}, {kNaN, 1}, {2, 0}}));
  curves.push_back(std::make_unique<AcGeNurbCurve2d>(2, AcGeKnotVector({0, 0, 0, kNaN, 1, 1}),
                                                     std::vector<AcGePoint2d>{{0, 0}, {1, 1}, {2, 0}}));
  for (const auto& c : curves) {
    EXPECT_FALSE(c->hasFiniteData());
    exercise(*c, "non-finite data");
    EXPECT_EQ(c->length(c->startParam(), c->endParam()), 0.0);
    EXPECT_FALSE(c->isOn({0, 0}));
    EXPECT_FALSE(c->isClosed());
    // The diagonal runs through the origin, where it would cross several of these curves if their
    // bad number were a good one.
    EXPECT_EQ(AcGeCurveCurveInt2d(*c, AcGeLineSeg2d({-9, -9}, {9, 9})).numIntPoints(), 0);
    AcGeCurve2d *a, *b;
    c->getSplitCurves(0.5, a, b);
    // Both outputs must be written even when nothing is split, or the caller would read
    // uninitialised pointers.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
  }
  // Evaluation shows the bad data, so callers can see it.
  EXPECT_TRUE(std::isnan(curves[0]->startPoint().x));
}
}  // namespace
