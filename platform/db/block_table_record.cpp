/*
 * Keeps a block as an ordered list of entity ids, on which appending, iterating and erasing all
 * work. The public append calls check that the block is in a database and open for write, then
 * pass to dbdetail::AppendEntity, which other database code such as explodeToOwnerSpace calls
 * directly. Erasing a block leaves its list intact, so undoing the erase can reach the same
 * entities.
 */
#include "platform/db/block_table_record.h"

#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/entity.h"

ORVELLE_RX_DEFINE(AcDbBlockTableRecord, AcDbSymbolTableRecord)

struct BlockAccess {
  // Lets the free functions below reach the private list without making it public.
  static std::vector<AcDbObjectId>& entities(AcDbBlockTableRecord* block) { return block->m_entities; }
};

namespace dbdetail {

const std::vector<AcDbObjectId>* BlockEntities(AcDbObjectId block) {
  auto* b = PeekAs<AcDbBlockTableRecord>(block);
  // The pointer leads into the block itself: an append may reallocate the list, so keep no
  // iterator or element reference across one.
  return b ? &BlockAccess::entities(b) : nullptr;
}

// Does not ask for the block to be open for write, which is why it marks the block modified
// itself. id is cleared first, so a refusal leaves no stale id behind.
Acad::ErrorStatus AppendEntity(AcDbBlockTableRecord* block, AcDbEntity* entity, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (!entity) return Acad::eNullObjectPointer;
  if (!entity->objectId().isNull()) return Acad::eAlreadyInDb;
  AcDbDatabase* db = block->database();
  if (!db) return Acad::eNotInDatabase;
  if (block->isErased()) return Acad::eWasErased;
  // A layer of another drawing would leave the entity pointing outside its own.
  if (!entity->layerId().isNull() && entity->layerId().database() != db) return Acad::eWrongDatabase;
  Acad::ErrorStatus es = AddObject(db, entity, block->objectId(), id);
  if (es != Acad::eOk) return es;
  // The default layer is set only once the entity has been added, so a refused entity keeps its
  // null layer.
  if (entity->layerId().isNull()) entity->setLayer(db->clayer(), true, true);
  BlockAccess::entities(block).push_back(id);
  AcDbObjectAccess::markModified(block);
  return Acad::eOk;
}

}  // namespace dbdetail

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  id = AcDbObjectId();
  if (objectId().isNull()) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  return dbdetail::AppendEntity(this, entity, id);
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
  // The iterator is given the block's id, not its address, and finds the list through entitiesOf.
  iterator = new AcDbBlockTableRecordIterator(objectId());
  iterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_origin = origin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setIsFromExternalReference(bool xref) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_xref = xref;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::subErase(bool erasing) {
  const wchar_t* name = nullptr;
  getName(name);
  const std::wstring folded = FoldSymbolName(name);
  // Only erasing is barred for these two; a call that undoes an erase goes on to the base class.
  if (erasing && (folded == FoldSymbolName(ACDB_MODEL_SPACE) || folded == FoldSymbolName(ACDB_PAPER_SPACE)))
    return Acad::eCannotBeErasedByCaller;
  // The base class decides first: if it refuses, no entity has been touched.
  Acad::ErrorStatus es = AcDbSymbolTableRecord::subErase(erasing);
  if (es != Acad::eOk) return es;
  // The entities belong to the block and share its fate.
  for (const AcDbObjectId& id : m_entities)
    if (AcDbObject* entity = dbdetail::Peek(id)) AcDbObjectAccess::setErased(entity, erasing);
  return Acad::eOk;
}

// ---- iterator --------------------------------------------------------------

const std::vector<AcDbObjectId>* AcDbBlockTableRecord::entitiesOf(AcDbObjectId block) {
  auto* b = dbdetail::PeekAs<AcDbBlockTableRecord>(block);
  return b ? &b->m_entities : nullptr;
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(AcDbObjectId block)
    : m_cursor(block, &AcDbBlockTableRecord::entitiesOf) {}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = m_cursor.open(obj, mode, openErased);
  entity = AcDbEntity::cast(obj);
  return es;
}
