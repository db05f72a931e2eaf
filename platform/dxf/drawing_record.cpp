#include "platform/dxf/drawing_record.h"

#include "platform/db/database.h"

const DxfDrawingRecord* DxfRecordOf(const AcDbDatabase* db) {
  return db ? dynamic_cast<const DxfDrawingRecord*>(db->dxfRecord()) : nullptr;
}
