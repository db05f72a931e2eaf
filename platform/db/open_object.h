#pragma once
// Opening database objects by id. Every successful open is ended with
// close() on the object.
//
// acdbOpenObject opens only objects of class T or a class derived from it
// (eNotThatKindOfClass otherwise, and nothing is opened); acdbOpenAcDbObject
// opens any object. An erased object opens only with openErased.
//
// Results: eNullObjectId, ePermanentlyErased (the object or its drawing is
// gone), eWasErased, eWasOpenForWrite (already open for write: a second
// open for write is also a protocol fault), eWasOpenForRead (open for write
// while readers hold it), eAtMaxReaders.

#include "platform/db/acdb.h"
#include "platform/db/object.h"
#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  const AcRxClass* cls = id.objectClass();
  if (!cls) return Acad::ePermanentlyErased;
  if (!cls->isDerivedFrom(T::desc())) return Acad::eNotThatKindOfClass;
  AcDbObject* base = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(base, id, mode, openErased);
  if (es == Acad::eOk) obj = static_cast<T*>(base);
  return es;
}
