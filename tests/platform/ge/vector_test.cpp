// Points and vectors: angles, direction tests, normalisation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector2d.h"
#include "platform/ge/vector3d.h"

namespace {
constexpr double kPi = std::numbers::pi;

struct AngleCase {
  AcGeVector3d from, to, ref;
  double expected;
};

// Expected angles run from 0 up to 2pi, so a clockwise quarter turn reads 3pi/2 and not -pi/2. The
// zero-vector and along-the-reference rows pin the result where no angle exists.
TEST(Vector3d, AngleToAboutReferenceIsCounterClockwiseInFullTurn) {
  const AngleCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, AcGeVector3d::kZAxis, kPi / 2},
      {{0, 1, 0}, {1, 0, 0}, AcGeVector3d::kZAxis, 3 * kPi / 2},
      {{1, 0, 0}, {-1, 0, 0}, AcGeVector3d::kZAxis, kPi},
      {{1, 0, 0}, {1, 1, 0}, AcGeVector3d::kZAxis, kPi / 4},
      {{1, 0, 0}, {1, -1, 0}, AcGeVector3d::kZAxis, 7 * kPi / 4},
      {{1, 0, 0}, {2, 0, 0}, AcGeVector3d::kZAxis, 0},
      // Seen from below, the turn runs the other way.
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 3 * kPi / 2},
      // Components along the reference do not count.
      {{1, 0, 5}, {0, 1, -3}, AcGeVector3d::kZAxis, kPi / 2},
      // A zero vector on either side gives 0.
      {{0, 0, 0}, {1, 0, 0}, AcGeVector3d::kZAxis, 0},
      {{1, 0, 0}, {0, 0, 0}, AcGeVector3d::kZAxis, 0},
      // Along the reference: no turn to measure.
      {{0, 0, 1}, {1, 0, 0}, AcGeVector3d::kZAxis, 0},
      // About X: Y turns to Z by a quarter.
      {{0, 1, 0}, {0, 0, 1}, AcGeVector3d::kXAxis, kPi / 2},
  };
  for (const auto& c : cases) {
    const double a = c.from.angleTo(c.to, c.ref);
    EXPECT_NEAR(a, c.expected, 1e-14) << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << ","
                                      << c.to.y << "," << c.to.z;
  }
}

TEST(Vector3d, AngleJustBelowFullTurnNeverReachesTwoPi) {
  // Rounding would give exactly 2pi; the result stays in [0, 2pi).
  const AcGeVector3d v(1, -1e-18, 0);
  // The raw angle is about -1e-18. Doubles near 2pi are about 9e-16 apart, so adding 2pi to it
  // gives 2pi itself, which the half-open range excludes.
  const double a = AcGeVector3d::kXAxis.angleTo(v, AcGeVector3d::kZAxis);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 2 * kPi);
  const double b = AcGeVector2d(1, -1e-300).angle();
  EXPECT_GE(b, 0.0);
  EXPECT_LT(b, 2 * kPi);
  // Non-finite input gives 0, not NaN.
  EXPECT_EQ(AcGeVector3d(NAN, 0, 0).angleTo(AcGeVector3d::kXAxis, AcGeVector3d::kZAxis), 0.0);
  EXPECT_EQ(AcGeVector2d(NAN, 1).angle(), 0.0);
}

TEST(Vector3d, DirectionTestsWithTolerance) {
  // The vectors are chosen well to either side of the 1e-3 tolerance: {5, 1e-4} is off the X axis
  // by 2e-5 radian and passes, {5, 1e-2} is off by 2e-3 and fails.
  const AcGeTol tol(1e-3, 1e-3);
  const AcGeVector3d x(2, 0, 0);
  EXPECT_TRUE(x.isCodirectionalTo({5, 1e-4, 0}, tol));
  EXPECT_FALSE(x.isCodirectionalTo({5, 1e-2, 0}, tol));
  EXPECT_FALSE(x.isCodirectionalTo({-5, 0, 0}, tol));
  // Parallel accepts the opposite sense, which the codirectional test above rejects.
  EXPECT_TRUE(x.isParallelTo({-5, 1e-4, 0}, tol));
  EXPECT_TRUE(x.isPerpendicularTo({1e-4, 3, 0}, tol));
  EXPECT_FALSE(x.isPerpendicularTo({1e-2, 3, 0}, tol));
  // Zero vectors have no direction: never codirectional, parallel or perpendicular.
  EXPECT_FALSE(x.isCodirectionalTo({0, 0, 0}, tol));
  EXPECT_FALSE(AcGeVector3d().isPerpendicularTo(x, tol));
  // Two equal zero vectors still do not count as parallel.
  EXPECT_FALSE(AcGeVector3d().isParallelTo(AcGeVector3d(), tol));
}

TEST(Vector3d, NormalizeLeavesZeroAloneAndCrossProductIsRightHanded) {
  // The length is 5, so the unit vector is (3/5, 4/5, 0).
  AcGeVector3d v(3, 4, 0);
  v.normalize();
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.y, 0.8);
  AcGeVector3d z;
  z.normalize();
  // Dividing by the zero length would give NaN components, which compare unequal even to
  // themselves.
  EXPECT_EQ(z, AcGeVector3d());
  EXPECT_EQ(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis);
  // A vector in space has endlessly many perpendiculars, so only the right angle and the unit
  // length are checked, not a particular direction.
  const AcGeVector3d p = AcGeVector3d(0.3, -2, 7).perpVector();
  EXPECT_NEAR(p.dotProduct({0.3, -2, 7}), 0.0, 1e-14);
  EXPECT_NEAR(p.length(), 1.0, 1e-15);
}

TEST(Vector2d, AngleAndRotation) {
  EXPECT_NEAR(AcGeVector2d(0, 1).angle(), kPi / 2, 1e-15);
  // atan2 gives -3pi/4 for this vector; the expected value is that angle moved up by a full turn,
  // to 5pi/4.
  EXPECT_NEAR(AcGeVector2d(-1, -1).angle(), 5 * kPi / 4, 1e-15);
  EXPECT_EQ(AcGeVector2d().angle(), 0.0);
  EXPECT_NEAR(AcGeVector2d(1, 0).angleTo({-1, 1}), 3 * kPi / 4, 1e-15);
  AcGeVector2d v(1, 0);
  v.rotateBy(kPi / 2);
  // The double nearest pi/2 has a cosine of about 6e-17, not 0, hence a tolerance instead of an
  // exact match.
  EXPECT_NEAR(v.x, 0, 1e-16);
  EXPECT_NEAR(v.y, 1, 1e-16);
  AcGePoint2d p(2, 1);
  // The turn is about (1, 1): the offset (1, 0) becomes (-1, 0), which puts the point at (0, 1).
  p.rotateBy(kPi, {1, 1});
  EXPECT_NEAR(p.x, 0, 1e-15);
  EXPECT_NEAR(p.y, 1, 1e-15);
  EXPECT_GT(AcGeVector2d(1, 0).crossProduct({0, 1}), 0.0);
}

TEST(Point3d, DistanceAndConstants) {
  // The offset is (3, 4, 0), so the distance is 5.
  EXPECT_DOUBLE_EQ(AcGePoint3d(1, 2, 3).distanceTo({4, 6, 3}), 5.0);
  EXPECT_EQ(AcGePoint3d::kOrigin + AcGeVector3d::kZAxis, AcGePoint3d(0, 0, 1));
  EXPECT_EQ(AcGePoint2d::kOrigin + AcGeVector2d::kYAxis, AcGePoint2d(0, 1));
  // These two checks bracket the default tolerance: a gap of 5e-11 counts as equal, one of 5e-10
  // does not.
  EXPECT_TRUE(AcGePoint3d(1, 1, 1).isEqualTo({1, 1, 1 + 5e-11}));
  EXPECT_FALSE(AcGePoint3d(1, 1, 1).isEqualTo({1, 1, 1 + 5e-10}));
}
}  // namespace
