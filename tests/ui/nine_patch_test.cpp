// Nine-patch cutting: over random frames, destinations and margins the pieces
// tile both rectangles without gaps or overlaps, the corners keep their size,
// and each edge stretches along its own length only.

#include <gtest/gtest.h>

#include <random>

#include "ui/nine_patch.h"

namespace {

long long Area(const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Every pixel of `whole` lies in exactly one of the rectangles.
void ExpectTiling(const RECT& whole, const std::array<RECT, 9>& parts) {
  for (LONG y = whole.top; y < whole.bottom; ++y)
    for (LONG x = whole.left; x < whole.right; ++x) {
      int covering = 0;
      for (const RECT& p : parts) covering += x >= p.left && x < p.right && y >= p.top && y < p.bottom;
      ASSERT_EQ(covering, 1) << x << "," << y;
    }
  long long total = 0;
  for (const RECT& p : parts) total += Area(p);
  EXPECT_EQ(total, Area(whole));
}

TEST(NinePatch, PiecesTileSourceAndDestination) {
  std::mt19937 random(20270103);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int trial = 0; trial < 200; ++trial) {
    const RECT margins{between(0, 5), between(0, 5), between(0, 5), between(0, 5)};
    const int frame = between(0, 4);
    const RECT source{frame * 170, 0, frame * 170 + 170, 54};
    const LONG dl = between(-20, 20), dt = between(-20, 20);
    const RECT destination{dl, dt, dl + between(12, 90), dt + between(12, 40)};
    const auto pieces = NinePatchPieces(source, destination, margins);
    std::array<RECT, 9> sources, destinations;
    for (int i = 0; i < 9; ++i) {
      sources[i] = pieces[i].source;
      destinations[i] = pieces[i].destination;
    }
    ExpectTiling(source, sources);
    ExpectTiling(destination, destinations);
    for (int i : {0, 2, 6, 8}) {  // corners 1:1
      EXPECT_EQ(Width(sources[i]), Width(destinations[i]));
      EXPECT_EQ(Height(sources[i]), Height(destinations[i]));
    }
    for (int i : {1, 7}) EXPECT_EQ(Height(sources[i]), Height(destinations[i]));  // top, bottom edges
    for (int i : {3, 5}) EXPECT_EQ(Width(sources[i]), Width(destinations[i]));   // left, right edges
    // Row by row from the top, left to right.
    EXPECT_EQ(destinations[0].left, destination.left);
    EXPECT_EQ(destinations[0].top, destination.top);
    EXPECT_EQ(destinations[8].right, destination.right);
    EXPECT_EQ(destinations[8].bottom, destination.bottom);
  }
}

}  // namespace
