/*
 * Exercises the operations that remove, move, delete and enumerate elements of an ElementList,
 * checking both the status returned and what is left in each list. The tests build small lists
 * from points and lines and keep the positions returned on insertion, so later checks can tell the
 * surviving elements by position. Tolerances and the armed abort outlive a single call, so the
 * fixture sets the first before each test and clears the second after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cleanup_fixtures.h"
#include "engine/cancellation.h"
#include "engine/element_list.h"
#include "engine/status.h"

using namespace cleanuptest;

namespace {

class ElementListOps : public ::testing::Test {
 protected:
  void SetUp() override { SetTolerances(0.1); }
  // Runs even when an assertion ends a test early, so an armed abort cannot cancel the next test.
  void TearDown() override {
    SetAbortAtPoll(-1);
    ClearAbort();
  }
};

TEST_F(ElementListOps, EmptyListsFailAndChangeNothing) {
  ElementList empty, other;
  AddLine(other, P(0, 0), P(1, 0));
  EXPECT_EQ(RemoveInvalidElements(empty), StatusFailed);
  EXPECT_EQ(MoveElementsOfType(empty, LineType, other), StatusFailed);
  EXPECT_EQ(RemoveShortElements(empty), StatusFailed);
  // Deleting from an empty list succeeds, unlike the three operations above.
  EXPECT_EQ(DeleteAllElements(empty), StatusOk);
  EXPECT_EQ(other.size(), 1u);
}

TEST_F(ElementListOps, RemoveShortKeepsPointsAndRemovesAtTheTolerance) {
  ElementList list;
  AddPoint(list, P(5, 5));
  AddLine(list, P(0, 0), P(m_ElementalFuzz, 0));        // exactly the tolerance: removed
  auto kept = AddLine(list, P(0, 0), P(2 * m_ElementalFuzz, 0));
  // Confirms that the stored length of the second element sits at the tolerance, so the removal
  // below tests the boundary.
  ASSERT_DOUBLE_EQ(list.front() == nullptr ? 0 : (*std::next(list.begin()))->m_Length, m_ElementalFuzz);
  EXPECT_EQ(RemoveShortElements(list), 1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front()->m_Type, PointType);
  EXPECT_EQ(list.back(), *kept);
}

TEST_F(ElementListOps, MoveKeepsOrderAndIteratorsAndMissingTypeChangesNothing) {
  ElementList source, destination;
  auto a = AddLine(source, P(0, 0), P(1, 0));
  AddPoint(source, P(3, 3));
  auto b = AddLine(source, P(0, 1), P(1, 1));
  AddLine(destination, P(9, 9), P(10, 9));
  // No circle in a filled source still gives StatusOk; only an empty source fails.
  EXPECT_EQ(MoveElementsOfType(source, CircleType, destination), StatusOk);
  EXPECT_EQ(source.size(), 3u);
  EXPECT_EQ(destination.size(), 1u);

  EXPECT_EQ(MoveElementsOfType(source, LineType, destination), StatusOk);
  ASSERT_EQ(destination.size(), 3u);
  EXPECT_EQ(*std::next(destination.begin()), *a);
  EXPECT_EQ(destination.back(), *b);
  EXPECT_EQ(std::next(destination.begin()), a);  // the iterator moved with its element
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(source.front()->m_Type, PointType);
}

TEST_F(ElementListOps, RemoveInvalidDestroysFlaggedOnly) {
  ElementList list;
  auto a = AddLine(list, P(0, 0), P(1, 0));
  auto b = AddLine(list, P(0, 1), P(1, 1));
  (*a)->m_Invalid = true;
  EXPECT_EQ(RemoveInvalidElements(list), StatusOk);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.begin(), b);
}

TEST_F(ElementListOps, CancelledMoveDestroysWhatWasMoved) {
  ElementList source, destination;
  for (int i = 0; i < 4; ++i) AddLine(source, P(0, i), P(1, i));
  SetAbortAtPoll(2);
  EXPECT_THROW(MoveElementsOfType(source, LineType, destination), tnd_exception);
  EXPECT_TRUE(destination.empty());
  // Of four lines two remain, so two had already left the source when the exception came.
  EXPECT_EQ(source.size(), 2u);  // the elements not reached stay where they were
}

// Read from both ends, every position comes once, with its place in the
// list's order, for short lists of every parity (and none).
TEST_F(ElementListOps, PositionsFromBothEndsComeOnceWithTheirPlaces) {
  for (std::size_t n = 0; n <= 7; ++n) {
    ElementList list;
    std::vector<ElementPosition> expected;
    for (std::size_t i = 0; i < n; ++i) expected.push_back(AddLine(list, P(0, i), P(1, i)));
    // list.end() marks a place not yet visited.
    std::vector<ElementPosition> got(n, list.end());
    std::size_t calls = 0;
    ForEachPositionFromBothEnds(list, [&](std::size_t at, ElementPosition it) {
      ++calls;
      // Guards the indexing below; a failure leaves only this lambda call, not the test.
      ASSERT_LT(at, n);
      EXPECT_EQ(got[at], list.end()) << "place " << at << " twice";
      got[at] = it;
    });
    EXPECT_EQ(calls, n);
    EXPECT_TRUE(got == expected) << n << " elements";
  }
}

}  // namespace
