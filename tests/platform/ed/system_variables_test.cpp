/*
 * Reads and writes variables through acedGetVar, acedSetVar and the ed helpers, and checks that
 * they agree on one state. Much of that state is the current view: the tests install one with
 * ed::SetCurrentView or ed::ZoomToBox, then read it back as variables or use it as the display
 * system of acedTrans. The last test goes full circle, building a view record from the variables
 * and handing it to acedSetCurrentView. The view outlives a test, so the fixture puts a default
 * one back each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "editor_fixture.h"
#include "platform/db/view_table_record.h"
#include "platform/ed/coordinate_transform.h"
#include "platform/ed/current_view.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/view.h"

namespace {

class SystemVariables : public EditorTest {
 protected:
  void TearDown() override {
    ed::SetCurrentView(ed::View{});
    EditorTest::TearDown();
  }
};

resbuf Short(short v) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = v;
  return rb;
}

TEST_F(SystemVariables, GetAndSetFollowTypeRangeAndAccess) {
  resbuf rb;
  // The lower-case name must reach the same variable that the table below sets as CMDECHO.
  ASSERT_EQ(acedGetVar(L"cmdecho", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 1);

  struct Case {
    const wchar_t* name;
    resbuf value;
    int rc;
  };
  resbuf real;
  real.restype = RTREAL;
  real.resval.rreal = 1.0;
  // The x of 2 is acceptable by itself; the y of 0 is what must get the whole point refused.
  resbuf unit;
  unit.restype = RTPOINT;
  unit.resval.rpoint[0] = 2.0;
  unit.resval.rpoint[1] = 0.0;
  const Case cases[] = {
      {L"CMDECHO", Short(0), RTNORM}, {L"CMDECHO", Short(2), RTERROR}, {L"CMDECHO", real, RTERROR},
      {L"OSMODE", Short(0), RTNORM},  {L"OSMODE", Short(-1), RTERROR}, {L"SNAPMODE", Short(1), RTNORM},
      {L"SNAPUNIT", unit, RTERROR},   // units must be positive
      {L"VIEWSIZE", real, RTERROR},   // read only
      {L"CVPORT", Short(3), RTERROR}, {L"NOSUCHVAR", Short(0), RTERROR},
  };
  for (const Case& c : cases) EXPECT_EQ(acedSetVar(c.name, &c.value), c.rc) << Utf8FromWide(c.name);
  // Refused writes must leave the old value alone: CMDECHO was set to 0 before 2 and the real were
  // turned down, and OSMODE to 0 before -1 was.
  EXPECT_EQ(ed::IntegerVariable(L"CMDECHO"), 0);
  EXPECT_EQ(ed::IntegerVariable(L"OSMODE"), 0);
  EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &rb), RTERROR);
  EXPECT_EQ(acedGetVar(nullptr, &rb), RTERROR);

  EXPECT_EQ(ed::SetVariableFromText(L"snapmode", L"0"), L"");
  // Text is held to the same range as a buffer, and a word does not stand for a number.
  EXPECT_NE(ed::SetVariableFromText(L"snapmode", L"5"), L"");
  EXPECT_NE(ed::SetVariableFromText(L"snapmode", L"on"), L"");
  // Two numbers are enough for a point; the z that the text leaves out reads back as 0.
  EXPECT_EQ(ed::SetVariableFromText(L"SNAPUNIT", L"0.25,2"), L"");
  EXPECT_EQ(ed::PointVariable(L"SNAPUNIT"), AcGePoint3d(0.25, 2, 0));
  EXPECT_NE(ed::SetVariableFromText(L"VIEWSIZE", L"3"), L"");
}

TEST_F(SystemVariables, ViewVariablesFollowTheView) {
  // The box is wider in proportion than the screen (2 against 1.6), so its width decides and its
  // own height of 50 plays no part. With the margin of 1.05 VIEWSIZE becomes 65.625.
  ed::ZoomToBox(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0));
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"VIEWSIZE", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTREAL);
  // The screen is 1280 x 800: the 100 units of width need 62.5 of height.
  EXPECT_NEAR(rb.resval.rreal, 62.5 * 1.05, 1e-12);
  ASSERT_EQ(acedGetVar(L"VIEWCTR", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RT3DPOINT);
  EXPECT_NEAR(rb.resval.rpoint[0], 50.0, 1e-12);
  EXPECT_NEAR(rb.resval.rpoint[1], 25.0, 1e-12);
  ASSERT_EQ(acedGetVar(L"SCREENSIZE", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTPOINT);
  EXPECT_EQ(rb.resval.rpoint[1], 800.0);
  ASSERT_EQ(acedGetVar(L"VIEWDIR", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rpoint[2], 1.0);

  ed::View v = ed::CurrentView();
  v.perspective = true;
  v.backClipOn = true;
  v.frontClipAtEye = false;
  ed::SetCurrentView(v);
  // Perspective gives 1, back clipping 4, and 16 stands for a front clip that is not at the eye,
  // so that flag is inverted: 21 in all. Bit 2, front clipping itself, stays clear.
  EXPECT_EQ(ed::IntegerVariable(L"VIEWMODE"), 1 | 4 | 16);
}

// acedTrans takes a coordinate system as a buffer: a short is a code (0 world, 1 user, 2 display),
// while a 3D point is read as the normal of an object system.
resbuf System(short code) { return Short(code); }

// ASSERT_EQ leaves only this helper, not the calling test, so after a failed call the caller goes
// on with whatever out held before.
void Trans(const double in[3], const resbuf& from, const resbuf& to, int disp, double out[3]) {
  ASSERT_EQ(acedTrans(in, &from, &to, disp, out), RTNORM);
}

TEST_F(SystemVariables, TransMatchesTheDisplaySystemsDefinition) {
  const resbuf wcs = System(0), ucs = System(1), dcs = System(2);
  // A plan view turned by 90 degrees shows the world's X axis upwards.
  ed::View v;
  v.target = AcGePoint3d(10, 20, 0);
  v.twist = M_PI / 2;
  ed::SetCurrentView(v);
  const double worldX[3] = {11, 20, 0};
  double out[3];
  // As a point, worldX is first measured from the target, which gives (1, 0, 0); the quarter turn
  // makes that (0, 1, 0).
  Trans(worldX, wcs, dcs, 0, out);
  EXPECT_NEAR(out[0], 0.0, 1e-12);
  EXPECT_NEAR(out[1], 1.0, 1e-12);
  EXPECT_NEAR(out[2], 0.0, 1e-12);
  // With disp set to 1 the target is not subtracted, so (11, 20) itself is turned, to (-20, 11).
  // The numbers also rely on the user system coinciding with the world.
  Trans(worldX, ucs, dcs, 1, out);  // a displacement is only turned
  EXPECT_NEAR(out[0], -20.0, 1e-12);
  EXPECT_NEAR(out[1], 11.0, 1e-12);

  // An object system with normal -Z: the arbitrary-axis rule gives x = -X.
  resbuf ecs;
  ecs.restype = RT3DPOINT;
  ecs.resval.rpoint[0] = 0;
  ecs.resval.rpoint[1] = 0;
  // The normal has length 2, yet the expected x is -1 and not -2: only its direction may count.
  ecs.resval.rpoint[2] = -2;
  const double ocsX[3] = {1, 0, 0};
  Trans(ocsX, ecs, wcs, 0, out);
  EXPECT_NEAR(out[0], -1.0, 1e-12);
  EXPECT_NEAR(out[1], 0.0, 1e-12);

  // Random views and points: the display Z axis is the view direction, the
  // target is the display origin, and there and back is the identity.
  std::mt19937 rng(20240611);
  // The seed is fixed, so one build repeats the same rounds. The order in which constructor
  // arguments draw from rng is left to the compiler, so another compiler may test other views.
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  for (int i = 0; i < 200; ++i) {
    ed::View r;
    r.target = AcGePoint3d(u(rng), u(rng), u(rng));
    r.direction = AcGeVector3d(u(rng), u(rng), u(rng));
    // Every tenth round looks straight along Z, up or down. There the cross product of Z and the
    // direction vanishes, and the display X axis has to be chosen another way; random directions
    // would hardly ever get there.
    if (i % 10 == 0) r.direction = AcGeVector3d(0, 0, u(rng) > 0 ? 1 : -1);
    r.twist = u(rng);
    ed::SetCurrentView(r);
    const double p[3] = {u(rng), u(rng), u(rng)};
    double d[3], back[3];
    Trans(p, wcs, dcs, 0, d);
    Trans(d, dcs, wcs, 0, back);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], p[k], 1e-9);
    const double origin[3] = {0, 0, 0}, zAxis[3] = {0, 0, 1};
    Trans(origin, dcs, wcs, 0, d);
    EXPECT_NEAR(d[0], r.target.x, 1e-9);
    EXPECT_NEAR(d[2], r.target.z, 1e-9);
    // Sent as a displacement, since a point would have the target added. The view direction need
    // not be of unit length, so the axis is compared with its normal.
    Trans(zAxis, dcs, wcs, 1, d);
    const AcGeVector3d n = r.direction.normal();
    EXPECT_NEAR(d[0], n.x, 1e-12);
    EXPECT_NEAR(d[1], n.y, 1e-12);
    EXPECT_NEAR(d[2], n.z, 1e-12);
    // The distance between two points is the same in both systems.
    const double q[3] = {u(rng), u(rng), u(rng)};
    double dq[3], dp[3];
    Trans(q, wcs, dcs, 0, dq);
    Trans(p, wcs, dcs, 0, dp);
    EXPECT_NEAR(std::hypot(dq[0] - dp[0], dq[1] - dp[1], dq[2] - dp[2]),
                std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]), 1e-9);
  }

  const resbuf psdcs = System(3);
  EXPECT_EQ(acedTrans(worldX, &psdcs, &wcs, 0, out), RTERROR);
  EXPECT_EQ(acedTrans(worldX, nullptr, &wcs, 0, out), RTERROR);
}

}  // namespace

namespace {

double Real(const wchar_t* name) {
  resbuf rb;
  // EXPECT, because ASSERT contains a plain return and does not compile in a function with a
  // result. After a failed read the test carries on with what the buffer holds.
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
  return rb.resval.rreal;
}

AcGePoint3d Point(const wchar_t* name) {
  resbuf rb;
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
  return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

// The pick loop refreshes the view with a record made from the view
// variables (the centre taken into display coordinates): the view stays
// what it was, for any view.
TEST_F(SystemVariables, AViewRecordMadeFromTheVariablesKeepsTheView) {
  ed::View v;
  v.center = AcGePoint2d(3, -4);
  v.height = 12.5;
  v.width = 20;
  v.target = AcGePoint3d(1, 2, 3);
  // This direction has length 3, and the comparison at the end wants it back unnormalised.
  v.direction = AcGeVector3d(1, -2, 2);
  v.twist = 0.3;
  v.lensLength = 35;
  v.frontClipOn = true;
  v.frontClip = 2;
  v.frontClipAtEye = false;
  ed::SetCurrentView(v);

  const int mode = ed::IntegerVariable(L"VIEWMODE");
  AcDbViewTableRecord record;
  record.setPerspectiveEnabled(mode & 1);
  record.setFrontClipEnabled(mode & 2);
  record.setBackClipEnabled(mode & 4);
  // Bit 16 means "not at the eye", so it is negated here, unlike the other three bits.
  record.setFrontClipAtEye(!(mode & 16));
  record.setBackClipDistance(Real(L"BACKZ"));
  const AcGePoint3d ctr = Point(L"VIEWCTR");
  const double ucsCenter[3] = {ctr.x, ctr.y, ctr.z};
  double dcsCenter[3];
  const resbuf ucs = System(1), dcs = System(2);
  // VIEWCTR is in user coordinates but the record wants display ones. acedTrans takes the display
  // system from the current view, so this has to happen while v is still current.
  ASSERT_EQ(acedTrans(ucsCenter, &ucs, &dcs, 0, dcsCenter), RTNORM);
  record.setCenterPoint(AcGePoint2d(dcsCenter[0], dcsCenter[1]));
  record.setFrontClipDistance(Real(L"FRONTZ"));
  record.setLensLength(Real(L"LENSLENGTH"));
  record.setTarget(Point(L"TARGET"));
  const AcGePoint3d dir = Point(L"VIEWDIR");
  record.setViewDirection(AcGeVector3d(dir.x, dir.y, dir.z));
  record.setHeight(Real(L"VIEWSIZE"));
  // A width of 1 does not fit the screen's shape at a height of 12.5; the height must come back
  // unchanged all the same.
  record.setWidth(1.0);
  record.setViewTwist(Real(L"VIEWTWIST"));

  const unsigned before = ed::ViewChangeCount();
  ASSERT_EQ(acedSetCurrentView(&record, nullptr), RTNORM);
  // The change counter goes up by exactly one, even though the view ends up as it was.
  EXPECT_EQ(ed::ViewChangeCount(), before + 1);
  const ed::View now = ed::CurrentView();
  // The centre went through a transformation and back, so it gets a tolerance; the other values
  // are only handed on and must match exactly.
  EXPECT_NEAR(now.center.x, 3, 1e-9);
  EXPECT_NEAR(now.center.y, -4, 1e-9);
  EXPECT_EQ(now.height, 12.5);
  EXPECT_EQ(now.target, v.target);
  EXPECT_EQ(now.direction, v.direction);
  EXPECT_EQ(now.twist, 0.3);
  EXPECT_EQ(now.lensLength, 35);
  EXPECT_TRUE(now.frontClipOn);
  EXPECT_FALSE(now.frontClipAtEye);
  EXPECT_EQ(now.frontClip, 2);

  AcDbViewTableRecord empty;
  empty.setHeight(0);
  EXPECT_EQ(acedSetCurrentView(&empty, nullptr), RTERROR);
  EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), RTERROR);
  // The same record was accepted above, so this refusal comes from the second argument alone.
  const int other = 5;
  EXPECT_EQ(acedSetCurrentView(&record, &other), RTERROR);
}

}  // namespace
