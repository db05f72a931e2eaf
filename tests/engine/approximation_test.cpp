/*
 * Checks how curves are cut into simpler pieces: point lists into lines and arcs, splines and
 * ellipses into samples, and sampled splines back into fewer points. The tolerances are shared
 * state, and an element takes its samples when it is made, so they must be set before any element
 * is built. Expected pieces are compared with their order and direction. Sample lists are checked
 * against the curve, their search tree and their box.
 */
#include "engine/approximation.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/element_list.h"
#include "engine_test_support.h"

namespace {

using namespace enginetest;

// The tolerance is set anew before each test, because SampleCountIsBounded lowers it to 1e-9 and
// the change would otherwise reach the tests after it.
struct Approximation : ::testing::Test {
  void SetUp() override { SetTolerances(0.01); }
};

// Keeps the order of the elements and of the ends within each, so a comparison also catches a
// piece that runs backwards or comes out of turn.
std::vector<std::vector<AcGePoint2d>> EndsOf(const ElementList& list) {
  std::vector<std::vector<AcGePoint2d>> out;
  for (const CTndElement* e : list) {
    std::deque<AcGePoint2d> ends;
    e->GetEndPoints(ends);
    out.emplace_back(ends.begin(), ends.end());
  }
  return out;
}

TEST_F(Approximation, PolylineToElements) {
  {
    // The ratio 4 exceeds 2.5: a line to the near point first.
    ElementList out;
    EXPECT_EQ(PolylineToElements({{0, 0}, {1, 0}, {5, 0}}, out), StatusOk);
    const auto ends = EndsOf(out);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], (std::vector<AcGePoint2d>{{0, 0}, {1, 0}}));
    EXPECT_EQ(ends[1], (std::vector<AcGePoint2d>{{1, 0}, {5, 0}}));
  }
  {
    // e = 1 is at least 0.4 x 2: two lines, P1-P2 then P0-P1.
    ElementList out;
    PolylineToElements({{0, 0}, {1, 1}, {2, 0}}, out);
    const auto ends = EndsOf(out);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], (std::vector<AcGePoint2d>{{1, 1}, {2, 0}}));
    EXPECT_EQ(ends[1], (std::vector<AcGePoint2d>{{0, 0}, {1, 1}}));
  }
  {
    // A gentle bend: one arc given counter-clockwise, from (2, 0) to (0, 0).
    ElementList out;
    // The middle point stands 0.3 off a chord of 2, less than 0.4 x 2 = 0.8, and the two sides are
    // equally long, so neither rule for splitting applies. From (0, 0) over (1, 0.3) to (2, 0) the
    // path turns clockwise, hence the swapped ends and the positive bulge.
    PolylineToElements({{0, 0}, {1, 0.3}, {2, 0}}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front()->m_Type, ArcType);
    const auto ends = EndsOf(out);
    EXPECT_TRUE(ends[0][0].isEqualTo({2, 0}, AcGeTol(1e-12, 1e-12)));
    EXPECT_TRUE(ends[0][1].isEqualTo({0, 0}, AcGeTol(1e-12, 1e-12)));
    EXPECT_TRUE(out.front()->GetCurve()->isOn({1, 0.3}, AcGeTol(1e-12, 1e-12)));
    EXPECT_GT(out.front()->GetBulge(), 0.0);
  }
  {
    // Nearly straight: one line over both pieces.
    ElementList out;
    // The middle point is only 0.0005 off the chord, far below the 0.01 set by the fixture, so it
    // is dropped and the line runs from the first point to the last.
    PolylineToElements({{0, 0}, {1, 0.0005}, {2, 0}}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(EndsOf(out)[0], (std::vector<AcGePoint2d>{{0, 0}, {2, 0}}));
  }
  {
    // Repeated points make no pieces of no length.
    ElementList out;
    // Only the state of the pieces is checked here, not their number: a piece between two equal
    // points would have no length and be marked invalid.
    PolylineToElements({{0, 0}, {0, 0}, {0, 0}, {1, 0}}, out);
    for (const CTndElement* e : out) EXPECT_FALSE(e->m_Invalid);
  }
  ElementList out;
  // A single point has no second end to draw to, so the call reports failure.
  EXPECT_EQ(PolylineToElements({{0, 0}}, out), StatusFailed);
}

TEST_F(Approximation, SimplifySplinePolyline) {
  PointList collinear{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  // The list is edited in place. Inner points on the straight run go, while the first and last
  // points stay.
  EXPECT_EQ(SimplifySplinePolyline(collinear, 0.01), StatusOk);
  EXPECT_EQ(collinear, (PointList{{0, 0}, {3, 0}}));
  // A corner stays.
  PointList corner{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
  SimplifySplinePolyline(corner, 0.01);
  EXPECT_EQ(corner, (PointList{{0, 0}, {2, 0}, {2, 2}}));
  PointList two{{0, 0}, {1, 0}};
  // Two points leave no inner point to drop, and the call answers StatusFailed, so a caller must
  // not take that status for a damaged list.
  EXPECT_EQ(SimplifySplinePolyline(two, 0.01), StatusFailed);
}

// Samples of a spline lie on it, at equal parameter steps worth 3 x
// m_MainFuzz of length on average; the tree answers nearest queries with the
// sample's own index (brute force as referee).
TEST_F(Approximation, SplineSamplesAndTheirTree) {
  auto spline = Spline({{0, 0}, {1, 2}, {3, -1}, {4, 1}, {6, 0}});
  const AcGeCurve2d& c = *spline->GetCurve();
  ASSERT_GT(spline->GetSamples().size(), 100u);
  const double step = 3 * m_MainFuzz;
  const double dt = spline->GetSamples()[1].m_Param - spline->GetSamples()[0].m_Param;
  // The last sample is left out of the comparison, because it is placed at the end of the curve
  // and its step may differ from the others. It is checked on its own below.
  for (std::size_t i = 1; i + 1 < spline->GetSamples().size(); ++i) {
    EXPECT_NEAR(spline->GetSamples()[i].m_Param - spline->GetSamples()[i - 1].m_Param, dt, 1e-12);
    EXPECT_EQ(spline->GetSamples()[i].m_Point, c.evalPoint(spline->GetSamples()[i].m_Param));
  }
  EXPECT_EQ(spline->GetSamples().back().m_Param, c.endParam());
  // The parameter step times the length per unit of parameter is the average distance between
  // samples. Single distances can differ, since a spline does not run at an even speed.
  EXPECT_NEAR(dt * spline->GetLength() / (c.endParam() - c.startParam()), step, 1e-12);
  EXPECT_EQ(spline->GetSampleTree().size(), spline->GetSamples().size());
  // The fixed seed gives the same 50 query points each time, so a failure can be repeated.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1, 6);
  for (int k = 0; k < 50; ++k) {
    const AcGePoint2d q(u(rng), u(rng));
    std::vector<SampleTreeValue> hit;
    spline->GetSampleTree().query(boost::geometry::index::nearest(q, 1), std::back_inserter(hit));
    ASSERT_EQ(hit.size(), 1u);
    double best = 1e300;
    for (const CTndSample& s : spline->GetSamples()) best = std::min(best, s.m_Point.distanceTo(q));
    // Distances are compared and not indices, because two samples can be equally near. The index
    // is then checked by looking up the sample it names.
    EXPECT_DOUBLE_EQ(hit[0].first.distanceTo(q), best);
    EXPECT_EQ(spline->GetSamples()[hit[0].second].m_Point, hit[0].first);
  }
  // The box is the samples' envelope.
  const BgBox box = spline->GetExtents();
  // covered_by counts the border as inside. The outermost samples lie right on the edge of the box
  // and would fail a strict test.
  for (const CTndSample& s : spline->GetSamples()) EXPECT_TRUE(boost::geometry::covered_by(s.m_Point, box));
}

TEST_F(Approximation, EllipseSamplesAreThinnedWhereFlat) {
  auto ellipse = Ellipse({0, 0}, {1, 0}, 10, 1);
  const std::size_t samples = ellipse->GetSamples().size();
  // The right side is the count that even steps of 3 x m_MainFuzz would give. The long flat sides
  // of a 10 by 1 ellipse need fewer, so the real count must stay below it, with the parameters
  // still rising.
  EXPECT_LT(samples, static_cast<std::size_t>(ellipse->GetLength() / (3 * m_MainFuzz)));
  for (std::size_t i = 1; i < samples; ++i)
    EXPECT_LT(ellipse->GetSamples()[i - 1].m_Param, ellipse->GetSamples()[i].m_Param);
  std::vector<double> params{0.0, 1.0};
  // Two parameters are just the ends, with nothing between them to thin out.
  EXPECT_EQ(ellipse->ThinDivisionParams(params), StatusFailed);
}

// A tolerance far too small for the drawing cannot make an element ask for
// an unbounded number of samples.
TEST_F(Approximation, SampleCountIsBounded) {
  SetTolerances(1e-9);
  auto ellipse = Ellipse({0, 0}, {1, 0}, 1000, 600);
  // The outline is longer than 4000, so steps of 3e-9 would call for more than 1e12 samples. The
  // limit must hold, yet more than two samples have to remain.
  EXPECT_LE(ellipse->GetSamples().size(), MaxDivisionCount);
  EXPECT_GT(ellipse->GetSamples().size(), 2u);
  auto spline = Spline({{0, 0}, {1000, 2000}, {3000, -1000}, {4000, 1}});
  // The spline may have one sample more than the limit, because n steps have n + 1 ends.
  EXPECT_LE(spline->GetSamples().size(), MaxDivisionCount + 1);
}

TEST_F(Approximation, LengthAndParamTol) {
  // Both values start at 1 so that the null curve has to write the zeros itself.
  double length = 1, tol = 1;
  ComputeLengthAndParamTol(nullptr, length, tol);
  EXPECT_EQ(length, 0.0);
  EXPECT_EQ(tol, 0.0);
  AcGeCircArc2d arc({0, 0}, 2, 0, 3);
  ComputeLengthAndParamTol(&arc, length, tol);
  EXPECT_NEAR(length, 6.0, 1e-12);
  // The tolerance is the change in parameter that moves 1e-5 along the curve: the range of 3 over
  // the length of 2 x 3 = 6, times 1e-5, gives 5e-6.
  EXPECT_NEAR(tol, 3 * 1e-5 / 6.0, 1e-18);
}

}  // namespace
