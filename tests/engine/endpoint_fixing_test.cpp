#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/geometry/index/rtree.hpp>

#include "cleanup_fixtures.h"
#include "engine/cancellation.h"
#include "engine/duplicates.h"
#include "engine/endpoint_fixing.h"
#include "engine/grouping.h"
#include "engine/hull.h"
#include "engine/status.h"

using namespace cleanuptest;

namespace {

class SecondStage : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTolerances(0.1);
    ClearThreadHulls();
  }
  void TearDown() override {
    SetAbortAtPoll(-1);
    ClearAbort();
    ClearThreadHulls();
  }
};

// Every end of every element meets an end of another element within tol.
bool EveryEndMeetsAnother(const ElementList& list, double tol) {
  for (const CTndElement* a : list)
    for (const AcGePoint2d& p : Ends(*a)) {
      bool met = false;
      for (const CTndElement* b : list)
        if (b != a && DistanceToEnds(*b, p) <= tol) met = true;
      if (!met) return false;
    }
  return true;
}

TEST_F(SecondStage, SquareWithMissedCornersComesOutClosed) {
  const double g = 0.5 * m_MainFuzz;
  ElementList list;
  AddLine(list, P(0, 0), P(10, 0));
  AddLine(list, P(10, g), P(10, 10));
  AddLine(list, P(10 - g, 10), P(0, 10));
  AddLine(list, P(0, 10 - g), P(0, g));
  AddPoint(list, P(5, 5));
  EXPECT_EQ(CleanUpStage2(list), StatusOk);
  EXPECT_EQ(Count(list, PointType), 0);
  EXPECT_EQ(Count(list, LineType), 8);  // four sides and a hull edge at each corner
  EXPECT_TRUE(EveryEndMeetsAnother(list, m_ElementalFuzz));
  EXPECT_EQ(ThreadHullCount(), 0u);
}

TEST_F(SecondStage, LooseEnds) {
  const double M = m_MainFuzz;
  struct Case {
    const char* name;
    std::function<void(ElementList&)> make;
    std::size_t left;
  } cases[] = {
      {"lines meeting exactly", [](ElementList& l) { AddLine(l, P(0, 0), P(1, 0)); AddLine(l, P(1, 0), P(1, 1)); }, 2},
      {"ends 0.5 M apart", [M](ElementList& l) { AddLine(l, P(0, 0), P(1, 0)); AddLine(l, P(1 + 0.5 * M, 0), P(2, 0)); }, 3},
      {"ends exactly M apart", [M](ElementList& l) { AddLine(l, P(-5, 0), P(0, 0)); AddLine(l, P(M, 0), P(5, 0)); }, 2},
      // Within M on either axis, farther than M apart: no cluster.
      {"ends 0.8 M apart on both axes",
       [M](ElementList& l) { AddLine(l, P(-5, 0), P(0, 0)); AddLine(l, P(0.8 * M, 0.8 * M), P(5, 5)); }, 2},
      {"ends 0.6 M apart on both axes",
       [M](ElementList& l) { AddLine(l, P(-5, 0), P(0, 0)); AddLine(l, P(0.6 * M, 0.6 * M), P(5, 5)); }, 3},
      {"point on a curve end", [](ElementList& l) { AddLine(l, P(0, 0), P(1, 0)); AddPoint(l, P(1, 0)); }, 1},
      {"a single element", [](ElementList& l) { AddLine(l, P(0, 0), P(3, 0)); }, 1},
      {"duplicate lines", [](ElementList& l) { AddLine(l, P(0, 0), P(3, 0)); AddLine(l, P(3, 0), P(0, 0)); }, 1},
      {"two meeting points 0.5 M apart",
       [M](ElementList& l) {
         AddLine(l, P(-5, 0), P(0, 0));
         AddLine(l, P(0, 5), P(0, 0));
         AddLine(l, P(0.5 * M, 0), P(5, 0));
         AddLine(l, P(0.5 * M, 0), P(0.5 * M, -5));
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementList list;
    c.make(list);
    EXPECT_EQ(CleanUpStage2(list), StatusOk);
    EXPECT_EQ(list.size(), c.left);
    EXPECT_EQ(Count(list, PointType), 0);
  }
  ElementList empty;
  EXPECT_EQ(CleanUpStage2(empty), StatusFailed);
}

TEST_F(SecondStage, FixEndPointsMarksAllButTheFirstOfAMeeting) {
  ElementList list;
  auto a = AddLine(list, P(0, 0), P(1, 0));
  auto b = AddLine(list, P(1, 0), P(2, 0));
  auto c = AddPoint(list, P(5, 5));
  auto d = AddPoint(list, P(5, 5));
  GridPointArray records;
  for (auto [it, p] : {std::pair{a, P(0, 0)}, {a, P(1, 0)}, {b, P(1, 0)}, {b, P(2, 0)}, {c, P(5, 5)}, {d, P(5, 5)}})
    records.push_back(GridPoint{p.x, p.y, EndRecordData{false, it}});
  EXPECT_EQ(FixEndPoints(records), StatusOk);
  std::vector<bool> fixed;
  for (const GridPoint& r : records) fixed.push_back(r.payload.as<EndRecordData>().m_Fixed);
  EXPECT_EQ(fixed, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_NEAR(records[3].x, 2, 1e-12);  // back in working coordinates
}

// Of two line ends found within m_ElementalFuzz, the second is marked when
// they lie closer than m_SubFuzz; a point element's end is marked whatever the
// distance. The tolerances are set by hand so that m_SubFuzz can lie below
// m_ElementalFuzz as well as above it.
TEST_F(SecondStage, FixEndPointsMarksLineEndsCloserThanTheSubTolerance) {
  struct Case {
    double elemental, sub, gap;
    bool secondIsPoint;
    bool marked;
  };
  const Case cases[] = {
      {1e-3, 1e-2, 5e-4, false, true},   // the usual order: every match is closer than m_SubFuzz
      {1e-3, 1e-3, 9e-4, false, true},   // equal tolerances: the distance decides
      {1e-3, 8e-4, 9e-4, false, false},
      {1e-3, 2e-4, 5e-4, false, false},  // found, but not closer than m_SubFuzz
      {1e-3, 6e-4, 5e-4, false, true},
      {1e-3, 2e-4, 5e-4, true, true},    // a point element is marked at any found distance
      {1e-3, 1e-2, 2e-3, false, false},  // beyond m_ElementalFuzz: not found
  };
  for (const Case& c : cases) {
    ElementList list;
    auto a = AddLine(list, P(0, 0), P(1, 0));
    auto b = c.secondIsPoint ? AddPoint(list, P(1 + c.gap, 0)) : AddLine(list, P(1 + c.gap, 0), P(2, 0));
    GridPointArray records;
    records.push_back(GridPoint{1, 0, EndRecordData{false, a}});
    records.push_back(GridPoint{1 + c.gap, 0, EndRecordData{false, b}});
    m_ElementalFuzz = c.elemental;
    m_SubFuzz = c.sub;
    EXPECT_EQ(FixEndPoints(records), StatusOk);
    EXPECT_FALSE(records[0].payload.as<EndRecordData>().m_Fixed);
    EXPECT_EQ(records[1].payload.as<EndRecordData>().m_Fixed, c.marked)
        << "elemental " << c.elemental << " sub " << c.sub << " gap " << c.gap;
  }
}

// 252 gaps, each its own hull: the 251st numbers its edges 0, the 252nd 1.
TEST_F(SecondStage, HullNumbersWrapAfter250) {
  const double g = 0.5 * m_MainFuzz;
  ElementList list;
  for (int i = 0; i <= 252; ++i) AddLine(list, P(i * (1 + g), 0), P(i * (1 + g) + 1, 0));
  EXPECT_EQ(CleanUpStage2(list), StatusOk);
  std::map<int, int> tags;  // tag -> hull edges with it
  for (const CTndElement* e : list)
    if (e->m_Length < 2 * g) ++tags[e->m_Tag];
  EXPECT_EQ(tags.size(), 251u);
  EXPECT_EQ(tags[0], 1);
  EXPECT_EQ(tags[1], 2);
  EXPECT_EQ(tags[250], 1);
}

// The whole clean-up of a group, cancelled at each of its polling points in
// turn: every element is freed (the sanitizer build checks for leaks) and no
// hull stays registered.
TEST_F(SecondStage, CancellingAtEveryPollLeavesNoHullAndNoElementBehind) {
  auto run = [](ElementList& group, ElementList& closed) {
    CleanUpStage1(group);
    MoveClosedElements(group, closed);
    ProcessClosedElements(closed);
    CleanUpStage2(group);
  };
  auto drawing = [](ElementList& group) {
    const double g = 0.05;
    AddLine(group, P(0, 0), P(4, 0));
    AddLine(group, P(4, g), P(4, 4));
    AddLine(group, P(4 - g, 4), P(0, 4));
    AddLine(group, P(0, 4 - g), P(0, g));
    AddLine(group, P(-1, 2), P(5, 2));
    Add(group, Circle(P(2, 2), 1));
    Add(group, Circle(P(2, 2), 1));
    Add(group, Arc(P(2, 0), 0.5, 0, enginetest::kPi));
    AddPoint(group, P(1, 1));
    AddPoint(group, P(4, 4.02));
    AddLine(group, P(6, 0), P(6, 1));
    AddLine(group, P(6.03, 1.02), P(6.02, 2));
    AddLine(group, P(6.06, 1.0), P(7, 1));
  };
  ElementList group, closed;
  drawing(group);
  SetAbortAtPoll(0);
  run(group, closed);
  const long polls = PollCount();
  ASSERT_GT(polls, 20);
  EXPECT_GT(group.size(), 10u);
  for (long n = 1; n <= polls; ++n) {
    SCOPED_TRACE(n);
    ElementList g, c;
    drawing(g);
    SetAbortAtPoll(n);
    EXPECT_THROW(run(g, c), tnd_exception);
    ClearAbort();
    EXPECT_EQ(ThreadHullCount(), 0u);
    // What is still in the lists belongs to the caller, who frees it.
  }
}

}  // namespace

namespace {

// The loose-end walk's order against the tree it stands for: a packed R*-tree
// of the same points lists them in that order, and its box queries list what
// they find in that order too (the walk's clusters rely on both). Coarse
// coordinates give ties and repeats, a line gives a box without width.
TEST(PackedPointOrder, ListsThePointsAsAPackedTreeAndItsQueriesDo) {
  namespace bgi = boost::geometry::index;
  using Value = std::pair<AcGePoint2d, std::uint32_t>;
  std::mt19937 rng(17);
  for (const std::size_t n : {1, 2, 16, 17, 64, 65, 257, 300, 4097, 20000}) {
    for (const int kind : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(n) + " points, kind " + std::to_string(kind));
      std::uniform_real_distribution<double> u(-50.0, 50.0);
      std::uniform_int_distribution<int> coarse(0, 9);
      std::vector<AcGePoint2d> points;
      std::vector<Value> values;
      for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d p = kind == 0   ? AcGePoint2d(coarse(rng), coarse(rng))
                              : kind == 1 ? AcGePoint2d(u(rng), u(rng))
                                          : AcGePoint2d(3.0, u(rng));
        points.push_back(p);
        values.emplace_back(p, static_cast<std::uint32_t>(i));
      }
      const bgi::rtree<Value, bgi::rstar<16, 4, 4, 32>> tree(values.begin(), values.end());
      std::vector<std::uint32_t> listed;
      for (const Value& v : tree) listed.push_back(v.second);
      const std::vector<std::uint32_t> order = PackedPointOrder(points);
      ASSERT_EQ(order, listed);

      std::vector<std::size_t> rank(n);
      for (std::size_t k = 0; k < n; ++k) rank[order[k]] = k;
      for (int q = 0; q < 20; ++q) {
        const double x = u(rng), y = u(rng), w = std::abs(u(rng)) / 4;
        std::vector<Value> found;
        tree.query(bgi::intersects(BgBox(AcGePoint2d(x - w, y - w), AcGePoint2d(x + w, y + w))),
                   std::back_inserter(found));
        for (std::size_t k = 1; k < found.size(); ++k) EXPECT_LT(rank[found[k - 1].second], rank[found[k].second]);
      }
    }
  }
}

}  // namespace
