// Circular arcs: angles as parameters, senses, the three-point form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/ge/circ_arc2d.h"

namespace {
constexpr double kPi = std::numbers::pi;

void expectPoint(const AcGePoint2d& p, double x, double y, double tol = 1e-14) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(CircArc2d, HandWorkedQueries) {
  const AcGeCircArc2d a({1, 1}, 2, 0, kPi / 2);
  EXPECT_EQ(a.startAng(), 0.0);
  EXPECT_EQ(a.endAng(), kPi / 2);
  expectPoint(a.evalPoint(kPi / 2), 1, 3);
  EXPECT_DOUBLE_EQ(a.length(0, kPi / 2), kPi);
  EXPECT_DOUBLE_EQ(a.paramAtLength(0, kPi / 2), kPi / 4);
  EXPECT_NEAR(a.paramOf({1 + std::sqrt(2.0), 1 + std::sqrt(2.0)}), kPi / 4, 1e-15);
  // (5, -1) lies in the direction of angle 5.82, off the arc: the nearer end (the start).
  EXPECT_EQ(a.paramOf({5, -1}), 0.0);
  EXPECT_TRUE(a.isOn({1, 3}));
  EXPECT_FALSE(a.isOn({-1, 1}));  // on the circle, off the arc
  EXPECT_FALSE(a.isClosed());
  // The centre is as near to every point: the start.
  EXPECT_EQ(a.paramOf({1, 1}), 0.0);
}

TEST(CircArc2d, AngleRulesAndSenses) {
  // End angles move by whole turns into (start, start + 2 pi]; equal angles are a full turn.
  struct Case {
    double start, end, expectEnd;
  };
  const Case cases[] = {{0.5, 0.2, 0.2 + 2 * kPi}, {1, 1, 1 + 2 * kPi}, {0, 7, 7 - 2 * kPi}, {-1, 1, 1}, {0, 2 * kPi, 2 * kPi}};
  for (const auto& c : cases) {
    const AcGeCircArc2d a({0, 0}, 1, c.start, c.end);
    EXPECT_EQ(a.startAng(), c.start);
    EXPECT_NEAR(a.endAng(), c.expectEnd, 1e-14) << c.start << " " << c.end;
  }
  // Clockwise: the quarter from +X goes down.
  const AcGeCircArc2d cw({1, 1}, 2, 0, kPi / 2, AcGeVector2d::kXAxis, true);
  expectPoint(cw.evalPoint(kPi / 2), 1, -1);
  // A reference vector turns the frame: angle 0 is along (0, 1).
  const AcGeCircArc2d ref({0, 0}, 1, 0, kPi, {0, 3});
  expectPoint(ref.startPoint(), 0, 1);
  expectPoint(ref.evalPoint(kPi / 2), -1, 0);
  // A negative radius counts by its magnitude.
  EXPECT_EQ(AcGeCircArc2d({0, 0}, -2).radius(), 2.0);
}

TEST(CircArc2d, ThreePointFormRunsThroughThePointsInEitherSense) {
  const AcGeCircArc2d ccw({1, 0}, {0, 1}, {-1, 0});
  EXPECT_FALSE(ccw.isClockWise());
  expectPoint(ccw.center(), 0, 0);
  EXPECT_NEAR(ccw.radius(), 1, 1e-15);
  EXPECT_NEAR(ccw.startAng(), 0, 1e-15);
  EXPECT_NEAR(ccw.endAng(), kPi, 1e-15);
  const AcGeCircArc2d cw({-1, 0}, {0, 1}, {1, 0});
  EXPECT_TRUE(cw.isClockWise());
  expectPoint(cw.startPoint(), -1, 0, 1e-15);
  expectPoint(cw.endPoint(), 1, 0, 1e-15);
  expectPoint(cw.evalPoint(0.5 * (cw.startAng() + cw.endAng())), 0, 1, 1e-15);
  EXPECT_NEAR(cw.length(cw.startAng(), cw.endAng()), kPi, 1e-14);
  // A large arc: through (0, -1) the long way round.
  const AcGeCircArc2d big({1, 0}, {0, -1}, {0, 1});
  EXPECT_NEAR(big.endAng() - big.startAng(), 1.5 * kPi, 1e-14);
  EXPECT_TRUE(big.isOn({-1, 0}));
}

TEST(CircArc2d, FullCircleSeamAndSplit) {
  const AcGeCircArc2d c({1, 1}, 2);
  EXPECT_TRUE(c.isFullCircle());
  EXPECT_TRUE(c.isClosed());
  EXPECT_EQ(c.paramOf({3, 1}), 0.0);
  EXPECT_EQ(c.paramOf({3, 1 - 1e-15}), 0.0);  // just below the seam still belongs to it
  EXPECT_NEAR(c.paramOf({1, -1}), 1.5 * kPi, 1e-15);
  AcGeCurve2d *a, *b;
  c.getSplitCurves(1.0, a, b);
  std::unique_ptr<AcGeCurve2d> pa(a), pb(b);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->endParam(), 1.0);
  EXPECT_EQ(b->startParam(), 1.0);
  EXPECT_EQ(b->endParam(), 2 * kPi);
  EXPECT_FALSE(a->isClosed());
  // Trimming: at most a full turn.
  AcGeCircArc2d t({0, 0}, 1);
  EXPECT_TRUE(t.setInterval(AcGeInterval(-1, 1)));
  EXPECT_FALSE(t.setInterval(AcGeInterval(0, 7)));
  EXPECT_EQ(t.startAng(), -1.0);
}
}  // namespace
