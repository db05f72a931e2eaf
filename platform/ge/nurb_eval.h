#pragma once
// Evaluation of NURBS curves of any dimension: knot span, basis functions and
// their derivatives, and the (rational) point and derivatives at a parameter.
//
// The data are those of a clamped or unclamped B-spline: degree p, n control
// points, n + p + 1 non-decreasing knots, and either no weights (non-rational)
// or n positive weights. The curve is defined over [knots[p], knots[n]].
// Control points may be of any type whose coordinates read as pt[i]
// (AcGePoint2d, AcGePoint3d, std::array<double, Dim>).
//
// Nothing here allocates; all scratch space is on the stack, which limits the
// degree to kMaxDegree. Call isValidData first: the other functions assume
// valid data and a finite parameter, and clamp the parameter into the domain.

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace nurbs {

inline constexpr int kMaxDegree = 25;
inline constexpr int kMaxOrder = kMaxDegree + 1;

// Degree in [1, kMaxDegree], at least p + 1 control points, n + p + 1 finite
// non-decreasing knots with a domain of positive length, weights empty or n
// finite positive values.
inline bool isValidData(int degree, std::span<const double> knots, std::size_t numCtrl,
                        std::span<const double> weights) {
  if (degree < 1 || degree > kMaxDegree) return false;
  const std::size_t p = static_cast<std::size_t>(degree);
  if (numCtrl < p + 1 || knots.size() != numCtrl + p + 1) return false;
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (!std::isfinite(knots[i])) return false;
    if (i > 0 && knots[i] < knots[i - 1]) return false;
  }
  if (!(knots[numCtrl] > knots[p])) return false;
  if (!weights.empty()) {
    if (weights.size() != numCtrl) return false;
    for (double w : weights)
      if (!(w > 0.0) || !std::isfinite(w)) return false;
  }
  return true;
}

// The span i in [p, n - 1] with knots[i] <= u < knots[i + 1] and
// knots[i] < knots[i + 1]; u at or beyond either end of the domain gives the
// first or last span of positive length.
inline int findSpan(int degree, std::span<const double> knots, std::size_t numCtrl, double u) {
  const int p = degree;
  const int n = static_cast<int>(numCtrl);
  if (!(u > knots[p])) {  // also NaN
    int i = p;
    while (i < n - 1 && !(knots[i] < knots[i + 1])) ++i;
    return i;
  }
  if (u >= knots[n]) {
    int i = n - 1;
    while (i > p && !(knots[i] < knots[i + 1])) --i;
    return i;
  }
  int lo = p, hi = n;  // knots[lo] <= u < knots[hi]
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (u < knots[mid])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

// The p + 1 non-zero basis functions N[span - p .. span] at u into N[0 .. p].
inline void basisFunctions(int span, double u, int degree, std::span<const double> knots, double* N) {
  double left[kMaxOrder], right[kMaxOrder];
  N[0] = 1.0;
  for (int j = 1; j <= degree; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double temp = N[r] / (right[r + 1] + left[j - r]);
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
}

// The basis functions and their derivatives up to order (at most kMaxDegree):
// ders[k][j] is the k-th derivative of N[span - p + j] at u. Orders above the
// degree are zero.
using BasisTable = double[kMaxOrder][kMaxOrder];
inline void basisDerivatives(int span, double u, int degree, int order, std::span<const double> knots,
                             BasisTable& ders) {
  const int p = degree;
  double ndu[kMaxOrder][kMaxOrder];
  double left[kMaxOrder], right[kMaxOrder];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];  // lower triangle: knot differences
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;  // upper triangle: basis functions
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  const int top = order < p ? order : p;
  double a[2][kMaxOrder];
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= top; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      const int t = s1;
      s1 = s2;
      s2 = t;
    }
  }
  double f = p;
  for (int k = 1; k <= top; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= f;
    f *= (p - k);
  }
  for (int k = top + 1; k <= order; ++k)
    for (int j = 0; j <= p; ++j) ders[k][j] = 0.0;
}

// The domain [knots[p], knots[n]].
inline double domainStart(int degree, std::span<const double> knots) { return knots[static_cast<std::size_t>(degree)]; }
inline double domainEnd(std::span<const double> knots, std::size_t numCtrl) { return knots[numCtrl]; }

// The curve point at u (clamped into the domain).
template <int Dim, class Point>
std::array<double, Dim> point(int degree, std::span<const double> knots, std::span<const Point> ctrl,
                              std::span<const double> weights, double u) {
  const double lo = knots[static_cast<std::size_t>(degree)], hi = knots[ctrl.size()];
  u = u < lo ? lo : (u > hi ? hi : u);
  const int span = findSpan(degree, knots, ctrl.size(), u);
  double N[kMaxOrder];
  basisFunctions(span, u, degree, knots, N);
  std::array<double, Dim> c{};
  double w = 0.0;
  for (int j = 0; j <= degree; ++j) {
    const auto& P = ctrl[static_cast<std::size_t>(span - degree + j)];
    const double b = weights.empty() ? N[j] : N[j] * weights[static_cast<std::size_t>(span - degree + j)];
    for (int d = 0; d < Dim; ++d) c[d] += b * P[d];
    w += b;
  }
  if (!weights.empty())
    for (int d = 0; d < Dim; ++d) c[d] /= w;
  return c;
}

// The point and its derivatives with respect to u at u (clamped into the
// domain): out[0] the point, out[k] the k-th derivative, k <= order <= kMaxDegree.
// At a knot the derivatives are those of the span to its right (of the last
// span at the end of the domain).
template <int Dim, class Point>
void derivatives(int degree, std::span<const double> knots, std::span<const Point> ctrl,
                 std::span<const double> weights, double u, int order, std::array<double, Dim>* out) {
  const double lo = knots[static_cast<std::size_t>(degree)], hi = knots[ctrl.size()];
  u = u < lo ? lo : (u > hi ? hi : u);
  const int span = findSpan(degree, knots, ctrl.size(), u);
  BasisTable ders;
  basisDerivatives(span, u, degree, order, knots, ders);
  double wd[kMaxOrder];
  for (int k = 0; k <= order; ++k) {
    std::array<double, Dim> a{};
    double w = 0.0;
    for (int j = 0; j <= degree; ++j) {
      const std::size_t i = static_cast<std::size_t>(span - degree + j);
      const double b = weights.empty() ? ders[k][j] : ders[k][j] * weights[i];
      for (int d = 0; d < Dim; ++d) a[d] += b * ctrl[i][d];
      w += b;
    }
    out[k] = a;
    wd[k] = w;
  }
  if (weights.empty()) return;
  // Rational: C(k) = (A(k) - sum_{i=1..k} binom(k, i) w(i) C(k - i)) / w(0).
  for (int k = 0; k <= order; ++k) {
    double binom = 1.0;  // binom(k, i), built up as i grows
    for (int i = 1; i <= k; ++i) {
      binom = binom * (k - i + 1) / i;
      for (int d = 0; d < Dim; ++d) out[k][d] -= binom * wd[i] * out[k - i][d];
    }
    for (int d = 0; d < Dim; ++d) out[k][d] /= wd[0];
  }
}

}  // namespace nurbs
