/*
 * Recovers an object's DXF record by checked downcast; other record types give null.
 */
#include "platform/dxf/object_record.h"

#include "platform/db/object.h"

const DxfObjectRecord* DxfRecordOf(const AcDbObject* object) {
  return object ? dynamic_cast<const DxfObjectRecord*>(object->dxfRecord()) : nullptr;
}
