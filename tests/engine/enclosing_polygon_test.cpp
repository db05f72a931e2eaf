// The enclosing polygon of an element holds its curve: every point of the
// curve lies inside or on the region the segments bound. Checked on random
// curves of every kind (fixed seed) with a dense sampling of the curve as the
// referee.

#include <gtest/gtest.h>

#include <random>

#include <boost/geometry.hpp>

#include "engine/element_list.h"
#include "engine_test_support.h"

namespace {

using namespace enginetest;
namespace bg = boost::geometry;
using Polygon = bg::model::polygon<AcGePoint2d, false, false>;  // counter-clockwise, open

// Distance of p from the polygon (0 inside); orientation-proof.
double DistanceToRegion(const AcGePoint2d& p, std::vector<AcGePoint2d> ring) {
  Polygon poly;
  poly.outer().assign(ring.begin(), ring.end());
  bg::correct(poly);
  return bg::distance(p, poly);
}

struct EnclosingPolygon : ::testing::Test {
  void SetUp() override { SetTolerances(0.05); }
};

void ExpectBoxHoldsSegments(const CTndElement& e, const std::vector<Segment>& segments) {
  const BgBox box = e.GetExtents();
  for (const Segment& s : segments)
    for (const AcGePoint2d& p : {s.first, s.second}) {
      EXPECT_GE(p.x, MinX(box));
      EXPECT_LE(p.x, MaxX(box));
      EXPECT_GE(p.y, MinY(box));
      EXPECT_LE(p.y, MaxY(box));
    }
}

TEST_F(EnclosingPolygon, CirclesAndArcsLieInsideTheirTangentPolygons) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(-50, 50), radius(0.01, 30), angle(0, 2 * kPi), sweep(0.05, 2 * kPi - 0.05);
  for (int trial = 0; trial < 200; ++trial) {
    const AcGePoint2d c(coord(rng), coord(rng));
    const double r = radius(rng);
    const bool circle = trial % 2 == 0;
    const double a0 = angle(rng), sw = sweep(rng);
    auto e = circle ? Circle(c, r) : Arc(c, r, a0, a0 + sw);
    std::vector<Segment> segments;
    e->BuildEnclosingPolygon(segments, 6, 10);
    ASSERT_GE(segments.size(), circle ? 10u : 6u);
    ExpectBoxHoldsSegments(*e, segments);
    std::vector<AcGePoint2d> ring;
    if (!circle) ring.push_back(c);  // the arc's region: the centre and the chain
    for (const Segment& s : segments) ring.push_back(s.first);
    if (!circle) ring.push_back(segments.back().second);
    const AcGeCurve2d& curve = *e->GetCurve();
    for (int k = 0; k <= 400; ++k) {
      const double t = curve.startParam() + (curve.endParam() - curve.startParam()) * k / 400.0;
      EXPECT_LE(DistanceToRegion(curve.evalPoint(t), ring), 1e-9 * (1 + r)) << trial << " " << k;
    }
  }
}

// A spline or ellipse is enclosed piece by piece: the curve between two
// consecutive kept samples A and B lies in the quadrilateral of the chord A-B
// and its offset.
TEST_F(EnclosingPolygon, SplinesAndEllipsesLieInsideTheirStrips) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> coord(-20, 20), unit(0, 1);
  for (int trial = 0; trial < 120; ++trial) {
    std::unique_ptr<CTndElement> e;
    if (trial % 2 == 0) {
      std::vector<AcGePoint2d> cps;
      for (int i = 0; i < 6; ++i) cps.emplace_back(coord(rng), coord(rng));
      e = Spline(cps);
    } else {
      const double a = 1 + 10 * unit(rng), b = a * (0.1 + 0.9 * unit(rng));
      const double rot = 2 * kPi * unit(rng);
      const bool full = trial % 4 == 1;
      const double t0 = 2 * kPi * unit(rng);
      e = Ellipse({coord(rng), coord(rng)}, {std::cos(rot), std::sin(rot)}, a, b, t0,
                  full ? t0 : t0 + 0.3 + 5 * unit(rng));
    }
    std::vector<Segment> segments;
    e->BuildEnclosingPolygon(segments, 6, 10);
    ASSERT_GE(segments.size(), 2u);
    ASSERT_EQ(segments.size() % 2, 0u);
    ExpectBoxHoldsSegments(*e, segments);
    const AcGeCurve2d& curve = *e->GetCurve();
    // Every curve point lies in at least one strip.
    for (int k = 0; k <= 600; ++k) {
      const double t = curve.startParam() + (curve.endParam() - curve.startParam()) * k / 600.0;
      const AcGePoint2d p = curve.evalPoint(t);
      double best = 1e300;
      for (std::size_t i = 0; i + 1 < segments.size(); i += 2) {
        const Segment& chord = segments[i];
        const Segment& offset = segments[i + 1];
        best = std::min(best, DistanceToRegion(p, {chord.first, chord.second, offset.second, offset.first}));
      }
      EXPECT_LE(best, 1e-9) << trial << " at " << k << " type " << e->m_Type;
    }
  }
}

TEST_F(EnclosingPolygon, CountsAndSpecialKinds) {
  SetTolerances(0.1);  // m_DivCurveLength 0.7
  std::vector<Segment> segments;
  // A circle shorter than 10 x m_DivCurveLength in the intersection list: 10 segments.
  Circle({0, 0}, 1)->BuildEnclosingPolygon(segments, 6, 10);
  EXPECT_EQ(segments.size(), 10u);
  segments.clear();
  // Long ones: one segment per m_DivCurveLength.
  Circle({0, 0}, 10)->BuildEnclosingPolygon(segments, 6, 10);
  EXPECT_EQ(segments.size(), static_cast<std::size_t>(std::ceil(20 * kPi / 0.7)));
  segments.clear();
  Arc({0, 0}, 1, 0, 1)->BuildEnclosingPolygon(segments, 4, 8);
  EXPECT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments.front().first, AcGePoint2d(1, 0));  // the chain starts and ends on the arc
  segments.clear();
  auto line = Line({0, 0}, {3, 1});
  line->BuildEnclosingPolygon(segments, 4, 8);
  ASSERT_EQ(segments.size(), 1u);
  std::vector<std::pair<Segment, int>> tagged;
  line->BuildEnclosingPolygon(42, tagged, 4, 8);
  ASSERT_EQ(tagged.size(), 1u);
  EXPECT_EQ(tagged[0].second, 42);
  // A closed ellipse's polygon closes over its seam.
  auto ellipse = Ellipse({0, 0}, {1, 0}, 4, 2);
  segments.clear();
  ellipse->BuildEnclosingPolygon(segments, 6, 10);
  EXPECT_EQ(segments.size(), 2 * ellipse->GetSamples().size());
}

}  // namespace
