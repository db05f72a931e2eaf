// Curve-curve intersection against an independent brute-force referee: both
// curves as dense polylines, their segment crossings refined by bisection of
// chords (evaluation only, no Newton, no subdivision of Bezier pieces), on
// random pairs of every pair of kinds with fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "platform/ge/curve_curve_int2d.h"
#include "tests/platform/ge/random_curves.h"

namespace {
using ge_test::Kind;

struct Sampled {
  std::vector<double> t;
  std::vector<AcGePoint2d> p;
};

Sampled sample(const AcGeCurve2d& c, int n) {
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
bool segmentsCross(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& q0, const AcGePoint2d& q1,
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
RefCrossing refine(const AcGeCurve2d& A, const AcGeCurve2d& B, double s0, double s1, double t0, double t1) {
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

std::vector<RefCrossing> referee(const AcGeCurve2d& A, const AcGeCurve2d& B, int n) {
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

void checkPair(const AcGeCurve2d& A, const AcGeCurve2d& B, const char* what, int& crossings) {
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

// ORVELLE_GE_PAIRS and ORVELLE_GE_SEED widen a local run.
const int kPairs = std::getenv("ORVELLE_GE_PAIRS") ? std::atoi(std::getenv("ORVELLE_GE_PAIRS")) : 1000;
const unsigned kSeed = std::getenv("ORVELLE_GE_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("ORVELLE_GE_SEED"))) : 1000u;

class IntersectionReferee : public ::testing::TestWithParam<std::pair<Kind, Kind>> {};

TEST_P(IntersectionReferee, RandomPairsAgreeWithDensePolylines) {
  const auto [ka, kb] = GetParam();
  ge_test::RandomCurves gen(kSeed + 17u * static_cast<unsigned>(ka) + 101u * static_cast<unsigned>(kb));
  int crossings = 0;
  for (int i = 0; i < kPairs; ++i) {
    const auto a = gen.make(ka);
    const auto b = gen.make(kb);
    const std::string what = std::string(ge_test::kindName(ka)) + " x " + ge_test::kindName(kb) + " #" + std::to_string(i);
    checkPair(*a, *b, what.c_str(), crossings);
    if (HasFailure()) break;
  }
  // The random pairs do cross: the test would be empty otherwise.
  EXPECT_GT(crossings, kPairs / 7);
  RecordProperty("crossings", crossings);
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, IntersectionReferee,
    ::testing::Values(std::pair{Kind::kLine, Kind::kLine}, std::pair{Kind::kLine, Kind::kArc},
                      std::pair{Kind::kLine, Kind::kEllipse}, std::pair{Kind::kLine, Kind::kNurbs},
                      std::pair{Kind::kArc, Kind::kArc}, std::pair{Kind::kArc, Kind::kEllipse},
                      std::pair{Kind::kArc, Kind::kNurbs}, std::pair{Kind::kEllipse, Kind::kEllipse},
                      std::pair{Kind::kEllipse, Kind::kNurbs}, std::pair{Kind::kNurbs, Kind::kNurbs}),
    [](const auto& info) {
      return std::string(ge_test::kindName(info.param.first)) + "_" + ge_test::kindName(info.param.second);
    });
}  // namespace
