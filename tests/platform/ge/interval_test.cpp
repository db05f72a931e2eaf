// Parameter intervals and knot vectors with their tolerances.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/interval.h"
#include "platform/ge/knot_vector.h"

namespace {
// Checks that intervals and knot vectors compare within a tolerance, by default 1e-12 for an
// interval and 1e-9 for knots. The interval cases lie half a tolerance and two tolerances beyond
// each bound, and NaN and infinity must be outside.
TEST(Interval, ContainsWithinItsTolerance) {
  AcGeInterval iv;
  EXPECT_EQ(iv.tolerance(), 1e-12);
  iv.set(1.0, 3.0);
  EXPECT_EQ(iv.lowerBound(), 1.0);
  EXPECT_EQ(iv.upperBound(), 3.0);
  EXPECT_EQ(iv.length(), 2.0);
  const struct {
    double v;
    bool in;
  } cases[] = {{1.0, true}, {3.0, true}, {2.0, true}, {1.0 - 5e-13, true}, {3.0 + 5e-13, true},
               {1.0 - 2e-12, false}, {3.0 + 2e-12, false}, {NAN, false}, {INFINITY, false}};
  for (const auto& c : cases) EXPECT_EQ(iv.contains(c.v), c.in) << c.v;
  EXPECT_TRUE(iv.contains(2.0) == 1);
}

TEST(KnotVector, MultiplicityAndDistinctKnotsUseTheTolerance) {
  const AcGeKnotVector k({0, 0, 0, 1, 1 + 5e-10, 2, 3, 3, 3});
  EXPECT_EQ(k.tolerance(), 1e-9);
  EXPECT_EQ(k.length(), 9);
  EXPECT_EQ(k.multiplicityAt(0), 3);
  EXPECT_EQ(k.multiplicityAt(3), 2);  // 1 and 1 + 5e-10 are one knot
  // A double argument is a knot value, while the integers above are indices: index 3 holds the
  // knot 1.
  EXPECT_EQ(k.multiplicityAt(2.0), 1);
  EXPECT_EQ(k.multiplicityAt(2.5), 0);
  EXPECT_TRUE(k.isOn(3.0 - 1e-10));
  // The sliver between 1 and 1 + 5e-10 is no interval of its own.
  EXPECT_EQ(k.numIntervals(), 3);
  std::vector<double> d;
  k.getDistinctKnots(d);
  EXPECT_EQ(d, (std::vector<double>{0, 1, 2, 3}));
  EXPECT_TRUE(k.contains(3.0 + 5e-10));
  EXPECT_FALSE(k.contains(3.0 + 5e-9));
  AcGeKnotVector r({0, 1, 1, 4});
  r.reverse();
  // Reversing mirrors the knots within their range, k to 0 + 4 - k, so the bounds stay and 1
  // becomes 3.
  EXPECT_EQ(r.values(), (std::vector<double>{0, 3, 3, 4}));
  EXPECT_FALSE(AcGeKnotVector({0, 2, 1}).isNonDecreasing());
}
}  // namespace
