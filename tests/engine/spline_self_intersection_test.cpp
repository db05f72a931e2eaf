/*
 * Checks that splitting a self-crossing spline yields connected pieces in curve order, and that
 * other input succeeds but adds nothing to the list. Each test passes its own list to the
 * splitter, then reads the pieces' end points through the curve interface.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "cleanup_fixtures.h"
#include "engine/intersection.h"
#include "engine/status.h"
#include "platform/db/line.h"
#include "platform/db/spline.h"

using namespace cleanuptest;

namespace {

struct Pieces {
  std::list<AcRxObject*> list;
  // Frees the pieces even when a failed ASSERT leaves the test early.
  ~Pieces() {
    for (AcRxObject* o : list) delete o;
  }
};

// The cast is unchecked, so the object must be an AcDbCurve.
AcGePoint3d Start(AcRxObject* o) {
  AcGePoint3d p;
  static_cast<AcDbCurve*>(o)->getStartPoint(p);
  return p;
}
AcGePoint3d End(AcRxObject* o) {
  AcGePoint3d p;
  static_cast<AcDbCurve*>(o)->getEndPoint(p);
  return p;
}

class SelfCrossingSplines : public ::testing::Test {
 protected:
  void SetUp() override { SetTolerances(0.01); }
};

// A cubic whose control polygon crosses itself makes a loop: three pieces, the
// middle one closed at the crossing.
TEST_F(SelfCrossingSplines, OneCrossingGivesThreeCurves) {
  // Here y = 6t(1-t), and x = 1 at t of about 0.173 and 0.827, so both pass through (1, 6/7).
  AcDbSpline spline(3, {{0, 0, 0}, {3, 2, 0}, {-1, 2, 0}, {2, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
  Pieces pieces;
  EXPECT_EQ(SplitSelfIntersectingSplines(&spline, pieces.list), StatusOk);
  ASSERT_EQ(pieces.list.size(), 3u);
  auto it = pieces.list.begin();
  AcRxObject* a = *it++;
  AcRxObject* b = *it++;
  AcRxObject* c = *it;
  EXPECT_TRUE(Start(a).isEqualTo(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(End(c).isEqualTo(AcGePoint3d(2, 0, 0)));
  const AcGePoint3d crossing = End(a);
  EXPECT_NEAR(crossing.x, 1.0, 1e-6);  // the loop is symmetric about x = 1
  EXPECT_LT(Start(b).distanceTo(crossing), 1e-9);
  EXPECT_LT(End(b).distanceTo(crossing), 1e-9);
  EXPECT_LT(Start(c).distanceTo(crossing), 1e-9);
}

TEST_F(SelfCrossingSplines, OtherCurvesAreLeftAlone) {
  // Evenly spaced control x values give x = 3t, which never turns back, so no crossing is
  // possible.
  AcDbSpline plain(3, {{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  AcDbSpline null;
  Pieces pieces;
  for (AcRxObject* o : std::initializer_list<AcRxObject*>{&plain, &line, &null}) {
    EXPECT_EQ(SplitSelfIntersectingSplines(o, pieces.list), StatusOk);
    EXPECT_TRUE(pieces.list.empty());
  }
}

}  // namespace
