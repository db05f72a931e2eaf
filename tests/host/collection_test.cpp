// Collection of a selection into a run's input map: a referee builds the
// drawings, and the expected parts are worked out by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/cancellation.h"
#include "engine/status.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host_fixture.h"
#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/point.h"
#include "platform/db/polyline.h"
#include "platform/db/proxy_entity.h"
#include "platform/db/text.h"
#include "platform/ed/ads.h"
#include "platform/ed/selection_set.h"

namespace {

class CollectionTest : public HostTest {
 protected:
  // A null block id stands for model space. The id comes back unchecked, so a failed append shows
  // up only in the checks that use it.
  AcDbObjectId Add(AcDbEntity* entity, AcDbObjectId block = AcDbObjectId()) {
    return AppendToBlock(block.isNull() ? m_db.modelSpaceId() : block, entity);
  }
  // Places a reference to one block in model space or, through the last argument, inside another
  // block, which is how the tests nest blocks.
  AcDbObjectId Insert(AcDbObjectId block, const AcGePoint3d& at, const AcGeScale3d& scale,
                      AcDbObjectId into = AcDbObjectId()) {
    auto* reference = new AcDbBlockReference(at, block);
    reference->setScaleFactors(scale);
    return Add(reference, into);
  }
  // Bounding box corners of what the map holds, for a quick world-position check.
  static std::pair<AcGePoint3d, AcGePoint3d> Box(const InputEntityMap& map) {
    // The corners start inverted, so the first point sets both. An empty map returns them still
    // inverted.
    AcGePoint3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (const InputEntity& e : map) {
      // The cast gives null for anything but a curve and the result is used unchecked, so the map
      // may hold only curves.
      const auto* curve = AcDbCurve::cast(e.m_Entity);
      double s = 0, t = 0;
      curve->getStartParam(s);
      curve->getEndParam(t);
      // The 65 samples include both ends of the curve. For a full circle the quarter points fall
      // on steps 16, 32 and 48, so its box is exact; other curved shapes could reach slightly
      // beyond the samples.
      for (int i = 0; i <= 64; ++i) {
        AcGePoint3d p;
        curve->getPointAtParam(s + (t - s) * i / 64, p);
        lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
      }
    }
    return {lo, hi};
  }
  std::map<std::wstring, int> Kinds(const InputEntityMap& map) {
    std::map<std::wstring, int> kinds;
    // Counts by the entity's own class, so lines and arcs appear separately and not as curves in
    // general.
    for (const InputEntity& e : map) ++kinds[e.m_Entity->isA()->name()];
    return kinds;
  }
};

TEST_F(CollectionTest, SupportedCurvesAreClonedUnderTheirIds) {
  CDivData context;
  const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  auto* hidden = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  // The invisible line and the point below are selected too but must leave no entry.
  hidden->setVisibility(AcDb::kInvisible);
  const AcDbObjectId hiddenId = Add(hidden);
  const AcDbObjectId point = Add(new AcDbPoint(AcGePoint3d(3, 3, 0)));
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  // A bulge of 1 turns the segment from (4, 0) to (4, 4) into a half circle. The polyline is open,
  // so it splits into two lines and one arc; with the separate line that makes three lines and
  // four entries.
  polyline->addVertexAt(1, AcGePoint2d(4, 0), 1.0);
  polyline->addVertexAt(2, AcGePoint2d(4, 4));
  polyline->addVertexAt(3, AcGePoint2d(0, 4));
  const AcDbObjectId poly = Add(polyline);

  InputEntityMap& map = context.m_InputEntities;
  EXPECT_EQ(CollectEntities(context, {line, hiddenId, point, poly}, map), StatusOk);
  ASSERT_EQ(map.size(), 4u);
  auto it = map.begin();
  EXPECT_EQ(it->m_Id, line);
  EXPECT_EQ(it->m_Entity->isA(), AcDbLine::desc());
  // A null object id shows that the map holds a copy and not the entity resident in the drawing.
  EXPECT_TRUE(it->m_Entity->objectId().isNull());
  // Parts of a split entity keep the id of their source, so one id can occur several times in the
  // map.
  for (++it; it != map.end(); ++it) EXPECT_EQ(it->m_Id, poly);
  EXPECT_EQ(Kinds(map), (std::map<std::wstring, int>{{L"AcDbLine", 3}, {L"AcDbArc", 1}}));
  // The line and the polyline count once each, however many parts the polyline gives.
  EXPECT_EQ(context.m_InputCount, 2);
  // The polyline stays in the drawing as it was.
  AcDbPolyline* original = nullptr;
  ASSERT_EQ(acdbOpenObject(original, poly, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(original->numVerts(), 4u);
  original->close();
}

TEST_F(CollectionTest, ThePickFirstSetIsTakenAndCollected) {
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
  // The selection comes before the context, because constructing the context takes over the
  // pick-first set.
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  {
    CDivData context;
    std::int32_t length = 0;
    ASSERT_EQ(acedSSLength(context.m_ImpliedSet, &length), RTNORM);
    EXPECT_EQ(length, 2);
    CollectSelectedEntities(context, context.m_ImpliedSet, context.m_InputEntities);
    EXPECT_EQ(context.m_InputEntities.size(), 2u);
    EXPECT_EQ(context.m_InputCount, 2);
  }
  // The context has released its own set by now. Emptying the pick-first set as well must leave no
  // selection set alive.
  ed::SelectAtCommandPrompt(L"");
  EXPECT_EQ(ed::LiveSelectionSets(), 0u);
}

TEST_F(CollectionTest, ForeignClassesAreExplodedByNameWithoutCase) {
  CDivData context;
  std::vector<AcDbObjectId> ids;
  // The first three names are accepted in whatever case they are written. The last is refused
  // although its proxy carries the same line.
  for (const wchar_t* name : {L"AcDbZombieEntity", L"ACDBZOMBIEENTITY", L"aeccdbfeatureline", L"SomeOtherEntity"}) {
    auto* proxy = new AcDbProxyEntity(name);
    proxy->appendGraphics(AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    ids.push_back(Add(proxy));
  }
  ids.push_back(Add(new AcDbText()));
  CollectEntities(context, ids, context.m_InputEntities);
  ASSERT_EQ(context.m_InputEntities.size(), 3u);
  auto it = context.m_InputEntities.begin();
  // Entries keep the order of the ids, and each accepted proxy gives exactly the one line in its
  // graphics.
  for (int i = 0; i < 3; ++i, ++it) EXPECT_EQ(it->m_Id, ids[i]);
  EXPECT_EQ(context.m_InputCount, 3);
}

TEST_F(CollectionTest, NestedBlocksArriveInWorldCoordinatesUnderTheOuterReference) {
  CDivData context;
  const AcDbObjectId inner = AddBlock(L"Inner");
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), inner);
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)), inner);
  const AcDbObjectId outer = AddBlock(L"Outer");
  Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0), outer);
  // Inner at (5, 0) with a non-uniform scale inside Outer; Outer at (10, 10) scaled 2.
  Insert(inner, AcGePoint3d(5, 0, 0), AcGeScale3d(3, 1, 1), outer);
  // The end (1, 0) of an inner line is scaled by 3 and moved by 5 to (8, 0), then scaled by 2 and
  // moved by 10 to (26, 10). The end (0, 1) goes through (5, 1) to (20, 12).
  const AcDbObjectId reference = Insert(outer, AcGePoint3d(10, 10, 0), AcGeScale3d(2));

  InputEntityMap& map = context.m_InputEntities;
  CollectEntities(context, {reference}, map);
  ASSERT_EQ(map.size(), 3u);
  for (const InputEntity& e : map) EXPECT_EQ(e.m_Id, reference);
  // The entities that come out of the nested blocks are counted one by one, not the single
  // reference selected.
  EXPECT_EQ(context.m_InputCount, 3);
  EXPECT_EQ(Kinds(map), (std::map<std::wstring, int>{{L"AcDbLine", 2}, {L"AcDbCircle", 1}}));
  // Circle: centre (10, 10), radius 2. Lines: from (20, 10) to (26, 10) and (20, 12).
  const auto [lo, hi] = Box(map);
  EXPECT_NEAR(lo.x, 8, 1e-9);
  EXPECT_NEAR(lo.y, 8, 1e-9);
  EXPECT_NEAR(hi.x, 26, 1e-9);
  EXPECT_NEAR(hi.y, 12, 1e-9);
  // The temporary block is left empty.
  std::deque<AcDbObjectId> left;
  CollectTempBlockEntities(nullptr, false, left);
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CollectionTest, ExternalReferencesNeedAProportionalScale) {
  CDivData context;
  const AcDbObjectId xref = AddBlock(L"Site", true);
  const AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), xref);
  const AcDbObjectId b = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 0.0, 1.0), xref);
  // Only the z factor differs, and that is enough for the reference to be refused.
  const AcDbObjectId uneven = Insert(xref, AcGePoint3d(0, 0, 0), AcGeScale3d(1, 1, 2));
  const AcDbObjectId even = Insert(xref, AcGePoint3d(0, 0, 0), AcGeScale3d(2, 2, 2));

  InputEntityMap& map = context.m_InputEntities;
  CollectEntities(context, {uneven}, map);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(context.m_InputCount, 0);

  CollectEntities(context, {even}, map);
  ASSERT_EQ(map.size(), 2u);
  // Unlike parts of an ordinary block, these carry the ids of the entities inside the referenced
  // block, not the id of the reference.
  EXPECT_EQ(map.begin()->m_Id, a);
  EXPECT_EQ(std::next(map.begin())->m_Id, b);
  const auto* line = AcDbLine::cast(map.begin()->m_Entity);
  // The copies are scaled with the reference: the end at x = 1 moves to 2 and the radius grows
  // from 1 to 2.
  EXPECT_NEAR(line->endPoint().x, 2.0, 1e-12);
  EXPECT_NEAR(AcDbArc::cast(std::next(map.begin())->m_Entity)->radius(), 2.0, 1e-12);
  // Only entities taken out of the temporary block count for an external reference.
  EXPECT_EQ(context.m_InputCount, 0);
}

TEST_F(CollectionTest, ABlockThatInsertsItselfEnds) {
  CDivData context;
  const AcDbObjectId loop = AddBlock(L"Loop");
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), loop);
  Insert(loop, AcGePoint3d(1, 1, 0), AcGeScale3d(1), loop);
  const AcDbObjectId reference = Insert(loop, AcGePoint3d(0, 0, 0), AcGeScale3d(1));
  CollectEntities(context, {reference}, context.m_InputEntities);
  // What matters is that collection ends. Either nothing or the line once is accepted, and boxes
  // shown on the way are dropped below.
  EXPECT_LE(context.m_InputEntities.size(), 1u);
  std::deque<AcDbObjectId> left;
  CollectTempBlockEntities(nullptr, false, left);
  EXPECT_TRUE(left.empty());
  Boxes();
}

TEST_F(CollectionTest, CancellingAtAnyPollLeavesTheMapEmpty) {
  CDivData context;
  std::vector<AcDbObjectId> ids;
  const AcDbObjectId block = AddBlock(L"B");
  Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0), block);
  for (int i = 0; i < 3; ++i) {
    ids.push_back(Add(new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
    ids.push_back(Insert(block, AcGePoint3d(10 * i, 0, 0), AcGeScale3d(1)));
  }
  // This first run goes through without a cancel and counts the polls. Its six entries are three
  // lines and three circles.
  SetAbortAtPoll(0);
  CollectEntities(context, ids, context.m_InputEntities);
  const long polls = PollCount();
  EXPECT_EQ(context.m_InputEntities.size(), 6u);
  ASSERT_GT(polls, 0);
  for (long n = 1; n <= polls; ++n) {
    // A request stays set until it is cleared, and the map still holds the entries of an earlier
    // run, so both are reset before each cancel point.
    ClearAbort();
    context.m_InputEntities.clear();
    SetAbortAtPoll(n);
    // A cancelled collection also returns StatusOk, so a caller can't tell a cancel from the
    // status.
    EXPECT_EQ(CollectEntities(context, ids, context.m_InputEntities), StatusOk);
    EXPECT_TRUE(context.m_InputEntities.empty()) << n;
    std::deque<AcDbObjectId> left;
    CollectTempBlockEntities(nullptr, false, left);
    EXPECT_TRUE(left.empty()) << n;
  }
  // Polling and the abort request are shared by the whole process, so they are reset for the tests
  // that follow.
  SetAbortAtPoll(-1);
  ClearAbort();
}

}  // namespace
