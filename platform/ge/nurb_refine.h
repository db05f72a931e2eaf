#pragma once
// Knot refinement of NURBS curves of any dimension: knot insertion, splitting
// at a parameter, Bezier decomposition, and the closing rules for periodic and
// closed data. Works on control points of any type whose coordinates read and
// write as pt[i] (AcGePoint2d, AcGePoint3d, std::array<double, Dim>), through
// homogeneous coordinates (x w, y w, ..., w), so rational curves keep their
// exact shape. These allocate; evaluation (nurb_eval.h) does not.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/ge/nurb_eval.h"

namespace nurbs {

template <int Dim>
using Homogeneous = std::array<double, Dim + 1>;

template <int Dim, class Point>
std::vector<Homogeneous<Dim>> toHomogeneous(const std::vector<Point>& ctrl, const std::vector<double>& weights) {
  std::vector<Homogeneous<Dim>> h(ctrl.size());
  for (std::size_t i = 0; i < ctrl.size(); ++i) {
    const double w = weights.empty() ? 1.0 : weights[i];
    for (int d = 0; d < Dim; ++d) h[i][d] = ctrl[i][d] * w;
    h[i][Dim] = w;
  }
  return h;
}

// Back to points; weights are filled only when rational is true.
template <int Dim, class Point>
void fromHomogeneous(const std::vector<Homogeneous<Dim>>& h, bool rational, std::vector<Point>& ctrl,
                     std::vector<double>& weights) {
  ctrl.assign(h.size(), Point());
  weights.clear();
  for (std::size_t i = 0; i < h.size(); ++i) {
    const double w = h[i][Dim];
    for (int d = 0; d < Dim; ++d) ctrl[i][d] = h[i][d] / w;
    if (rational) weights.push_back(w);
  }
}

// Inserts u `times` times (knot insertion by de Boor's scheme). u must lie in
// the domain; the curve keeps its shape and parameterisation.
template <std::size_t H>
void insertKnot(int degree, std::vector<double>& knots, std::vector<std::array<double, H>>& pw, double u,
                int times) {
  if (times <= 0) return;
  const int p = degree;
  const int n = static_cast<int>(pw.size());
  // The scheme needs the span with knots[k] <= u < knots[k + 1]. The evaluation
  // span differs at the end of the domain (it folds u = knots[n] back into the
  // last span), which would move the curve near its end when the end is not
  // clamped, so the span is looked up here directly.
  const int k = static_cast<int>(std::upper_bound(knots.begin(), knots.end(), u) - knots.begin()) - 1;
  if (k < p || k + 1 >= static_cast<int>(knots.size())) return;
  int s = 0;  // multiplicity of u already present
  for (double kv : knots)
    if (kv == u) ++s;
  if (k - s > n - 1) return;  // beyond the last control point: not in the domain
  // The scheme holds up to multiplicity p (the curve then passes through a
  // control point); one more would index before the first new point.
  if (s + times > p) times = p - s;
  if (times <= 0) return;
  std::vector<double> uq(knots.size() + static_cast<std::size_t>(times));
  for (int i = 0; i <= k; ++i) uq[i] = knots[i];
  for (int i = 1; i <= times; ++i) uq[k + i] = u;
  for (int i = k + 1; i < static_cast<int>(knots.size()); ++i) uq[i + times] = knots[i];
  std::vector<std::array<double, H>> qw(pw.size() + static_cast<std::size_t>(times));
  for (int i = 0; i <= k - p; ++i) qw[i] = pw[i];
  for (int i = k - s; i < n; ++i) qw[i + times] = pw[i];
  std::array<double, H> rw[kMaxOrder];
  for (int i = 0; i <= p - s; ++i) rw[i] = pw[k - p + i];
  int L = 0;
  for (int j = 1; j <= times; ++j) {
    L = k - p + j;
    for (int i = 0; i <= p - j - s; ++i) {
      const double alpha = (u - knots[L + i]) / (knots[i + k + 1] - knots[L + i]);
      for (std::size_t d = 0; d < H; ++d) rw[i][d] = alpha * rw[i + 1][d] + (1.0 - alpha) * rw[i][d];
    }
    qw[L] = rw[0];
    qw[k + times - j - s] = rw[p - j - s];
  }
  for (int i = L + 1; i < k - s; ++i) qw[i] = rw[i - L];
  knots.swap(uq);
  pw.swap(qw);
}

// Splits at an interior parameter u into a left curve over [start, u] and a
// right one over [u, end], both with the parent's knot values, so each piece
// evaluates as the parent does on its part.
template <std::size_t H>
void split(int degree, const std::vector<double>& knots, const std::vector<std::array<double, H>>& pw, double u,
           std::vector<double>& leftKnots, std::vector<std::array<double, H>>& leftPw, std::vector<double>& rightKnots,
           std::vector<std::array<double, H>>& rightPw) {
  std::vector<double> U = knots;
  std::vector<std::array<double, H>> Q = pw;
  int s = 0;
  for (double kv : U)
    if (kv == u) ++s;
  insertKnot(degree, U, Q, u, degree - s);
  int j = 0;  // first index of u
  while (j < static_cast<int>(U.size()) && U[j] != u) ++j;
  // u now has multiplicity p at j .. j + p - 1; the curve passes through Q[j - 1].
  leftKnots.assign(U.begin(), U.begin() + j + degree);
  leftKnots.push_back(u);
  leftPw.assign(Q.begin(), Q.begin() + j);
  rightKnots.assign(1, u);
  rightKnots.insert(rightKnots.end(), U.begin() + j, U.end());
  rightPw.assign(Q.begin() + (j - 1), Q.end());
}

// The Bezier pieces of the curve over its domain: for every knot span of
// positive length, its p + 1 homogeneous control points and its parameter range.
template <std::size_t H>
struct BezierSpan {
  double t0, t1;
  std::vector<std::array<double, H>> pw;
};

template <std::size_t H>
std::vector<BezierSpan<H>> decompose(int degree, const std::vector<double>& knots,
                                     const std::vector<std::array<double, H>>& pw) {
  std::vector<double> U = knots;
  std::vector<std::array<double, H>> Q = pw;
  const int p = degree;
  const double lo = knots[p], hi = knots[pw.size()];
  // Every distinct knot value of the domain, ends included, to multiplicity p.
  std::vector<double> values;
  for (std::size_t i = static_cast<std::size_t>(p); i <= pw.size(); ++i)
    if (values.empty() || knots[i] != values.back()) values.push_back(knots[i]);
  for (double v : values) {
    int s = 0;
    for (double kv : U)
      if (kv == v) ++s;
    if (s < p) insertKnot(p, U, Q, v, p - s);
  }
  std::vector<BezierSpan<H>> out;
  for (std::size_t i = static_cast<std::size_t>(p); i + 1 < U.size(); ++i) {
    if (!(U[i] < U[i + 1]) || U[i] < lo || U[i + 1] > hi) continue;
    BezierSpan<H> b{U[i], U[i + 1], {}};
    b.pw.assign(Q.begin() + static_cast<std::ptrdiff_t>(i) - p, Q.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    out.push_back(std::move(b));
  }
  return out;
}

// Periodic data given with one knot per control point plus the closing one
// (n + 1 knots for n control points, period knots[n] - knots[0]) become
// ordinary data: the first p control points repeated at the end and the knots
// continued periodically on both sides. The domain is [knots[0], knots[n]].
template <class Point>
bool unwrapPeriodic(int degree, std::vector<double>& knots, std::vector<Point>& ctrl, std::vector<double>& weights) {
  const int p = degree;
  const int n = static_cast<int>(ctrl.size());
  if (p < 1 || n < 2 || static_cast<int>(knots.size()) != n + 1) return false;
  const double period = knots[n] - knots[0];
  if (!(period > 0.0)) return false;
  std::vector<double> u(static_cast<std::size_t>(n + 2 * p + 1));
  for (int i = 0; i <= n + 2 * p; ++i) {
    int j = i - p;
    double shift = 0.0;
    while (j < 0) { j += n; shift -= period; }
    while (j >= n) { j -= n; shift += period; }
    u[i] = knots[j] + shift;
  }
  for (int i = 0; i < p; ++i) ctrl.push_back(ctrl[static_cast<std::size_t>(i % n)]);
  if (!weights.empty())
    for (int i = 0; i < p; ++i) weights.push_back(weights[static_cast<std::size_t>(i % n)]);
  knots.swap(u);
  return true;
}

// Closes open data whose ends do not meet (closeTol apart or more):
// - unclamped data (a periodic knot layout) wrap round: the first p control
//   points are repeated at the end and the knot spacings continue with period
//   n; the curve becomes smooth and closed over [knots[p], knots[n + p]];
// - clamped data get a straight closing piece: p new control points on the
//   segment from the last control point to the first, over a new span as long
//   as the mean span, after the last knot.
// The domain start and every old parameter stay; the domain end grows.
// Returns whether anything changed.
template <int Dim, class Point>
bool makeClosed(int degree, std::vector<double>& knots, std::vector<Point>& ctrl, std::vector<double>& weights,
                double closeTol) {
  const int p = degree;
  const std::size_t n = ctrl.size();
  if (!isValidData(degree, knots, n, weights)) return false;
  const auto a = point<Dim>(degree, knots, std::span<const Point>(ctrl), weights, knots[p]);
  const auto b = point<Dim>(degree, knots, std::span<const Point>(ctrl), weights, knots[n]);
  double gap = 0.0;
  for (int d = 0; d < Dim; ++d) gap += (a[d] - b[d]) * (a[d] - b[d]);
  if (std::sqrt(gap) < closeTol) return false;
  bool clampedStart = true, clampedEnd = true;
  for (int i = 1; i <= p; ++i) {
    clampedStart = clampedStart && knots[i] == knots[0];
    clampedEnd = clampedEnd && knots[knots.size() - 1 - i] == knots.back();
  }
  if (!clampedStart && !clampedEnd) {
    for (int i = 0; i < p; ++i) {
      const std::size_t m = knots.size();
      knots.push_back(knots[m - 1] + (knots[m - n] - knots[m - n - 1]));
    }
    for (int i = 0; i < p; ++i) ctrl.push_back(ctrl[static_cast<std::size_t>(i) % n]);
    if (!weights.empty())
      for (int i = 0; i < p; ++i) weights.push_back(weights[static_cast<std::size_t>(i) % n]);
    return true;
  }
  // A straight closing span from the end point back to the start point: the
  // end knot is brought to multiplicity p (the curve then ends at a control
  // point and nothing after it counts), then p points along the closing
  // segment over one new span as long as the mean span.
  const double lo = knots[p], hi = knots[n];
  int spans = 0;
  for (std::size_t i = static_cast<std::size_t>(p); i < n; ++i)
    if (knots[i] < knots[i + 1]) ++spans;
  const double step = (hi - lo) / (spans > 0 ? spans : 1);
  const bool rational = !weights.empty();
  std::vector<Homogeneous<Dim>> h = toHomogeneous<Dim>(ctrl, weights);
  std::vector<double> u = knots;
  int s = 0;
  for (double kv : u)
    if (kv == hi) ++s;
  if (s < p) insertKnot(p, u, h, hi, p - s);
  std::size_t j = 0;
  while (u[j] != hi) ++j;
  h.resize(j);
  u.resize(j + static_cast<std::size_t>(p));
  const Homogeneous<Dim> last = h.back();
  Homogeneous<Dim> first{};
  for (int d = 0; d < Dim; ++d) first[d] = a[d];
  first[Dim] = 1.0;
  for (int k = 1; k <= p; ++k) {
    const double f = static_cast<double>(k) / p;
    Homogeneous<Dim> q;
    for (int d = 0; d <= Dim; ++d) q[d] = last[d] + f * (first[d] - last[d]);
    h.push_back(q);
  }
  for (int i = 0; i <= p; ++i) u.push_back(hi + step);
  knots.swap(u);
  fromHomogeneous<Dim>(h, rational || last[Dim] != 1.0, ctrl, weights);
  return true;
}

}  // namespace nurbs
