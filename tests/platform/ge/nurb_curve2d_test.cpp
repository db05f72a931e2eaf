// NURBS curves: exact conics, knot parameters, splitting, closing, periodic data.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/ge/nurb_curve2d.h"

namespace {
constexpr double kPi = std::numbers::pi;

AcGeNurbCurve2d quarterCircle() {
  return AcGeNurbCurve2d(2, AcGeKnotVector({0, 0, 0, 1, 1, 1}), {{1, 0}, {1, 1}, {0, 1}}, {1, std::sqrt(0.5), 1});
}

TEST(NurbCurve2d, RationalQuarterCircleIsExact) {
  const AcGeNurbCurve2d q = quarterCircle();
  ASSERT_TRUE(q.isValid());
  EXPECT_TRUE(q.isRational());
  for (int i = 0; i <= 200; ++i) {
    const AcGePoint2d p = q.evalPoint(i / 200.0);
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
  }
  EXPECT_NEAR(q.length(0, 1), kPi / 2, 1e-9);
  // Half the length is at 45 degrees, which the symmetric weights put at t = 0.5.
  EXPECT_NEAR(q.paramAtLength(0, kPi / 4), 0.5, 1e-9);
  EXPECT_NEAR(q.paramOf({std::sqrt(0.5), std::sqrt(0.5)}), 0.5, 1e-12);
}

TEST(NurbCurve2d, CubicBezierHandWorked) {
  const AcGeNurbCurve2d b(3, AcGeKnotVector({0, 0, 0, 0, 1, 1, 1, 1}), {{0, 0}, {1, 2}, {3, 2}, {4, 0}});
  const AcGePoint2d m = b.evalPoint(0.5);  // (P0 + 3 P1 + 3 P2 + P3) / 8
  EXPECT_NEAR(m.x, 2.0, 1e-15);
  EXPECT_NEAR(m.y, 1.5, 1e-15);
  AcGeVector2d d[2];
  b.evalPoint(0.0, 2, d);
  EXPECT_NEAR(d[0].x, 3.0, 1e-14);  // 3 (P1 - P0)
  EXPECT_NEAR(d[0].y, 6.0, 1e-14);
  EXPECT_NEAR(d[1].x, 6.0, 1e-14);  // 6 (P2 - 2 P1 + P0)
  EXPECT_NEAR(d[1].y, -12.0, 1e-14);
  EXPECT_FALSE(b.isClosed());
  EXPECT_TRUE(b.isOn(m));
  EXPECT_NEAR(b.paramOf(m), 0.5, 1e-12);
}

TEST(NurbCurve2d, SplitPiecesKeepTheParentsParameters) {
  const AcGeNurbCurve2d c(3, AcGeKnotVector({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}),
                          {{0, 0}, {1, 3}, {2, -1}, {4, 2}, {5, 0}, {7, 1}}, {1, 2, 0.5, 1, 3, 1});
  for (double split : {0.4, 1.0, 2.5}) {
    AcGeCurve2d *a, *b;
    c.getSplitCurves(split, a, b);
    std::unique_ptr<AcGeCurve2d> pa(a), pb(b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->startParam(), 0.0);
    EXPECT_EQ(a->endParam(), split);
    EXPECT_EQ(b->startParam(), split);
    EXPECT_EQ(b->endParam(), 3.0);
    for (int i = 0; i <= 20; ++i) {
      const double ta = split * i / 20, tb = split + (3 - split) * i / 20;
      EXPECT_LE(a->evalPoint(ta).distanceTo(c.evalPoint(ta)), 1e-12) << split << " " << ta;
      EXPECT_LE(b->evalPoint(tb).distanceTo(c.evalPoint(tb)), 1e-12) << split << " " << tb;
    }
    EXPECT_NEAR(a->length(0, split) + b->length(split, 3), c.length(0, 3), 1e-11);
    // Each piece holds only the control points it needs.
    EXPECT_LT(static_cast<AcGeNurbCurve2d*>(a)->numControlPoints(), 8);
  }
}

TEST(NurbCurve2d, MakeClosedAndPeriodicData) {
  // Clamped and open: a straight closing span back to the start.
  AcGeNurbCurve2d open(2, AcGeKnotVector({0, 0, 0, 1, 2, 2, 2}), {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  EXPECT_FALSE(open.isClosed());
  const double oldLength = open.length(0, 2);
  open.makeClosed();
  EXPECT_TRUE(open.isClosed());
  EXPECT_EQ(open.startParam(), 0.0);
  EXPECT_EQ(open.endParam(), 3.0);  // one mean span more
  EXPECT_NEAR(open.length(0, 3), oldLength + 2.0, 1e-12);  // plus the segment (0, 2) to (0, 0)
  EXPECT_NEAR(open.evalPoint(2.5).x, 0.0, 1e-14);
  EXPECT_NEAR(open.evalPoint(2.5).y, 1.0, 1e-14);
  // Already closed: unchanged.
  AcGeNurbCurve2d closed = open;
  closed.makeClosed();
  EXPECT_EQ(closed.numControlPoints(), open.numControlPoints());
  // Periodic data with one knot per control point: unwrapped into a smooth closed curve.
  const AcGeNurbCurve2d per(2, AcGeKnotVector({0, 1, 2, 3, 4}), {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  ASSERT_TRUE(per.isValid());
  EXPECT_TRUE(per.isPeriodic());
  EXPECT_EQ(per.startParam(), 0.0);
  EXPECT_EQ(per.endParam(), 4.0);
  EXPECT_TRUE(per.isClosed());
  AcGeVector2d d0[1], d1[1];
  per.evalPoint(0.0, 1, d0);
  per.evalPoint(4.0, 1, d1);
  EXPECT_NEAR(d0[0].x, d1[0].x, 1e-12);  // smooth across the seam
  EXPECT_NEAR(d0[0].y, d1[0].y, 1e-12);
  // Uniform quadratic over a square: the seam lies mid-way between the last and first control points.
  EXPECT_NEAR(per.startPoint().x, 1.0, 1e-14);
  EXPECT_NEAR(per.startPoint().y, 0.0, 1e-14);
  EXPECT_EQ(per.paramOf(per.startPoint()), 0.0);  // the seam gives the lower bound
  // Unclamped data marked closed wrap round the same way.
  AcGeNurbCurve2d wrap(2, AcGeKnotVector({0, 1, 2, 3, 4, 5, 6}), {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  wrap.makeClosed();
  EXPECT_TRUE(wrap.isClosed());
  EXPECT_EQ(wrap.startParam(), 2.0);
  EXPECT_EQ(wrap.endParam(), 6.0);
}

TEST(NurbCurve2d, IntervalStaysInsideTheKnots) {
  AcGeNurbCurve2d q = quarterCircle();
  EXPECT_TRUE(q.setInterval(AcGeInterval(0.25, 0.75)));
  // The length of the trimmed arc is the radius times the angle it spans.
  const AcGePoint2d s = q.startPoint(), e = q.endPoint();
  EXPECT_NEAR(q.length(0, 1), std::atan2(e.y, e.x) - std::atan2(s.y, s.x), 1e-12);
  EXPECT_FALSE(q.setInterval(AcGeInterval(-0.5, 0.75)));
  EXPECT_TRUE(q.setInterval(AcGeInterval(-1e-10, 1)));  // within the knot tolerance
  EXPECT_EQ(q.startParam(), 0.0);
}
}  // namespace

namespace {
// Points on the curve are on it, where the distance along a piece has more
// than one minimum: a rational piece that first runs back, and corners of a
// degree-1 curve at its knots (the derivative there belongs to the next span).
TEST(NurbCurve2d, PointsOnRationalPiecesThatTurnBackOrBend) {
  const AcGeNurbCurve2d back(2, AcGeKnotVector({0, 0, 0, 0.38210820288625025, 2.3322140870140418, 2.3322140870140418, 2.3322140870140418}),
                             {{0.36677053431076745, 4.6641796692211415}, {4.2672731414612901, 7.0471687880656289}, {4.3244643078077045, 7.0678173603190197}, {4.7671005761145802, 1.4415675042889817}},
                             {1.1046569486977129, 0.59604079094675422, 1.6360102078976639, 2.8470869866328106});
  const AcGeNurbCurve2d corners(1, AcGeKnotVector({0, 0, 1.5167338052485537, 2.0564937370236311, 2.5270958117504332, 4.0162814601655734, 5.4835258179121862, 6.5630320959037771, 6.5630320959037771}),
                                {{6.8235577490750403, 10.013762081107517}, {3.5030466893198557, 9.810660244240303}, {8.074773737995514, 7.1727241819752319}, {1.9578295123247296, 11.156327160655776}, {5.0000328677752055, 4.9799177930577452}, {2.1150419435979551, 7.1210905262477162}, {6.9775796243469408, 9.414717434395186}},
                                {1.5810167888559561, 2.5308794159907673, 2.3421543663717954, 2.4551746578933997, 2.6975667775388681, 2.0916578096676997, 2.5953081375234293});
  for (const auto& [c, at] : {std::pair{&back, 1.3810914493302624}, std::pair{&back, 0.23178663818890158}, std::pair{&corners, 2.256543952229614}}) {
    const AcGePoint2d p = c->evalPoint(at);
    EXPECT_TRUE(c->isOn(p)) << at;
    EXPECT_LE(c->closestPointTo(p).distanceTo(p), 1e-10) << at;
  }
  // And every knot of the curve with corners, from either side.
  for (int i = 1; i + 1 < corners.numKnots(); ++i) EXPECT_TRUE(corners.isOn(corners.evalPoint(corners.knotAt(i))));
}
}  // namespace
