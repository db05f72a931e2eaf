#pragma once
// An independent brute-force referee for curve-curve intersection: both curves
// as dense polylines, each crossing of the polylines zoomed in on by sampling
// again around it, level after level (evaluation only: no Newton, no Bezier
// pieces), and kept only where the curves really meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ge/box2d.h"
#include "platform/ge/curve_curve_int2d.h"

namespace ge_test {

struct Sampled {
  std::vector<double> t;
  std::vector<AcGePoint2d> p;
};

inline Sampled sample(const AcGeCurve2d& c, int n) {
  Sampled s;
  const double lo = c.startParam(), hi = c.endParam();
  for (int i = 0; i <= n; ++i) {
    const double t = lo + (hi - lo) * i / n;
    s.t.push_back(t);
    s.p.push_back(c.evalPoint(t));
  }
  return s;
}

// Fractions along P0P1 and Q0Q1 where they cross, or false.
inline bool segmentsCross(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& q0, const AcGePoint2d& q1,
                   double& a, double& b) {
  const AcGeVector2d u = p1 - p0, v = q1 - q0, w = q0 - p0;
  const double den = u.crossProduct(v);
  if (den == 0.0) return false;
  a = w.crossProduct(v) / den;
  b = w.crossProduct(u) / den;
  return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

struct RefCrossing {
  double s, t;
  AcGePoint2d p;
  double sine;  // of the crossing angle of the chords
};

// Zooms in on a crossing of the polylines: both parameter ranges sampled
// again, densely, around the crossing segments, level after level.
inline RefCrossing refine(const AcGeCurve2d& A, const AcGeCurve2d& B, double s0, double s1, double t0, double t1) {
  constexpr int m = 48;
  double s = 0.5 * (s0 + s1), t = 0.5 * (t0 + t1);
  double ds = s1 - s0, dt = t1 - t0;
  for (int level = 0; level < 10; ++level) {
    const double a0 = std::max(A.startParam(), s - 1.5 * ds), a1 = std::min(A.endParam(), s + 1.5 * ds);
    const double b0 = std::max(B.startParam(), t - 1.5 * dt), b1 = std::min(B.endParam(), t + 1.5 * dt);
    AcGePoint2d pa[m + 1], pb[m + 1];
    for (int i = 0; i <= m; ++i) {
      pa[i] = A.evalPoint(a0 + (a1 - a0) * i / m);
      pb[i] = B.evalPoint(b0 + (b1 - b0) * i / m);
    }
    double bestS = s, bestT = t, bestMove = INFINITY;
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) {
        double x, y;
        if (!segmentsCross(pa[i], pa[i + 1], pb[j], pb[j + 1], x, y)) continue;
        const double ns = a0 + (a1 - a0) * (i + x) / m, nt = b0 + (b1 - b0) * (j + y) / m;
        const double move = std::fabs(ns - s) / ds + std::fabs(nt - t) / dt;
        if (move < bestMove) bestMove = move, bestS = ns, bestT = nt;
      }
    if (bestMove == INFINITY) break;
    s = bestS, t = bestT;
    ds = (a1 - a0) / m, dt = (b1 - b0) / m;
  }
  return {s, t, A.evalPoint(s), 0.0};
}

inline std::vector<RefCrossing> referee(const AcGeCurve2d& A, const AcGeCurve2d& B, int n) {
  const Sampled sa = sample(A, n), sb = sample(B, n);
  std::vector<RefCrossing> out;
  for (int i = 0; i < n; ++i) {
    AcGeBox2d bi;
    bi.add(sa.p[i]);
    bi.add(sa.p[i + 1]);
    for (int j = 0; j < n; ++j) {
      AcGeBox2d bj;
      bj.add(sb.p[j]);
      bj.add(sb.p[j + 1]);
      if (!bi.overlaps(bj, 0.0)) continue;
      double a, b;
      if (!segmentsCross(sa.p[i], sa.p[i + 1], sb.p[j], sb.p[j + 1], a, b)) continue;
      const AcGeVector2d u = (sa.p[i + 1] - sa.p[i]).normal(), v = (sb.p[j + 1] - sb.p[j]).normal();
      RefCrossing r = refine(A, B, sa.t[i], sa.t[i + 1], sb.t[j], sb.t[j + 1]);
      r.sine = std::fabs(u.crossProduct(v));
      // The polylines may cross where the curves do not.
      if (A.evalPoint(r.s).distanceTo(B.evalPoint(r.t)) > 1e-9) continue;
      // A crossing found on two neighbouring segment pairs (at a sample) counts once.
      bool dup = false;
      for (const auto& o : out) dup = dup || o.p.distanceTo(r.p) < 1e-9;
      if (!dup) out.push_back(r);
    }
  }
  return out;
}

// Checks one pair against the referee: every reported point on both curves,
// in order, once; every transversal crossing reported, with parameters
// accurate to 1e-9 of the spans. crossings counts the crossings checked.
inline void checkPair(const AcGeCurve2d& A, const AcGeCurve2d& B, const char* what, int& crossings) {
  const AcGeCurveCurveInt2d cci(A, B);
  const double spanA = A.endParam() - A.startParam(), spanB = B.endParam() - B.startParam();
  // Every reported point is where both curves are, inside both intervals, once.
  for (int i = 0; i < cci.numIntPoints(); ++i) {
    double s, t;
    cci.getIntParams(i, s, t);
    const AcGePoint2d p = cci.intPoint(i);
    ASSERT_TRUE(std::isfinite(s) && std::isfinite(t) && std::isfinite(p.x) && std::isfinite(p.y)) << what;
    EXPECT_GE(s, A.startParam());
    EXPECT_LE(s, A.endParam());
    EXPECT_GE(t, B.startParam());
    EXPECT_LE(t, B.endParam());
    EXPECT_LE(A.evalPoint(s).distanceTo(p), 1e-9) << what << " point " << i;
    EXPECT_LE(B.evalPoint(t).distanceTo(p), 1e-9) << what << " point " << i;
    if (i > 0) {
      double s0, t0;
      cci.getIntParams(i - 1, s0, t0);
      EXPECT_LE(s0, s) << what << ": not in order along the first curve";
    }
    for (int j = 0; j < i; ++j) EXPECT_GT(cci.intPoint(j).distanceTo(p), 1e-10) << what << ": reported twice";
  }
  // Every transversal crossing of the referee is reported, with accurate parameters.
  for (const RefCrossing& r : referee(A, B, 400)) {
    // Near-tangent crossings and crossings at an end are decided by the
    // tolerance, not by the referee.
    if (r.sine < 0.005) continue;
    if (std::fabs(r.s - A.startParam()) < 1e-6 * spanA || std::fabs(r.s - A.endParam()) < 1e-6 * spanA ||
        std::fabs(r.t - B.startParam()) < 1e-6 * spanB || std::fabs(r.t - B.endParam()) < 1e-6 * spanB)
      continue;
    ++crossings;
    bool found = false;
    for (int i = 0; i < cci.numIntPoints() && !found; ++i) {
      double s, t;
      cci.getIntParams(i, s, t);
      if (cci.intPoint(i).distanceTo(r.p) > 1e-6) continue;
      found = true;
      EXPECT_NEAR(s, r.s, 1e-9 * spanA) << what;
      EXPECT_NEAR(t, r.t, 1e-9 * spanB) << what;
    }
    EXPECT_TRUE(found) << what << ": missed the crossing at (" << r.p.x << ", " << r.p.y << ")";
  }
}

}  // namespace ge_test
