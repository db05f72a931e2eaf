// Elements made from host curves: types, links, intervals and boxes, and the
// rule that holds them together: while linked, the host curve and the 2D
// curve give the same point the same parameter.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "engine/approximation.h"
#include "engine/element_geometry.h"
#include "engine_test_support.h"
#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/point.h"
#include "platform/db/spline.h"
#include "host/settings.h"
#include "support/protocol_guard.h"

namespace {

using namespace enginetest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct HostElements : ProtocolCheckedTest {
  void SetUp() override { SetTolerances(0.01); }
  void TearDown() override {
    for (AcRxObject* o : curves) delete o;
    ProtocolCheckedTest::TearDown();
  }
  CurvePosition Add(AcDbEntity* e) { return curves.insert(curves.end(), e); }
  CurveList curves;
};

// Host and 2D curve agree on every parameter of the interval.
void ExpectSameParameterisation(const CTndElement& e, const AcDbCurve& host) {
  ASSERT_NE(e.GetCurve(), nullptr);
  double sp = 0, ep = 0;
  host.getStartParam(sp);
  host.getEndParam(ep);
  AcGeInterval iv;
  e.GetCurve()->getInterval(iv);
  EXPECT_NEAR(iv.lowerBound(), sp, 1e-12);
  EXPECT_NEAR(iv.upperBound(), ep, 1e-12);
  for (int k = 0; k <= 16; ++k) {
    const double t = sp + (ep - sp) * k / 16.0;
    AcGePoint3d p;
    ASSERT_EQ(host.getPointAtParam(t, p), Acad::eOk);
    const AcGePoint2d q = e.GetCurve()->evalPoint(t);
    EXPECT_NEAR(q.x, p.x, 1e-9) << t;
    EXPECT_NEAR(q.y, p.y, 1e-9) << t;
    // And the element answers from the host while linked.
    EXPECT_TRUE(e.GetPointAtParam(t).isEqualTo({p.x, p.y}, AcGeTol(1e-9, 1e-9)));
  }
}

TEST_F(HostElements, EveryClassGivesItsTypeLinkAndParameters) {
  const AcGeVector3d up(0, 0, 1), down(0, 0, -1);
  struct Case {
    AcDbCurve* host;
    ElementType type;
    bool linked;
  } cases[] = {
      {new AcDbLine({1, 1, 0}, {4, 5, 0}), LineType, false},
      {new AcDbArc({2, 3, 0}, up, 4, 0.5, 2.0), ArcType, true},
      {new AcDbArc({2, 3, 0}, up, 4, 5.0, 1.0), ArcType, true},  // across angle 0
      {new AcDbCircle({-1, 2, 0}, up, 3), CircleType, true},
      {new AcDbEllipse({0, 0, 0}, up, {3, 4, 0}, 0.4, 0.3, 4.0), EllipseType, true},
      {new AcDbEllipse({1, 1, 0}, up, {-2, 0, 0}, 0.5), EllipseType, true},
      // A thin elliptical arc whose end angle lies past 2 pi (as drawings store them).
      {new AcDbEllipse({49.6, 36.4, 0}, up, {16.7, 7.0, 0}, 0.17, 5.43, 7.93), EllipseType, true},
      // An ellipse facing -Z: its minor axis lies clockwise of the major.
      {new AcDbEllipse({1, 1, 0}, down, {2, 1, 0}, 0.5, 1.0, 5.0), EllipseType, true},
  };
  for (const Case& c : cases) {
    CTndElement e(Add(c.host));
    SCOPED_TRACE(c.type);
    EXPECT_FALSE(e.m_Invalid);
    EXPECT_EQ(e.m_Type, c.type);
    EXPECT_EQ(e.IsLinked(), c.linked);
    EXPECT_EQ(e.GetSourceEntity() != nullptr, c.linked);
    EXPECT_GT(e.m_Id, 0);
    double ep = 0, length = 0;
    c.host->getEndParam(ep);
    c.host->getDistAtParam(ep, length);
    EXPECT_NEAR(e.GetLength(), length, 1e-9 * (1 + length));
    if (c.type != LineType) ExpectSameParameterisation(e, *c.host);
    // The box holds the curve (boxes of ellipses are their samples' envelope).
    const BgBox box = e.GetExtents();
    double sp = 0;
    c.host->getStartParam(sp);
    for (int k = 0; k <= 64; ++k) {
      AcGePoint3d p;
      c.host->getPointAtParam(sp + (ep - sp) * k / 64.0, p);
      const double slack = c.type == EllipseType ? 3 * m_MainFuzz : 1e-9;
      EXPECT_GE(p.x, MinX(box) - slack);
      EXPECT_LE(p.x, MaxX(box) + slack);
      EXPECT_GE(p.y, MinY(box) - slack);
      EXPECT_LE(p.y, MaxY(box) + slack);
    }
    std::deque<AcGePoint2d> ends;
    EXPECT_EQ(e.GetEndPoints(ends), StatusOk);
    AcGePoint3d s;
    c.host->getStartPoint(s);
    EXPECT_TRUE(ends.front().isEqualTo({s.x, s.y}, AcGeTol(1e-9, 1e-9)));
    EXPECT_EQ(e.IsClosed(), c.host->isClosed());
  }
}

TEST_F(HostElements, ShortCurvesBecomePointsAtTheirStart) {
  const double sub = m_SubFuzz;
  struct Case {
    AcDbCurve* host;
    ElementType type;
  } cases[] = {
      {new AcDbLine({1, 1, 0}, {1 + sub, 1, 0}), PointType},        // exactly m_SubFuzz counts as short
      {new AcDbLine({1, 1, 0}, {1 + 1.01 * sub, 1, 0}), LineType},
      {new AcDbArc({0, 0, 0}, {0, 0, 1}, 0.0001, 0.0, 1.0), PointType},
      {new AcDbCircle({5, 5, 0}, {0, 0, 1}, sub / 10), PointType},
  };
  for (const Case& c : cases) {
    CTndElement e(Add(c.host));
    EXPECT_EQ(e.m_Type, c.type);
    if (c.type != PointType) continue;
    AcGePoint3d s;
    c.host->getStartPoint(s);
    ASSERT_NE(e.GetPoint(), nullptr);
    EXPECT_EQ(*e.GetPoint(), AcGePoint2d(s.x, s.y));
    EXPECT_TRUE(e.IsLinked());
    EXPECT_FALSE(e.IsClosed());  // even from a closed host curve
  }
  CTndElement point(Add(new AcDbPoint({7, 8, 9})));
  EXPECT_EQ(point.m_Type, PointType);
  EXPECT_EQ(*point.GetPoint(), AcGePoint2d(7, 8));
}

TEST_F(HostElements, NaNDataGivesIdZeroAndTheNextElementTheNextId) {
  CTndElement bad(Add(new AcDbArc({0, 0, 0}, {0, 0, 1}, kNaN, 0.0, 1.0)));
  EXPECT_TRUE(bad.m_Invalid);
  EXPECT_EQ(bad.m_Id, 0);
  EXPECT_EQ(bad.GetLength(), 0.0);
  const std::int32_t last = ElementIdCounter;
  CTndElement good(Add(new AcDbLine({0, 0, 0}, {1, 0, 0})));
  EXPECT_EQ(good.m_Id, last + 1);
  CTndElement badPoint(Add(new AcDbPoint({kNaN, 0, 0})));
  EXPECT_TRUE(badPoint.m_Invalid);
}

TEST_F(HostElements, LinkedQueriesAnswerFromTheHost) {
  auto* host = new AcDbArc({0, 0, 0}, {0, 0, 1}, 2, 0.0, kPi);
  CTndElement arc(Add(host));
  double t = -1;
  EXPECT_TRUE(arc.GetParamAtPoint({0, 2}, t));
  EXPECT_NEAR(t, kPi / 2, 1e-9);
  EXPECT_FALSE(arc.GetParamAtPoint({0, 3}, t));
  AcGePoint2d mid;
  arc.GetMidPoint(mid);
  EXPECT_TRUE(mid.isEqualTo({0, 2}, AcGeTol(1e-9, 1e-9)));
  EXPECT_NEAR(arc.GetBulge(), 1.0, 1e-12);
  arc.ClearSourceEntity();
  EXPECT_FALSE(arc.IsLinked());
  EXPECT_EQ(arc.GetSourceEntity(), nullptr);
  EXPECT_TRUE(arc.GetParamAtPoint({0, 2}, t));  // now from the 2D curve
  EXPECT_NEAR(t, kPi / 2, 1e-9);
}

// Pieces of a linked arc are cut by the host, keep its parameters and carry
// no link; the host pieces are freed.
TEST_F(HostElements, LinkedArcIsSplitByTheHost) {
  CTndElement arc(Add(new AcDbArc({1, 1, 0}, {0, 0, 1}, 3, 0.5, 3.0)));
  ElementList pieces;
  ParamList params{2.0, 1.0};
  ASSERT_EQ(arc.SplitAtParams(params, pieces), StatusOk);
  ASSERT_EQ(pieces.size(), 3u);
  const double bounds[][2] = {{0.5, 1.0}, {1.0, 2.0}, {2.0, 3.0}};
  int k = 0;
  for (const CTndElement* p : pieces) {
    EXPECT_EQ(p->m_Type, ArcType);
    EXPECT_FALSE(p->IsLinked());
    AcGeInterval iv;
    p->GetCurve()->getInterval(iv);
    EXPECT_NEAR(iv.lowerBound(), bounds[k][0], 1e-9);
    EXPECT_NEAR(iv.upperBound(), bounds[k][1], 1e-9);
    ++k;
  }
  // A linked circle: two cuts give two pieces that together are the circle.
  CTndElement circle(Add(new AcDbCircle({0, 0, 0}, {0, 0, 1}, 1)));
  ElementList halves;
  ParamList two{1.0, 4.0};
  ASSERT_EQ(circle.SplitAtParams(two, halves), StatusOk);
  double total = 0;
  for (const CTndElement* p : halves) total += p->GetLength();
  EXPECT_NEAR(total, 2 * kPi, 1e-9);
}

TEST_F(HostElements, SplitHostCurveDropsParametersAtTheEnds) {
  auto* host = new AcDbLine({0, 0, 0}, {10, 0, 0});
  Add(host);
  std::list<AcRxObject*> pieces;
  EXPECT_EQ(SplitHostCurve(host, {0.0, 10.0}, pieces), StatusFailed);
  EXPECT_EQ(SplitHostCurve(host, {}, pieces), StatusFailed);
  EXPECT_EQ(SplitHostCurve(host, {0.0, 4.0, 10.0}, pieces), StatusOk);
  EXPECT_EQ(pieces.size(), 2u);
  for (AcRxObject* o : pieces) delete o;
  AcDbPoint notCurve({0, 0, 0});
  EXPECT_EQ(SplitHostCurve(&notCurve, {1.0}, pieces), StatusFailed);
}

// InitTolerances measures the run's curves once each; other entries do not count.
TEST_F(HostElements, InitTolerancesMeasuresTheCurveList) {
  for (int i = 1; i <= 1000; ++i) Add(new AcDbLine({0, double(i), 0}, {double(i), double(i), 0}));
  Add(new AcDbPoint({1, 2, 0}));
  Add(new AcDbLine({5, 5, 0}, {5, 5, 0}));  // no length
  auto saved = std::move(GlobalSettings);
  FineTolerance.setEqualPoint(0.5);
  CTndTolerance rec = InitTolerances(curves);  // no settings record: automatic
  EXPECT_EQ(GetToleranceStatus(rec), StatusOk);
  EXPECT_DOUBLE_EQ(rec.m_MaxLength, 985.5);
  EXPECT_DOUBLE_EQ(rec.m_AverageLength, 500.0);
  EXPECT_NEAR(m_MainFuzz, 0.5475, 1e-12);
  EXPECT_EQ(FineTolerance.equalPoint(), 1e-8);
  EXPECT_EQ(FineTolerance.equalVector(), 1e-8);

  GlobalSettings = std::make_unique<BoundarySettings>();
  GlobalSettings->m_tolerance_mode = 1;
  GlobalSettings->m_custom_tol_value = 0.25;
  rec = InitTolerances(curves);
  EXPECT_EQ(rec.m_Status, StatusOk);
  EXPECT_EQ(m_MainFuzz, 0.25);
  GlobalSettings->m_custom_tol_value = kNaN;
  EXPECT_EQ(InitTolerances(curves).m_Status, StatusFailed);
  EXPECT_NEAR(m_MainFuzz, 0.5475, 1e-12);
  GlobalSettings = std::move(saved);
}

// Splines from the host: curved ones stay splines (linked, same knots), a
// spline whose points keep within m_SubFuzz of its chord becomes a line, and
// a closed one never does.
TEST_F(HostElements, SplinesCurvedStraightAndClosed) {
  // m_DivCurveLength 0.07, m_SubFuzz 0.001.
  auto cubic = [](std::vector<AcGePoint3d> cps) {
    const int n = static_cast<int>(cps.size());
    std::vector<double> knots(4, 2.5);
    for (int i = 1; i < n - 3; ++i) knots.push_back(2.5 + i);
    for (int i = 0; i < 4; ++i) knots.push_back(2.5 + n - 3);
    return new AcDbSpline(3, cps, knots);
  };
  auto* curved = cubic({{0, 0, 0}, {1, 2, 0}, {3, -1, 0}, {4, 1, 0}, {6, 0, 0}});
  CTndElement e(Add(curved));
  EXPECT_EQ(e.m_Type, SplineType);
  EXPECT_TRUE(e.IsLinked());
  ExpectSameParameterisation(e, *curved);
  EXPECT_FALSE(e.GetSamples().empty());

  // Bowed by less than m_SubFuzz over its length: straight.
  auto* flat = cubic({{0, 0, 0}, {1, 0.0005, 0}, {2, 0.0005, 0}, {3, 0, 0}});
  CTndElement line(Add(flat));
  EXPECT_EQ(line.m_Type, LineType);
  EXPECT_FALSE(line.IsLinked());
  std::deque<AcGePoint2d> ends;
  line.GetEndPoints(ends);
  EXPECT_EQ(ends.front(), AcGePoint2d(0, 0));
  EXPECT_EQ(ends.back(), AcGePoint2d(3, 0));

  // Not longer than m_DivCurveLength: straight whatever its shape.
  auto* tiny = cubic({{0, 0, 0}, {0.02, 0.02, 0}, {0.04, -0.02, 0}, {0.05, 0, 0}});
  EXPECT_TRUE(IsSplineStraight(tiny));
  Add(tiny);

  // Closed (its ends meet): never straight, even when flat.
  auto* closed = cubic({{0, 0, 0}, {1, 0.0004, 0}, {2, 0, 0}, {1, -0.0004, 0}, {0, 0, 0}});
  ASSERT_TRUE(closed->isClosed());
  EXPECT_FALSE(IsSplineStraight(closed));
  CTndElement loop(Add(closed));
  EXPECT_EQ(loop.m_Type, SplineType);
  EXPECT_TRUE(loop.IsClosed());

  // A null spline has no ends: invalid, not a point at the origin.
  CTndElement none(Add(new AcDbSpline()));
  EXPECT_TRUE(none.m_Invalid);
  EXPECT_EQ(none.m_Id, 0);
}

}  // namespace
