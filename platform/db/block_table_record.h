#pragma once
// A block: a named list of entities in the order they were appended, with a
// base point. *Model_Space and *Paper_Space are blocks too. A block that
// comes from an external reference is marked as such.

#include <vector>

#include "platform/db/symbol_table.h"
#include "platform/ge/point3d.h"

class AcDbEntity;
class AcDbBlockTableRecordIterator;

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  ORVELLE_RX_DECLARE(AcDbBlockTableRecord)
  AcDbBlockTableRecord() = default;

  // Adds an entity outside any database to this block (which must be open
  // for write). The entity comes back open for write: close it. An entity
  // without a layer takes the database's current layer; one on a layer of
  // another database is refused (eWrongDatabase).
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);

  // An iterator over the entities in block order; the caller deletes it.
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);

  bool isFromExternalReference() const { return m_xref; }
  Acad::ErrorStatus setIsFromExternalReference(bool xref);

  // How many entities the block holds, erased ones included.
  std::size_t entityCount() const { return m_entities.size(); }

 protected:
  AcDbBlockTableRecord(const AcDbBlockTableRecord&) = delete;
  bool mayStartWithStar() const override { return true; }
  // Model and paper space stay; a block's entities go with it.
  Acad::ErrorStatus subErase(bool erasing) override;

 private:
  friend class AcDbBlockTableRecordIterator;
  friend struct BlockAccess;
  static const std::vector<AcDbObjectId>* entitiesOf(AcDbObjectId block);
  std::vector<AcDbObjectId> m_entities;
  AcGePoint3d m_origin;
  bool m_xref = false;
};

class AcDbBlockTableRecordIterator {
 public:
  void start(bool atBeginning = true, bool skipDeleted = true) { m_cursor.start(atBeginning, skipDeleted); }
  bool done() const { return m_cursor.done(); }
  void step(bool forward = true, bool skipDeleted = true) { m_cursor.step(forward, skipDeleted); }
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const { return m_cursor.getId(id); }
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

 private:
  friend class AcDbBlockTableRecord;
  explicit AcDbBlockTableRecordIterator(AcDbObjectId block);
  IdListCursor m_cursor;
};
