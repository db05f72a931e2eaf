/*
 * Tests the drawing database through its public calls: what a new drawing holds, how handles and
 * ids are given out, what an id or entity name answers once its drawing is gone, and how cloning
 * and the modified flag behave. Most tests use the fixture's m_db and add entities through
 * AddToModelSpace; those about empty tables, file handles or a destroyed drawing make a database
 * of their own. Objects are opened, checked and closed in turn, and each must be closed before a
 * later step opens it in a conflicting mode.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/ads_name.h"
#include "platform/db/block_table.h"
#include "platform/db/database.h"
#include "platform/db/dictionary.h"
#include "platform/db/id_mapping.h"
#include "platform/db/layer_table.h"
#include "platform/db/open_object.h"
#include "support/protocol_guard.h"
#include "test_entity.h"

namespace {

// Appends an entity to model space and closes both; gives the entity's id.
AcDbObjectId AddToModelSpace(AcDbDatabase& db, AcDbEntity* entity) {
  AcDbBlockTableRecord* ms = nullptr;
  // These are EXPECTs because the function returns a value, which ASSERT does not allow.
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, entity), Acad::eOk);
  // Appending leaves the entity open and hands it to the database, so it is closed here and not
  // deleted.
  entity->close();
  ms->close();
  return id;
}

using Database = DrawingTest;

TEST_F(Database, DefaultDrawingHasItsSpacesLayerZeroAndGroups) {
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(m_db.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(blocks->has(ACDB_MODEL_SPACE));
  // The lower-case spelling shows that names are found whatever their case.
  EXPECT_TRUE(blocks->has(L"*paper_space"));
  blocks->close();
  EXPECT_FALSE(m_db.modelSpaceId().isNull());

  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, m_db.clayer(), AcDb::kForRead), Acad::eOk);
  const wchar_t* name = nullptr;
  layer->getName(name);
  EXPECT_STREQ(name, L"0");
  EXPECT_EQ(layer->color().colorIndex(), 7);
  layer->close();
  EXPECT_TRUE(m_db.cecolor().isByLayer());

  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(m_db.getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(groups->numEntries(), 0u);
  groups->close();
}

TEST_F(Database, DrawingWithoutDefaultsHasEmptyTablesAndMakesGroupsOnDemand) {
  AcDbDatabase bare(false);
  EXPECT_TRUE(bare.modelSpaceId().isNull());
  EXPECT_TRUE(bare.clayer().isNull());
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(bare.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(named->numEntries(), 0u);
  named->close();
  AcDbDictionary* groups = nullptr;
  // Asking for the dictionary creates it when it is missing. The named objects dictionary was
  // closed first, since the new entry has to be written into it.
  ASSERT_EQ(bare.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  groups->close();
  // Opened again to see that the group dictionary was entered under its usual name and not just
  // handed out.
  ASSERT_EQ(bare.getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(named->has(ACDB_GROUP_DICTIONARY));
  named->close();
}

TEST_F(Database, HandlesFromAFileAndNewOnesAboveTheSeed) {
  AcDbDatabase db(false);
  // A reader gives the tables the handles of the file...
  EXPECT_EQ(db.assignHandle(db.blockTableId(), AcDbHandle(0x1)), Acad::eOk);
  EXPECT_EQ(db.assignHandle(db.layerTableId(), AcDbHandle(0x1)), Acad::eHandleInUse);
  EXPECT_EQ(db.assignHandle(db.layerTableId(), AcDbHandle(0x2)), Acad::eOk);
  // 0x3 is free, but the layer table already has 0x2, and a handle once given is not replaced.
  EXPECT_EQ(db.assignHandle(db.layerTableId(), AcDbHandle(0x3)), Acad::eInvalidInput);
  // ...reads a reference before its object...
  AcDbObjectId forward;
  // With the create flag set, an unknown handle gets an id that has no object behind it yet, hence
  // not valid.
  ASSERT_EQ(db.getAcDbObjectId(forward, true, AcDbHandle(0x40)), Acad::eOk);
  EXPECT_FALSE(forward.isValid());
  // ...then the object: it takes the id the reference got.
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord;
  block->setName(ACDB_MODEL_SPACE);
  // The handle must be set before the add, which is when the record is matched with the waiting
  // id.
  block->setHandleForAdd(AcDbHandle(0x40));
  AcDbObjectId blockId;
  ASSERT_EQ(blocks->add(blockId, block), Acad::eOk);
  EXPECT_EQ(blockId, forward);
  EXPECT_TRUE(forward.isValid());
  block->close();
  // A handle in use is refused and the record stays outside.
  auto* clash = new AcDbBlockTableRecord;
  clash->setName(L"B");
  clash->setHandleForAdd(AcDbHandle(0x40));
  EXPECT_EQ(blocks->add(clash), Acad::eHandleInUse);
  EXPECT_TRUE(clash->objectId().isNull());
  // The refused add did not take ownership, so the record is still the test's to delete.
  delete clash;
  blocks->close();

  db.setHandseed(AcDbHandle(0x100));
  EXPECT_EQ(db.handseed(), AcDbHandle(0x100));
  db.setHandseed(AcDbHandle(0x10));  // never back below what is in use
  EXPECT_EQ(db.handseed(), AcDbHandle(0x100));

  // Objects made later get a handle when first asked, from the seed up.
  AcDbObjectId named = db.namedObjectsDictionaryId();
  // Asking is what assigns: the first call takes 0x100 and moves the seed to 0x101, and the second
  // returns the same handle without using up another.
  EXPECT_EQ(named.handle(), AcDbHandle(0x100));
  EXPECT_EQ(named.handle(), AcDbHandle(0x100));
  EXPECT_EQ(db.handseed(), AcDbHandle(0x101));
  AcDbObjectId found;
  EXPECT_EQ(db.getAcDbObjectId(found, false, AcDbHandle(0x100)), Acad::eOk);
  EXPECT_EQ(found, named);
  // Without the create flag an unknown handle is an error and makes no id.
  EXPECT_EQ(db.getAcDbObjectId(found, false, AcDbHandle(0x999)), Acad::eKeyNotFound);
}

TEST_F(Database, IdsOrderByCreationAndStaySafeAfterTheirDrawing) {
  AcDbObjectId a, b, orphan;
  a = AddToModelSpace(m_db, new TestEntity(1));
  b = AddToModelSpace(m_db, new TestEntity(2));
  EXPECT_LT(a, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.database(), &m_db);
  EXPECT_EQ(a.objectClass(), TestEntity::desc());
  {
    auto other = std::make_unique<AcDbDatabase>();
    orphan = AddToModelSpace(*other, new TestEntity(3));
    // The order holds across drawings as well: an id made later in another database sorts after b.
    EXPECT_GT(orphan, b);
    EXPECT_TRUE(orphan.isValid());
  }
  // The other drawing ended with the scope above. Its id can still be asked, and answers as
  // erased, with no database and a null handle.
  EXPECT_FALSE(orphan.isValid());
  EXPECT_TRUE(orphan.isErased());
  EXPECT_EQ(orphan.database(), nullptr);
  EXPECT_TRUE(orphan.handle().isNull());
  AcDbObject* obj = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(obj, orphan, AcDb::kForRead), Acad::ePermanentlyErased);
  EXPECT_EQ(obj, nullptr);
  // A null id has its own error, distinct from that of an id whose object is gone.
  EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
}

TEST_F(Database, EntityNamesLeadBackToTheirIds) {
  AcDbObjectId id = AddToModelSpace(m_db, new TestEntity);
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  AcDbObjectId back;
  EXPECT_EQ(acdbGetObjectId(back, name), Acad::eOk);
  EXPECT_EQ(back, id);
  // Changes one half of the name and keeps the other, so the two no longer belong together.
  ads_name forged = {name[0] + 1, name[1]};
  EXPECT_EQ(acdbGetObjectId(back, forged), Acad::eInvalidInput);
  ads_name gone;
  {
    AcDbDatabase other;
    acdbGetAdsName(gone, AddToModelSpace(other, new TestEntity));
  }
  EXPECT_EQ(acdbGetObjectId(back, gone), Acad::ePermanentlyErased);
  // The variable held a valid id from the first lookup, so this shows that a failed lookup clears
  // it.
  EXPECT_TRUE(back.isNull());
}

TEST_F(Database, DeepCloneCopiesEntitiesIntoABlock) {
  AcDbObjectId a = AddToModelSpace(m_db, new TestEntity(7));
  AcDbObjectId b = AddToModelSpace(m_db, new TestEntity(8));
  AcDbBlockTable* blocks = nullptr;
  m_db.getBlockTable(blocks, AcDb::kForWrite);
  auto* target = new AcDbBlockTableRecord;
  target->setName(L"Target");
  AcDbObjectId targetId;
  ASSERT_EQ(blocks->add(targetId, target), Acad::eOk);
  // Closed before the clone, which has to open the block to append to it.
  target->close();
  blocks->close();

  AcDbIdMapping map;
  ASSERT_EQ(m_db.deepCloneObjects({a, b}, targetId, map), Acad::eOk);
  EXPECT_EQ(map.numEntries(), 2u);
  // The pair goes in with just its key; compute looks that key up and fills in the copy's id.
  AcDbIdPair pair(b, AcDbObjectId(), false);
  ASSERT_TRUE(map.compute(pair));
  EXPECT_TRUE(pair.isCloned());
  TestEntity* copy = nullptr;
  ASSERT_EQ(acdbOpenObject(copy, pair.value(), AcDb::kForRead), Acad::eOk);
  // The value 8 proves that the map paired b with its own copy and not with that of a.
  EXPECT_EQ(copy->value(), 8);
  EXPECT_EQ(copy->blockId(), targetId);
  copy->close();

  // Nothing is copied when one id is not an entity of this drawing.
  AcDbIdMapping none;
  // The valid entity comes first in the list, yet it must not be copied when the layer after it is
  // refused.
  EXPECT_NE(m_db.deepCloneObjects({a, m_db.clayer()}, targetId, none), Acad::eOk);
  EXPECT_EQ(none.numEntries(), 0u);
  AcDbBlockTableRecord* block = nullptr;
  acdbOpenObject(block, targetId, AcDb::kForRead);
  // The two are the copies from the first call.
  EXPECT_EQ(block->entityCount(), 2u);
  block->close();
}

TEST_F(Database, ModifiedFlagTracksNewAndWrittenObjects) {
  auto* e = new TestEntity;
  EXPECT_TRUE(e->isModified());
  AcDbObjectId id = AddToModelSpace(m_db, e);
  // A reader clears the flag once it has filled the object from its record.
  TestEntity* read = nullptr;
  acdbOpenObject(read, id, AcDb::kForRead);
  read->setDxfRecord(std::make_unique<DxfRecord>(DxfGroupList{{0, "LINE"}, {8, "0"}}));
  // Cleared last, after the record is set, so that nothing done while filling the object leaves it
  // marked.
  read->setModified(false);
  read->close();
  acdbOpenObject(read, id, AcDb::kForRead);
  EXPECT_FALSE(read->isModified());
  // Getting write access marks the object by itself, before any value is changed.
  ASSERT_EQ(read->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(read->isModified());
  // A clone is new, and keeps a copy of the record.
  std::unique_ptr<TestEntity> copy(static_cast<TestEntity*>(read->clone()));
  read->close();
  EXPECT_TRUE(copy->isModified());
  // The copy belongs to no database, so it has no id and the unique_ptr frees it.
  EXPECT_TRUE(copy->objectId().isNull());
  ASSERT_NE(copy->dxfRecord(), nullptr);
  EXPECT_EQ(copy->dxfRecord()->groups.size(), 2u);
  EXPECT_EQ(copy->dxfRecord()->groups[0].value, "LINE");
}

TEST_F(Database, ObjectIdsListEverythingInOrder) {
  AcDbObjectIdArray before;
  m_db.getObjectIds(before);
  AcDbObjectId id = AddToModelSpace(m_db, new TestEntity);
  AcDbObjectIdArray after;
  m_db.getObjectIds(after);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back(), id);
  // The list follows the order of creation: the block table leads and the entity just added comes
  // last.
  EXPECT_EQ(after.front(), m_db.blockTableId());
}

}  // namespace
