#pragma once
// The base of everything a drawing database holds.
//
// Ownership: an object added to a database belongs to it (the database
// deletes it; deleting it yourself is a protocol fault). An object in no
// database belongs to whoever holds the pointer.
//
// Open/close: a database object is reached through acdbOpenObject (for read
// or for write) and ended with close() on every path. Writes need the object
// open for write (upgradeOpen turns a read into a write). An object in no
// database is always readable and writable, and close() on it does nothing.
// Faults of this protocol are reported (platform/db/protocol_check.h).

#include <memory>

#include "platform/db/acdb.h"
#include "platform/db/dxf_record.h"
#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"
#include "platform/rx/rx_object.h"

// A concrete database class: its descriptor, cast and isA, and clone by copy.
#define ORVELLE_DB_DECLARE(CLASS) \
  ORVELLE_RX_DECLARE(CLASS)       \
  AcRxObject* clone() const override;

#define ORVELLE_DB_DEFINE(CLASS, PARENT) \
  ORVELLE_RX_DEFINE(CLASS, PARENT)       \
  AcRxObject* CLASS::clone() const { return new CLASS(*this); }

class AcDbObject : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(AcDbObject)

  AcDbObject();
  ~AcDbObject() override;
  AcDbObject& operator=(const AcDbObject&) = delete;

  // Null while the object is in no database.
  AcDbObjectId objectId() const { return m_id; }
  AcDbObjectId ownerId() const { return m_owner; }
  Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  AcDbDatabase* database() const;

  bool isErased() const { return m_erased; }
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  // Marks the object erased (or, with false, brings it back). Needs it open
  // for write. Erased objects stay in memory until their database goes;
  // iterators and look-ups pass over them.
  Acad::ErrorStatus erase(bool erasing = true);
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  Acad::ErrorStatus close();

  // For the DXF layer: set on a new object and whenever the object is opened
  // for write; the reader clears it once it has filled an object from a file,
  // so that the writer can write unchanged objects back from their record.
  bool isModified() const { return m_modified; }
  void setModified(bool modified) { m_modified = modified; }
  DxfRecord* dxfRecord() const { return m_dxf.get(); }
  void setDxfRecord(std::unique_ptr<DxfRecord> record) { m_dxf = std::move(record); }
  // The handle this object takes when it is added to a database (by
  // appendAcDbEntity, a table's add, a dictionary's setAt or addAcDbObject),
  // for objects read from a file. The add fails with eHandleInUse when
  // another object has it. Null (the default): the next free handle, given
  // when first asked for.
  void setHandleForAdd(AcDbHandle handle) { m_handleForAdd = handle; }
  AcDbHandle handleForAdd() const { return m_handleForAdd; }

 protected:
  // A copy is a new object outside any database: not open, not erased,
  // modified, with a copy of the DXF record.
  AcDbObject(const AcDbObject& other);

  // Every setter starts here. True when the object may be written (and then
  // marks it modified); false, with a protocol fault reported, when it is a
  // database object not open for write.
  bool assertWriteEnabled() const;

  // Called by erase after the open checks; a class may refuse (model space,
  // layer 0) or erase what it owns along with itself.
  virtual Acad::ErrorStatus subErase(bool erasing);

 private:
  friend struct AcDbObjectAccess;

  AcDbObjectId m_id;
  AcDbObjectId m_owner;
  AcDbHandle m_handleForAdd;
  int m_readers = 0;
  bool m_writer = false;
  bool m_erased = false;
  mutable bool m_modified = true;
  std::unique_ptr<DxfRecord> m_dxf;
  // Links in the list of objects outside any database (protocol checks).
  const AcDbObject* m_outsidePrev = nullptr;
  const AcDbObject* m_outsideNext = nullptr;
  bool m_outsideListed = false;
};
