// Curve-curve intersection against the brute-force referee of dense
// polylines, on random pairs of every pair of kinds with fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <vector>

#include "platform/ge/curve_curve_int2d.h"
#include "tests/platform/ge/polyline_referee.h"
#include "tests/platform/ge/random_curves.h"

namespace {
using ge_test::Kind;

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
    ge_test::checkPair(*a, *b, what.c_str(), crossings);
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
