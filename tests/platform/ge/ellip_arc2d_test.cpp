// Elliptical arcs: eccentric angles, the sense of the minor axis, lengths by quadrature.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ge/ellip_arc2d.h"

namespace {
constexpr double kPi = std::numbers::pi;
// Perimeter of the ellipse with semi-axes 2 and 1 (complete elliptic integral).
constexpr double kPerimeter21 = 9.6884482205476761;

void expectPoint(const AcGePoint2d& p, double x, double y, double tol = 1e-14) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(EllipArc2d, HandWorkedQueries) {
  const AcGeEllipArc2d e({0, 0}, {1, 0}, {0, 1}, 2, 1);
  EXPECT_TRUE(e.isFullEllipse());
  EXPECT_TRUE(e.isClosed());
  expectPoint(e.evalPoint(kPi / 2), 0, 1);
  EXPECT_NEAR(e.length(0, 2 * kPi), kPerimeter21, 1e-12);
  EXPECT_NEAR(e.length(0, kPi / 2), kPerimeter21 / 4, 1e-12);
  EXPECT_NEAR(e.paramAtLength(0, kPerimeter21 / 4), kPi / 2, 1e-12);
  EXPECT_NEAR(e.paramOf({3, 0}), 0.0, 1e-15);
  EXPECT_NEAR(e.paramOf({0, 2}), kPi / 2, 1e-12);
  // From (0, 0.5) the nearest point is the end of the minor axis (curvature radius 4 there).
  expectPoint(e.closestPointTo({0, 0.5}), 0, 1, 1e-12);
  EXPECT_TRUE(e.isOn({std::sqrt(2.0), std::sqrt(0.5)}));
  EXPECT_FALSE(e.isOn({1, 1}));
  EXPECT_EQ(e.paramOf({2, 0}), 0.0);  // the seam gives the lower bound
  EXPECT_EQ(e.paramOf({2, -1e-14}), 0.0);
}

TEST(EllipArc2d, MinorAxisSenseAndAxesAreNormalised) {
  // A minor axis clockwise of the major runs the ellipse clockwise.
  const AcGeEllipArc2d cw({1, 1}, {0, 3}, {5, 0}, 2, 1, 0, kPi / 2);
  EXPECT_TRUE(cw.isClockWise());
  expectPoint(cw.startPoint(), 1, 3);
  expectPoint(cw.endPoint(), 2, 1);
  EXPECT_NEAR(cw.majorAxis().length(), 1, 1e-15);
  EXPECT_NEAR(cw.minorAxis().dotProduct(cw.majorAxis()), 0, 1e-15);
  // A skewed minor axis only gives the sense.
  const AcGeEllipArc2d skew({0, 0}, {1, 0}, {1, 1}, 2, 1);
  EXPECT_NEAR(skew.minorAxis().x, 0, 1e-15);
  EXPECT_NEAR(skew.minorAxis().y, 1, 1e-15);
  // A circle as an ellipse: exact length and parameter at length.
  const AcGeEllipArc2d circ({0, 0}, {1, 0}, {0, 1}, 3, 3, 0, kPi);
  EXPECT_DOUBLE_EQ(circ.length(0, kPi), 3 * kPi);
  EXPECT_DOUBLE_EQ(circ.paramAtLength(0, 3), 1.0);
}
}  // namespace
