/*
 * Checks object selection from script lines, and the extents of curves. The fixture's helpers fill
 * the drawing with layers and entities, turn ids into the handles a script line can name, and turn
 * a selection set back into ids. A test scripts its answers, calls acedSSGet, then compares the
 * return code, the members and the text shown. The sets belong to the caller, so the tests free
 * each one they get, mostly through take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <random>
#include <set>

#include "editor_fixture.h"
#include "platform/db/arc.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/ed/entity_extents.h"
#include "platform/ed/selection_set.h"

namespace {

class Selection : public EditorDrawingTest {
 protected:
  // Adds a layer with the given states and returns its id. The record and the table are both
  // closed before returning, so later calls can open the table for write again.
  AcDbObjectId layer(const wchar_t* name, bool off, bool frozen, bool locked) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(m_db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    record->setIsOff(off);
    record->setIsFrozen(frozen);
    record->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    table->close();
    return id;
  }
  // Appends the entity to model space and closes it; from then on the database owns it and the
  // caller keeps only the id. A null layer id leaves the entity's layer as it was.
  AcDbObjectId add(AcDbEntity* entity, AcDbObjectId onLayer = {}, bool visible = true) {
    if (!onLayer.isNull()) entity->setLayer(onLayer);
    if (!visible) entity->setVisibility(AcDb::kInvisible);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    ms->close();
    return id;
  }
  static std::wstring hex(AcDbObjectId id) {
    wchar_t text[32];
    // Upper-case hexadecimal without leading zeros or prefix: a handle of 42 becomes "2A".
    std::swprintf(text, 32, L"%llX", static_cast<unsigned long long>(id.handle().value()));
    return text;
  }
  // The members of a set, freeing it.
  static std::set<AcDbObjectId> take(ads_name ss) {
    // Goes from set to entity name to object id, since ids can be compared without regard to the
    // order of selection. The name in ss is dead afterwards.
    std::set<AcDbObjectId> ids;
    std::int32_t n = 0;
    EXPECT_EQ(acedSSLength(ss, &n), RTNORM);
    for (std::int32_t i = 0; i < n; ++i) {
      ads_name e;
      EXPECT_EQ(acedSSName(ss, i, e), RTNORM);
      AcDbObjectId id;
      EXPECT_EQ(acdbGetObjectId(id, e), Acad::eOk);
      ids.insert(id);
    }
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    return ids;
  }
};

// ALL, windows and handles, what each leaves out, Escape, and the numbers
// the prompt reports.
TEST_F(Selection, AllWindowAndHandles) {
  const AcDbObjectId off = layer(L"OFF", true, false, false);
  const AcDbObjectId frozen = layer(L"FROZEN", false, true, false);
  const AcDbObjectId locked = layer(L"LOCKED", false, false, true);
  const AcDbObjectId line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  // The quarter arc reaches x 25 and y 25 only at its ends; its bulge towards (23.5, 23.5) stays inside.
  const AcDbObjectId arc = add(new AcDbArc(AcGePoint3d(20, 20, 0), 5, 0, M_PI / 2));
  const AcDbObjectId circle = add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
  const AcDbObjectId onOff = add(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)), off);
  add(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)), frozen);
  const AcDbObjectId onLocked = add(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1), locked);
  const AcDbObjectId hidden = add(new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(2, 2, 0)), {}, false);

  struct Case {
    std::vector<std::wstring> lines;
    int rc;
    std::set<AcDbObjectId> members;
    std::vector<std::wstring> reports;
  };
  // ALL takes 5 of the 7 entities: it leaves out the one on the frozen layer and the one on the
  // locked layer, but takes those that are off or invisible. A window leaves these out as well.
  // The circle spans 3 to 7 on both axes, so a window from 2.9 to 7.1 holds it and one starting at
  // x 3.1 does not. The line at y 0 still counts as inside when the window's edge is at y 0.
  const Case cases[] = {
      {{L"ALL", L""}, RTNORM, {line, arc, circle, onOff, hidden}, {L"5 found\n1 was on a locked layer."}},
      {{L"_all", L""}, RTNORM, {line, arc, circle, onOff, hidden}, {}},
      // Only what lies wholly inside and is shown; corners in any order.
      {{L"W 25.000001,25.000001 -1,-1", L""}, RTNORM, {line, arc, circle}, {L"3 found"}},
      {{L"W 0,0 25,24.999", L""}, RTNORM, {line, circle}, {L"2 found"}},  // the arc pokes out
      {{L"W 2.9,2.9 7.1,7.1", L""}, RTNORM, {circle}, {L"1 found"}},
      {{L"W 3.1,2.9 7.1,7.1", L""}, RTERROR, {}, {L"0 found"}},
      {{hex(line), hex(arc), hex(line), L""}, RTNORM, {line, arc}, {L"1 found (1 duplicate), 2 total"}},
      {{hex(onLocked), L""}, RTERROR, {}, {L"0 found\n1 was on a locked layer."}},
      {{L"ALL", L"^C"}, RTCAN, {}, {L"*Cancel*"}},
      {{L""}, RTERROR, {}, {}},
  };
  for (const Case& c : cases) {
    std::wstring label;
    for (const auto& l : c.lines) label += l + L" / ";
    script(c.lines);
    ads_name ss = {0, 0};
    const wchar_t* prompts[2] = {L"Select objects:", L""};
    const int rc = acedSSGet(L"_:$", prompts, nullptr, nullptr, ss);
    ASSERT_EQ(rc, c.rc) << Utf8FromWide(label);
    if (rc == RTNORM) EXPECT_EQ(take(ss), c.members) << Utf8FromWide(label);
    else EXPECT_EQ(acedSSLength(ss, nullptr), RTERROR);
    const std::wstring text = shown();
    for (const auto& r : c.reports) EXPECT_NE(text.find(r), std::wstring::npos) << Utf8FromWide(label + L"\n" + text);
    EXPECT_EQ(ed::ScriptFailure(), L"") << Utf8FromWide(label);
  }
  // The successful cases freed their sets in take, so any set still alive would come from a case
  // that returned no selection.
  EXPECT_EQ(ed::LiveSelectionSets(), 0u);

  // What is no selection fails the script: a word, a handle of nothing, an erased object.
  AcDbEntity* gone = nullptr;
  ASSERT_EQ(acdbOpenObject(gone, line, AcDb::kForWrite), Acad::eOk);
  gone->erase();
  gone->close();
  // The last entry is a window with only one of its two corners.
  for (const std::wstring& bad : {std::wstring(L"everything"), std::wstring(L"FFFFFF"), hex(line), std::wstring(L"W 1,1")}) {
    script({bad, L""});
    ads_name ss;
    EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTCAN) << Utf8FromWide(bad);
    EXPECT_NE(ed::ScriptFailure().find(L"Invalid selection"), std::wstring::npos) << Utf8FromWide(bad);
  }
}

TEST_F(Selection, ModesSetsAndThePickFirstSet) {
  const AcDbObjectId a = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId b = add(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  ads_name ss;
  EXPECT_EQ(acedSSGet(L"_X", nullptr, nullptr, nullptr, ss), RTREJ);  // not supported here
  resbuf filter;
  // The filter is refused before the missing pick-first set matters: the same call without it
  // gives RTERROR.
  EXPECT_EQ(acedSSGet(L"_I", nullptr, nullptr, &filter, ss), RTREJ);
  EXPECT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, ss), RTERROR);  // nothing selected yet

  // ":S" ends after one selection line.
  script({hex(b)});
  ASSERT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(take(ss), std::set<AcDbObjectId>{b});

  script({L"ALL", L""});
  ads_name all;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, all), RTNORM);
  EXPECT_EQ(acedSSSetFirst(all, nullptr), RTNORM);
  // Freeing the set does not empty the pick-first set, which still yields both lines below.
  EXPECT_EQ(acedSSFree(all), RTNORM);
  EXPECT_EQ(acedSSFree(all), RTERROR);  // a freed name is no set
  ads_name implied;
  ASSERT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, implied), RTNORM);
  EXPECT_EQ(take(implied), (std::set<AcDbObjectId>{a, b}));
  // The pick-first set drops what was erased meanwhile.
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, a, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  ASSERT_EQ(acedSSGet(L"I", nullptr, nullptr, nullptr, implied), RTNORM);
  EXPECT_EQ(take(implied), std::set<AcDbObjectId>{b});
  EXPECT_EQ(acedSSSetFirst(nullptr, nullptr), RTNORM);
  EXPECT_EQ(acedSSGet(L"_I", nullptr, nullptr, nullptr, implied), RTERROR);

  const ads_name stray = {12345, 678};
  // Starts at 7 to show that a failed call sets the length to 0 rather than leaving it alone.
  std::int32_t n = 7;
  EXPECT_EQ(acedSSLength(stray, &n), RTERROR);
  EXPECT_EQ(n, 0);
  ads_name entity;
  EXPECT_EQ(acedSSName(stray, 0, entity), RTERROR);
  EXPECT_EQ(acedSSSetFirst(stray, nullptr), RTERROR);
}

// Extents against a dense sampling of the same curves: never smaller than
// any sample, and no larger than the sampling's spread allows.
TEST_F(Selection, ExtentsHoldEveryPointOfTheCurveAndNoMore) {
  // The fixed seed repeats the same curves on every run, so the index i in a failure message is
  // enough to find the curve again.
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> u(-50, 50), angle(0, 2 * M_PI), ratio(0.05, 1), bulge(-3, 3);
  for (int i = 0; i < 60; ++i) {
    std::unique_ptr<AcDbCurve> curve;
    // Only the arcs are tilted out of the XY plane, which tests their extents on all three axes.
    const AcGeVector3d normal = i % 3 == 0 ? AcGeVector3d(u(rng), u(rng), u(rng)).normal() : AcGeVector3d::kZAxis;
    const AcGePoint3d c(u(rng), u(rng), u(rng));
    switch (i % 3) {
      // The added 0.1 keeps the radius above zero. The end angle may be smaller than the start
      // angle, so arcs that run through angle 0 occur too.
      case 0: curve = std::make_unique<AcDbArc>(c, normal, std::abs(u(rng)) + 0.1, angle(rng), angle(rng)); break;
      case 1: {
        const AcGeVector3d major(u(rng), u(rng), 0);
        curve = std::make_unique<AcDbEllipse>(c, AcGeVector3d::kZAxis, major, ratio(rng), angle(rng), angle(rng));
        break;
      }
      default: {
        auto pl = std::make_unique<AcDbPolyline>();
        for (unsigned k = 0; k < 5; ++k) pl->addVertexAt(k, AcGePoint2d(u(rng), u(rng)), bulge(rng));
        // The polylines come at i = 2, 5, 8 and so on, so closed and open ones alternate.
        pl->setClosed(i % 2 == 0);
        curve = std::move(pl);
      }
    }
    AcGePoint3d lo, hi;
    ASSERT_TRUE(ed::EntityExtents(curve.get(), lo, hi)) << i;
    double s = 0, e = 0;
    ASSERT_EQ(curve->getStartParam(s), Acad::eOk);
    ASSERT_EQ(curve->getEndParam(e), Acad::eOk);
    AcGePoint3d slo(1e300, 1e300, 1e300), shi(-1e300, -1e300, -1e300);
    // Samples can miss an extreme point by up to half a step. For a full circle of radius 50 a
    // step is about 3.1e-5 radians, so the miss is at most about 50 * (1.6e-5)^2 / 2, or 6e-9, far
    // below the 1e-6 allowed.
    const int n = 200000;
    for (int k = 0; k <= n; ++k) {
      AcGePoint3d p;
      ASSERT_EQ(curve->getPointAtParam(s + (e - s) * k / n, p), Acad::eOk);
      for (int a = 0; a < 3; ++a) {
        slo[a] = std::min(slo[a], p[a]);
        shi[a] = std::max(shi[a], p[a]);
      }
    }
    for (int a = 0; a < 3; ++a) {
      // The first two checks are one-sided: the box may not cut off a sample, with 1e-9 for
      // rounding. The next two keep it from being too large.
      EXPECT_LE(lo[a], slo[a] + 1e-9) << i << " axis " << a;
      EXPECT_GE(hi[a], shi[a] - 1e-9) << i << " axis " << a;
      EXPECT_NEAR(lo[a], slo[a], 1e-6) << i << " axis " << a;
      EXPECT_NEAR(hi[a], shi[a], 1e-6) << i << " axis " << a;
    }
  }
}

}  // namespace
