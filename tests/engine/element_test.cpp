#include "engine/element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/element_list.h"
#include "engine_test_support.h"

namespace {

using namespace enginetest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ElementRecord : ::testing::Test {
  void SetUp() override { SetTolerances(0.01); }
};

void ExpectBox(const CTndElement& e, double x0, double y0, double x1, double y1, double tol = 1e-12) {
  const BgBox b = e.GetExtents();
  EXPECT_NEAR(MinX(b), x0, tol);
  EXPECT_NEAR(MinY(b), y0, tol);
  EXPECT_NEAR(MaxX(b), x1, tol);
  EXPECT_NEAR(MaxY(b), y1, tol);
}

// Boxes and lengths of 2D-curve elements against hand-worked answers.
TEST_F(ElementRecord, CurvesGiveTypeLengthAndBox) {
  auto line = Line({1, 2}, {4, -2});
  EXPECT_EQ(line->m_Type, LineType);
  EXPECT_DOUBLE_EQ(line->GetLength(), 5.0);
  ExpectBox(*line, 1, -2, 4, 2);
  EXPECT_NEAR(line->m_ParamTol, 1e-5 / 5.0, 1e-18);  // span 1

  // A quarter arc from 0 to pi/2 holds the axis point (r, 0) and (0, r) only.
  auto quarter = Arc({0, 0}, 2, 0, kPi / 2);
  EXPECT_NEAR(quarter->GetLength(), kPi, 1e-12);
  ExpectBox(*quarter, 0, 0, 2, 2);
  EXPECT_NEAR(quarter->m_ParamTol, (kPi / 2) * 1e-5 / kPi, 1e-18);
  // An arc from 80 to 190 degrees reaches over the top and the left point.
  auto over = Arc({0, 0}, 1, 80 * kPi / 180, 190 * kPi / 180);
  ExpectBox(*over, -1, std::sin(190 * kPi / 180), std::cos(80 * kPi / 180), 1);

  auto circle = Circle({5, 5}, 2);
  EXPECT_EQ(circle->m_Type, CircleType);
  ExpectBox(*circle, 3, 3, 7, 7);
  EXPECT_NEAR(circle->GetLength(), 4 * kPi, 1e-12);
  EXPECT_TRUE(circle->IsClosed());
  EXPECT_FALSE(quarter->IsClosed());
  EXPECT_FALSE(line->IsClosed());
}

TEST_F(ElementRecord, PointListMakesLinesAndThreePointArcs) {
  CTndElement line(std::vector<AcGePoint2d>{{0, 0}, {3, 4}});
  EXPECT_EQ(line.m_Type, LineType);
  EXPECT_FALSE(line.m_Invalid);
  std::deque<AcGePoint2d> ends;
  EXPECT_EQ(line.GetEndPoints(ends), StatusOk);
  EXPECT_EQ(ends.front(), AcGePoint2d(0, 0));
  EXPECT_EQ(ends.back(), AcGePoint2d(3, 4));

  // Clockwise and counter-clockwise triples: start at the first, end at the third.
  for (const auto& pts : {std::vector<AcGePoint2d>{{1, 0}, {0, 1}, {-1, 0}},
                          std::vector<AcGePoint2d>{{-1, 0}, {0, 1}, {1, 0}}}) {
    CTndElement arc(pts);
    ASSERT_FALSE(arc.m_Invalid);
    EXPECT_EQ(arc.m_Type, ArcType);
    arc.GetEndPoints(ends);
    EXPECT_TRUE(ends.front().isEqualTo(pts[0], AcGeTol(1e-12, 1e-12)));
    EXPECT_TRUE(ends.back().isEqualTo(pts[2], AcGeTol(1e-12, 1e-12)));
    double t;
    EXPECT_TRUE(arc.GetParamAtPoint({0, 1}, t));
    EXPECT_NEAR(arc.GetLength(), kPi, 1e-12);
    ExpectBox(arc, -1, 0, 1, 1);
  }

  // The 3D form drops z.
  CTndElement flat(std::vector<AcGePoint3d>{{0, 0, 5}, {2, 0, -1}});
  EXPECT_DOUBLE_EQ(flat.GetLength(), 2.0);
}

// Degenerate point lists make invalid elements, never a zero-radius arc or a
// line of no length (whose parameter tolerance would divide by zero).
TEST_F(ElementRecord, DegeneratePointListsAreInvalid) {
  const std::vector<std::vector<AcGePoint2d>> cases = {
      {{0, 0}, {1, 1}, {2, 2}},      // collinear
      {{1, 1}, {1, 1}, {1, 1}},      // coincident
      {{0, 0}, {0, 0}, {3, 0}},      // two coincide
      {{2, 2}, {2, 2}},              // zero-length line
      {{0, 0}, {kNaN, 1}},           // not a number
      {},                            // nothing
      {{0, 0}},                      // one point
  };
  for (const auto& pts : cases) {
    CTndElement e(pts);
    EXPECT_TRUE(e.m_Invalid) << pts.size();
    EXPECT_EQ(e.m_Length, 0.0);
    EXPECT_EQ(e.m_ParamTol, 0.0);
    // Without a curve there are no ends to give, so the node graph leaves it out.
    std::deque<AcGePoint2d> ends;
    if (!e.GetCurve()) {
      EXPECT_EQ(e.GetEndPoints(ends), StatusFailed);
      EXPECT_TRUE(ends.empty());
    }
  }
}

TEST_F(ElementRecord, NonFiniteCurveDataIsInvalid) {
  auto nanArc = std::make_unique<CTndElement>(new AcGeCircArc2d({0, 0}, kNaN, 0, 1), ArcType);
  EXPECT_TRUE(nanArc->m_Invalid);
  auto nanCircle = std::make_unique<CTndElement>(new AcGeCircArc2d({kNaN, 0}, 1), CircleType);
  EXPECT_TRUE(nanCircle->m_Invalid);
  CTndElement nanPoint(AcGePoint2d(0, kNaN));
  EXPECT_TRUE(nanPoint.m_Invalid);
  CTndElement point(AcGePoint2d(3, 4));
  EXPECT_FALSE(point.m_Invalid);
  EXPECT_EQ(point.m_Type, PointType);
  EXPECT_EQ(point.GetLength(), 0.0);
  ExpectBox(point, 0, 0, 0, 0);  // not maintained for points
  EXPECT_EQ(point.GetPointAtParam(0.7), AcGePoint2d(3, 4));
  std::deque<AcGePoint2d> ends;
  EXPECT_EQ(point.GetEndPoints(ends), StatusFailed);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(ElementRecord, CopyIsIndependentWithNewId) {
  auto circle = Circle({1, 1}, 3);
  circle->SetTag(7);
  circle->m_SplitParams.insert(1.0);
  CTndElement copy(*circle);
  EXPECT_GT(copy.m_Id, circle->m_Id);
  EXPECT_EQ(copy.m_Tag, 0);
  EXPECT_TRUE(copy.m_SplitParams.empty());
  EXPECT_FALSE(copy.IsLinked());
  EXPECT_NE(copy.GetCurve(), circle->GetCurve());
  static_cast<AcGeCircArc2d*>(copy.GetCurve())->setRadius(5);
  EXPECT_DOUBLE_EQ(static_cast<AcGeCircArc2d*>(circle->GetCurve())->radius(), 3.0);
  EXPECT_EQ(copy.m_Length, circle->m_Length);

  // Samples and tree of a copied ellipse answer for the copy.
  auto ellipse = Ellipse({0, 0}, {1, 0}, 3, 1);
  CTndElement ecopy(*ellipse);
  ASSERT_EQ(ecopy.GetSamples().size(), ellipse->GetSamples().size());
  std::vector<SampleTreeValue> hit;
  ecopy.GetSampleTree().query(boost::geometry::index::nearest(AcGePoint2d(3.1, 0), 1), std::back_inserter(hit));
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(ecopy.GetSamples()[hit[0].second].m_Point, hit[0].first);
}

// The end points of an unlinked element are its curve's points at the
// bounds, bit for bit, for every kind and for the pieces a split makes.
TEST_F(ElementRecord, EndPointsAreTheCurveAtItsBounds) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coord(-50, 50), angle(0, 2 * kPi), unit(0.05, 0.95);
  for (int round = 0; round < 40; ++round) {
    ElementList elements;
    elements.push_back(Line({coord(rng), coord(rng)}, {coord(rng), coord(rng)}));
    const double a0 = angle(rng);
    elements.push_back(Arc({coord(rng), coord(rng)}, 1 + unit(rng) * 10, a0, a0 + 0.5 + angle(rng) / 2));
    elements.push_back(Ellipse({coord(rng), coord(rng)}, {1, unit(rng)}, 8, 3, 0.2, 2.5));
    elements.push_back(Spline({{0, 0}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {20, 5}}));
    ElementList pieces;
    for (CTndElement* e : elements) {
      AcGeInterval iv;
      e->GetCurve()->getInterval(iv);
      ParamList at{iv.lowerBound() + unit(rng) * (iv.upperBound() - iv.lowerBound())};
      e->SplitAtParams(at, pieces);
    }
    EXPECT_EQ(pieces.size(), 2 * elements.size());
    for (const ElementList* list : {&elements, &pieces})
      for (const CTndElement* e : *list) {
        AcGePoint2d s, end;
        ASSERT_EQ(e->GetEndPoints(s, end), StatusOk);
        const AcGeCurve2d& c = *e->GetCurve();
        EXPECT_EQ(s, c.evalPoint(c.startParam())) << e->m_Type;
        EXPECT_EQ(end, c.evalPoint(c.endParam())) << e->m_Type;
      }
  }
}

// The room of an in-place line holds the side data otherwise: each change of
// curve keeps, starts or ends them without a leak (the sanitizer build checks).
TEST(ElementCurveRoom, SideDataFollowTheCurve) {
  ElementCurve curve;
  ASSERT_NE(curve.Side(), nullptr);
  curve.Side()->m_Point = AcGePoint2d(1, 2);
  curve.reset(new AcGeCircArc2d(AcGePoint2d(0, 0), 1.0));
  ASSERT_NE(curve.Side(), nullptr);
  EXPECT_EQ(*curve.Side()->m_Point, AcGePoint2d(1, 2));  // a heap curve leaves them
  curve.Side()->m_Sampling = std::make_unique<CTndSampling>();
  curve.Side()->m_Sampling->m_Samples.resize(50);
  const AcGeLineSeg2d& line = curve.EmplaceLine({0, 0}, {3, 4});
  EXPECT_EQ(curve.Side(), nullptr);
  EXPECT_EQ(curve.get(), &line);
  EXPECT_EQ(curve->endPoint(), AcGePoint2d(3, 4));
  curve.reset();  // the line goes: empty side data again
  ASSERT_NE(curve.Side(), nullptr);
  EXPECT_FALSE(curve.Side()->m_Point);
  EXPECT_FALSE(curve.Side()->m_Sampling);
  curve.EmplaceLine({1, 1}, {2, 2});
  curve.EmplaceLine({5, 5}, {6, 6});  // a line over a line
  EXPECT_EQ(curve->startPoint(), AcGePoint2d(5, 5));

  // Elements: a point's copy keeps the point, a line has neither point nor samples.
  const CTndElement point(AcGePoint2d(3, 4));
  const CTndElement copy(point);
  ASSERT_NE(copy.GetPoint(), nullptr);
  EXPECT_EQ(*copy.GetPoint(), AcGePoint2d(3, 4));
  const CTndElement segment(AcGePoint2d(0, 0), AcGePoint2d(1, 0));
  EXPECT_EQ(segment.GetPoint(), nullptr);
  EXPECT_TRUE(segment.GetSamples().empty());
  EXPECT_TRUE(segment.GetSampleTree().empty());
}

// The split parameters behave as a std::set of doubles: ascending, one of
// each value (0 and -0 are one), whatever order they come in.
TEST(SplitParams, MatchASetOverRandomInsertions) {
  std::mt19937 rng(20270103);
  std::uniform_int_distribution<int> count(0, 40), grid(-8, 8);
  for (int round = 0; round < 300; ++round) {
    SplitParamSet params;
    std::set<double> referee;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
      // A coarse grid so that values repeat; signed zeros among them.
      const double v = grid(rng) == 0 ? (i % 2 ? -0.0 : 0.0) : grid(rng) / 8.0;
      EXPECT_EQ(params.insert(v), referee.insert(v).second);
    }
    ASSERT_EQ(params.size(), referee.size());
    EXPECT_TRUE(std::equal(params.begin(), params.end(), referee.begin(), referee.end()));
    params.clear();
    EXPECT_TRUE(params.empty());
    EXPECT_EQ(params.begin(), params.end());
  }
}

// Elements and list nodes come from process-wide pools: threads that make,
// splice and free them at once must each get slots of their own (a slot
// handed out twice shows as an element whose ends another thread wrote).
TEST(ElementPools, ThreadsMakeAndFreeAtOnce) {
  constexpr int kThreads = 4, kRounds = 40, kPerRound = 600;
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&faults, t] {
      for (int round = 0; round < kRounds; ++round) {
        ElementList kept, moved;
        for (int i = 0; i < kPerRound; ++i) {
          const double x = t * 1e6 + round * 1e3 + i;
          kept.push_back(new CTndElement(AcGePoint2d(x, t), AcGePoint2d(x, t + 1.0)));
        }
        // Every third element moves to the other list, every fifth is freed alone.
        int i = 0;
        for (auto it = kept.begin(); it != kept.end(); ++i) {
          const auto next = std::next(it);
          if (i % 3 == 0) moved.splice(moved.end(), kept, it);
          else if (i % 5 == 0) kept.erase(it);
          it = next;
        }
        for (const ElementList* list : {&kept, &moved})
          for (const CTndElement* e : *list) {
            AcGePoint2d s, end;
            if (e->GetEndPoints(s, end) != StatusOk || s.y != t || end.y != t + 1.0 || s.x != end.x ||
                !(s.x >= t * 1e6 + round * 1e3 && s.x < t * 1e6 + round * 1e3 + kPerRound))
              ++faults[t];
          }
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(faults, std::vector<int>(kThreads, 0));
}

TEST(ElementIds, GrowAndStayUniqueAcrossThreads) {
  const std::int32_t before = ElementIdCounter;
  CTndElement a(AcGePoint2d(0, 0));
  CTndElement invalid(std::vector<AcGePoint2d>{});
  CTndElement b(AcGePoint2d(1, 0));
  EXPECT_GT(a.m_Id, before);
  EXPECT_EQ(b.m_Id, a.m_Id + 1);  // an empty point list draws no id
  EXPECT_EQ(invalid.m_Id, 0);

  constexpr int kThreads = 8, kPerThread = 100000;
  std::vector<std::vector<std::int32_t>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&drawn, t] {
      drawn[t].reserve(kPerThread);
      for (int i = 0; i < kPerThread; ++i) drawn[t].push_back(DrawElementId());
    });
  for (auto& th : threads) th.join();
  std::vector<std::int32_t> all;
  for (const auto& d : drawn) {
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    all.insert(all.end(), d.begin(), d.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.front(), b.m_Id + 1);
  EXPECT_EQ(all.back(), b.m_Id + kThreads * kPerThread);
}

// Elements made and destroyed on several threads at once, in a random order
// (fixed seeds), each a line of its own: every live element keeps its own
// ends and its in-place curve to the last, and none shares storage with another.
TEST_F(ElementRecord, ElementsMadeAndDestroyedAtRandomKeepTheirCurves) {
  auto churn = [](unsigned seed, int& faults) {
    std::mt19937 rng(seed);
    std::vector<std::pair<std::unique_ptr<CTndElement>, double>> live;
    for (int step = 0; step < 20000; ++step) {
      if (live.empty() || rng() % 3 != 0) {
        const double k = static_cast<double>(rng() % 100000) + 1.0;
        live.emplace_back(std::make_unique<CTndElement>(AcGePoint2d(k, 0), AcGePoint2d(k, k)), k);
      } else {
        const std::size_t at = rng() % live.size();
        std::swap(live[at], live.back());
        live.pop_back();
      }
    }
    std::set<const void*> places;
    for (const auto& [e, k] : live) {
      AcGePoint2d s, t;
      if (e->GetEndPoints(s, t) != StatusOk || s != AcGePoint2d(k, 0) || t != AcGePoint2d(k, k) ||
          e->GetType() != LineType || !places.insert(e.get()).second)
        ++faults;
    }
  };
  std::vector<int> faults(4, 0);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < faults.size(); ++t) threads.emplace_back(churn, 11 + t, std::ref(faults[t]));
  for (auto& th : threads) th.join();
  for (int f : faults) EXPECT_EQ(f, 0);
}

TEST(ElementListOwnership, SpliceKeepsIteratorsAndOrderingIsById) {
  ElementList a, b;
  auto i1 = a.push_back(new CTndElement(AcGePoint2d(1, 0)));
  auto i2 = a.push_back(new CTndElement(AcGePoint2d(2, 0)));
  auto i3 = b.push_back(new CTndElement(AcGePoint2d(3, 0)));
  CTndElement* e2 = *i2;

  b.splice(b.begin(), a, i2);
  EXPECT_EQ(*i2, e2);  // the iterator still designates the element, now in b
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(b.size(), 2u);
  EXPECT_EQ(b.front(), e2);

  CTndElement::ElementComparator2 less;
  EXPECT_TRUE(less(i1, i2));
  EXPECT_FALSE(less(i2, i1));
  EXPECT_FALSE(less(i2, i2));  // the same element: false both ways
  std::set<ElementPosition, CTndElement::ElementComparator2> byId{i3, i1, i2};
  EXPECT_EQ(*byId.begin(), i1);
  EXPECT_EQ(*byId.rbegin(), i3);

  b.sort([](const CTndElement* x, const CTndElement* y) { return x->m_Id > y->m_Id; });
  EXPECT_EQ(b.front(), *i3);
  b.sort_by_id();
  EXPECT_EQ(b.front(), e2);

  // erase and replace destroy; release hands the element out (the sanitizer
  // build reports a leak or a double free here).
  b.replace(i3, new CTndElement(AcGePoint2d(9, 9)));
  EXPECT_EQ(*(*i3)->GetPoint(), AcGePoint2d(9, 9));
  std::unique_ptr<CTndElement> out(a.release(i1));
  EXPECT_TRUE(a.empty());
  a.push_back(out.release());
  ElementList moved(std::move(a));
  EXPECT_EQ(moved.size(), 1u);
  b.erase(b.begin());
  EXPECT_EQ(b.size(), 1u);
}

}  // namespace
