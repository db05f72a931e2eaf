#pragma once
// What a block of a drawing holds, read back for checks.

#include <gtest/gtest.h>

#include <vector>

#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/entity.h"
#include "platform/db/open_object.h"

// Every entity of the block, in block order.
inline std::vector<AcDbObjectId> BlockEntityIds(AcDbObjectId block) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* record = nullptr;
  EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
  if (!record) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  record->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  record->close();
  return ids;
}

// Erases every entity of the block (between the cases of a table).
inline void EraseBlockEntities(AcDbObjectId block) {
  for (const AcDbObjectId& id : BlockEntityIds(block)) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
  }
}
