#include "engine/tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/status.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 1, 2, ..., n in a fixed shuffled order, so that sorting is exercised.
std::vector<double> Lengths1ToN(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  std::mt19937 rng(7);
  std::shuffle(v.begin(), v.end(), rng);
  return v;
}

struct Expected {
  double main, absolute, divCurve, divPolygon, merge, sub, grid, elemental;
};

void ExpectSet(const Expected& e) {
  constexpr double rel = 1e-12;
  EXPECT_NEAR(m_MainFuzz, e.main, rel * e.main);
  EXPECT_NEAR(m_AbsoluteFuzz, e.absolute, rel * e.absolute);
  EXPECT_NEAR(m_DivCurveLength, e.divCurve, rel * e.divCurve);
  EXPECT_NEAR(m_DivPolygonLength, e.divPolygon, rel * e.divPolygon);
  EXPECT_NEAR(m_MergeFuzz, e.merge, rel * e.merge);
  EXPECT_NEAR(m_SubFuzz, e.sub, rel * e.sub);
  EXPECT_NEAR(m_GridMargin, e.grid, rel * e.grid);
  EXPECT_NEAR(m_ElementalFuzz, e.elemental, rel * e.elemental);
  EXPECT_EQ(ElementTolerance.equalPoint(), m_ElementalFuzz);
  EXPECT_EQ(ElementTolerance.equalVector(), m_ElementalFuzz);
}

TEST(Tolerance, OneToThousandAutomatic) {
  CTndTolerance rec;
  EXPECT_EQ(ComputeFuzz(rec, Lengths1ToN(1000), 10, 0.0), StatusOk);
  EXPECT_DOUBLE_EQ(rec.m_MaxLength, 985.5);  // ranks 6 to 25 from the top
  EXPECT_DOUBLE_EQ(rec.m_AverageLength, 500.0);
  ExpectSet({0.5475, 0.5475, 3.8325, 4.9275, 0.015, 0.05475, 7.665, 1e-5});
}

// The statistics' thresholds, worked out by hand over 1..n.
TEST(Tolerance, LengthStatisticsAtTheThresholds) {
  struct Case {
    int n;
    double maxLen, avrLen;
  } cases[] = {
      {1, 1, 1},
      {100, 100, 50.5},    // mean of all
      {101, 101, 50.0},    // sorted positions 33..65 hold 34..66
      {150, 150, 75.5},    // positions 50..99 hold 51..100
      {199, 199, 99.5},    // still the largest; positions 66..131
      {200, 197.5, 99.5},  // k = 4 below s = 199: 199..196; positions 66..131
  };
  for (const Case& c : cases) {
    double avr = -1, mx = -1;
    ASSERT_EQ(CollectLengthStatistics(Lengths1ToN(c.n), 10, avr, mx), StatusOk) << c.n;
    EXPECT_DOUBLE_EQ(mx, c.maxLen) << c.n;
    EXPECT_DOUBLE_EQ(avr, c.avrLen) << c.n;
  }
}

TEST(Tolerance, AutomaticMainFuzzIsLongestOver1800) {
  CTndTolerance rec;
  std::vector<double> lengths = Lengths1ToN(150);
  EXPECT_EQ(ComputeFuzz(rec, lengths, 10, 0.0), StatusOk);
  EXPECT_NEAR(m_MainFuzz, 150.0 / 1800.0, 1e-15);
  EXPECT_DOUBLE_EQ(m_DivPolygonLength, 150.0 / 200.0);
}

TEST(Tolerance, TinyDrawingLowersElementalFuzz) {
  CTndTolerance rec;
  EXPECT_EQ(ComputeFuzz(rec, {0.09}, 10, 0.0), StatusOk);
  EXPECT_NEAR(m_MainFuzz, 0.00005, 1e-18);
  EXPECT_NEAR(m_SubFuzz, 0.000005, 1e-18);
  EXPECT_NEAR(m_ElementalFuzz, 0.0000005, 1e-19);
  EXPECT_EQ(ElementTolerance.equalPoint(), m_ElementalFuzz);
}

TEST(Tolerance, CustomModes) {
  CTndTolerance rec;
  // b = 1800 / 1800 = 1 and c = 0.1: b / c = 10 > 7, so the curve step is b.
  EXPECT_EQ(ComputeFuzz(rec, {1800.0}, 1, 0.1), StatusOk);
  ExpectSet({0.1, 1.0, 1.0, 9.0, 0.015, 0.01, 2.0, 1e-5});
  // b / c = 5: the curve step stays 7b.
  EXPECT_EQ(ComputeFuzz(rec, {1800.0}, 1, 0.2), StatusOk);
  ExpectSet({0.2, 1.0, 7.0, 9.0, 0.015, 0.02, 14.0, 1e-5});
  // No lengths: the custom value alone, and still StatusOk.
  rec = {};
  EXPECT_EQ(ComputeFuzz(rec, {}, 1, 2.0), StatusOk);
  ExpectSet({2.0, 2.0, 14.0, 12.0, 0.015, 0.2, 28.0, 1e-5});
  EXPECT_EQ(rec.m_MaxLength, 0.0);
  // A custom value so small that a tenth of it is below 1e-5.
  EXPECT_EQ(ComputeFuzz(rec, {}, 1, 5e-5), StatusOk);
  EXPECT_NEAR(m_ElementalFuzz, 5e-7, 1e-20);
}

TEST(Tolerance, CustomModeDropsLengthsNotAboveElementalFuzz) {
  CTndTolerance rec;
  EXPECT_EQ(ComputeFuzz(rec, {1e-5, 1e-5, 1800.0}, 1, 0.5), StatusOk);
  EXPECT_DOUBLE_EQ(rec.m_AverageLength, 1800.0);
  EXPECT_EQ(ComputeFuzz(rec, {1e-5, 1e-5, 1800.0}, 10, 0.5), StatusOk);
  EXPECT_DOUBLE_EQ(rec.m_AverageLength, 600.0 + 2e-5 / 3.0);
  // Only short lengths in custom mode: no statistics, the custom value stands.
  rec = {};
  EXPECT_EQ(ComputeFuzz(rec, {1e-6, 1e-5}, 1, 0.5), StatusOk);
  EXPECT_EQ(rec.m_AverageLength, 0.0);
  EXPECT_EQ(m_MainFuzz, 0.5);
}

TEST(Tolerance, NoLengthsAutomaticFails) {
  CTndTolerance rec;
  rec.m_MaxLength = 42.0;  // left as the caller held it
  EXPECT_EQ(ComputeFuzz(rec, {0.0, -3.0, kNaN, kInf}, 10, 0.0), StatusFailed);
  EXPECT_EQ(rec.m_MaxLength, 42.0);
  ExpectSet({0.01, 0.01, 0.07, 0.06, 0.01, 0.001, 0.14, 1e-5});
}

// Modes other than 1 and 10 and unusable custom values compute as automatic,
// so the tolerance is never left at 0 (which would make division loops endless).
TEST(Tolerance, UnknownModeAndBadCustomValueComputeAsAutomatic) {
  struct Case {
    int mode;
    double custom;
    int status;
  } cases[] = {{0, 0.0, StatusOk},  {2, 0.3, StatusOk},      {-1, 0.3, StatusOk},
               {1, kNaN, StatusFailed}, {1, kInf, StatusFailed}, {1, 0.0, StatusFailed},
               {1, -0.5, StatusFailed}};
  for (const Case& c : cases) {
    m_MainFuzz = 0.0;  // as before any run
    CTndTolerance rec;
    EXPECT_EQ(ComputeFuzz(rec, Lengths1ToN(1000), c.mode, c.custom), c.status) << c.mode << " " << c.custom;
    ExpectSet({0.5475, 0.5475, 3.8325, 4.9275, 0.015, 0.05475, 7.665, 1e-5});
    m_MainFuzz = 0.0;
    EXPECT_EQ(ComputeFuzz(rec, {}, c.mode, c.custom), StatusFailed);
    EXPECT_EQ(m_MainFuzz, 0.01);
  }
}

TEST(Tolerance, PropertiesOverRandomDrawings) {
  std::mt19937 rng(20240601);
  std::lognormal_distribution<double> len(0.0, 3.0);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<double> lengths(1 + rng() % 700);
    for (double& l : lengths) l = len(rng);
    const int mode = trial % 3 == 0 ? 1 : 10;
    const double custom = std::exp(std::uniform_real_distribution<double>(-8, 4)(rng));
    CTndTolerance rec;
    EXPECT_EQ(ComputeFuzz(rec, lengths, mode, custom), StatusOk);
    EXPECT_LE(m_MergeFuzz, 0.015);
    EXPECT_GT(m_MainFuzz, 0.0);
    EXPECT_GT(m_ElementalFuzz, 0.0);
    EXPECT_LE(m_ElementalFuzz, m_SubFuzz);
    EXPECT_DOUBLE_EQ(m_SubFuzz, m_MainFuzz / 10.0);
    EXPECT_DOUBLE_EQ(m_GridMargin, 2.0 * m_DivCurveLength);
    const double longest = *std::max_element(lengths.begin(), lengths.end());
    EXPECT_LE(rec.m_MaxLength, longest);
    EXPECT_GT(rec.m_AverageLength, 0.0);
  }
}

}  // namespace
