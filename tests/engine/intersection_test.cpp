#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include <boost/geometry/algorithms/intersects.hpp>

#include "cleanup_fixtures.h"
#include "engine/duplicates.h"
#include "engine/graph_report.h"
#include "engine/grouping.h"
#include "engine/intersection.h"
#include "engine/endpoint_fixing.h"
#include "engine/status.h"
#include "platform/win/message_box.h"

using namespace cleanuptest;

namespace {

class Intersection : public ::testing::Test {
 protected:
  void SetUp() override { SetTolerances(0.1); }
};

// Every end of every element, for checks that pieces meet where they should.
std::vector<AcGePoint2d> AllEnds(const ElementList& list) {
  std::vector<AcGePoint2d> ends;
  for (const CTndElement* e : list)
    for (const AcGePoint2d& p : Ends(*e)) ends.push_back(p);
  return ends;
}

int EndsAt(const ElementList& list, AcGePoint2d p, double tol = 1e-9) {
  int n = 0;
  for (const AcGePoint2d& q : AllEnds(list)) n += q.distanceTo(p) <= tol;
  return n;
}

TEST_F(Intersection, SplitsWhereElementsMeet) {
  const double M = m_MainFuzz;
  struct Case {
    const char* name;
    std::function<void(ElementList&)> make;
    std::size_t pieces;
    AcGePoint2d meeting;  // where `ends` piece ends must lie
    int ends;
  } cases[] = {
      {"two crossing lines", [](ElementList& l) { AddLine(l, P(-1, 0), P(1, 0)); AddLine(l, P(0, -1), P(0, 1)); }, 4, P(0, 0), 4},
      {"T within M: the bar splits, the stem does not",
       [M](ElementList& l) { AddLine(l, P(-1, 0), P(1, 0)); AddLine(l, P(0.3, 0.5 * M), P(0.3, 1)); }, 3, P(0.3, 0), 2},
      {"crossing at the end of one",
       [](ElementList& l) { AddLine(l, P(0, 0), P(2, 0)); AddLine(l, P(1, 0), P(1, 1)); }, 3, P(1, 0), 3},
      {"three lines through one point",
       [](ElementList& l) {
         AddLine(l, P(-1, 0), P(1, 0));
         AddLine(l, P(0, -1), P(0, 1));
         AddLine(l, P(-1, -1), P(1, 1));
       },
       6, P(0, 0), 6},
      {"line through a circle", [](ElementList& l) { Add(l, Circle(P(0, 0), 1)); AddLine(l, P(-2, 0), P(2, 0)); }, 5, P(1, 0), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementList list;
    c.make(list);
    EXPECT_EQ(IntersectAllElements(list), StatusOk);
    EXPECT_EQ(list.size(), c.pieces);
    EXPECT_EQ(EndsAt(list, c.meeting), c.ends);
  }
}

TEST_F(Intersection, PointElementsSplitCurvesAndStayLast) {
  ElementList list;
  AddPoint(list, P(0.5, 0.05));
  AddLine(list, P(0, 0), P(2, 0));
  EXPECT_EQ(IntersectAllElements(list), StatusOk);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.back()->m_Type, PointType);
  EXPECT_EQ(EndsAt(list, P(0.5, 0)), 2);
}

// An element with a non-finite end (the clean-up removes such invalid ones
// first, but the intersection must not rely on it) meets nothing and does not
// keep the crossing of two sound lines from being found.
TEST_F(Intersection, NonFiniteElementMeetsNothing) {
  ElementList list;
  AddLine(list, P(-1, 0), P(1, 0));
  AddLine(list, P(std::nan(""), 0), P(1, 0.5));
  AddLine(list, P(0, -1), P(0, 1));
  EXPECT_EQ(IntersectAllElements(list), StatusOk);
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(EndsAt(list, P(0, 0)), 4);
  ElementGroupList groups;
  EXPECT_EQ(GroupElements(list, groups), StatusOk);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.front().size(), 4u);
}

TEST_F(Intersection, OnlyPointsFailAndLeaveTheList) {
  ElementList list;
  auto a = AddPoint(list, P(0, 0));
  auto b = AddPoint(list, P(1, 1));
  EXPECT_EQ(IntersectAllElements(list), StatusFailed);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.begin(), a);
  EXPECT_EQ(std::next(list.begin()), b);
}

TEST_F(Intersection, SizeClassesGrowByTwentyPercent) {
  ElementList list;
  // Plain box areas 2.0, 1.0, 1.3, 1.1 (diagonals of w x h boxes).
  for (double h : {2.0, 1.0, 1.3, 1.1}) AddLine(list, P(0, 0), P(1, h));
  TreeList trees;
  ElementEntryTable entries;
  EXPECT_EQ(BuildTreeList(list, trees, entries), StatusOk);
  std::vector<std::size_t> sizes;
  for (const ElementTree& t : trees) sizes.push_back(t.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 1, 1}));
  std::vector<double> heights;
  for (const CTndElement* e : list) heights.push_back(MaxY(e->m_Box));
  EXPECT_EQ(heights, (std::vector<double>{1.0, 1.1, 1.3, 2.0}));

  ElementList empty;
  EXPECT_EQ(BuildTreeList(empty, trees, entries), StatusFailed);
}

// The classes are gathered in the order of a stable sort by grown box area
// (many equal sizes: ties keep their order), and a filter on the values
// keeps exactly the values it takes, in that order, with entries for their
// elements only.
TEST_F(Intersection, ClassValuesFollowAStableAreaSortAndTheFilter) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> u(0, 50);
  std::uniform_int_distribution<int> size(1, 4);
  auto makeList = [&](unsigned seed) {
    std::mt19937 r(seed);
    ElementList list;
    RandomShapes(list, r, 60, 50.0);
    for (int i = 0; i < 1500; ++i) {
      const AcGePoint2d a(u(r), u(r));
      const double s = size(r);  // few sizes, so many equal areas
      AddLine(list, a, a + AcGeVector2d(s, r() % 2 == 0 ? s : -s));
    }
    AddPoint(list, P(1, 1));
    return list;
  };
  for (int round = 0; round < 4; ++round) {
    const unsigned seed = rng();
    ElementList all = makeList(seed), some = makeList(seed);
    // The referee: a stable sort by the areas of the boxes as they were given.
    std::vector<std::pair<double, std::size_t>> expected;
    for (const CTndElement* e : all) expected.emplace_back(GrownBoxArea(*e), expected.size());
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<const CTndElement*, std::size_t> place;
    for (const CTndElement* e : all) place.emplace(e, place.size());

    ElementEntryTable allEntries, someEntries;
    const std::vector<ElementTreeValue> full =
        ClassTreeValues(all, allEntries, [](const ElementTreeValue&) { return true; });
    const BgBox window(P(10, 10), P(30, 25));
    std::size_t asked = 0;
    const std::vector<ElementTreeValue> kept = ClassTreeValues(some, someEntries, [&](const ElementTreeValue& v) {
      ++asked;
      EXPECT_EQ(v.entry, nullptr);
      return boost::geometry::intersects(v.box, window);
    });

    std::vector<std::size_t> order;
    for (const CTndElement* e : all) order.push_back(place.at(e));
    std::vector<std::size_t> referee;
    for (const auto& [area, at] : expected) referee.push_back(at);
    EXPECT_EQ(order, referee) << "round " << round;

    // The same values, those that meet the window, in the same order; the two
    // lists hold equal elements at equal places.
    auto placeIn = [](const ElementList& list, const CTndElement* e) {
      return static_cast<std::size_t>(std::distance(list.begin(), std::find(list.begin(), list.end(), e)));
    };
    std::vector<std::array<double, 5>> wanted, got;
    std::set<const ElementEntry*> keptEntries;
    for (const ElementTreeValue& v : full)
      if (boost::geometry::intersects(v.box, window))
        wanted.push_back({v.segment.first.x, v.segment.first.y, v.segment.second.x, v.segment.second.y,
                          static_cast<double>(placeIn(all, *v.entry->m_Element))});
    for (const ElementTreeValue& v : kept) {
      got.push_back({v.segment.first.x, v.segment.first.y, v.segment.second.x, v.segment.second.y,
                     static_cast<double>(placeIn(some, *v.entry->m_Element))});
      keptEntries.insert(v.entry);
    }
    EXPECT_EQ(got, wanted) << "round " << round;
    EXPECT_EQ(asked, full.size());
    EXPECT_EQ(keptEntries.size(), someEntries.size());
    EXPECT_GT(kept.size(), 10u);
    EXPECT_LT(kept.size(), full.size() / 2);
  }
}

// A coded box raised again and again within one run is shown once.
TEST_F(Intersection, RepeatedErrorBoxShowsOncePerRun) {
  win::TakeMessageBoxes();
  {
    CGraphReportScope run;
    ElementList empty;
    TreeList trees;
    ElementEntryTable entries;
    for (int i = 0; i < 3; ++i) BuildTreeList(empty, trees, entries);
  }
  const auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front().text, L"Error 35-76");
}

TEST_F(Intersection, WeldMergesRecordsCloserThanTheTolerance) {
  ElementList list;
  for (int i = 0; i < 3; ++i) AddLine(list, P(0, i), P(1, i));
  ElementEntryTable entries;
  for (auto it = list.begin(); it != list.end(); ++it) entries.push_back(ElementEntry{it, {}, false});
  const double e = m_ElementalFuzz;
  GridPointArray records;
  records.push_back(GridPoint{5, 5, IntersectionSet{&entries[0], &entries[1]}});
  records.push_back(GridPoint{5 + 0.5 * e, 5, IntersectionSet{&entries[1], &entries[2]}});
  records.push_back(GridPoint{9, 9, IntersectionSet{&entries[0]}});
  EXPECT_EQ(WeldIntersectionPoints(records), StatusOk);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].payload.as<IntersectionSet>().size(), 3u);
  EXPECT_TRUE(records[1].payload.empty());
  EXPECT_EQ(records[2].payload.as<IntersectionSet>().size(), 1u);
  // Back in working coordinates.
  EXPECT_NEAR(records[0].x, 5, 1e-12);
  EXPECT_NEAR(records[2].y, 9, 1e-12);
}

// The spline's closest point against dense sampling of the same curve, for
// query points within m_MainFuzz of it (where the engine asks).
TEST_F(Intersection, RefinedClosestPointOnSplinesMatchesDenseSampling) {
  auto spline = enginetest::Spline({P(0, 0), P(1, 2), P(3, -1), P(5, 2), P(7, 0)});
  ASSERT_FALSE(spline->GetSamples().empty());
  const AcGeCurve2d& c = *spline->m_Curve;
  std::vector<AcGePoint2d> dense;
  for (int k = 0; k <= 50000; ++k) dense.push_back(c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * k / 50000.0));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> t(c.startParam(), c.endParam()), off(-m_MainFuzz, m_MainFuzz);
  for (int i = 0; i < 300; ++i) {
    const double at = t(rng);
    AcGeVector2d d[1];
    const AcGePoint2d on = c.evalPoint(at, 1, d);
    const AcGePoint2d q = on + d[0].perpVector().normal() * off(rng);
    double best = INFINITY;
    for (const AcGePoint2d& p : dense) best = std::min(best, q.distanceTo(p));
    ClosestPointResult r;
    RefineClosestPoint(*spline, r, q);
    ASSERT_NE(boost::any_cast<double>(&r.parameter), nullptr);
    // The bisection halves by the chord towards the bracket end, which leans
    // off the tangent on a bent curve: a little above m_ElementalFuzz.
    EXPECT_LT(q.distanceTo(r.point), best + 10 * m_ElementalFuzz) << q.x << "," << q.y;
    EXPECT_LT(r.point.distanceTo(c.evalPoint(boost::any_cast<double>(r.parameter))), 1e-12);
  }
}

// The bisection is bounded: with a tolerance no distance can meet (here a
// negative one) it still returns, with a point on the curve.
TEST_F(Intersection, SplineBisectionEndsWhateverTheTolerance) {
  auto spline = enginetest::Spline({P(0, 0), P(1, 2), P(3, -1), P(5, 2), P(7, 0)});
  const double saved = m_ElementalFuzz;
  m_ElementalFuzz = -1.0;
  ClosestPointResult r;
  RefineClosestPoint(*spline, r, P(3.3, 0.4));
  m_ElementalFuzz = saved;
  ASSERT_NE(boost::any_cast<double>(&r.parameter), nullptr);
  EXPECT_LT(spline->m_Curve->closestPointTo(r.point).distanceTo(r.point), 1e-9);
}

// A spline or ellipse element whose host curve gave no 2D curve is passed
// over: no closest point, no parameter, no split.
TEST_F(Intersection, ElementsWithoutACurveAreLeftAlone) {
  ElementList list;
  auto spline = Add(list, enginetest::Spline({P(0, -1), P(1, 2), P(2, -2), P(3, 1)}));
  (*spline)->m_Curve.reset();
  AddLine(list, P(0, 0), P(3, 0));
  ClosestPointResult r;
  RefineClosestPoint(**spline, r, P(1, 0));
  EXPECT_TRUE(r.parameter.empty());
  EXPECT_EQ(IntersectAllElements(list), StatusOk);
  EXPECT_EQ(list.size(), 2u);
}

// After the first stage no two elements meet at a point interior to either:
// a brute-force crossing search over fine polylines of every pair. Two
// allowances follow from the element splitting: cuts of one circle closer
// than m_SubFuzz along it are one cut, and a closed element met at a single
// point is not split (it stays a loop of its own).
TEST_F(Intersection, AfterTheFirstStageElementsMeetOnlyAtTheirEnds) {
  std::mt19937 rng(11);
  int crossingsSeen = 0;
  const double slack = 1e-4;  // the polylines' own error
  for (int round = 0; round < 12; ++round) {
    ElementList list;
    RandomShapes(list, rng, 25, 10.0);
    EXPECT_EQ(CleanUpStage1(list), StatusOk);
    std::vector<const CTndElement*> curves;
    std::vector<std::vector<AcGePoint2d>> lines;
    for (const CTndElement* e : list) {
      if (!e->m_Curve) continue;
      curves.push_back(e);
      lines.push_back(Polyline(*e, e->m_Type == LineType ? 1 : 400));
    }
    std::vector<std::vector<AcGePoint2d>> meetings(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i)
      for (std::size_t j = i + 1; j < curves.size(); ++j) {
        if (!boost::geometry::intersects(curves[i]->m_Box, curves[j]->m_Box)) continue;
        for (std::size_t a = 0; a + 1 < lines[i].size(); ++a)
          for (std::size_t b = 0; b + 1 < lines[j].size(); ++b) {
            AcGePoint2d x;
            if (!SegmentsCross(lines[i][a], lines[i][a + 1], lines[j][b], lines[j][b + 1], x)) continue;
            ++crossingsSeen;
            meetings[i].push_back(x);
            meetings[j].push_back(x);
            const bool closedI = curves[i]->IsClosed(), closedJ = curves[j]->IsClosed();
            const double di = DistanceToEnds(*curves[i], x), dj = DistanceToEnds(*curves[j], x);
            EXPECT_TRUE((closedI || di < m_SubFuzz + slack) && (closedJ || dj < m_SubFuzz + slack))
                << "round " << round << " at " << x.x << "," << x.y << ": types " << curves[i]->m_Type << "/"
                << curves[j]->m_Type << " distances " << di << ", " << dj;
          }
      }
    for (std::size_t i = 0; i < curves.size(); ++i) {
      if (!curves[i]->IsClosed() || meetings[i].empty()) continue;
      for (const AcGePoint2d& x : meetings[i])
        EXPECT_LT(x.distanceTo(meetings[i].front()), slack) << "round " << round << ": a closed element met twice";
    }
  }
  EXPECT_GT(crossingsSeen, 100);
}

}  // namespace

namespace {

// Geometry of a list, as sorted (start, end, length) rows.
std::vector<std::array<double, 5>> Shape(const ElementList& list) {
  std::vector<std::array<double, 5>> rows;
  for (const CTndElement* e : list) {
    const auto ends = Ends(*e);
    if (ends.size() < 2) continue;
    rows.push_back({ends.front().x, ends.front().y, ends.back().x, ends.back().y, e->m_Length});
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Rounds of drawings made from seeds, each run once with the class trees
// asked one by one and once without: the elements must come out the same.
template <class Run>
void ExpectSameAsTreeByTree(unsigned firstSeed, int rounds, std::size_t atLeast, Run run) {
  std::mt19937 seeds(firstSeed);
  for (int round = 0; round < rounds; ++round) {
    const unsigned seed = seeds();
    std::vector<std::vector<std::array<double, 5>>> results;
    for (bool oneByOne : {true, false}) {
      QueryClassTreesOneByOne = oneByOne;
      std::mt19937 rng(seed);
      ElementList list;
      run(round, rng, list);
      results.push_back(Shape(list));
    }
    QueryClassTreesOneByOne = false;
    EXPECT_EQ(results[0], results[1]) << "round " << round;
    EXPECT_GT(results[0].size(), atLeast);
  }
}

// Both clean-up stages with the size-class trees asked one by one (as first
// described) and through the merged tree give the same elements.
TEST_F(Intersection, MergedClassTreeGivesTheSameCleanUpAsTreeByTree) {
  ExpectSameAsTreeByTree(17, 10, 100u, [](int, std::mt19937& rng, ElementList& list) {
    RandomShapes(list, rng, 40, 20.0);
    // Short pieces with small gaps, for hulls and bridges.
    std::uniform_real_distribution<double> u(0, 20), d(-0.08, 0.08);
    for (int i = 0; i < 30; ++i) {
      const AcGePoint2d a(u(rng), u(rng));
      AddLine(list, a, a + AcGeVector2d(0.3 + d(rng), d(rng)));
      AddLine(list, a + AcGeVector2d(0.35 + d(rng), d(rng)), a + AcGeVector2d(0.8, 0.4));
    }
    CleanUpStage1(list);
    CleanUpStage2(list);
  });
}

// Crossings that a third line passes within the tolerance of (where the
// welding pass asks for the curves near a crossing), on short and on long
// lines: the same pieces through the class trees one by one as through the
// merged tree and its cell grid.
TEST_F(Intersection, CurvesNearCrossingsAreFoundAsTreeByTree) {
  ExpectSameAsTreeByTree(29, 6, 150u, [](int round, std::mt19937& rng, ElementList& list) {
    const double length = round % 2 == 0 ? 1.5 : 30.0;  // short pieces, then lines across the field
    std::uniform_real_distribution<double> u(0, 20), angle(0, 3.14159), near(-0.8 * m_MainFuzz, 0.8 * m_MainFuzz);
    for (int star = 0; star < 25; ++star) {
      const AcGePoint2d c(u(rng), u(rng));
      for (int k = 0; k < 3; ++k) {
        const AcGeVector2d d(std::cos(angle(rng)), std::sin(angle(rng)));
        const AcGePoint2d m = c + AcGeVector2d(near(rng), near(rng));
        AddLine(list, m - d * (0.5 * length), m + d * (0.5 * length));
      }
    }
    CleanUpStage1(list);
  });
}

// Lines that pass or end at about the tolerance from others, at every angle:
// the pieces are the same through the class trees one by one as through the
// grid, the ends that split a neighbour and those just too far to alike.
TEST_F(Intersection, LinesNearTheToleranceSplitAsTreeByTree) {
  ExpectSameAsTreeByTree(31, 6, 100u, [](int round, std::mt19937& rng, ElementList& list) {
    // Sparse rounds, and dense ones whose grid cells are as narrow as they get (twice the tolerance).
    const bool dense = round % 2 == 1;
    const double k = dense ? 0.3 : 1.0;
    std::uniform_real_distribution<double> u(0, dense ? 3.0 : 20.0), angle(0, 6.2832), gap(0.2, 2.5), along(-k, k);
    for (int bundle = 0; bundle < (dense ? 100 : 30); ++bundle) {
      const AcGePoint2d c(u(rng), u(rng));
      const AcGeVector2d d(std::cos(angle(rng)), std::sin(angle(rng)));
      const AcGeVector2d n(-d.y, d.x);
      AddLine(list, c - d * (2.0 * k), c + d * (2.0 * k));
      // A neighbour alongside, and one that stops short of the line or just past it.
      const AcGePoint2d side = c + n * (gap(rng) * m_MainFuzz) + d * along(rng);
      AddLine(list, side - d * (1.5 * k), side + d * (1.5 * k));
      const AcGePoint2d foot = c + d * along(rng) + n * ((rng() % 2 ? 1 : -1) * gap(rng) * m_MainFuzz);
      const AcGeVector2d slant(std::cos(angle(rng)), std::sin(angle(rng)));
      AddLine(list, foot, foot + (slant.dotProduct(n) < 0 ? -slant : slant) * (rng() % 2 ? 1.2 * k : -1.2 * k));
    }
    ASSERT_EQ(IntersectAllElements(list), StatusOk);
  });
}

// The quick segment-box test agrees with boost::geometry::intersects: boxes
// from a point's size to the field's, segments through, along, near and far
// from them, ends on the boundary, points, large coordinates.
TEST(SegmentBoxTest, AgreesWithBoostGeometry) {
  std::mt19937_64 rng(4242);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  int met = 0, missed = 0;
  for (int i = 0; i < 200000; ++i) {
    const double scale = std::pow(10.0, static_cast<double>(static_cast<int>(rng() % 9)) - 2.0);  // 1e-2 .. 1e6
    const double size = scale * std::pow(10.0, -static_cast<double>(rng() % 8));
    const AcGePoint2d c(scale * u(rng), scale * u(rng));
    const double hx = size * (0.5 + 0.5 * u(rng)), hy = i % 7 == 0 ? 0.0 : size * (0.5 + 0.5 * u(rng));
    const BgBox box(AcGePoint2d(c.x - hx, c.y - hy), AcGePoint2d(c.x + hx, c.y + hy));
    AcGePoint2d a(c.x + 3 * size * u(rng), c.y + 3 * size * u(rng));
    AcGePoint2d b(c.x + scale * u(rng), c.y + scale * u(rng));
    switch (i % 6) {
      case 0: a = AcGePoint2d(i % 12 == 0 ? MinX(box) : MaxX(box), c.y + hy * u(rng)); break;  // on the boundary
      case 1: b = AcGePoint2d(2 * c.x - a.x, 2 * c.y - a.y); break;                             // through the centre
      case 2: b = a; break;                                                                    // a point
      case 3: {  // past a corner, just clear of it or just touching
        const AcGePoint2d corner(MaxX(box), MaxY(box));
        const AcGeVector2d along(1.0, -1.0 - 1e-9 * u(rng));
        a = corner + along * size;
        b = corner - along * size;
        break;
      }
      default: break;
    }
    const Segment s(a, b);
    const bool expected = boost::geometry::intersects(s, box);
    ASSERT_EQ(SegmentMeetsBox(s, box), expected) << i;
    (expected ? met : missed)++;
  }
  EXPECT_GT(met, 20000);
  EXPECT_GT(missed, 20000);
}

}  // namespace
