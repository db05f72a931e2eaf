// 2D and 3D transforms: alignment of coordinate systems, inverses, the
// arbitrary-axis rule.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "platform/ge/matrix2d.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

namespace {
// Checks 2D and 3D transforms in two ways: on points worked out by hand, and on seeded random
// input where a transform times its inverse must give the identity. Matrices act on the point or
// vector to their right, so in a product the right-hand factor is applied first. Coordinate
// systems are tested in both directions, between a plane and the world axes. A short table of
// scale factors closes the tests.
constexpr double kPi = std::numbers::pi;

// The tolerance is absolute and applies to each coordinate. The overloads for points and vectors
// let callers write the expected value as a braced list, as the first argument picks the type.
void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
void expectNear(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix3d, HandWorkedTransforms) {
  // Quarter turn about Z through (1, 1, 0): (2, 1, 5) goes to (1, 2, 5).
  expectNear(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, {1, 1, 0}) * AcGePoint3d(2, 1, 5), {1, 2, 5});
  // Scaling by 3 about (1, 0, 0).
  expectNear(AcGeMatrix3d::scaling(3, {1, 0, 0}) * AcGePoint3d(2, 1, 0), {4, 3, 0});
  // Translation moves points, not vectors.
  const AcGeMatrix3d t = AcGeMatrix3d::translation({1, 2, 3});
  expectNear(t * AcGePoint3d(1, 1, 1), {2, 3, 4});
  expectNear(t * AcGeVector3d(1, 1, 1), {1, 1, 1});
  // Products apply right to left: first translate, then rotate.
  const AcGeMatrix3d rt = AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis) * t;
  // The origin moves to (1, 2, 3), then the half turn about Z negates x and y. In the other order
  // the result would be (1, 2, 3).
  expectNear(rt * AcGePoint3d::kOrigin, {-1, -2, 3});
  // Mirror in the plane x = 1.
  expectNear(AcGeMatrix3d::mirroring(AcGePlane({1, 0, 0}, AcGeVector3d::kXAxis)) * AcGePoint3d(3, 2, 1), {-1, 2, 1});
  // The axis (1, 2, 3) is not of unit length, so rotation must normalise it or the result would
  // not be orthogonal.
  EXPECT_TRUE(AcGeMatrix3d::rotation(0.7, {1, 2, 3}).isUniScaledOrtho());
  // These axes are at right angles, but one has length 2 and the others 1, so the scaling is not
  // uniform.
  EXPECT_FALSE(AcGeMatrix3d().setCoordSystem({}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}).isUniScaledOrtho());
  EXPECT_DOUBLE_EQ(AcGeMatrix3d::scaling(2.5).scale(), 2.5);
}

TEST(Matrix3d, ArbitraryAxisRuleHandWorked) {
  struct Case {
    AcGeVector3d normal, x, y;
  };
  // For a normal close to the Z axis, x is world Y cross the normal; otherwise it is world Z cross
  // the normal. Then y is the normal cross x. For (1, 0, 0), x = (0, 0, 1) x (1, 0, 0) = (0, 1, 0)
  // and y = (0, 0, 1).
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},  // the length of the normal does not matter
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},  // a zero normal counts as +Z
  };
  for (const auto& c : cases) {
    AcGeVector3d x, y, z;
    arbitraryAxes(c.normal, x, y, z);
    expectNear(x, c.x);
    expectNear(y, c.y);
    const AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(c.normal);
    expectNear(m * AcGeVector3d::kXAxis, c.x);
    // The opposite direction: worldToPlane must take the plane's own x axis back to world X.
    expectNear(AcGeMatrix3d::worldToPlane(c.normal) * c.x, AcGeVector3d::kXAxis);
  }
}

TEST(Matrix3d, AlignCoordSysMapsPlaneSystemOntoXYAndBack) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> u(-100, 100);
  for (int i = 0; i < 200; ++i) {
    const AcGePlane plane(AcGePoint3d(u(rng), u(rng), u(rng)), AcGeVector3d(u(rng), u(rng), u(rng)));
    AcGePoint3d o;
    AcGeVector3d a1, a2;
    plane.getCoordSystem(o, a1, a2);
    const AcGeMatrix3d toXY = AcGeMatrix3d::alignCoordSys(o, a1, a2, plane.normal(), AcGePoint3d::kOrigin,
                                                          AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                                          AcGeVector3d::kZAxis);
    const double a = u(rng), b = u(rng);
    // A point built from known plane coordinates a and b, so toXY must return exactly these with z
    // = 0.
    const AcGePoint3d onPlane = o + a1 * a + a2 * b;
    // Looser than the default, since origins and coordinates reach 100 and rounding grows with
    // them.
    expectNear(toXY * onPlane, {a, b, 0}, 1e-10);
    // The same call with the two systems swapped, which must give the inverse of toXY.
    const AcGeMatrix3d back = AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                          AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, o, a1, a2,
                                                          plane.normal());
    EXPECT_TRUE((back * toXY).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-12, 1e-12)));
    // Built from a plane instead of a bare normal, planeToWorld includes the origin too. The
    // product is the identity only if it uses the same axes as getCoordSystem.
    EXPECT_TRUE((toXY * AcGeMatrix3d::planeToWorld(plane)).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-12, 1e-12)));
  }
}

TEST(Matrix3d, InverseOfRandomAffineTransforms) {
  std::mt19937 rng(777);
  std::uniform_real_distribution<double> u(-3, 3);
  for (int i = 0; i < 200; ++i) {
    AcGeMatrix3d m;
    // Fills the linear part and the translation column. The bottom row is left as constructed,
    // which keeps the transform affine.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m(r, c) = u(rng);
    // For a singular matrix inverse returns the identity, so the product would be m itself and the
    // check would fail.
    if (m.isSingular()) continue;
    const AcGeMatrix3d p = m * m.inverse();
    // Matrices close to singular lose digits when inverted, hence a tolerance of 1e-9.
    EXPECT_TRUE(p.isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-9, 1e-9)));
  }
  // A singular matrix: inverse gives the identity, invert leaves it alone.
  AcGeMatrix3d s = AcGeMatrix3d().setCoordSystem({1, 2, 3}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1});
  // The x and y axes are parallel, (1, 0, 0) and (2, 0, 0), so the determinant is 0.
  EXPECT_TRUE(s.isSingular());
  EXPECT_TRUE(s.inverse().isEqualTo(AcGeMatrix3d::kIdentity));
  // invert works in place, so the old value must be saved before the call.
  const AcGeMatrix3d copy = s;
  EXPECT_TRUE(s.invert().isEqualTo(copy));
  // Tiny but regular transforms are not singular: the test is relative.
  EXPECT_FALSE(AcGeMatrix3d::scaling(1e-6).isSingular());
}

TEST(Matrix2d, AlignRotateMirrorInvert) {
  // The system at (1, 1) with axes (0, 1), (-1, 0) onto the world axes.
  const AcGeMatrix2d m =
      AcGeMatrix2d::alignCoordSys({1, 1}, {0, 1}, {-1, 0}, AcGePoint2d::kOrigin, AcGeVector2d::kXAxis, AcGeVector2d::kYAxis);
  const AcGePoint2d p = m * AcGePoint2d(1, 3);  // 2 along the first axis
  EXPECT_NEAR(p.x, 2, 1e-15);
  EXPECT_NEAR(p.y, 0, 1e-15);
  // Relative to the centre (1, 0) the point is (1, 0). The quarter turn makes that (0, 1), which
  // is (1, 1) in the world.
  const AcGePoint2d r = AcGeMatrix2d::rotation(kPi / 2, {1, 0}) * AcGePoint2d(2, 0);
  EXPECT_NEAR(r.x, 1, 1e-15);
  EXPECT_NEAR(r.y, 1, 1e-15);
  const AcGePoint2d q = AcGeMatrix2d().setToMirroring({0, 1}, {1, 0}) * AcGePoint2d(3, 3);
  // The mirror is the line y = 1. The point lies 2 above it and lands 2 below, at 1 - 2 = -1,
  // while x stays.
  EXPECT_NEAR(q.x, 3, 1e-15);
  EXPECT_NEAR(q.y, -1, 1e-15);
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
  AcGePoint2d t(1, 2);
  // transformBy changes t itself.
  t.transformBy(AcGeMatrix2d::translation({1, 1}));
  EXPECT_EQ(t, AcGePoint2d(2, 3));
}
}  // namespace

#include "platform/ge/scale3d.h"

namespace {
TEST(Scale3d, IsProportional) {
  struct Case {
    AcGeScale3d s;
    bool proportional;
  };
  // Factors are compared by size, without their sign, and small differences are allowed: 1e-8 on
  // 1000 passes, 1e-6 on 1 does not. A NaN factor is not proportional.
  const Case cases[] = {
      {AcGeScale3d(), true},
      {AcGeScale3d(2.5), true},
      {{2, 2, 1}, false},
      {{-1, 1, 1}, true},  // a mirror keeps shapes
      {{1000, 1000 + 1e-8, 1000}, true},
      {{1, 1 + 1e-6, 1}, false},
      {{NAN, 1, 1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.s.isProportional(), c.proportional) << c.s.sx << "," << c.s.sy << "," << c.s.sz;
}
}  // namespace
