/*
 * Checks the removal of duplicate elements on small hand-made lists. Closed elements are first
 * moved to a list of their own and compared there by sample points, while open ones are compared
 * by their ends and shape within a tolerance. In both cases the earlier of two equal elements must
 * stay and the return value is the number removed. The ordering helpers for box areas and point
 * distances are checked against values worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cleanup_fixtures.h"
#include "engine/duplicates.h"
#include "engine/status.h"

using namespace cleanuptest;

namespace {

class Duplicates : public ::testing::Test {
 protected:
  // Runs before each test body, so the tolerances read there already follow from this value.
  void SetUp() override { SetTolerances(0.1); }
};

TEST_F(Duplicates, MoveClosedElementsTakesClosedOnesInOrder) {
  ElementList group, closed;
  AddLine(group, P(0, 0), P(1, 0));
  auto c1 = Add(group, Circle(P(5, 5), 1));
  Add(group, Arc(P(0, 0), 1, 0, 1));
  auto c2 = Add(group, Circle(P(9, 5), 1));
  EXPECT_EQ(MoveClosedElements(group, closed), StatusOk);
  ASSERT_EQ(closed.size(), 2u);
  // The iterators were taken while the circles were still in group. They must now be found in
  // closed, so the list nodes themselves have to move; copied elements would fail here.
  EXPECT_EQ(closed.begin(), c1);
  EXPECT_EQ(std::next(closed.begin()), c2);
  EXPECT_EQ(group.size(), 2u);
}

// Circles of one centre and radius whose parameter ranges start at different
// angles: the five samples coincide only for a multiple of 72 degrees.
TEST_F(Duplicates, CoincidentClosedElements) {
  struct Case {
    const char* name;
    double secondStartDegrees;
    bool secondRemoved;
  } cases[] = {{"identical", 0, true}, {"rotated 72", 72, true}, {"rotated 144", 144, true}, {"rotated 30", 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementList closed;
    auto first = Add(closed, Circle(P(0, 0), 2));
    const double a = c.secondStartDegrees * enginetest::kPi / 180;
    // The range always spans a full turn, so only the sample positions differ. With five samples
    // 72 degrees apart, a start at 72 gives the same set of points, while a start at 30 gives 30,
    // 102, 174, 246 and 318, none of them shared.
    Add(closed, std::make_unique<CTndElement>(new AcGeCircArc2d(P(0, 0), 2, a, a + 2 * enginetest::kPi), CircleType));
    Add(closed, Circle(P(10, 0), 2));
    EXPECT_EQ(ProcessClosedElements(closed), c.secondRemoved ? 1 : 0);
    EXPECT_EQ(closed.size(), c.secondRemoved ? 2u : 3u);
    EXPECT_EQ(closed.begin(), first);  // the earlier one stays
  }
}

TEST_F(Duplicates, OneOrNoClosedElementRemovesNothing) {
  ElementList one, none;
  Add(one, Circle(P(0, 0), 1));
  // Two equal lines, yet neither is closed, so this pass must leave both alone.
  AddLine(none, P(0, 0), P(1, 0));
  AddLine(none, P(0, 0), P(1, 0));
  EXPECT_EQ(ProcessClosedElements(one), 0);
  EXPECT_EQ(ProcessClosedElements(none), 0);
  EXPECT_EQ(none.size(), 2u);
}

TEST_F(Duplicates, RedundantOpenPieces) {
  const double t = m_SubFuzz;
  struct Case {
    const char* name;
    std::function<void(ElementList&)> make;
    std::size_t left;
  } cases[] = {
      {"line twice, reversed", [](ElementList& l) { AddLine(l, P(0, 0), P(4, 0)); AddLine(l, P(4, 0), P(0, 0)); }, 1},
      {"line twice within t", [t](ElementList& l) { AddLine(l, P(0, 0), P(4, 0)); AddLine(l, P(0, 0.5 * t), P(4, 0.5 * t)); }, 1},
      {"ends apart by 1.5 t", [t](ElementList& l) { AddLine(l, P(0, 0), P(4, 0)); AddLine(l, P(0, 0), P(4 + 1.5 * t, 0)); }, 2},
      {"line and arc on the same ends",
       [](ElementList& l) {
         // Both run between (-1, 0) and (1, 0), but halfway the line is at (0, 0) and the arc at
         // (0, 1), so equal ends alone must not make a duplicate.
         AddLine(l, P(-1, 0), P(1, 0));
         Add(l, Arc(P(0, 0), 1, 0, enginetest::kPi));
       },
       2},
      {"three copies", [](ElementList& l) { for (int i = 0; i < 3; ++i) AddLine(l, P(0, 0), P(1, 1)); }, 1},
      {"points are never compared",
       [](ElementList& l) {
         AddPoint(l, P(2, 0));
         AddPoint(l, P(2, 0));
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementList list;
    c.make(list);
    CTndElement* first = list.front();
    const std::size_t before = list.size();
    // Three copies with one left must return 2.
    EXPECT_EQ(RemoveRedundantElements(list, t), static_cast<std::int64_t>(before - c.left));
    EXPECT_EQ(list.size(), c.left);
    EXPECT_EQ(list.front(), first);
  }
}

TEST_F(Duplicates, BoxAreaOrdering) {
  ElementList list;
  auto point = AddPoint(list, P(1, 1));
  auto line = AddLine(list, P(0, 0), P(2, 0));
  const double e = m_ElementalFuzz;
  // The box grows by e on every side, so a point becomes a square of side 2e and has an area above
  // zero.
  EXPECT_DOUBLE_EQ(GrownBoxArea(**point), 4 * e * e);
  EXPECT_DOUBLE_EQ(GrownBoxArea(**line), (2 + 2 * e) * 2 * e);
  EXPECT_TRUE(ElementBoxAreaLess(point, line));
  EXPECT_FALSE(ElementBoxAreaLess(line, point));
  // Min above max counts by its size.
  (*line)->m_Box = BgBox(P(2, 1), P(0, 0));
  // Width is 0 - 2 + 2e and height 0 - 1 + 2e, both negative for a small e, giving an area of
  // about 2.
  EXPECT_DOUBLE_EQ(GrownBoxArea(**line), std::fabs((-1 + 2 * e) * (-2 + 2 * e)));

  const PointDistanceLess near(P(0, 0));
  EXPECT_TRUE(near(P(1, 0), P(0, -2)));
  // Both points are 2 away from the origin; a strict ordering must answer false for equal
  // distances.
  EXPECT_FALSE(near(P(0, 2), P(2, 0)));
}

}  // namespace
