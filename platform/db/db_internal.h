#pragma once
// What the database's own classes share and callers never see: stubs behind
// object ids, raw access to objects without the open protocol, and the one
// way an object becomes database-resident.

#include <mutex>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/object.h"

class AcDbBlockTableRecord;
class AcDbDictionary;
class AcDbEntity;

struct AcDbStub {
  AcDbDatabase* db = nullptr;
  AcDbObject* object = nullptr;  // null once deleted, or for a handle seen before its object
  std::uint64_t serial = 0;
  AcDbHandle handle;
  const AcRxClass* cls = nullptr;  // the object's class, kept for reports after its destructor began

  AcDbObjectId id() { return AcDbObjectId(this, serial); }
  static AcDbStub* of(AcDbObjectId id) { return id.m_stub; }
  static AcDbStub* live(AcDbObjectId id) { return id.liveStub(); }
};

// The object's private state, for the database's own classes.
struct AcDbObjectAccess {
  static void setId(AcDbObject* o, AcDbObjectId id) { o->m_id = id; }
  static void setOwner(AcDbObject* o, AcDbObjectId owner) { o->m_owner = owner; }
  static int& readers(AcDbObject* o) { return o->m_readers; }
  static bool& writer(AcDbObject* o) { return o->m_writer; }
  static void setErased(AcDbObject* o, bool erased) { o->m_erased = erased; }
  static void markModified(const AcDbObject* o) { o->m_modified = true; }
  static const AcDbObject*& outsidePrev(const AcDbObject* o) { return const_cast<AcDbObject*>(o)->m_outsidePrev; }
  static const AcDbObject*& outsideNext(const AcDbObject* o) { return const_cast<AcDbObject*>(o)->m_outsideNext; }
  static bool& outsideListed(const AcDbObject* o) { return const_cast<AcDbObject*>(o)->m_outsideListed; }
};

namespace dbdetail {

std::recursive_mutex& DatabaseMutex(AcDbDatabase* db);
// isErased for an id of a database known to be alive (the owner of the list
// it came from is): without the check that the drawing still exists.
inline bool IsErasedInLiveDatabase(AcDbObjectId id) {
  AcDbStub* s = AcDbStub::of(id);
  return !s || !s->object || s->object->isErased();
}
// The handle of an object that is known to exist, without giving it one.
AcDbHandle HandleIfAny(AcDbObjectId id);
// The id whose asOldId() is serial, when its object is alive; else null.
AcDbObjectId IdFromSerial(std::uint64_t serial);
// The document lock of a database.
std::recursive_timed_mutex& DocumentMutex(AcDbDatabase* db);

// The object behind an id, without opening it: for the database's own
// bookkeeping (a table's records, a block's entities). Null when gone.
AcDbObject* Peek(AcDbObjectId id);
template <class T>
T* PeekAs(AcDbObjectId id) {
  return T::cast(Peek(id));
}

// Makes obj resident in db under owner, open for write, and gives its id.
// Fails when obj is already in a database or its handle for add is taken.
Acad::ErrorStatus AddObject(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner, AcDbObjectId& id);

// Open bookkeeping, for acdbOpenObject and close.
Acad::ErrorStatus OpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased);
void NoteClosed(AcDbObject* obj);
void NoteDeleted(AcDbObject* obj);

// Every object open in a live database, and closing one whatever its state
// (after it has been reported).
std::vector<AcDbObject*> OpenObjects();
void ForceClose(AcDbObject* obj);

// The additions the database's own classes make without the caller having
// the owner open: an entity appended to a block, an entry set in a dictionary.
// The entities of a block, erased ones included; null when it is gone.
const std::vector<AcDbObjectId>* BlockEntities(AcDbObjectId block);
Acad::ErrorStatus AppendEntity(AcDbBlockTableRecord* block, AcDbEntity* entity, AcDbObjectId& id);
Acad::ErrorStatus SetDictionaryEntry(AcDbDictionary* dict, const wchar_t* key, AcDbObject* obj, AcDbObjectId& id);
Acad::ErrorStatus RenameDictionaryEntry(AcDbDictionary* dict, const wchar_t* oldKey, const wchar_t* newKey);
// The next "*A<n>" key not in the dictionary.
std::wstring NextAnonymousKey(AcDbDictionary* dict);

// Objects outside any database, for the protocol checks.
void TrackOutside(const AcDbObject* obj);
void UntrackOutside(const AcDbObject* obj);

}  // namespace dbdetail
