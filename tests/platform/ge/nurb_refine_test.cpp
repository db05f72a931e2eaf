// Knot insertion keeps the curve: checked by evaluating before and after at
// many parameters, with the knot inserted inside the domain and at its ends.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "platform/ge/nurb_refine.h"

namespace {

using P3 = std::array<double, 3>;

std::array<double, 3> Eval(int p, const std::vector<double>& U, const std::vector<nurbs::Homogeneous<3>>& pw,
                           double t) {
  std::vector<P3> ctrl;
  std::vector<double> w;
  nurbs::fromHomogeneous<3>(pw, true, ctrl, w);
  return nurbs::point<3, P3>(p, std::span<const double>(U), std::span<const P3>(ctrl), std::span<const double>(w),
                             t);
}

double MaxMove(int p, const std::vector<double>& U0, const std::vector<nurbs::Homogeneous<3>>& pw0,
               const std::vector<double>& U1, const std::vector<nurbs::Homogeneous<3>>& pw1) {
  const double lo = U0[p], hi = U0[pw0.size()];
  double worst = 0.0;
  for (int i = 0; i <= 200; ++i) {
    const double t = lo + (hi - lo) * i / 200.0;
    const auto a = Eval(p, U0, pw0, t), b = Eval(p, U1, pw1, t);
    worst = std::max(worst, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
  }
  return worst;
}

// An unclamped cubic (uniform knots) with its end knot inserted: the curve
// near the end of the domain must not move.
TEST(NurbRefine, InsertingTheDomainEndOfUnclampedDataKeepsTheCurve) {
  const std::vector<P3> ctrl{{0, 0, 0}, {10, 0, 1}, {12, 8, 0}, {3, 12, -1},
                             {-4, 6, 0}, {0, 0, 0},  {10, 0, 1}, {12, 8, 0}};
  std::vector<double> U;
  for (int i = 0; i < 12; ++i) U.push_back(i);
  const auto pw = nurbs::toHomogeneous<3>(ctrl, {});
  for (double u : {3.0, 5.5, 8.0}) {
    for (int times : {1, 2, 3}) {
      auto U1 = U;
      auto pw1 = pw;
      nurbs::insertKnot(3, U1, pw1, u, times);
      // Multiplicity stops at the degree.
      const std::size_t added = static_cast<std::size_t>(std::min(times, 3 - (u == 5.5 ? 0 : 1)));
      EXPECT_EQ(pw1.size(), pw.size() + added) << "u " << u;
      EXPECT_LT(MaxMove(3, U, pw, U1, pw1), 1e-9) << "u " << u << " times " << times;
    }
  }
}

TEST(NurbRefine, RandomInsertionsKeepRationalCurves) {
  std::mt19937 rng(20270101);
  std::uniform_real_distribution<double> coord(-10, 10), weight(0.3, 3);
  for (int trial = 0; trial < 200; ++trial) {
    const int p = 1 + trial % 4;
    const int n = p + 1 + trial % 5;
    std::vector<P3> ctrl(n);
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i) {
      ctrl[i] = {coord(rng), coord(rng), coord(rng)};
      w[i] = weight(rng);
    }
    // Clamped or uniform, by turns.
    std::vector<double> U;
    for (int i = 0; i < n + p + 1; ++i) U.push_back(trial % 2 ? i : std::clamp(i - p, 0, n - p));
    const auto pw = nurbs::toHomogeneous<3>(ctrl, w);
    const double lo = U[p], hi = U[n];
    std::uniform_real_distribution<double> inside(lo, hi);
    for (double u : {lo, hi, inside(rng), std::round(inside(rng))}) {
      auto U1 = U;
      auto pw1 = pw;
      nurbs::insertKnot(p, U1, pw1, u, 1 + trial % p);
      EXPECT_LT(MaxMove(p, U, pw, U1, pw1), 1e-9) << "trial " << trial << " u " << u;
    }
  }
}

}  // namespace
