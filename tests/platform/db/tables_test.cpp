/*
 * Checks the layer and block tables of a drawing: which names they take, how lookup follows rename
 * and erase, what may not be erased, and how blocks take in and walk their entities. A new record
 * or entity belongs to the test until an add or append succeeds; from then on the database owns it
 * and the test just closes it. AddLayer opens the layer table for write, so tests close their own
 * pointer to the table before calling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/acut_string.h"
#include "platform/db/block_table.h"
#include "platform/db/layer_table.h"
#include "platform/db/open_object.h"
#include "support/protocol_guard.h"
#include "test_entity.h"

namespace {

using Tables = DrawingTest;

// Either setName or add may refuse the name, and the first failure is what gets compared with
// expected. Callers that expect a refusal ignore the returned id.
AcDbObjectId AddLayer(AcDbDatabase& db, const wchar_t* name, Acad::ErrorStatus expected = Acad::eOk) {
  AcDbLayerTable* layers = nullptr;
  EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbLayerTableRecord;
  AcDbObjectId id;
  Acad::ErrorStatus es = record->setName(name);
  if (es == Acad::eOk) es = layers->add(id, record);
  EXPECT_EQ(es, expected) << Utf8FromWide(name);
  // Once added, the record is the database's and deleting it would be a fault; a refused one is
  // still ours and would leak if it were merely closed.
  if (es == Acad::eOk)
    record->close();
  else
    delete record;
  layers->close();
  return id;
}

std::vector<std::wstring> LayerNames(AcDbDatabase& db) {
  std::vector<std::wstring> names;
  AcDbLayerTable* layers = nullptr;
  db.getLayerTable(layers, AcDb::kForRead);
  AcDbLayerTableIterator* it = nullptr;
  layers->newIterator(it);
  // With default arguments the iterator passes over erased records, so a layer that was erased is
  // missing from the result.
  for (; !it->done(); it->step()) {
    AcDbLayerTableRecord* record = nullptr;
    EXPECT_EQ(it->getRecord(record, AcDb::kForRead), Acad::eOk);
    wchar_t* name = nullptr;
    record->getName(name);
    names.push_back(name);
    // getName hands out a string the caller has to free. push_back has already copied it into a
    // std::wstring, and acutDelString also sets the pointer to null.
    acutDelString(name);
    EXPECT_EQ(name, nullptr);
    record->close();
  }
  delete it;
  layers->close();
  return names;
}

TEST_F(Tables, NamesAreUniqueWithoutRegardToCase) {
  AcDbObjectId walls = AddLayer(m_db, L"Walls");
  AddLayer(m_db, L"WALLS", Acad::eDuplicateRecordName);
  // Cyrillic letters fold too: "Стены" and "СТЕНЫ" are one name.
  AcDbObjectId cyr = AddLayer(m_db, L"\u0421\u0442\u0435\u043d\u044b");
  AddLayer(m_db, L"\u0421\u0422\u0415\u041d\u042b", Acad::eDuplicateRecordName);

  AcDbLayerTable* layers = nullptr;
  m_db.getLayerTable(layers, AcDb::kForRead);
  AcDbObjectId found;
  // Lookup folds case just as the duplicate check does: "walls" finds the record spelt "Walls",
  // and the lower-case Cyrillic name finds cyr.
  EXPECT_EQ(layers->getAt(L"walls", found), Acad::eOk);
  EXPECT_EQ(found, walls);
  EXPECT_EQ(layers->getAt(L"\u0441\u0442\u0435\u043d\u044b", found), Acad::eOk);
  EXPECT_EQ(found, cyr);
  EXPECT_TRUE(layers->has(walls));
  EXPECT_FALSE(layers->has(L"Doors"));
  layers->close();
  // The record keeps its own spelling.
  EXPECT_EQ(LayerNames(m_db), (std::vector<std::wstring>{L"0", L"Walls", L"\u0421\u0442\u0435\u043d\u044b"}));
}

TEST_F(Tables, BadNamesAreRefused) {
  for (const wchar_t* bad : {L"", L"a<b", L"a>b", L"a/b", L"a\\b", L"a\"b", L"a:b", L"a;b", L"a?b", L"a*b",
                             L"a,b", L"a=b", L"a`b", L"a\tb", L"*Layer"})
    AddLayer(m_db, bad, Acad::eInvalidInput);
  AddLayer(m_db, L"Layer with spaces & d\u00e9j\u00e0-vu #1");
  AddLayer(m_db, L"XREF|Walls");  // an external reference's layer
  // Blocks may start with '*' (spaces and anonymous blocks); not elsewhere.
  AcDbBlockTable* blocks = nullptr;
  m_db.getBlockTable(blocks, AcDb::kForWrite);
  auto* anon = new AcDbBlockTableRecord;
  // The star is accepted in first place only: "*U7" passes, "U*7" does not.
  EXPECT_EQ(anon->setName(L"*U7"), Acad::eOk);
  EXPECT_EQ(anon->setName(L"U*7"), Acad::eInvalidInput);
  EXPECT_EQ(blocks->add(anon), Acad::eOk);
  anon->close();
  // setName was never called, so it is add itself that turns down the empty name. The record stays
  // ours to delete.
  auto* nameless = new AcDbBlockTableRecord;
  EXPECT_EQ(blocks->add(nameless), Acad::eInvalidInput);
  delete nameless;
  blocks->close();
}

TEST_F(Tables, RenameEraseAndReuseKeepTheIndexRight) {
  AcDbObjectId a = AddLayer(m_db, L"A");
  AcDbObjectId b = AddLayer(m_db, L"B");
  AcDbLayerTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, a, AcDb::kForWrite), Acad::eOk);
  // Clashes with "B" once case is folded, and the record keeps the name "A". The next line renames
  // it to "C", and it is erased under that name.
  EXPECT_EQ(record->setName(L"b"), Acad::eDuplicateRecordName);
  EXPECT_EQ(record->setName(L"C"), Acad::eOk);
  EXPECT_EQ(record->erase(), Acad::eOk);
  record->close();

  AcDbLayerTable* layers = nullptr;
  m_db.getLayerTable(layers, AcDb::kForRead);
  AcDbObjectId found;
  // The rename must have dropped "A" from the index, and the erase hides "C" unless the third
  // argument asks for erased records.
  EXPECT_EQ(layers->getAt(L"A", found), Acad::eKeyNotFound);
  EXPECT_EQ(layers->getAt(L"C", found), Acad::eKeyNotFound);
  EXPECT_EQ(layers->getAt(L"C", found, true), Acad::eOk);
  EXPECT_EQ(found, a);
  layers->close();
  EXPECT_EQ(LayerNames(m_db), (std::vector<std::wstring>{L"0", L"B"}));

  // The name of an erased record is free again; the erased one cannot come back.
  AcDbObjectId c2 = AddLayer(m_db, L"C");
  ASSERT_EQ(acdbOpenObject(record, a, AcDb::kForWrite, true), Acad::eOk);
  // Bringing a back would give two live layers named "C", so the call is refused and the record
  // stays erased.
  EXPECT_EQ(record->erase(false), Acad::eDuplicateRecordName);
  EXPECT_TRUE(record->isErased());
  record->close();
  EXPECT_NE(c2, a);
  (void)b;
}

TEST_F(Tables, LayerZeroAndTheCurrentLayerStay) {
  AcDbObjectId other = AddLayer(m_db, L"Other");
  EXPECT_EQ(m_db.setClayer(other), Acad::eOk);
  // Both entries are the same layer, once by the id AddLayer returned and once as the database
  // reports its current layer.
  for (AcDbObjectId id : {other, m_db.clayer()}) {
    AcDbLayerTableRecord* record = nullptr;
    acdbOpenObject(record, id, AcDb::kForWrite);
    EXPECT_EQ(record->erase(), Acad::eCannotBeErasedByCaller);
    record->close();
  }
  AcDbLayerTable* layers = nullptr;
  m_db.getLayerTable(layers, AcDb::kForRead);
  AcDbLayerTableRecord* zero = nullptr;
  // "Other" is current by now, so layer 0 is refused for being layer 0 and not for being in use.
  ASSERT_EQ(layers->getAt(L"0", zero, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(zero->erase(), Acad::eCannotBeErasedByCaller);
  zero->close();
  layers->close();
  // The id is a good one but names a table, not a layer.
  EXPECT_EQ(m_db.setClayer(m_db.blockTableId()), Acad::eInvalidLayer);
}

TEST_F(Tables, LayerFlagsAndColour) {
  AcDbObjectId id = AddLayer(m_db, L"Flags");
  AcDbLayerTableRecord* layer = nullptr;
  acdbOpenObject(layer, id, AcDb::kForWrite);
  EXPECT_FALSE(layer->isOff() || layer->isFrozen() || layer->isLocked() || layer->isHidden());
  layer->setIsOff(true);
  layer->setIsFrozen(true);
  layer->setIsLocked(true);
  layer->setIsHidden(true);
  AcCmColor red;
  red.setColorIndex(1);
  EXPECT_EQ(layer->setColor(red), Acad::eOk);
  EXPECT_EQ(layer->setColor(AcCmColor()), Acad::eInvalidInput);  // a layer is never by layer
  layer->close();
  // Reopened so that the values are read back after a close. The colour is still 1, so the refused
  // by-layer colour changed nothing.
  acdbOpenObject(layer, id, AcDb::kForRead);
  EXPECT_TRUE(layer->isOff() && layer->isFrozen() && layer->isLocked() && layer->isHidden());
  EXPECT_EQ(layer->color().colorIndex(), 1);
  layer->close();
}

TEST_F(Tables, BlockIteratorWalksBothWaysAndSkipsErased) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite);
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 4; ++i) {
    auto* e = new TestEntity(i);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    EXPECT_EQ(e->blockId(), m_db.modelSpaceId());
    EXPECT_EQ(e->layerId(), m_db.clayer());  // an entity without a layer takes the current one
    // Possible without another open, because the append leaves the entity open for write. Erasing
    // the third of four puts the gap in the middle, where a walk from either end has to step over
    // it.
    if (i == 2) e->erase();
    e->close();
    ids.push_back(id);
  }
  ms->close();

  auto walk = [&](bool forward, bool skip) {
    std::vector<int> values;
    AcDbBlockTableRecord* block = nullptr;
    acdbOpenObject(block, m_db.modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    // newIterator picks the end to start from and step the direction to move, so both get the same
    // flags.
    block->newIterator(it, forward, skip);
    for (; !it->done(); it->step(forward, skip)) {
      AcDbEntity* e = nullptr;
      // The last argument lets erased entities open; without it the walk that does not skip them
      // would fail at value 2.
      EXPECT_EQ(it->getEntity(e, AcDb::kForRead, true), Acad::eOk);
      values.push_back(static_cast<TestEntity*>(e)->value());
      e->close();
    }
    delete it;
    block->close();
    return values;
  };
  EXPECT_EQ(walk(true, true), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(walk(false, true), (std::vector<int>{3, 1, 0}));
  EXPECT_EQ(walk(true, false), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Tables, AppendsNeedTheBlockOpenForWriteAndANewEntity) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite);
  auto* e = new TestEntity;
  AcDbObjectId id;
  ASSERT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
  EXPECT_EQ(ms->appendAcDbEntity(e), Acad::eAlreadyInDb);
  EXPECT_EQ(ms->appendAcDbEntity(nullptr), Acad::eNullObjectPointer);
  e->close();
  AcDbDatabase elsewhere;
  // A local object will do because the append is expected to fail; a successful one would give the
  // database an object on the stack. The refusal comes from the layer, which belongs to the other
  // database.
  TestEntity foreign;
  foreign.setLayer(elsewhere.clayer());
  EXPECT_EQ(ms->appendAcDbEntity(&foreign), Acad::eWrongDatabase);
  EXPECT_TRUE(foreign.objectId().isNull());
  ms->close();

  AcDbBlockTableRecord loose;  // a block in no database holds nothing
  TestEntity other;
  EXPECT_EQ(loose.appendAcDbEntity(&other), Acad::eNotInDatabase);
}

TEST_F(Tables, ErasingABlockErasesItsEntitiesButSpacesStay) {
  AcDbBlockTable* blocks = nullptr;
  m_db.getBlockTable(blocks, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName(L"Tnd_Tmp_Btr_1");
  AcDbObjectId blockId;
  blocks->add(blockId, block);
  auto* e = new TestEntity;
  AcDbObjectId entityId;
  block->appendAcDbEntity(entityId, e);
  e->close();
  EXPECT_EQ(block->erase(), Acad::eOk);
  block->close();
  EXPECT_TRUE(entityId.isErased());
  // The block was named "Tnd_Tmp_Btr_1", so the lower-case spelling would match if the record were
  // not erased.
  EXPECT_FALSE(blocks->has(L"tnd_tmp_btr_1"));
  AcDbBlockTableRecord* ms = nullptr;
  blocks->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite);
  // The block is open for write, so the refusal is due to its being model space and not to the
  // open mode.
  EXPECT_EQ(ms->erase(), Acad::eCannotBeErasedByCaller);
  ms->close();
  blocks->close();
}

}  // namespace
