// Planes, 3D lines and projections onto planes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/line3d.h"
#include "platform/ge/plane.h"

namespace {
TEST(Plane, ThreePointAndPointNormalForms) {
  struct Case {
    AcGePoint3d p1, p2, p3;
    AcGeVector3d normal;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // the order of the points sets the side
      {{0, 0, 2}, {0, 5, 2}, {0, 0, 7}, {1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}},
  };
  for (const auto& c : cases) {
    const AcGePlane pl(c.p1, c.p2, c.p3);
    EXPECT_FALSE(pl.isDegenerate());
    EXPECT_NEAR(pl.normal().x, c.normal.x, 1e-15);
    EXPECT_NEAR(pl.normal().y, c.normal.y, 1e-15);
    EXPECT_NEAR(pl.normal().z, c.normal.z, 1e-15);
    EXPECT_TRUE(pl.isOn(c.p2) && pl.isOn(c.p3));
    EXPECT_EQ(pl.pointOnPlane(), c.p1);
  }
  const AcGePlane pn({0, 0, 3}, {0, 0, -10});
  EXPECT_EQ(pn.normal(), AcGeVector3d(0, 0, -1));
  EXPECT_TRUE(pn.isOn({5, -7, 3}));
  EXPECT_FALSE(pn.isOn({5, -7, 3.001}));
  EXPECT_TRUE(pn.isOn({5, -7, 3.001}, AcGeTol(0.001, 0.001)));
  EXPECT_TRUE(pn.isCoplanarTo(AcGePlane({1, 1, 3}, AcGeVector3d::kZAxis)));
}

TEST(Plane, CoordSystemIsRightHandedAndFixed) {
  AcGePoint3d o;
  AcGeVector3d a1, a2;
  AcGePlane::kXYPlane.getCoordSystem(o, a1, a2);
  EXPECT_EQ(o, AcGePoint3d::kOrigin);
  EXPECT_EQ(a1, AcGeVector3d::kXAxis);
  EXPECT_EQ(a2, AcGeVector3d::kYAxis);
  // The same plane made two ways has the same system.
  const AcGePlane a({1, 2, 3}, {1, 1, 1});
  const AcGePlane b({1, 2, 3}, AcGePoint3d(1, 2, 3) + AcGeVector3d(1, -1, 0), AcGePoint3d(1, 2, 3) + AcGeVector3d(0, 1, -1));
  AcGePoint3d oa, ob;
  AcGeVector3d xa, ya, xb, yb;
  a.getCoordSystem(oa, xa, ya);
  b.getCoordSystem(ob, xb, yb);
  EXPECT_TRUE(xa.isEqualTo(xb) && ya.isEqualTo(yb));
  EXPECT_NEAR(xa.crossProduct(ya).dotProduct(a.normal()), 1.0, 1e-15);
  EXPECT_NEAR(xa.dotProduct(ya), 0.0, 1e-15);
  // Reversing the normal keeps the origin.
  AcGePlane r = a;
  r.reverseNormal();
  EXPECT_EQ(r.pointOnPlane(), a.pointOnPlane());
  EXPECT_EQ(r.normal(), -a.normal());
}

TEST(Plane, DegenerateInputStillHoldsThePoints) {
  // Collinear points: the plane through their line holding the horizontal across it.
  const AcGePlane c({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  EXPECT_TRUE(c.isDegenerate());
  EXPECT_TRUE(c.isOn({1, 1, 1}) && c.isOn({2, 2, 2}) && c.isOn({-5, -5, -5}));
  EXPECT_TRUE(c.isOn(AcGePoint3d(1, 1, 1) + AcGeVector3d(1, -1, 0)));  // the horizontal across the line
  EXPECT_GE(c.normal().z, 0.0);
  // A vertical line.
  const AcGePlane v({1, 1, 0}, {1, 1, 1}, {1, 1, 5});
  EXPECT_TRUE(v.isDegenerate() && v.isOn({1, 1, 3}));
  // Coincident points and zero normals: the plane with normal +Z through the point.
  const AcGePlane p({3, 3, 3}, {3, 3, 3}, {3, 3, 3});
  EXPECT_TRUE(p.isDegenerate());
  EXPECT_EQ(p.normal(), AcGeVector3d::kZAxis);
  EXPECT_TRUE(p.isOn({0, 0, 3}));
  const AcGePlane z({1, 1, 1}, AcGeVector3d());
  EXPECT_TRUE(z.isDegenerate());
  EXPECT_EQ(z.normal(), AcGeVector3d::kZAxis);
  const AcGePlane n({1, 1, 1}, AcGeVector3d(NAN, 0, 1));
  EXPECT_TRUE(n.isDegenerate());
  // NaN points are on no plane.
  EXPECT_FALSE(AcGePlane::kXYPlane.isOn({NAN, 0, 0}));
}

TEST(Point3d, ProjectOntoPlane) {
  const AcGePlane pl({0, 0, 2}, AcGeVector3d::kZAxis);
  EXPECT_EQ(AcGePoint3d(1, 1, 5).project(pl, {0, 0, 1}), AcGePoint3d(1, 1, 2));
  EXPECT_EQ(AcGePoint3d(1, 1, 5).project(pl, {1, 0, -1}), AcGePoint3d(4, 1, 2));
  // A direction parallel to the plane never meets it: the point stays.
  EXPECT_EQ(AcGePoint3d(1, 1, 5).project(pl, {1, 0, 0}), AcGePoint3d(1, 1, 5));
  EXPECT_EQ(AcGePoint3d(1, 1, 5).orthoProject(pl), AcGePoint3d(1, 1, 2));
  // The world origin onto a tilted plane along its normal lies on the plane.
  const AcGePlane t({3, 4, 5}, {1, 2, 2});
  EXPECT_TRUE(t.isOn(AcGePoint3d::kOrigin.project(t, t.normal()), AcGeTol(1e-12, 1e-12)));
}

TEST(Line3d, IsOnAndIsColinearTo) {
  const AcGeTol tol(1e-3, 1e-3);
  const AcGeLine3d l({0, 0, 0}, AcGePoint3d(10, 0, 0));
  EXPECT_TRUE(l.isOn({-50, 0, 0}, tol));  // unbounded
  EXPECT_TRUE(l.isOn({5, 0.0009, 0}, tol));
  EXPECT_FALSE(l.isOn({5, 0.002, 0}, tol));
  struct Case {
    AcGeLine3d other;
    bool colinear;
  };
  const Case cases[] = {
      {AcGeLine3d({20, 0, 0}, AcGePoint3d(30, 0, 0)), true},
      {AcGeLine3d({20, 0, 0}, AcGePoint3d(-30, 0, 0)), true},  // either sense
      {AcGeLine3d({20, 1, 0}, AcGePoint3d(30, 1, 0)), false},  // parallel, apart
      {AcGeLine3d({0, 0, 0}, AcGePoint3d(10, 1, 0)), false},   // through the point, turned
      {AcGeLine3d({5, 0, 0}, AcGePoint3d(5, 0, 0)), true},     // a point on the line
      {AcGeLine3d({5, 1, 0}, AcGePoint3d(5, 1, 0)), false},
  };
  for (const auto& c : cases) EXPECT_EQ(l.isColinearTo(c.other, tol), c.colinear);
  const AcGeLine3d pt({1, 1, 1}, AcGePoint3d(1, 1, 1));
  EXPECT_TRUE(pt.isDegenerate());
  EXPECT_TRUE(pt.isOn({1, 1, 1}));
  EXPECT_FALSE(pt.isColinearTo(l, tol));
  EXPECT_TRUE(pt.isColinearTo(AcGeLine3d({1, 1, 1}, AcGePoint3d(1, 1, 1)), tol));
}
}  // namespace
