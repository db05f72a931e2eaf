// Properties of every kind of curve on random input (fixed seeds), each
// against an independent referee: dense polylines for lengths and closest
// points, the parent curve for split pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/platform/ge/random_curves.h"

namespace {
using ge_test::Kind;

// Checks length, splitting and closest-point queries on lines, arcs, ellipses and NURBS. Each
// parameterised test seeds its own generator with a base number plus the kind, so the index
// printed on a failure leads back to the same curve. The expected values come from evalPoint on
// the curve itself, so the tests take evalPoint as given and measure the other queries against it.
// The last test builds full circles and ellipses directly, because it needs to know the exact
// parameter at which they begin.
class CurveProperties : public ::testing::TestWithParam<Kind> {};

// Length of a polyline of n chords, extrapolated (chords converge as 1 / n^2).
double polylineLength(const AcGeCurve2d& c, double a, double b, int n) {
  // Sums m chords evenly spaced in the parameter, not in arc length.
  auto chords = [&](int m) {
    double sum = 0;
    AcGePoint2d prev = c.evalPoint(a);
    for (int i = 1; i <= m; ++i) {
      const AcGePoint2d p = c.evalPoint(a + (b - a) * i / m);
      sum += prev.distanceTo(p);
      prev = p;
    }
    return sum;
  };
  // Doubling the chords cuts the error to a quarter. If coarse is short by 4e, fine is short by e
  // and they differ by 3e, so adding a third of the difference cancels the leading error: 9.96 and
  // 9.99 give 10.00.
  const double fine = chords(2 * n), coarse = chords(n);
  return fine + (fine - coarse) / 3.0;
}

TEST_P(CurveProperties, LengthMatchesPolylineAndParamAtLengthInvertsIt) {
  ge_test::RandomCurves gen(500u + static_cast<unsigned>(GetParam()));
  for (int i = 0; i < 200; ++i) {
    const auto c = gen.make(GetParam());
    const double lo = c->startParam(), hi = c->endParam();
    const double total = c->length(lo, hi);
    // Polylines converge fast only where the curve is smooth: between knots.
    std::vector<double> cuts{lo};
    // The other kinds stay in one piece. The strict comparisons drop repeated knots and those at
    // the bounds: knots 0, 0, 0, 1, 1, 2, 2, 2 give the cuts 0, 1, 2 once hi is added. A repeated
    // cut would only add an empty piece.
    if (const auto* n = dynamic_cast<const AcGeNurbCurve2d*>(c.get()))
      for (int k = 0; k < n->numKnots(); ++k)
        if (n->knotAt(k) > cuts.back() && n->knotAt(k) < hi) cuts.push_back(n->knotAt(k));
    cuts.push_back(hi);
    double ref = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) ref += polylineLength(*c, cuts[k], cuts[k + 1], 2000);
    EXPECT_NEAR(total, ref, 1e-8 * (1 + total)) << i;
    for (int k = 0; k < 5; ++k) {
      const double t0 = gen.uniform(lo, hi);
      // These bound the lengths drawn below. A longer request would stop at the end of the curve,
      // and the round trip could not give it back.
      const double ahead = c->length(t0, hi), behind = c->length(lo, t0);
      const double L = gen.uniform(0, ahead);
      const double t = c->paramAtLength(t0, L);
      // The lengths are compared, not the parameters: where the curve moves slowly, a tiny error
      // in length is a large step in the parameter.
      EXPECT_NEAR(c->length(t0, t), L, 1e-9) << i;
      const double Lb = gen.uniform(0, behind);
      // With false the length is measured back towards the start, so tb lies before t0.
      const double tb = c->paramAtLength(t0, Lb, false);
      EXPECT_NEAR(c->length(tb, t0), Lb, 1e-9) << i;
      // Past the end: the bound.
      EXPECT_EQ(c->paramAtLength(t0, ahead + 1), hi);
    }
  }
}

TEST_P(CurveProperties, SplitPiecesKeepTheParentsParametersAndJoin) {
  ge_test::RandomCurves gen(600u + static_cast<unsigned>(GetParam()));
  for (int i = 0; i < 200; ++i) {
    const auto c = gen.make(GetParam());
    const double lo = c->startParam(), hi = c->endParam();
    const double t = gen.uniform(lo, hi);
    AcGeCurve2d *a, *b;
    c->getSplitCurves(t, a, b);
    // The caller owns both pieces. They are wrapped before the ASSERT, which leaves the test at
    // once when it fails.
    std::unique_ptr<AcGeCurve2d> pa(a), pb(b);
    ASSERT_TRUE(a && b);
    // Exact equality is meant: lo, t and hi must be carried over unchanged, not recomputed or
    // mapped to a new range.
    EXPECT_EQ(a->startParam(), lo);
    EXPECT_EQ(a->endParam(), t);
    EXPECT_EQ(b->startParam(), t);
    EXPECT_EQ(b->endParam(), hi);
    for (int k = 0; k <= 10; ++k) {
      // The samples include both ends of each piece, so the join at t is checked from either side.
      const double ta = lo + (t - lo) * k / 10, tb = t + (hi - t) * k / 10;
      EXPECT_LE(a->evalPoint(ta).distanceTo(c->evalPoint(ta)), 1e-11);
      EXPECT_LE(b->evalPoint(tb).distanceTo(c->evalPoint(tb)), 1e-11);
    }
    EXPECT_NEAR(a->length(lo, t) + b->length(t, hi), c->length(lo, hi), 1e-9);
  }
}

TEST_P(CurveProperties, ClosestPointIsNeverWorseThanDenseSampling) {
  ge_test::RandomCurves gen(700u + static_cast<unsigned>(GetParam()));
  for (int i = 0; i < 200; ++i) {
    const auto c = gen.make(GetParam());
    const double lo = c->startParam(), hi = c->endParam();
    for (int k = 0; k < 5; ++k) {
      const AcGePoint2d p(gen.uniform(-2, 12), gen.uniform(-2, 12));
      // The samples lie on the curve, so the best of them can be no nearer than the true closest
      // point. That is why the check against brute below is one-sided.
      double brute = INFINITY;
      for (int j = 0; j <= 4000; ++j) brute = std::min(brute, p.distanceTo(c->evalPoint(lo + (hi - lo) * j / 4000)));
      const double t = c->paramOf(p);
      ASSERT_TRUE(std::isfinite(t));
      EXPECT_GE(t, lo);
      EXPECT_LE(t, hi);
      const AcGePoint2d q = c->closestPointTo(p);
      // paramOf and closestPointTo must settle on the same point, also where several points are
      // almost equally near.
      EXPECT_LE(q.distanceTo(c->evalPoint(t)), 1e-12);
      EXPECT_LE(p.distanceTo(q), brute + 1e-12) << i << " " << k;
      // A point on the curve is on it, at a parameter that gives it back.
      const double at = gen.uniform(lo, hi);
      const AcGePoint2d on = c->evalPoint(at);
      EXPECT_TRUE(c->isOn(on)) << i << " " << k << " at " << at << " found " << c->paramOf(on) << " d " << c->closestPointTo(on).distanceTo(on);
      double u;
      ASSERT_TRUE(c->isOn(on, u));
      // Points are compared, not u with at: a curve that closes or crosses itself passes through
      // one point at several parameters.
      EXPECT_LE(c->evalPoint(u).distanceTo(on), 1e-10);
    }
  }
}

// The lambda names each instance after its kind, so a failure shows the kind instead of a bare
// index.
INSTANTIATE_TEST_SUITE_P(AllKinds, CurveProperties,
                         ::testing::Values(Kind::kLine, Kind::kArc, Kind::kEllipse, Kind::kNurbs),
                         [](const auto& info) { return std::string(ge_test::kindName(info.param)); });

TEST(CurveProperties, SeamOfClosedCurvesGivesTheLowerBound) {
  ge_test::RandomCurves gen(800u);
  constexpr double kTwoPi = 2 * std::numbers::pi;
  for (int i = 0; i < 100; ++i) {
    // The range seldom starts at 0, so an angle found for a point must be brought into the curve's
    // own range. With start = 7 the answer must be 7, not 7 - 2 pi = 0.717.
    const double start = gen.uniform(-10, 10);
    const AcGeCircArc2d c(gen.point(), gen.uniform(0.1, 5), start, start + kTwoPi, {gen.uniform(-1, 1), 1},
                          i % 2 == 1);
    ASSERT_TRUE(c.isClosed());
    // The sines and cosines at start and at start + 2 pi may differ in their last bits, yet both
    // ends must give exactly start.
    EXPECT_EQ(c.paramOf(c.startPoint()), start);
    EXPECT_EQ(c.paramOf(c.endPoint()), start);
    // The major axis has x = 1 and the minor is vertical, so the two are never parallel. The sign
    // of the minor axis makes the ellipse run the other way every second round.
    const AcGeEllipArc2d e(gen.point(), {1, gen.uniform(-1, 1)}, {0, i % 2 == 1 ? 1.0 : -1.0}, 3, gen.uniform(0.2, 3),
                           start, start + kTwoPi);
    ASSERT_TRUE(e.isClosed());
    EXPECT_EQ(e.paramOf(e.startPoint()), start);
    EXPECT_EQ(e.paramOf(e.endPoint()), start);
  }
}
}  // namespace
