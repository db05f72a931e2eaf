// Curve queries against independent referees: dense polylines for lengths,
// the curve's own points for parameter round trips, and transformed copies
// against transformed points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/polyline3d.h"
#include "platform/db/spline.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"
#include "support/protocol_guard.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A kind of curve and its random maker. The caller owns what make returns. The name is more than a
// label: the split test skips each case with "polyline" in it, so a new case must be named with
// that in mind.
struct CurveCase {
  std::string name;
  std::function<AcDbCurve*(std::mt19937&)> make;
};

// The distribution is built anew for each call, so the state that carries over is all in rng. The
// standard leaves the distribution's algorithm open, so one seed may give other values with
// another library.
double Uniform(std::mt19937& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// Draws from a cube and keeps what falls inside the unit ball, so that directions are spread
// evenly and do not crowd towards the corners: (0.9, 0.9, 0.9) has length 1.56 and is drawn again.
// Vectors of 0.2 or shorter are dropped too, which keeps the normalising well away from a division
// by zero.
AcGeVector3d RandomUnit(std::mt19937& rng) {
  for (;;) {
    AcGeVector3d v(Uniform(rng, -1, 1), Uniform(rng, -1, 1), Uniform(rng, -1, 1));
    if (v.length() > 0.2 && v.length() <= 1.0) return v.normal();
  }
}

// Each coordinate lies within size of zero, so the points fill a cube and not a ball.
AcGePoint3d RandomPoint(std::mt19937& rng, double size) {
  return {Uniform(rng, -size, size), Uniform(rng, -size, size), Uniform(rng, -size, size)};
}

// The list is built once, but each call of make draws from the caller's generator. Adding,
// removing or reordering a case therefore changes the curves that later cases get from the same
// seed.
const std::vector<CurveCase>& Cases() {
  static const std::vector<CurveCase> cases = {
      {"line", [](std::mt19937& r) { return new AcDbLine(RandomPoint(r, 100), RandomPoint(r, 100)); }},
      {"arc",
       [](std::mt19937& r) {
         // The two angles are drawn independently, so the end angle is often below the start angle
         // and the arc runs through angle zero.
         return new AcDbArc(RandomPoint(r, 100), RandomUnit(r), Uniform(r, 0.5, 50), Uniform(r, 0, 2 * kPi),
                            Uniform(r, 0, 2 * kPi));
       }},
      {"circle", [](std::mt19937& r) { return new AcDbCircle(RandomPoint(r, 100), RandomUnit(r), Uniform(r, 0.5, 50)); }},
      {"ellipse arc",
       [](std::mt19937& r) {
         const AcGeVector3d n = RandomUnit(r);
         // Turning a perpendicular of n about n keeps the major axis in the ellipse's plane at a
         // random direction. The radius ratio below stays between 0.1 and 1, so the minor axis is
         // never the longer one.
         const AcGeVector3d major = n.perpVector().rotateBy(Uniform(r, 0, 2 * kPi), n) * Uniform(r, 1, 40);
         return new AcDbEllipse(RandomPoint(r, 100), n, major, Uniform(r, 0.1, 1.0), Uniform(r, 0, 2 * kPi),
                                Uniform(r, 0, 2 * kPi));
       }},
      {"lightweight polyline",
       [](std::mt19937& r) {
         auto* p = new AcDbPolyline;
         p->setNormal(RandomUnit(r));
         p->setElevation(Uniform(r, -10, 10));
         // Gives two to six vertices.
         const int n = 2 + static_cast<int>(r() % 5);
         // The steps of 10 with at most 3 of jitter either way keep neighbours at least 4 apart in
         // x, so no segment has zero length. About half the segments are straight; the others are
         // arcs, and a bulge beyond 1 makes one larger than a half circle.
         for (int i = 0; i < n; ++i)
           p->addVertexAt(i, AcGePoint2d(i * 10 + Uniform(r, -3, 3), Uniform(r, -10, 10)),
                          r() % 2 ? Uniform(r, -1.5, 1.5) : 0.0);
         p->setClosed(r() % 2 == 0);
         return p;
       }},
      {"2d polyline",
       [](std::mt19937& r) {
         auto* p = new AcDb2dPolyline;
         p->setNormal(RandomUnit(r));
         // Vertices are 7 apart in x, and bulges between -1 and 1 keep each arc to a half circle
         // at most.
         for (int i = 0; i < 4; ++i) p->appendVertex(AcGePoint2d(i * 7.0, Uniform(r, -5, 5)), Uniform(r, -1, 1));
         return p;
       }},
      {"rational spline",
       [](std::mt19937& r) {
         // Cubic, clamped, with an inner double knot and uneven weights.
         std::vector<AcGePoint3d> ctrl;
         std::vector<double> weights;
         // Seven control points of degree 3 need 7 + 3 + 1 = 11 knots, which is what the list
         // below holds. The double knot at 2 lowers the smoothness there from second to first
         // derivative. All weights are positive.
         for (int i = 0; i < 7; ++i) {
           ctrl.push_back(AcGePoint3d(i * 5.0, 0, 0) + RandomPoint(r, 4).asVector());
           weights.push_back(Uniform(r, 0.5, 2.0));
         }
         return new AcDbSpline(3, ctrl, {0, 0, 0, 0, 1, 2, 2, 3.5, 3.5, 3.5, 3.5}, weights);
       }},
      {"spline of many spans over a narrow knot range",
       [](std::mt19937& r) {
         // Knots a few thousandths apart far from zero, as drawings often
         // hold them: lengths must not depend on the knots' scale.
         std::vector<AcGePoint3d> ctrl;
         // Forty control points need 44 knots: four at 1000, 36 inner ones 0.003 apart, and four
         // at 1000.111. The whole range is thus 0.111 wide for a curve more than a hundred units
         // long.
         for (int i = 0; i < 40; ++i) ctrl.push_back(AcGePoint3d(i * 3.0, 2.0 * std::sin(i * 0.7), 0) + RandomPoint(r, 1).asVector());
         std::vector<double> knots(4, 1000.0);
         for (int i = 1; i <= 36; ++i) knots.push_back(1000.0 + 0.003 * i);
         knots.insert(knots.end(), 4, 1000.0 + 0.003 * 37);
         return new AcDbSpline(3, ctrl, knots);
       }},
      {"3d polyline",
       [](std::mt19937& r) {
         std::vector<AcGePoint3d> v;
         for (int i = 0; i < 5; ++i) v.push_back(RandomPoint(r, 30));
         return new AcDb3dPolyline(v, r() % 2 == 0);
       }},
  };
  return cases;
}

// Callers want lo and hi as much as the width. The statuses are not looked at, so a curve passed
// here must have a valid range.
double Span(const AcDbCurve& c, double& lo, double& hi) {
  c.getStartParam(lo);
  c.getEndParam(hi);
  return hi - lo;
}

AcGePoint3d PointAt(const AcDbCurve& c, double t) {
  AcGePoint3d p;
  // This is an EXPECT because ASSERT cannot be used in a function that returns a value. After a
  // failure the test goes on with a default point.
  EXPECT_EQ(c.getPointAtParam(t, p), Acad::eOk) << t;
  return p;
}

// The referee for lengths: a dense polyline through the curve's points,
// with the vertices of polylines (whole parameters) among them.
double BruteLength(const AcDbCurve& c, double lo, double hi, int n = 20000) {
  std::vector<double> ts;
  // Both ends are among the samples, so the first chord has length zero.
  for (int i = 0; i <= n; ++i) ts.push_back(lo + (hi - lo) * i / n);
  for (double k = std::ceil(lo); k < hi; k += 1.0) ts.push_back(k);
  std::sort(ts.begin(), ts.end());
  // Chords never exceed the curve, so the sum approaches the length from below. For a full circle
  // the relative error is about (2 pi / n)^2 / 24: near 4e-9 with 20000 samples and 1e-7 with
  // 4000, both within the 1e-6 the tests allow.
  double len = 0.0;
  AcGePoint3d prev = PointAt(c, lo);
  for (double t : ts) {
    const AcGePoint3d p = PointAt(c, t);
    len += p.distanceTo(prev);
    prev = p;
  }
  return len;
}

using Curves = ProtocolCheckedTest;

TEST_F(Curves, ParametersPointsAndDistancesAgree) {
  // A fixed seed makes a failure repeatable, and the trace below names the case and trial it came
  // from.
  std::mt19937 rng(20240611);
  for (const CurveCase& cc : Cases()) {
    for (int trial = 0; trial < 12; ++trial) {
      std::unique_ptr<AcDbCurve> c(cc.make(rng));
      SCOPED_TRACE(cc.name + " #" + std::to_string(trial));
      double lo = 0, hi = 0;
      Span(*c, lo, hi);
      AcGePoint3d s, e;
      ASSERT_EQ(c->getStartPoint(s), Acad::eOk);
      ASSERT_EQ(c->getEndPoint(e), Acad::eOk);
      EXPECT_LT(s.distanceTo(PointAt(*c, lo)), 1e-12);
      EXPECT_LT(e.distanceTo(PointAt(*c, hi)), 1e-12);
      // The flag has to agree with the geometry in both directions: ends that meet without the
      // flag fail as well.
      EXPECT_EQ(c->isClosed(), s.distanceTo(e) < 1e-9) << "closed flag against the end points";

      double total = 0;
      ASSERT_EQ(c->getDistAtParam(hi, total), Acad::eOk);
      EXPECT_NEAR(total, BruteLength(*c, lo, hi), 1e-6 * std::max(1.0, total));
      for (int k = 1; k < 8; ++k) {
        // Eighths of the range, moved by up to a hundredth of it. The parameters stay between
        // 0.115 and 0.885 of the way, so the jitter can't push them past an end.
        const double t = lo + (hi - lo) * k / 8.0 + Uniform(rng, -0.01, 0.01) * (hi - lo);
        const AcGePoint3d p = PointAt(*c, t);
        double back = 0;
        ASSERT_EQ(c->getParamAtPoint(p, back), Acad::eOk);
        // Points are compared, not parameters, because a curve that crosses itself may rightly
        // answer with another parameter for the same place.
        EXPECT_LT(PointAt(*c, back).distanceTo(p), 1e-8);
        double d = 0, t2 = 0;
        ASSERT_EQ(c->getDistAtParam(t, d), Acad::eOk);
        EXPECT_NEAR(d, BruteLength(*c, lo, t, 4000), 1e-6 * std::max(1.0, total));
        // Runs the distance back to a parameter, so the two distance queries must be inverses of
        // each other.
        ASSERT_EQ(c->getParamAtDist(d, t2), Acad::eOk);
        EXPECT_LT(PointAt(*c, t2).distanceTo(p), 1e-7 * std::max(1.0, total));
      }
      // Far off the curve, and outside the parameter range.
      AcGePoint3d off = PointAt(*c, 0.5 * (lo + hi));
      AcGeVector3d away;
      AcGePlane plane;
      AcDb::Planarity planarity;
      c->getPlane(plane, planarity);
      // A step along the plane's normal leaves a planar curve for certain, whereas a step within
      // the plane might land on another stretch of it. Lines and non-planar curves have no such
      // normal, so they get a fixed slanting direction.
      away = planarity == AcDb::kPlanar ? plane.normal() : AcGeVector3d(0.3, -0.2, 0.9);
      double dummy;
      EXPECT_EQ(c->getParamAtPoint(off + away * 0.01, dummy), Acad::ePointNotOnEntity);
      AcGePoint3d p;
      // Parameters past either end are refused and not wrapped round, even for closed curves. The
      // added 1e-3 keeps the overshoot clear of rounding on short ranges.
      EXPECT_EQ(c->getPointAtParam(hi + 0.01 * (hi - lo) + 1e-3, p), Acad::eInvalidInput);
      EXPECT_EQ(c->getDistAtParam(lo - 0.01 * (hi - lo) - 1e-3, dummy), Acad::eInvalidInput);
    }
  }
}

TEST_F(Curves, TransformedCurvesPassThroughTransformedPoints) {
  std::mt19937 rng(7);
  for (const CurveCase& cc : Cases()) {
    for (int trial = 0; trial < 10; ++trial) {
      std::unique_ptr<AcDbCurve> c(cc.make(rng));
      SCOPED_TRACE(cc.name + " #" + std::to_string(trial));
      // Rotation, uniform scale, a mirror now and then, and a move.
      AcGeMatrix3d m = AcGeMatrix3d::translation(RandomPoint(rng, 50).asVector()) *
                       AcGeMatrix3d::rotation(Uniform(rng, 0, 2 * kPi), RandomUnit(rng)) *
                       AcGeMatrix3d::scaling(Uniform(rng, 0.2, 5));
      // The mirror is the rightmost factor, so it acts on a point first. Trials 0, 3, 6 and 9 get
      // one, which covers transforms that reverse orientation.
      if (trial % 3 == 0) m = m * AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, RandomUnit(rng)));
      // The original stays untouched as the reference; just the clone is moved.
      std::unique_ptr<AcDbCurve> moved(static_cast<AcDbCurve*>(c->clone()));
      double lo, hi, mlo, mhi, before = 0;
      Span(*moved, mlo, mhi);
      moved->getDistAtParam(mhi, before);  // measured before the move: a length kept from it would show
      ASSERT_EQ(moved->transformBy(m), Acad::eOk);
      Span(*c, lo, hi);
      // The range is read again because a transform may change the parameters, as for an arc whose
      // angles are measured from another axis.
      Span(*moved, mlo, mhi);
      for (int k = 0; k <= 10; ++k) {
        const AcGePoint3d target = m * PointAt(*c, lo + (hi - lo) * k / 10);
        double t = 0;
        ASSERT_EQ(moved->getParamAtPoint(target, t), Acad::eOk) << k;
        // On a closed curve the start and end are one point, so k = 0 may come back as either end
        // of the range and the fractions can't be compared.
        if (!c->isClosed()) {
          // Open curves keep their direction: parameters grow alike.
          EXPECT_NEAR((t - mlo) / (mhi - mlo), k / 10.0, 1e-7);
        }
      }
      double len = 0, mlen = 0;
      c->getDistAtParam(hi, len);
      moved->getDistAtParam(mhi, mlen);
      // The scale factor is the one expected change in length, since rotation, mirroring and
      // moving keep distances.
      EXPECT_NEAR(mlen, len * m.scale(), 1e-7 * mlen);
    }
  }
}

TEST_F(Curves, SplitPiecesChainAndCoverTheCurve) {
  std::mt19937 rng(99);
  for (const CurveCase& cc : Cases()) {
    if (cc.name.find("polyline") != std::string::npos) continue;  // polylines are exploded, not split
    for (int trial = 0; trial < 10; ++trial) {
      std::unique_ptr<AcDbCurve> c(cc.make(rng));
      SCOPED_TRACE(cc.name + " #" + std::to_string(trial));
      double lo, hi;
      Span(*c, lo, hi);
      std::vector<double> params;
      const int n = 1 + static_cast<int>(rng() % 4);
      // The cuts are left unsorted on purpose of the check below: the pieces must still come back
      // in order along the curve.
      for (int i = 0; i < n; ++i) params.push_back(Uniform(rng, lo, hi));
      params.push_back(lo);  // an end of an open curve is passed over
      AcDbVoidPtrArray pieces;
      ASSERT_EQ(c->getSplitCurves(params, pieces), Acad::eOk);
      // n cuts: n + 1 pieces of an open curve; a closed one also has lo as a cut.
      EXPECT_EQ(pieces.size(), static_cast<std::size_t>(n) + 1);
      double total = 0, sum = 0;
      c->getDistAtParam(hi, total);
      AcGePoint3d prevEnd;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The array holds raw pointers, and each piece is owned and freed by its own turn of the
        // loop.
        std::unique_ptr<AcDbCurve> piece(static_cast<AcDbCurve*>(pieces[i]));
        // Part of a circle can't be a circle, so it becomes an arc. Other curves keep their class.
        EXPECT_EQ(piece->isA(), c->isA() == AcDbCircle::desc() ? AcDbArc::desc() : c->isA());
        double plo, phi, len;
        Span(*piece, plo, phi);
        piece->getDistAtParam(phi, len);
        sum += len;
        AcGePoint3d ps, pe;
        piece->getStartPoint(ps);
        piece->getEndPoint(pe);
        if (i > 0) {
          // Each piece must begin where the one before it ended, which tests the order and leaves
          // no gaps. The lengths added up below then show that nothing is covered twice.
          EXPECT_LT(ps.distanceTo(prevEnd), 1e-8);
        }
        prevEnd = pe;
        double t;
        EXPECT_EQ(c->getParamAtPoint(PointAt(*piece, 0.5 * (plo + phi)), t), Acad::eOk);
      }
      EXPECT_NEAR(sum, total, 1e-8 * std::max(1.0, total));
    }
  }
}

TEST_F(Curves, SplitNeedsAParameterInside) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcDbVoidPtrArray pieces;
  // 0 and 10 are the ends of the line and 12 lies outside, so no cut is left. The call fails and
  // the array stays empty.
  EXPECT_EQ(line.getSplitCurves({0.0, 10.0, 12.0}, pieces), Acad::eInvalidInput);
  EXPECT_TRUE(pieces.empty());
  AcDbCircle circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1);
  // One cut of a closed curve: one piece all the way round.
  ASSERT_EQ(circle.getSplitCurves({1.0}, pieces), Acad::eOk);
  ASSERT_EQ(pieces.size(), 1u);
  std::unique_ptr<AcDbArc> arc(static_cast<AcDbArc*>(pieces[0]));
  // The cut at 1.0 becomes the arc's start, and its sweep is the full turn, not zero, although its
  // end points coincide.
  EXPECT_NEAR(arc->sweep(), 2 * kPi, 1e-12);
  EXPECT_NEAR(arc->startAngle(), 1.0, 1e-15);
}

}  // namespace

namespace {

// A closed cubic: clamped with its first and last control points equal, and
// periodic (uniform knots, the first three control points repeated at the end).
std::vector<std::unique_ptr<AcDbSpline>> ClosedSplines() {
  std::vector<std::unique_ptr<AcDbSpline>> out;
  const std::vector<AcGePoint3d> ring = {{0, 0, 0}, {10, 0, 1}, {12, 8, 0}, {3, 12, -1}, {-4, 6, 0}};
  std::vector<AcGePoint3d> clamped = ring;
  clamped.push_back(ring[0]);
  // Six control points of degree 3 take ten knots. The first and last weights are equal, as the
  // end points are.
  out.emplace_back(new AcDbSpline(3, clamped, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, {1, 2, 1, 0.5, 1, 1}));
  std::vector<AcGePoint3d> periodic = ring;
  for (int i = 0; i < 3; ++i) periodic.push_back(ring[static_cast<std::size_t>(i)]);
  std::vector<double> knots;
  // Eight control points take twelve knots, 0 to 11. The domain of such a cubic runs from knot 3
  // to knot 8, giving five spans for the five points of the ring.
  for (int i = 0; i < 12; ++i) knots.push_back(i);
  out.emplace_back(new AcDbSpline(3, periodic, knots, {}, true));
  return out;
}

TEST_F(Curves, ClosedSplineSplitsRoundItsSeam) {
  for (const auto& spline : ClosedSplines()) {
    ASSERT_TRUE(spline->isClosed());
    double lo, hi, total;
    spline->getStartParam(lo);
    spline->getEndParam(hi);
    spline->getDistAtParam(hi, total);
    // The sets cover a single cut, two inner cuts, a cut right on the seam, and cuts out of order.
    for (const std::vector<double>& cutsFraction :
         std::vector<std::vector<double>>{{0.3}, {0.25, 0.7}, {0.0, 0.5}, {0.9, 0.1, 0.5}}) {
      std::vector<double> cuts;
      for (double f : cutsFraction) cuts.push_back(lo + f * (hi - lo));
      AcDbVoidPtrArray raw;
      ASSERT_EQ(spline->getSplitCurves(cuts, raw), Acad::eOk);
      // A closed curve gives as many pieces as cuts. With 0.25 and 0.7, one piece lies between
      // them and the other runs from 0.7 through the seam to 0.25.
      ASSERT_EQ(raw.size(), cuts.size());
      double sum = 0;
      for (void* p : raw) {
        std::unique_ptr<AcDbSpline> piece(static_cast<AcDbSpline*>(p));
        double a, b, len;
        piece->getStartParam(a);
        piece->getEndParam(b);
        piece->getDistAtParam(b, len);
        sum += len;
        // Sampling the whole piece, ends included, also tests the stretch beyond the seam, where
        // the piece's own parameters need not match the spline's.
        for (int k = 0; k <= 8; ++k) {
          AcGePoint3d q;
          piece->getPointAtParam(a + (b - a) * k / 8, q);
          double t;
          EXPECT_EQ(spline->getParamAtPoint(q, t), Acad::eOk);
        }
      }
      EXPECT_NEAR(sum, total, 1e-8 * total);
    }
  }
}

}  // namespace

namespace {

TEST_F(Curves, SplineKeepsItsDataAndTellsItsPlane) {
  AcDbSpline null;
  EXPECT_TRUE(null.isNull());
  int degree;
  bool rational, closed, periodic;
  std::vector<AcGePoint3d> ctrl;
  std::vector<double> knots, weights;
  double ctrlTol, knotTol;
  EXPECT_NE(null.getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol),
            Acad::eOk);

  // Four control points of degree 2 need 4 + 2 + 1 = 7 knots. The same vector serves the three
  // splines below.
  const std::vector<double> k = {0, 0, 0, 1, 2, 2, 2};
  AcDbSpline flat(2, {{0, 0, 5}, {1, 2, 5}, {3, 1, 5}, {4, 4, 5}}, k, {1, 3, 1, 1});
  ASSERT_EQ(flat.getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol), Acad::eOk);
  EXPECT_EQ(degree, 2);
  EXPECT_TRUE(rational);
  // Knots and weights must come back exactly as given, so they are compared without a tolerance.
  EXPECT_EQ(knots, k);
  EXPECT_EQ(weights, (std::vector<double>{1, 3, 1, 1}));
  AcGePlane plane;
  AcDb::Planarity planarity;
  ASSERT_EQ(flat.getPlane(plane, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kPlanar);
  // Parallel is enough, because the normal may point either way.
  EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kZAxis));
  EXPECT_NEAR(plane.signedDistanceTo(AcGePoint3d(0, 0, 5)), 0, 1e-12);

  // The first three control points lie in z = 0 and the fourth leaves it, so no single plane holds
  // them all.
  AcDbSpline twisted(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}, k);
  twisted.getPlane(plane, planarity);
  EXPECT_EQ(planarity, AcDb::kNonPlanar);
  // The points are unevenly spaced but all on one line, which fixes no plane.
  AcDbSpline straight(2, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, k);
  straight.getPlane(plane, planarity);
  EXPECT_EQ(planarity, AcDb::kLinear);

  // Bad counts are refused; a bad number comes in and the queries refuse it.
  AcDbSpline bad;
  // The five knots do match two control points of degree 2; what fails is the number of points, as
  // degree 2 needs at least three.
  EXPECT_EQ(bad.setNurbsData(2, false, false, false, {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0, 1, 1}, {}), Acad::eInvalidInput);
  ASSERT_EQ(bad.setNurbsData(2, false, false, false, {{0, 0, 0}, {1, std::nan(""), 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1},
                             {}),
            Acad::eOk);
  AcGePoint3d start;
  // A clamped curve starts at its first control point, so the nan in the second one does not reach
  // this query.
  EXPECT_EQ(bad.getStartPoint(start), Acad::eOk);
  EXPECT_EQ(start, AcGePoint3d(0, 0, 0));
  ASSERT_EQ(bad.getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol), Acad::eOk);
  EXPECT_TRUE(std::isnan(ctrl[1].y));
  ASSERT_EQ(bad.setNurbsData(2, false, false, false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                             {0, 0, 0, std::nan(""), 1, 1}, {}),
            Acad::eOk);
  double t;
  // For degree 2 with three control points the domain ends at knot 3, which is where the nan sits.
  EXPECT_EQ(bad.getEndParam(t), Acad::eDegenerateGeometry);
}

}  // namespace
