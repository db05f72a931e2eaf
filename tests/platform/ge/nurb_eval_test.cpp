// Generic NURBS evaluation against independent referees: the recursive
// Cox-de Boor definition of the basis, finite differences for derivatives,
// and the exact circle for a rational quarter arc.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "platform/ge/nurb_eval.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"

namespace {
// N_{i,p}(u) by the textbook recursion, with the right-closed last span.
double coxDeBoor(int i, int p, double u, const std::vector<double>& U, int numCtrl) {
  // Degree zero is the indicator of the half-open span [U[i], U[i+1]). At the domain end hi =
  // U[numCtrl] that would give zero everywhere, so the last non-empty span takes hi as well. With
  // knots {0, 0, 1, 1} and two control points, u = 1 gives 1 for i = 1 only.
  if (p == 0) {
    const double hi = U[numCtrl];
    if (u == hi) return (U[i] < hi && U[i + 1] == hi) ? 1.0 : 0.0;
    return (U[i] <= u && u < U[i + 1]) ? 1.0 : 0.0;
  }
  double r = 0.0;
  const double d1 = U[i + p] - U[i], d2 = U[i + p + 1] - U[i + 1];
  // A zero denominator comes from repeated knots. Its term counts as zero, which also keeps 0/0
  // out of the sum.
  if (d1 > 0) r += (u - U[i]) / d1 * coxDeBoor(i, p - 1, u, U, numCtrl);
  if (d2 > 0) r += (U[i + p + 1] - u) / d2 * coxDeBoor(i + 1, p - 1, u, U, numCtrl);
  return r;
}

// Holds ctrl.size() + degree + 1 knots. Empty weights mean a non-rational curve.
struct RandomCurve {
  int degree;
  std::vector<double> knots;
  std::vector<AcGePoint3d> ctrl;
  std::vector<double> weights;
};

RandomCurve makeCurve(std::mt19937& rng, bool rational) {
  std::uniform_int_distribution<int> deg(1, 5), extra(0, 6);
  std::uniform_real_distribution<double> coord(-10, 10), w(0.2, 3), gap(0.1, 2);
  RandomCurve c;
  c.degree = deg(rng);
  // At least degree + 1 control points, so the loop below adds 0 to 6 interior knots.
  const int n = c.degree + 1 + extra(rng);
  // Clamped, with a repeated interior knot now and then.
  double k = coord(rng);
  for (int i = 0; i <= c.degree; ++i) c.knots.push_back(k);
  for (int i = 0; i < n - c.degree - 1; ++i) {
    // The i > 0 guard keeps the first interior knot strictly past the start, so the start knot
    // occurs exactly degree + 1 times.
    if (!(i > 0 && rng() % 4 == 0)) k += gap(rng);
    c.knots.push_back(k);
  }
  // This last gap is positive, so the domain is never empty, even without interior knots.
  k += gap(rng);
  for (int i = 0; i <= c.degree; ++i) c.knots.push_back(k);
  for (int i = 0; i < n; ++i) c.ctrl.emplace_back(coord(rng), coord(rng), coord(rng));
  if (rational)
    for (int i = 0; i < n; ++i) c.weights.push_back(w(rng));
  return c;
}

TEST(NurbEval, BasisMatchesCoxDeBoorAndSumsToOne) {
  std::mt19937 rng(2024);
  for (int t = 0; t < 300; ++t) {
    const RandomCurve c = makeCurve(rng, false);
    const int n = static_cast<int>(c.ctrl.size());
    ASSERT_TRUE(nurbs::isValidData(c.degree, c.knots, c.ctrl.size(), c.weights));
    std::uniform_real_distribution<double> par(c.knots[c.degree], c.knots[n]);
    for (int s = 0; s < 5; ++s) {
      // Both domain ends are tried on every curve, then three random parameters.
      const double u = s == 0 ? c.knots[n] : (s == 1 ? c.knots[c.degree] : par(rng));
      const int span = nurbs::findSpan(c.degree, c.knots, c.ctrl.size(), u);
      ASSERT_LE(c.knots[span], u);
      // The span must have width even at the domain end, where u equals its upper knot; an empty
      // span would make the basis divide by zero.
      ASSERT_LT(c.knots[span], c.knots[span + 1]);
      double N[nurbs::kMaxOrder];
      nurbs::basisFunctions(span, u, c.degree, c.knots, N);
      double sum = 0;
      for (int j = 0; j <= c.degree; ++j) {
        // Entry j belongs to control point span - degree + j: for degree 2 and span 4, the entries
        // are functions 2, 3 and 4.
        EXPECT_NEAR(N[j], coxDeBoor(span - c.degree + j, c.degree, u, c.knots, n), 1e-12);
        sum += N[j];
      }
      EXPECT_NEAR(sum, 1.0, 1e-13);
    }
  }
}

TEST(NurbEval, DerivativesMatchFiniteDifferences) {
  std::mt19937 rng(99);
  for (int t = 0; t < 300; ++t) {
    const RandomCurve c = makeCurve(rng, t % 2 == 1);
    const int n = static_cast<int>(c.ctrl.size());
    const std::span<const AcGePoint3d> ctrl(c.ctrl);
    // Away from knots, where the derivatives jump.
    std::uniform_int_distribution<int> pick(c.degree, n - 1);
    const int span = pick(rng);
    // Repeated knots leave empty spans, which have no interior to test.
    if (!(c.knots[span] < c.knots[span + 1])) continue;
    const double a = c.knots[span], b = c.knots[span + 1];
    const double u = a + (b - a) * 0.37;
    std::array<double, 3> d[4];
    nurbs::derivatives<3>(c.degree, c.knots, ctrl, c.weights, u, 3, d);
    const auto p0 = nurbs::point<3>(c.degree, c.knots, ctrl, c.weights, u);
    // Samples reach 2h either side of u, from 0.3698 to 0.3702 of the span, so no difference
    // straddles a knot.
    const double h = (b - a) * 1e-4;
    std::array<double, 3> f[5];
    for (int k = -2; k <= 2; ++k) f[k + 2] = nurbs::point<3>(c.degree, c.knots, ctrl, c.weights, u + k * h);
    for (int i = 0; i < 3; ++i) {
      const double scale = 1.0 + std::fabs(d[1][i]) + std::fabs(d[2][i]) * (b - a);
      EXPECT_NEAR(d[0][i], p0[i], 1e-12 * (1 + std::fabs(p0[i])));
      EXPECT_NEAR(d[1][i], (f[3][i] - f[1][i]) / (2 * h), 1e-5 * scale);
      // Dividing by h * h magnifies rounding, hence a looser tolerance than for the first
      // derivative.
      EXPECT_NEAR(d[2][i], (f[3][i] - 2 * f[2][i] + f[1][i]) / (h * h), 1e-3 * scale / (b - a));
    }
    // A polynomial below degree 3 has an exactly zero third derivative; a rational curve, being a
    // quotient, need not.
    if (c.degree < 3 && c.weights.empty()) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(d[3][i], 0.0);
    }
  }
}

TEST(NurbEval, RationalQuarterCircleIsExact) {
  const std::vector<double> knots{0, 0, 0, 1, 1, 1};
  const std::vector<AcGePoint2d> ctrl{{1, 0}, {1, 1}, {0, 1}};
  // The middle weight is cos 45°. At t = 0.5, x = (0.25 + 0.5 * 0.7071) / (0.5 + 0.5 * 0.7071) =
  // 0.7071, as on the unit circle.
  const std::vector<double> w{1, std::sqrt(0.5), 1};
  for (int i = 0; i <= 1000; ++i) {
    const auto p = nurbs::point<2>(2, knots, std::span<const AcGePoint2d>(ctrl), w, i / 1000.0);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-15);
  }
  std::array<double, 2> d[2];
  nurbs::derivatives<2>(2, knots, std::span<const AcGePoint2d>(ctrl), w, 0.0, 1, d);
  EXPECT_NEAR(d[1][0], 0.0, 1e-15);  // tangent at (1, 0) points along +Y
  EXPECT_GT(d[1][1], 0.0);
}

TEST(NurbEval, ValidationAndClampedParameters) {
  const std::vector<double> k{0, 0, 1, 1};
  const std::vector<AcGePoint2d> c{{0, 0}, {2, 0}};
  EXPECT_TRUE(nurbs::isValidData(1, k, 2, {}));
  EXPECT_FALSE(nurbs::isValidData(0, k, 2, {}));
  EXPECT_FALSE(nurbs::isValidData(2, k, 2, {}));  // too few knots for the degree
  EXPECT_FALSE(nurbs::isValidData(1, std::vector<double>{0, 0, 0, 0}, 2, {}));  // empty domain
  EXPECT_FALSE(nurbs::isValidData(1, std::vector<double>{0, 1, 0, 1}, 2, {}));  // decreasing
  // NaN compares false with everything, so a plain check for decreasing knots would not catch it.
  EXPECT_FALSE(nurbs::isValidData(1, std::vector<double>{0, 0, NAN, 1}, 2, {}));
  EXPECT_FALSE(nurbs::isValidData(1, k, 2, std::vector<double>{1, 0}));  // zero weight
  // Weights are either absent or one per control point.
  EXPECT_FALSE(nurbs::isValidData(1, k, 2, std::vector<double>{1}));
  const std::span<const AcGePoint2d> s(c);
  // Parameters outside [0, 1] are clamped to the nearer end, so -5 gives the first control point
  // and 7 the last.
  EXPECT_EQ(nurbs::point<2>(1, k, s, {}, -5.0)[0], 0.0);
  EXPECT_EQ(nurbs::point<2>(1, k, s, {}, 7.0)[0], 2.0);
  EXPECT_EQ(nurbs::point<2>(1, k, s, {}, 0.25)[0], 0.5);
}
}  // namespace
