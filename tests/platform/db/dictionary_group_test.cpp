/*
 * Checks how groups and dictionaries keep their entries in a drawing database. The helpers put
 * entities and groups into the database, close them and hand back only ids, so each test opens
 * what it needs again through those ids. The group tests follow a group from its dictionary key to
 * its member list; the dictionary test works on the named objects dictionary with lookup,
 * replacement, removal and renaming. Objects and dictionaries are closed before they are opened
 * again in another mode.
 */
#include <gtest/gtest.h>

#include "platform/db/block_table.h"
#include "platform/db/dictionary.h"
#include "platform/db/group.h"
#include "platform/db/open_object.h"
#include "support/protocol_guard.h"
#include "test_entity.h"

namespace {

using Groups = DrawingTest;

// The database owns the entity once it is appended, so the pointer is closed, not deleted, and
// callers keep only the id.
AcDbObjectId AddEntity(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  auto* e = new TestEntity;
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  e->close();
  ms->close();
  return id;
}

// What the output stage does for one loop: add a group under a fixed key,
// close the dictionary, make the group anonymous and fill it.
AcDbObjectId AddAnonymousGroup(AcDbDatabase& db, const AcDbObjectIdArray& members) {
  auto* group = new AcDbGroup;
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(db.getGroupDictionary(dict, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  // The group needs its entry before setAnonymous, which swaps this key for a generated one.
  EXPECT_EQ(dict->setAt(L"TmpGroupName", group, id), Acad::eOk);
  dict->close();
  EXPECT_EQ(group->setAnonymous(), Acad::eOk);
  for (const AcDbObjectId& m : members) EXPECT_EQ(group->append(m), Acad::eOk);
  group->close();
  return id;
}

// Both calls use the same fixed key. setAt replaces an entry whose key is taken and erases its
// object, so the second call would destroy g1 if the first group still held the key.
TEST_F(Groups, AnonymousGroupsFreeTheirKeyForTheNext) {
  AcDbObjectId a = AddEntity(m_db), b = AddEntity(m_db), c = AddEntity(m_db);
  AcDbObjectId g1 = AddAnonymousGroup(m_db, {a, b});
  AcDbObjectId g2 = AddAnonymousGroup(m_db, {c});

  AcDbDictionary* dict = nullptr;
  m_db.getGroupDictionary(dict, AcDb::kForRead);
  EXPECT_EQ(dict->numEntries(), 2u);
  EXPECT_FALSE(dict->has(L"TmpGroupName"));
  std::wstring k1, k2;
  dict->nameAt(g1, k1);
  dict->nameAt(g2, k2);
  EXPECT_EQ(k1, L"*A1");
  EXPECT_EQ(k2, L"*A2");
  dict->close();

  AcDbGroup* group = nullptr;
  ASSERT_EQ(acdbOpenObject(group, g1, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(group->isAnonymous());
  EXPECT_EQ(group->name(), L"*A1");
  AcDbObjectIdArray ids;
  EXPECT_EQ(group->allEntityIds(ids), 2u);
  // Members come back in the order they were appended.
  EXPECT_EQ(ids, (AcDbObjectIdArray{a, b}));
  group->close();
}

TEST_F(Groups, MembersMustBeEntitiesOnceEachAndErasedOnesDrop) {
  AcDbObjectId a = AddEntity(m_db), b = AddEntity(m_db);
  auto* group = new AcDbGroup(L"outline", true);
  AcDbDictionary* dict = nullptr;
  m_db.getGroupDictionary(dict, AcDb::kForWrite);
  AcDbObjectId id;
  ASSERT_EQ(dict->setAt(L"Named", group, id), Acad::eOk);
  dict->close();
  EXPECT_EQ(group->append(a), Acad::eOk);
  EXPECT_EQ(group->append(a), Acad::eAlreadyInGroup);
  // The current layer is a valid object of the same database, but not an entity.
  EXPECT_EQ(group->append(m_db.clayer()), Acad::eNotThatKindOfClass);
  EXPECT_EQ(group->append(AcDbObjectId()), Acad::eNullObjectId);
  EXPECT_EQ(group->append(b), Acad::eOk);
  EXPECT_EQ(group->name(), L"Named");
  EXPECT_EQ(group->description(), L"outline");
  group->close();

  AcDbObject* entity = nullptr;
  acdbOpenAcDbObject(entity, a, AcDb::kForWrite);
  entity->erase();
  entity->close();
  // The old pointer was given up at close, so the group is opened afresh by id.
  acdbOpenObject(group, id, AcDb::kForRead);
  EXPECT_EQ(group->numEntities(), 1u);
  EXPECT_TRUE(group->has(a));  // still recorded, no longer counted
  group->close();
}

using Dictionaries = DrawingTest;

TEST_F(Dictionaries, KeysIgnoreCaseKeepOrderAndReplace) {
  AcDbDictionary* named = nullptr;
  m_db.getNamedObjectsDictionary(named, AcDb::kForWrite);
  auto* first = new AcDbDictionary;
  auto* second = new AcDbDictionary;
  AcDbObjectId id1, id2, id3;
  ASSERT_EQ(named->setAt(L"Zeta", first, id1), Acad::eOk);
  first->close();
  ASSERT_EQ(named->setAt(L"Alpha", second, id2), Acad::eOk);
  second->close();
  auto* replacement = new AcDbDictionary;
  ASSERT_EQ(named->setAt(L"ZETA", replacement, id3), Acad::eOk);
  replacement->close();
  EXPECT_TRUE(id1.isErased());  // the replaced entry's object goes with it
  // May live on the stack only because setAt is expected to refuse it and so never takes it over.
  AcDbDictionary loose;
  EXPECT_EQ(named->setAt(L"", &loose, id3), Acad::eInvalidInput);

  std::vector<std::wstring> keys;
  AcDbDictionaryIterator* it = named->newIterator();
  for (; !it->done(); it->next()) keys.push_back(it->name());
  delete it;
  // Zeta went in before Alpha but comes out after it, in the spelling of the replacement. The
  // group dictionary is there without being added here.
  EXPECT_EQ(keys, (std::vector<std::wstring>{ACDB_GROUP_DICTIONARY, L"Alpha", L"ZETA"}));

  AcDbObjectId removed;
  EXPECT_EQ(named->remove(L"alpha", removed), Acad::eOk);
  EXPECT_EQ(removed, id2);
  EXPECT_FALSE(named->has(L"Alpha"));
  // The refused rename must leave the entry under its old key, or the next rename would not find
  // it.
  EXPECT_EQ(named->setName(L"zeta", ACDB_GROUP_DICTIONARY), Acad::eDuplicateKey);
  EXPECT_EQ(named->setName(L"zeta", L"Eta"), Acad::eOk);
  EXPECT_TRUE(named->has(L"ETA"));
  named->close();

  // The removed object belongs to nobody now; the database still holds it.
  AcDbObject* orphan = nullptr;
  // Opens because remove only detaches the object, while replacing an entry erases it.
  ASSERT_EQ(acdbOpenAcDbObject(orphan, removed, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(orphan->ownerId().isNull());
  orphan->close();
}

}  // namespace
