/*
 * Tests the routines that find blocks by name, append and erase entities, and look after the
 * temporary block. Constructing a CDivData finds or makes that block and publishes it in
 * TempBlockId; its end erases the block again. The tests therefore put a context in an inner scope
 * and look at the drawing both inside and after it. Failures are read from the collected message
 * boxes and traces.
 */
#include <gtest/gtest.h>

#include "engine/status.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host_fixture.h"
#include "platform/db/block_table.h"
#include "platform/db/doc_lock.h"
#include "platform/db/entity.h"

// An entity with no geometry of its own, for the block routines.
class PlainMark : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(PlainMark)
  PlainMark() = default;

 protected:
  PlainMark(const PlainMark&) = default;
};
ORVELLE_DB_DEFINE(PlainMark, AcDbEntity)

namespace {

class BlockRoutinesTest : public HostTest {
 protected:
  // Counts by walking the block with a default iterator, which passes over erased entities. The
  // caller owns the iterator, so it is deleted before the block is closed.
  std::size_t LiveEntities(AcDbObjectId blockId) {
    AcDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    std::size_t n = 0;
    for (; !it->done(); it->step()) ++n;
    delete it;
    block->close();
    return n;
  }
};

TEST_F(BlockRoutinesTest, FindBlockByNameIgnoresCase) {
  const AcDbObjectId id = AddBlock(L"Door");
  EXPECT_EQ(FindBlockByName(&m_db, L"DOOR"), id);
  EXPECT_EQ(FindBlockByName(&m_db, L"*model_space"), m_db.modelSpaceId());
  EXPECT_TRUE(FindBlockByName(&m_db, L"Window").isNull());
  // Without a database the lookup gives a null id, the same answer as for an unknown name.
  EXPECT_TRUE(FindBlockByName(nullptr, L"Door").isNull());
}

TEST_F(BlockRoutinesTest, AppendToBlockHandsTheEntityToTheDrawing) {
  auto* mark = new PlainMark();
  const AcDbObjectId id = AppendToBlock(m_db.modelSpaceId(), mark);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(mark->objectId(), id);
  EXPECT_EQ(mark->blockId(), m_db.modelSpaceId());
  EXPECT_FALSE(mark->isReadEnabled());  // closed

  // Without the document lock: null id, no box, the entity stays the caller's.
  auto* second = new PlainMark();
  // One lock failure is injected for the next call and switched off afterwards, so the later
  // appends fail for their own reasons.
  SetDocLockFailures(1);
  EXPECT_TRUE(AppendToBlock(m_db.modelSpaceId(), second).isNull());
  SetDocLockFailures(0);
  EXPECT_TRUE(second->objectId().isNull());
  EXPECT_TRUE(Boxes().empty());
  // An object that is no block: the box, or only a trace when not reporting.
  EXPECT_TRUE(AppendToBlock(m_db.layerTableId(), second).isNull());
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Error 402-36"});
  // Drops the trace of the reporting call, so the text found below can only come from the call
  // that shows no box.
  win::TakeTraces();
  EXPECT_TRUE(AppendToBlock(m_db.layerTableId(), second, false).isNull());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(win::TakeTraces().find(L"Error 402-36"), std::wstring::npos);
  // Failed appends leave ownership with the caller, so the mark must be deleted here, and only
  // once.
  delete second;
  EXPECT_TRUE(AppendToBlock(m_db.modelSpaceId(), nullptr).isNull());
}

TEST_F(BlockRoutinesTest, TemporaryBlockLivesForOneContext) {
  AcDbObjectId temp;
  {
    CDivData context;
    temp = FindBlockByName(&m_db, TempBlockName);
    ASSERT_FALSE(temp.isNull());
    EXPECT_EQ(TempBlockId, temp);
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(AppendToBlock(temp, new PlainMark()).isNull());
    std::deque<AcDbObjectId> ids;
    // A null class collects entities of every class.
    EXPECT_EQ(CollectTempBlockEntities(nullptr, false, ids), StatusOk);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(FindTempBlockEntity(PlainMark::desc()), ids.front());
    ids.clear();
    CollectTempBlockEntities(PlainMark::desc(), true, ids);
    EXPECT_TRUE(ids.empty());
    // The result is the number of entities erased, so a second call on the emptied block gives 0.
    EXPECT_EQ(ClearTempBlock(false), 3u);
    EXPECT_EQ(LiveEntities(temp), 0u);
    EXPECT_EQ(ClearTempBlock(false), 0u);
  }
  EXPECT_TRUE(temp.isErased());
  EXPECT_TRUE(FindBlockByName(&m_db, TempBlockName).isNull());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BlockRoutinesTest, LeftOverTemporaryBlockIsReusedButAUsersBlockNever) {
  // An empty block of that name (an interrupted command's) is taken again.
  const AcDbObjectId leftOver = AddBlock(TempBlockName.c_str());
  EnsureTempBlock(TempBlockName);
  EXPECT_EQ(TempBlockId, leftOver);

  // A block of the user's under that name, holding entities: a free name is used.
  AppendToBlock(leftOver, new PlainMark());
  // The second name is taken by a filled block too, so the search has to go on to number 3.
  AddBlock(L"Tnd_Tmp_Btr_2");
  AppendToBlock(FindBlockByName(&m_db, L"Tnd_Tmp_Btr_2"), new PlainMark());
  {
    CDivData context;
    EXPECT_EQ(TempBlockId, FindBlockByName(&m_db, L"Tnd_Tmp_Btr_3"));
  }
  // The end of the context removes only the block it made; the user's entity and block remain.
  EXPECT_EQ(LiveEntities(leftOver), 1u);
  EXPECT_FALSE(leftOver.isErased());
  EXPECT_TRUE(FindBlockByName(&m_db, L"Tnd_Tmp_Btr_3").isNull());
}

TEST_F(BlockRoutinesTest, EraseObjectErasesOnceAndReportsBadIds) {
  const AcDbObjectId id = AppendToBlock(m_db.modelSpaceId(), new PlainMark());
  EraseObject(id);
  EXPECT_TRUE(id.isErased());
  EraseObject(id);  // already erased: nothing more
  EXPECT_TRUE(Boxes().empty());
  // A null id is reported with a box and a trace, while an id already erased is passed over
  // silently.
  EraseObject(AcDbObjectId());
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"ID IS NOT VALID"});
  EXPECT_NE(win::TakeTraces().find(L"Invalid ObjectId"), std::wstring::npos);
}

}  // namespace
