#pragma once
// Edits the DXF tests make to a drawing before they save it again.

#include <vector>

#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/open_object.h"

// Every object of the drawing opened for write and closed unchanged, so
// that the writer encodes each one anew.
inline void OpenEveryObjectForWrite(AcDbDatabase& db) {
  AcDbObjectIdArray ids;
  db.getObjectIds(ids);
  for (AcDbObjectId id : ids) {
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite) == Acad::eOk) obj->close();
  }
}

// fn on every entity of class T in the block, each open for write; false
// when the block cannot be opened.
template <class T, class F>
bool ChangeEntities(AcDbObjectId block, F fn) {
  AcDbBlockTableRecord* btr = nullptr;
  if (acdbOpenObject(btr, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  btr->newIterator(it);
  std::vector<AcDbObjectId> ids;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  btr->close();
  for (AcDbObjectId id : ids) {
    T* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    fn(*e);
    e->close();
  }
  return true;
}
