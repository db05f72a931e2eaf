#include "engine/element_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/element_list.h"
#include "engine_test_support.h"
#include "platform/win/message_box.h"

namespace {

using namespace enginetest;

struct ElementGeometry : ::testing::Test {
  static constexpr double M = 0.01;  // m_MainFuzz
  void SetUp() override {
    SetTolerances(M);
    win::SetMessageBoxAutoAnswer(1);
    win::TakeMessageBoxes();
  }
  void TearDown() override { win::SetMessageBoxAutoAnswer(std::nullopt); }
};

std::vector<CTndElement*> Elements(ElementList& list) { return {list.begin(), list.end()}; }

AcGePoint2d At(const CTndElement& e, double t) { return e.GetCurve()->evalPoint(t); }

TEST_F(ElementGeometry, BulgeOfArcs) {
  struct Case {
    std::unique_ptr<CTndElement> arc;
    double bulge;
  };
  Case cases[] = {
      {Arc({0, 0}, 1, 0, kPi / 2), std::tan(kPi / 8)},
      {Arc({3, 1}, 2, kPi, 2 * kPi), 1.0},
      {Arc({0, 0}, 1, 0.3, 0.3 + 1.5 * kPi), std::tan(1.5 * kPi / 4)},
      // Three points turning clockwise: a half circle walked clockwise.
      {std::make_unique<CTndElement>(std::vector<AcGePoint2d>{{-1, 0}, {0, 1}, {1, 0}}), -1.0},
      {Line({0, 0}, {1, 0}), 0.0},
      {Circle({0, 0}, 1), 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.arc->GetBulge(), c.bulge, 1e-12);
}

TEST_F(ElementGeometry, ExtremePointsOfClosedElements) {
  VertexList v;
  Circle({5, 5}, 2)->GetExtremePoints(v);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v.front().point, AcGePoint2d(3, 5));
  EXPECT_EQ(v.back().point, AcGePoint2d(7, 5));
  EXPECT_EQ(v.front().bulge, 1.0);
  EXPECT_EQ(v.back().bulge, 1.0);

  auto ellipse = Ellipse({0, 0}, {1, 0}, 2, 1);
  ellipse->GetExtremePoints(v);
  EXPECT_EQ(v.size(), ellipse->GetSamples().size());
  for (const PolylineVertex& x : v) EXPECT_EQ(x.bulge, 0.0);
  Line({0, 0}, {1, 1})->GetExtremePoints(v);
  EXPECT_TRUE(v.empty());
}

TEST_F(ElementGeometry, DivideByLength) {
  std::vector<double> params;
  // An open line of length 10 (parameters 0..1): lengths 0, 3, 6 and 10; 9 is
  // not below 10 - 0.9 x 3.
  Line({0, 0}, {10, 0})->DivideByLength(3, params);
  ASSERT_EQ(params.size(), 4u);
  EXPECT_NEAR(params[1], 0.3, 1e-15);
  EXPECT_NEAR(params[2], 0.6, 1e-15);
  EXPECT_EQ(params[3], 1.0);
  Line({0, 0}, {10, 0})->DivideByLength(20, params);
  EXPECT_EQ(params, (std::vector<double>{0.0, 1.0}));
  // A closed curve omits its upper bound.
  Circle({0, 0}, 10 / (2 * kPi))->DivideByLength(3, params);
  ASSERT_EQ(params.size(), 3u);
  EXPECT_NEAR(params[1], 2 * kPi * 0.3, 1e-12);
  // The count is bounded whatever the step.
  for (double step : {0.0, -1.0, 1e-12}) {
    Line({0, 0}, {10, 0})->DivideByLength(step, params);
    EXPECT_LE(params.size(), MaxDivisionCount + 1);
  }
}

TEST_F(ElementGeometry, DivideIntoPointsAndSpacing) {
  PointList pts;
  Circle({0, 0}, 1)->DivideIntoPoints(4, pts);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_TRUE(pts.front().isEqualTo(pts.back(), AcGeTol(1e-12, 1e-12)));
  EXPECT_TRUE(std::next(pts.begin())->isEqualTo({0, 1}, AcGeTol(1e-12, 1e-12)));
  pts.clear();
  // Length 10 at spacing 3: n = 3 pieces of 10/3.
  Line({0, 0}, {10, 0})->PointsAtSpacing(3, pts);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_NEAR(std::next(pts.begin())->x, 10.0 / 3.0, 1e-12);
}

// CollapseToPoints: which small elements become points, against hand-worked answers.
TEST_F(ElementGeometry, CollapseToPoints) {
  struct Case {
    std::unique_ptr<CTndElement> e;
    std::size_t count;
  };
  Case cases[] = {
      {Circle({0, 0}, 0.6 * M), 4},            // M >= r sqrt 2
      {Circle({0, 0}, 0.8 * M), 0},            // M < r sqrt 2
      {Circle({1, 1}, 0.5e-5), 1},             // radius at most m_ElementalFuzz: the centre
      {Line({0, 0}, {0.5e-5, 0}), 1},          // not longer than m_ElementalFuzz: the mid point
      {Line({0, 0}, {0.9 * M, 0}), 3},         // spacing M / 2: n = floor(1.8 + 0.5) = 2 pieces, 3 points
      {Line({0, 0}, {5 * M, 0}), 0},           // long enough to keep
      {Arc({0, 0}, 0.05 * M, 0, 1), 1},        // radius not above m_SubFuzz
      {Arc({0, 0}, 10 * M, 0, 0.05), 3},       // short arc: mid, start, end
      {Arc({0, 0}, 10 * M, 0, 2), 0},          // mid point farther than M from the start
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    PointList pts;
    cases[i].e->CollapseToPoints(pts);
    EXPECT_EQ(pts.size(), cases[i].count) << i;
  }
  PointList pts;
  Circle({0, 0}, 0.6 * M)->CollapseToPoints(pts);
  const AcGePoint2d expected[] = {{0.6 * M, 0}, {0, 0.6 * M}, {-0.6 * M, 0}, {0, -0.6 * M}};
  int k = 0;
  for (const AcGePoint2d& p : pts) EXPECT_TRUE(p.isEqualTo(expected[k++], AcGeTol(1e-15, 1e-15)));
}

TEST_F(ElementGeometry, ThinOutParams) {
  AcGeLineSeg2d line({0, 0}, {1, 0});
  struct Case {
    ParamList in, out;
  } cases[] = {
      {{0.5, 0.0, 1.0}, {0.0, 0.5, 1.0}},
      {{0.0, 0.3, 0.30005, 1.0}, {0.0, 0.3, 1.0}},   // the later of a close pair goes
      {{0.0, 0.99995, 1.0}, {0.0, 1.0}},            // next to the last: the earlier goes
      {{0.0, 0.00005}, {0.0, 0.00005}},             // first and last always stay
      {{0.0, 0.00001, 0.00002, 0.00003, 1.0}, {0.0, 1.0}},
  };
  for (Case& c : cases) {
    EXPECT_EQ(ThinOutParams(line, c.in, 1e-4), StatusOk);
    EXPECT_EQ(c.in, c.out);
  }
  ParamList empty;
  EXPECT_EQ(ThinOutParams(line, empty, 1e-4), StatusFailed);
}

TEST_F(ElementGeometry, SplitLineThinsCloseCuts) {
  auto line = Line({0, 0}, {10, 0});
  ElementList pieces;
  ParamList params{0.3, 0.3 + line->m_ParamTol / 2};
  EXPECT_EQ(line->SplitAtParams(params, pieces), StatusOk);
  EXPECT_TRUE(params.empty());
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces.front()->GetLength(), 3.0, 1e-12);
  EXPECT_NEAR(pieces.back()->GetLength(), 7.0, 1e-12);
  for (CTndElement* p : Elements(pieces)) EXPECT_GT(p->m_Id, line->m_Id);
  // A cut outside the segment cannot lengthen it.
  ElementList more;
  ParamList outside{-0.5, 0.5, 1.5};
  EXPECT_EQ(line->SplitAtParams(outside, more), StatusOk);
  ASSERT_EQ(more.size(), 2u);
  EXPECT_NEAR(more.front()->GetLength() + more.back()->GetLength(), 10.0, 1e-12);
}

// The pending cuts of a line split as the same cuts handed to SplitAtParams
// do, bit for bit: close clusters, cuts at and beyond the bounds included.
TEST_F(ElementGeometry, PendingCutsOfALineSplitAsAListOfThem) {
  std::mt19937_64 rng(20270103);
  std::uniform_real_distribution<double> coord(-50.0, 50.0), unit(0.0, 1.0);
  for (int round = 0; round < 400; ++round) {
    auto line = Line({coord(rng), coord(rng)}, {coord(rng), coord(rng)});
    const double tol = line->m_ParamTol;
    ParamList cuts;
    const int count = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 60 : 8));
    for (int i = 0; i < count; ++i) {
      switch (rng() % 6) {
        case 0: cuts.push_back(unit(rng) * tol); break;                    // next to the start
        case 1: cuts.push_back(1.0 - unit(rng) * tol); break;              // next to the end
        case 2: cuts.push_back(cuts.empty() ? 0.5 : cuts.back() + unit(rng) * tol); break;  // a cluster
        case 3: cuts.push_back(rng() % 2 ? 0.0 : 1.0); break;
        case 4: cuts.push_back(unit(rng) * 1.4 - 0.2); break;              // some outside
        default: cuts.push_back(unit(rng)); break;
      }
    }
    for (double t : cuts) line->m_SplitParams.insert(t);
    ParamList asList(line->m_SplitParams.begin(), line->m_SplitParams.end());
    ElementList expected, got;
    ASSERT_EQ(line->SplitAtParams(asList, expected), StatusOk);
    ASSERT_EQ(line->SplitAtSplitParams(got), StatusOk);
    EXPECT_TRUE(line->m_SplitParams.empty());
    ASSERT_EQ(got.size(), expected.size()) << "round " << round;
    for (auto g = got.begin(), e = expected.begin(); g != got.end(); ++g, ++e) {
      EXPECT_EQ((*g)->GetCurve()->startPoint(), (*e)->GetCurve()->startPoint());
      EXPECT_EQ((*g)->GetCurve()->endPoint(), (*e)->GetCurve()->endPoint());
      EXPECT_EQ((*g)->GetLength(), (*e)->GetLength());
      EXPECT_EQ((*g)->m_Type, LineType);
    }
  }
  // Nothing pending: nothing to split.
  ElementList none;
  EXPECT_EQ(Line({0, 0}, {1, 0})->SplitAtSplitParams(none), StatusFailed);
  EXPECT_TRUE(none.empty());
}

TEST_F(ElementGeometry, SplitArcKeepsParametersAndSkipsCutsAtEnds) {
  auto arc = Arc({0, 0}, 5, 0.5, 2.5);
  ElementList pieces;
  ParamList nearEnds{0.5 + arc->m_ParamTol / 2, 2.5 - arc->m_ParamTol / 3};
  EXPECT_EQ(arc->SplitAtParams(nearEnds, pieces), StatusFailed);
  EXPECT_TRUE(pieces.empty());
  ParamList cuts{2.0, 1.0};
  EXPECT_EQ(arc->SplitAtParams(cuts, pieces), StatusOk);
  ASSERT_EQ(pieces.size(), 3u);
  const double bounds[][2] = {{0.5, 1.0}, {1.0, 2.0}, {2.0, 2.5}};
  int k = 0;
  for (CTndElement* p : Elements(pieces)) {
    EXPECT_EQ(p->m_Type, ArcType);
    AcGeInterval iv;
    p->GetCurve()->getInterval(iv);
    EXPECT_NEAR(iv.lowerBound(), bounds[k][0], 1e-12);
    EXPECT_NEAR(iv.upperBound(), bounds[k][1], 1e-12);
    ++k;
  }
}

TEST_F(ElementGeometry, SplitCircleBySagitta) {
  ElementList pieces;
  ParamList one{1.0};
  EXPECT_EQ(Circle({0, 0}, 1)->SplitAtParams(one, pieces), StatusFailed);
  EXPECT_TRUE(pieces.empty());

  // Cut at 1.0 and 6.0: two arcs; the one across the seam has its mid point at
  // 6.0 + (1.0 + 2 pi - 6.0) / 2 - 2 pi.
  auto circle = Circle({0, 0}, 1);
  ParamList two{6.0, 1.0};
  EXPECT_EQ(circle->SplitAtParams(two, pieces), StatusOk);
  ASSERT_EQ(pieces.size(), 2u);
  const double seamMid = 6.0 + (1.0 + 2 * kPi - 6.0) / 2 - 2 * kPi;
  CTndElement* across = pieces.back();
  EXPECT_EQ(across->m_Type, ArcType);
  EXPECT_TRUE(across->GetCurve()->isOn(At(*circle, seamMid), AcGeTol(1e-9, 1e-9)));
  EXPECT_NEAR(pieces.front()->GetLength() + across->GetLength(), 2 * kPi, 1e-9);
  EXPECT_NEAR(across->GetLength(), 1.0 + 2 * kPi - 6.0, 1e-9);

  // A tiny circle's pieces are chords once their sagitta is at most m_SubFuzz.
  ElementList chords;
  ParamList halves{0.0, kPi};
  EXPECT_EQ(Circle({0, 0}, 0.4 * M / 10)->SplitAtParams(halves, chords), StatusOk);
  ASSERT_EQ(chords.size(), 2u);
  for (CTndElement* p : Elements(chords)) EXPECT_EQ(p->m_Type, LineType);
}

// Two cuts either side of the seam and closer than m_SubFuzz across it are one
// cut: the circle is not split into a sliver and a whole, and is not lost.
TEST_F(ElementGeometry, SplitCircleThinsAcrossTheSeam) {
  auto circle = Circle({0, 0}, 1);  // m_SubFuzz = 0.001 in parameter units here
  const double eps = 0.0002;
  {
    ElementList pieces;
    ParamList params{eps, 2 * kPi - eps};
    EXPECT_EQ(circle->SplitAtParams(params, pieces), StatusFailed);
    EXPECT_TRUE(pieces.empty());
  }
  {
    ElementList pieces;
    ParamList params{eps, kPi, 2 * kPi - eps};
    EXPECT_EQ(circle->SplitAtParams(params, pieces), StatusOk);
    ASSERT_EQ(pieces.size(), 2u);
    double total = 0;
    for (CTndElement* p : Elements(pieces)) {
      EXPECT_GT(p->GetLength(), 1.0);
      total += p->GetLength();
    }
    EXPECT_NEAR(total, 2 * kPi, 1e-9);
  }
}

TEST_F(ElementGeometry, SplitAtExtreme) {
  ElementList pieces;
  // An arc over the left point is cut there.
  auto arc = Arc({0, 0}, 2, 1.0, 4.0);
  EXPECT_TRUE(arc->SplitAtExtreme(pieces));
  ASSERT_EQ(pieces.size(), 2u);
  std::deque<AcGePoint2d> ends;
  pieces.front()->GetEndPoints(ends);
  EXPECT_TRUE(ends.back().isEqualTo({-2, 0}, AcGeTol(1e-9, 1e-9)));
  // Its left point exactly at the end: no cut.
  EXPECT_FALSE(Arc({0, 0}, 2, kPi / 2, kPi)->SplitAtExtreme(pieces));
  EXPECT_FALSE(Line({0, 0}, {1, 1})->SplitAtExtreme(pieces));
  EXPECT_FALSE(Circle({0, 0}, 1)->SplitAtExtreme(pieces));
  // A closed ellipse never; an open one at the sample nearest the top-left corner.
  EXPECT_FALSE(Ellipse({0, 0}, {1, 0}, 3, 1)->SplitAtExtreme(pieces));
  pieces.clear();
  auto open = Ellipse({0, 0}, {1, 0}, 3, 1, -kPi / 2, kPi);
  EXPECT_TRUE(open->SplitAtExtreme(pieces));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces.front()->m_Type, EllipseType);
}

TEST_F(ElementGeometry, MidPointAndDivisionPoints) {
  AcGePoint2d mid;
  Arc({0, 0}, 1, 0, kPi)->GetMidPoint(mid);
  EXPECT_TRUE(mid.isEqualTo({0, 1}, AcGeTol(1e-12, 1e-12)));
  // A spline's mid point lies at half its length.
  auto spline = Spline({{0, 0}, {1, 2}, {2, 2}, {6, 0}});
  spline->GetMidPoint(mid);
  const AcGeCurve2d& c = *spline->GetCurve();
  const double t = c.paramOf(mid);
  EXPECT_NEAR(c.length(c.startParam(), t), spline->GetLength() / 2, 1e-7);

  DivisionPointMap points;
  Arc({0, 0}, 1, 0, kPi / 2)->GetDivisionPoints(kPi / 8, points);
  ASSERT_EQ(points.size(), 5u);
  for (const auto& [p, pt] : points) {
    EXPECT_NEAR(std::hypot(pt.x, pt.y), 1.0, 1e-12);
    EXPECT_NEAR(std::atan2(pt.y, pt.x), p, 1e-12);
    EXPECT_EQ(pt.z, 0.0);
  }
}

// Division points of an ellipse and of a rational NURBS quarter circle lie on
// their curves (implicit equations as referee), in ascending parameter order,
// at equal parameter steps worth the step in length on average.
TEST_F(ElementGeometry, DivisionPointsOfEllipsesAndNurbs) {
  auto ellipse = Ellipse({1, 2}, {0.6, 0.8}, 5, 2, 0.3, 4.0);
  DivisionPointMap points;
  ellipse->GetDivisionPoints(0.5, points);
  ASSERT_GT(points.size(), 10u);
  for (const auto& [t, p] : points) {
    const double u = (p.x - 1) * 0.6 + (p.y - 2) * 0.8, v = -(p.x - 1) * 0.8 + (p.y - 2) * 0.6;
    EXPECT_NEAR(u * u / 25 + v * v / 4, 1.0, 1e-12);
    EXPECT_NEAR(std::atan2(v / 2, u / 5) + (t > kPi ? 2 * kPi : 0), t, 1e-12);
  }
  EXPECT_EQ(points.begin()->first, 0.3);
  EXPECT_EQ(points.rbegin()->first, 4.0);

  const double w = std::sqrt(0.5);
  auto* quarter = new AcGeNurbCurve2d(2, AcGeKnotVector({0, 0, 0, 1, 1, 1}, 1e-9),
                                      std::vector<AcGePoint2d>{{1, 0}, {1, 1}, {0, 1}}, std::vector<double>{1, w, 1});
  CTndElement nurbs(quarter, SplineType);
  ASSERT_FALSE(nurbs.m_Invalid);
  EXPECT_NEAR(nurbs.GetLength(), kPi / 2, 1e-9);
  nurbs.GetDivisionPoints(0.1, points);
  EXPECT_EQ(points.size(), 16u);  // 15 interior steps: the 16th would lie within 0.9 step of the end
  for (const auto& [t, p] : points) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
  VertexList none;
  nurbs.GetExtremePoints(none);  // open: no vertices
  EXPECT_TRUE(none.empty());
}

TEST_F(ElementGeometry, DiscretiseCircleAndArcs) {
  IndexedPointMap points;
  // m_DivPolygonLength is 0.06 here: a unit circle is spaced at 0.06.
  Circle({0, 0}, 1)->DiscretiseCircle(points);
  const std::size_t expected = static_cast<std::size_t>(std::ceil(2 * kPi / 0.06 - 0.9));
  EXPECT_NEAR(static_cast<double>(points.size()), static_cast<double>(expected), 1.0);
  EXPECT_EQ(points.begin()->first, 0);
  // An arc stands for its whole circle; a short one is cut in three.
  IndexedPointMap small;
  Arc({0, 0}, 0.01, 0, 1)->DiscretiseCircle(small);
  EXPECT_EQ(small.size(), 3u);
  for (const auto& [k, p] : small) EXPECT_NEAR(std::hypot(p.x, p.y), 0.01, 1e-15);
}

TEST_F(ElementGeometry, IntersectWith) {
  auto a = Line({0, 0}, {4, 4});
  auto b = Line({0, 4}, {4, 0});
  ParamList pa, pb;
  EXPECT_TRUE(a->IntersectWith(*b, pa, pb));
  ASSERT_EQ(pa.size(), 1u);
  EXPECT_NEAR(pa.front(), 0.5, 1e-12);
  EXPECT_NEAR(pb.front(), 0.5, 1e-12);
  pa.clear();
  pb.clear();
  EXPECT_FALSE(a->IntersectWith(*Line({10, 0}, {11, 0}), pa, pb));
  CTndElement point(AcGePoint2d(1, 3));
  EXPECT_TRUE(a->IntersectWith(point, pa, pb));  // the closest point, no distance test
  EXPECT_NEAR(pa.front(), 0.5, 1e-12);
  EXPECT_TRUE(pb.empty());
  EXPECT_FALSE(point.IntersectWith(*a, pa, pb));
  const auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Critical elemental error!");
}

TEST_F(ElementGeometry, ArcToCircle) {
  auto arc = Arc({1, 2}, 3, 0, 2 * kPi);
  const double length = arc->m_Length;
  arc->ArcToCircle();
  EXPECT_EQ(arc->m_Type, CircleType);
  EXPECT_TRUE(arc->IsClosed());
  EXPECT_EQ(arc->m_Length, length);
  auto line = Line({0, 0}, {1, 0});
  line->ArcToCircle();
  EXPECT_EQ(line->m_Type, LineType);
}

TEST_F(ElementGeometry, SplitCurve2dKeepsParentParameters) {
  std::unique_ptr<AcGeNurbCurve2d> curve(CubicNurbs({{0, 0}, {1, 3}, {3, -2}, {5, 1}, {7, 0}}));
  std::deque<AcGeCurve2d*> pieces;
  EXPECT_EQ(SplitCurve2d(*curve, {0.0, 0.5, 1.25, 9.0, 2.0}, pieces), StatusOk);
  ASSERT_EQ(pieces.size(), 3u);
  const double bounds[][2] = {{0.0, 0.5}, {0.5, 1.25}, {1.25, 2.0}};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::unique_ptr<AcGeCurve2d> p(pieces[i]);
    EXPECT_NEAR(p->startParam(), bounds[i][0], 1e-12);
    EXPECT_NEAR(p->endParam(), bounds[i][1], 1e-12);
    EXPECT_TRUE(p->evalPoint(0.9 * p->startParam() + 0.1 * p->endParam())
                    .isEqualTo(curve->evalPoint(0.9 * p->startParam() + 0.1 * p->endParam()), AcGeTol(1e-12, 1e-12)));
  }
  pieces.clear();
  EXPECT_EQ(SplitCurve2d(*curve, {0.0, 2.0}, pieces), StatusFailed);
  EXPECT_EQ(SplitCurve2d(*curve, {}, pieces), StatusFailed);
}

}  // namespace
