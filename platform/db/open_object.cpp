/*
 * Passes opens of any class on to the shared dbdetail::OpenObject.
 */
#include "platform/db/open_object.h"

#include "platform/db/db_internal.h"

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return dbdetail::OpenObject(obj, id, mode, openErased);
}
