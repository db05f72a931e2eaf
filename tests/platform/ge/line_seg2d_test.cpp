// Line segments: parameterisation over [0, 1], trimming, splitting, queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "platform/ge/line_seg2d.h"

namespace {
void expectPoint(const AcGePoint2d& p, double x, double y, double tol = 1e-14) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(LineSeg2d, HandWorkedQueries) {
  const AcGeLineSeg2d l({0, 0}, {4, 3});
  AcGeInterval iv;
  l.getInterval(iv);
  EXPECT_EQ(iv.lowerBound(), 0.0);
  EXPECT_EQ(iv.upperBound(), 1.0);
  expectPoint(l.evalPoint(0.5), 2, 1.5);
  EXPECT_DOUBLE_EQ(l.length(0, 1), 5.0);
  EXPECT_DOUBLE_EQ(l.length(0.8, 0.2), 3.0);  // either order
  EXPECT_DOUBLE_EQ(l.paramAtLength(0, 2.5), 0.5);
  EXPECT_DOUBLE_EQ(l.paramAtLength(1, 1, false), 0.8);
  EXPECT_DOUBLE_EQ(l.paramAtLength(0.5, 100), 1.0);  // the segment ends first
  EXPECT_DOUBLE_EQ(l.paramAtLength(0.5, -1), 0.3);   // a negative length goes back
  // Closest point of (4, 0): its projection at t = 16 / 25.
  EXPECT_DOUBLE_EQ(l.paramOf({4, 0}), 0.64);
  expectPoint(l.closestPointTo({4, 0}), 2.56, 1.92);
  expectPoint(l.closestPointTo({10, 10}), 4, 3);  // beyond the end: the end
  EXPECT_TRUE(l.isOn({2, 1.5}));
  EXPECT_FALSE(l.isOn({2, 1.5001}));
  EXPECT_TRUE(l.isOn({2, 1.5001}, AcGeTol(1e-3, 1e-3)));
  EXPECT_FALSE(l.isOn({8, 6}));  // on the line, off the segment
  EXPECT_FALSE(l.isClosed());
}

TEST(LineSeg2d, TrimAndSplitKeepTheParameters) {
  AcGeLineSeg2d l({0, 0}, {4, 3});
  ASSERT_TRUE(l.setInterval(AcGeInterval(0.2, 0.6)));
  expectPoint(l.startPoint(), 0.8, 0.6);
  EXPECT_DOUBLE_EQ(l.length(0, 1), 2.0);
  expectPoint(l.evalPoint(1.0), 4, 3);  // the underlying line is unchanged
  EXPECT_FALSE(l.setInterval(AcGeInterval(0.6, 0.2)));
  EXPECT_FALSE(l.setInterval(AcGeInterval(NAN, 0.2)));

  const AcGeLineSeg2d m({0, 0}, {4, 3});
  AcGeCurve2d *a, *b;
  m.getSplitCurves(0.25, a, b);
  std::unique_ptr<AcGeCurve2d> pa(a), pb(b);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->startParam(), 0.0);
  EXPECT_EQ(a->endParam(), 0.25);
  EXPECT_EQ(b->startParam(), 0.25);
  EXPECT_EQ(b->endParam(), 1.0);
  expectPoint(b->evalPoint(0.5), 2, 1.5);
  // At a bound one piece is null; outside the interval both are.
  struct Case {
    double t;
    bool first, second;
  };
  for (const Case c : {Case{0.0, false, true}, Case{1.0, true, false}, Case{1.5, false, false}, Case{NAN, false, false}}) {
    m.getSplitCurves(c.t, a, b);
    std::unique_ptr<AcGeCurve2d> qa(a), qb(b);
    EXPECT_EQ(a != nullptr, c.first) << c.t;
    EXPECT_EQ(b != nullptr, c.second) << c.t;
  }
  std::unique_ptr<AcGeLineSeg2d> c(m.copy());
  c->set({1, 1}, {2, 2});
  expectPoint(m.endPoint(), 4, 3);  // the copy is independent
  EXPECT_TRUE(c->isKindOf(AcGe::kCurve2d) && c->isKindOf(AcGe::kLineSeg2d) && !c->isKindOf(AcGe::kCircArc2d));
}

// A line's box is made from its ends when asked: it must follow every change
// (set, trim, split, copy) and hold the whole segment, tight at its ends.
TEST(LineSeg2d, BoxFollowsEveryChange) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-100, 100), unit(0, 1);
  auto expectTight = [](const AcGeCurve2d& c) {
    const AcGeBox2d b = c.box();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i <= 64; ++i) {
      const AcGePoint2d p = c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * i / 64.0);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    EXPECT_NEAR(b.minX, x0, 1e-12);
    EXPECT_NEAR(b.minY, y0, 1e-12);
    EXPECT_NEAR(b.maxX, x1, 1e-12);
    EXPECT_NEAR(b.maxY, y1, 1e-12);
    EXPECT_EQ(c.isPointLike(), b.minX == b.maxX && b.minY == b.maxY);
  };
  for (int round = 0; round < 200; ++round) {
    AcGeLineSeg2d l({coord(rng), coord(rng)}, {coord(rng), coord(rng)});
    expectTight(l);
    l.set({coord(rng), coord(rng)}, {coord(rng), coord(rng)});
    expectTight(l);
    const double a = unit(rng), b = unit(rng);
    ASSERT_TRUE(l.setInterval(AcGeInterval(std::min(a, b), std::max(a, b))));
    expectTight(l);
    std::unique_ptr<AcGeCurve2d> copy(l.copy());
    expectTight(*copy);
    AcGeCurve2d *first, *second;
    l.getSplitCurves(0.5 * (l.startParam() + l.endParam()), first, second);
    std::unique_ptr<AcGeCurve2d> p1(first), p2(second);
    ASSERT_TRUE(first && second);
    expectTight(*first);
    expectTight(*second);
  }
  const AcGeLineSeg2d dot({3, 4}, {3, 4});
  EXPECT_TRUE(dot.isPointLike());
  EXPECT_EQ(dot.box().minX, 3.0);
  EXPECT_EQ(dot.box().maxY, 4.0);
  const AcGeLineSeg2d bad({NAN, 0}, {1, 1});
  EXPECT_TRUE(bad.box().isEmpty());
  EXPECT_FALSE(bad.isPointLike());
}
}  // namespace
