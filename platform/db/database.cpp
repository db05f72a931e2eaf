#include "platform/db/database.h"

#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/block_table.h"
#include "platform/db/db_internal.h"
#include "platform/db/dictionary.h"
#include "platform/db/entity.h"
#include "platform/db/host_services.h"
#include "platform/db/id_mapping.h"
#include "platform/db/layer_table.h"
#include "platform/db/protocol_check.h"

namespace {

constexpr int kObjectBits = 40;
constexpr std::uint64_t kObjectMask = (std::uint64_t{1} << kObjectBits) - 1;

// Live databases by number, so that an id can tell whether its drawing is
// still there before it touches its stub.
std::mutex& RegistryMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::unordered_map<std::uint64_t, AcDbDatabase*>& Registry() {
  static auto* r = new std::unordered_map<std::uint64_t, AcDbDatabase*>;
  return *r;
}
std::uint64_t g_nextDatabase = 1;

}  // namespace

struct AcDbDatabase::Impl {
  std::uint64_t number = 0;
  std::recursive_mutex mutex;
  std::recursive_timed_mutex documentLock;
  std::deque<AcDbStub> stubs;  // index = object number - 1; addresses stay put
  std::unordered_map<AcDbHandle, AcDbStub*> byHandle;
  std::uint64_t handseed = 1;
  std::unordered_set<AcDbObject*> open;
  bool destroying = false;

  AcDbObjectId blockTable, layerTable, namedObjects, clayer;
  AcCmColor cecolor;
  std::unique_ptr<DxfRecord> dxf;

  AcDbStub* newStub(AcDbDatabase* db) {
    stubs.emplace_back();
    AcDbStub& s = stubs.back();
    s.db = db;
    s.serial = (number << kObjectBits) | stubs.size();
    return &s;
  }
  void takeHandle(AcDbStub* s, AcDbHandle h) {
    s->handle = h;
    byHandle[h] = s;
    if (h.value() >= handseed) handseed = h.value() + 1;
  }
};

// ---- ids -------------------------------------------------------------------

const AcDbObjectId AcDbObjectId::kNull;

AcDbStub* AcDbObjectId::liveStub() const {
  if (!m_stub) return nullptr;
  std::lock_guard lock(RegistryMutex());
  return Registry().count(m_serial >> kObjectBits) ? m_stub : nullptr;
}

bool AcDbObjectId::isValid() const {
  AcDbStub* s = liveStub();
  return s && s->object;
}

bool AcDbObjectId::isErased() const {
  AcDbStub* s = liveStub();
  return !s || !s->object || s->object->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
  AcDbStub* s = liveStub();
  return s ? s->db : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  AcDbStub* s = liveStub();
  if (!s) return {};
  AcDbDatabase::Impl& impl = *s->db->impl();
  std::lock_guard lock(impl.mutex);
  if (s->handle.isNull()) {
    while (impl.byHandle.count(AcDbHandle(impl.handseed))) ++impl.handseed;
    impl.takeHandle(s, AcDbHandle(impl.handseed));
  }
  return s->handle;
}

const AcRxClass* AcDbObjectId::objectClass() const {
  AcDbStub* s = liveStub();
  return s && s->object ? s->object->isA() : nullptr;
}

// ---- shared internals --------------------------------------------------------

namespace dbdetail {

std::recursive_mutex& DatabaseMutex(AcDbDatabase* db) {
  static std::recursive_mutex orphan;  // for an object whose drawing is gone
  return db ? db->impl()->mutex : orphan;
}

AcDbHandle HandleIfAny(AcDbObjectId id) {
  AcDbStub* s = AcDbStub::of(id);
  return s ? s->handle : AcDbHandle();
}

AcDbObjectId IdFromSerial(std::uint64_t serial) {
  std::lock_guard lock(RegistryMutex());
  auto it = Registry().find(serial >> kObjectBits);
  if (it == Registry().end()) return {};
  AcDbDatabase::Impl& impl = *it->second->impl();
  const std::uint64_t index = serial & kObjectMask;
  if (index == 0 || index > impl.stubs.size()) return {};
  AcDbStub& stub = impl.stubs[index - 1];
  return stub.object ? stub.id() : AcDbObjectId();
}

std::recursive_timed_mutex& DocumentMutex(AcDbDatabase* db) { return db->impl()->documentLock; }

AcDbObject* Peek(AcDbObjectId id) {
  AcDbStub* s = AcDbStub::of(id);
  return s && id.isValid() ? s->object : nullptr;
}

Acad::ErrorStatus AddObject(AcDbDatabase* db, AcDbObject* obj, AcDbObjectId owner, AcDbObjectId& id) {
  if (!db) return Acad::eNoDatabase;
  if (!obj) return Acad::eNullObjectPointer;
  if (!obj->objectId().isNull()) return Acad::eAlreadyInDb;
  AcDbDatabase::Impl& impl = *db->impl();
  std::lock_guard lock(impl.mutex);
  AcDbStub* stub = nullptr;
  const AcDbHandle wanted = obj->handleForAdd();
  if (!wanted.isNull()) {
    auto it = impl.byHandle.find(wanted);
    if (it != impl.byHandle.end()) {
      if (it->second->object) return Acad::eHandleInUse;
      stub = it->second;  // a reference read before its object: the object takes that id
    } else {
      stub = impl.newStub(db);
      impl.takeHandle(stub, wanted);
    }
  } else {
    stub = impl.newStub(db);
  }
  UntrackOutside(obj);
  stub->object = obj;
  stub->cls = obj->isA();
  id = stub->id();
  AcDbObjectAccess::setId(obj, id);
  AcDbObjectAccess::setOwner(obj, owner);
  obj->setHandleForAdd(AcDbHandle());
  AcDbObjectAccess::writer(obj) = true;
  AcDbObjectAccess::readers(obj) = 0;
  AcDbObjectAccess::markModified(obj);
  impl.open.insert(obj);
  return Acad::eOk;
}

Acad::ErrorStatus OpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* s = AcDbStub::live(id);
  if (!s) return Acad::ePermanentlyErased;
  AcDbDatabase::Impl& impl = *s->db->impl();
  std::lock_guard lock(impl.mutex);
  AcDbObject* o = s->object;
  if (!o) return Acad::ePermanentlyErased;
  if (o->isErased() && !openErased) return Acad::eWasErased;
  int& readers = AcDbObjectAccess::readers(o);
  bool& writer = AcDbObjectAccess::writer(o);
  if (mode == AcDb::kForWrite) {
    if (writer) {
      ReportProtocolFault(ProtocolFault::SecondOpenForWrite, o, L"second open for write");
      return Acad::eWasOpenForWrite;
    }
    if (readers > 0) return Acad::eWasOpenForRead;
    writer = true;
    AcDbObjectAccess::markModified(o);
  } else if (mode == AcDb::kForRead) {
    if (writer) return Acad::eWasOpenForWrite;
    if (readers >= 256) return Acad::eAtMaxReaders;
    ++readers;
  } else {
    return Acad::eInvalidInput;
  }
  impl.open.insert(o);
  obj = o;
  return Acad::eOk;
}

void NoteClosed(AcDbObject* obj) {
  AcDbStub* s = AcDbStub::of(obj->objectId());
  if (s && s->db) s->db->impl()->open.erase(obj);
}

void NoteDeleted(AcDbObject* obj) {
  AcDbStub* s = AcDbStub::of(obj->objectId());
  if (!s || !s->db) return;
  AcDbDatabase::Impl& impl = *s->db->impl();
  if (impl.destroying) return;
  ReportProtocolFault(ProtocolFault::DeletedResident, s->cls, s->handle, L"delete of an object the database owns");
  // The id stays safe to ask: it now names an object that is gone.
  std::lock_guard lock(impl.mutex);
  impl.open.erase(obj);
  s->object = nullptr;
}

std::vector<AcDbObject*> OpenObjects() {
  // Everywhere else a drawing's lock is taken first and the registry's inside it
  // (an id asked about under the drawing's lock): waiting here for a drawing's
  // lock while holding the registry's could deadlock, so a busy drawing makes
  // the whole pass let go and start again.
  for (;;) {
    std::vector<AcDbObject*> result;
    std::unique_lock lock(RegistryMutex());
    bool busy = false;
    for (auto& [number, db] : Registry()) {
      std::unique_lock dbLock(db->impl()->mutex, std::try_to_lock);
      if (!dbLock.owns_lock()) {
        busy = true;
        break;
      }
      result.insert(result.end(), db->impl()->open.begin(), db->impl()->open.end());
    }
    if (!busy) return result;
    lock.unlock();
    std::this_thread::yield();
  }
}

void ForceClose(AcDbObject* obj) {
  AcDbStub* s = AcDbStub::of(obj->objectId());
  if (!s || !s->db) return;
  std::lock_guard lock(s->db->impl()->mutex);
  AcDbObjectAccess::readers(obj) = 0;
  AcDbObjectAccess::writer(obj) = false;
  s->db->impl()->open.erase(obj);
}

}  // namespace dbdetail

// ---- the database ------------------------------------------------------------

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing) : m_impl(std::make_unique<Impl>()) {
  {
    std::lock_guard lock(RegistryMutex());
    m_impl->number = g_nextDatabase++;
    Registry()[m_impl->number] = this;
  }
  auto addRoot = [this](AcDbObject* obj) {
    AcDbObjectId id;
    dbdetail::AddObject(this, obj, AcDbObjectId(), id);
    obj->close();
    return id;
  };
  m_impl->blockTable = addRoot(new AcDbBlockTable);
  m_impl->layerTable = addRoot(new AcDbLayerTable);
  m_impl->namedObjects = addRoot(new AcDbDictionary);
  if (!buildDefaultDrawing) return;

  AcDbBlockTable* blocks = nullptr;
  getBlockTable(blocks, AcDb::kForWrite);
  for (const wchar_t* name : {ACDB_MODEL_SPACE, ACDB_PAPER_SPACE}) {
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    blocks->add(block);
    block->close();
  }
  blocks->close();

  AcDbLayerTable* layers = nullptr;
  getLayerTable(layers, AcDb::kForWrite);
  auto* zero = new AcDbLayerTableRecord;
  zero->setName(L"0");
  layers->add(m_impl->clayer, zero);
  zero->close();
  layers->close();

  AcDbDictionary* groups = nullptr;
  getGroupDictionary(groups, AcDb::kForRead);
  if (groups) groups->close();
}

AcDbDatabase::~AcDbDatabase() {
  {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(m_impl->number);
  }
  if (acdbHostApplicationServices()->workingDatabase() == this)
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  for (AcDbObject* obj : m_impl->open)
    ReportProtocolFault(ProtocolFault::LeftOpen, obj, L"open when its database was destroyed");
  m_impl->destroying = true;
  for (AcDbStub& s : m_impl->stubs) {
    delete s.object;
    s.object = nullptr;
  }
}

template <class T>
static Acad::ErrorStatus OpenAs(T*& out, AcDbObjectId id, AcDb::OpenMode mode) {
  out = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = dbdetail::OpenObject(obj, id, mode, false);
  if (es != Acad::eOk) return es;
  out = T::cast(obj);
  if (!out) {
    obj->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return OpenAs(table, m_impl->blockTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return OpenAs(table, m_impl->layerTable, mode);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
  return getBlockTable(table, mode);
}
Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
  return getLayerTable(table, mode);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
  return OpenAs(dict, m_impl->namedObjects, mode);
}

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
  dict = nullptr;
  std::lock_guard lock(m_impl->mutex);
  auto* named = dbdetail::PeekAs<AcDbDictionary>(m_impl->namedObjects);
  if (!named) return Acad::ePermanentlyErased;
  AcDbObjectId id;
  if (named->getAt(ACDB_GROUP_DICTIONARY, id) != Acad::eOk) {
    // A drawing without groups gets its dictionary on first use; the named
    // dictionary is changed without the caller opening it.
    auto* groups = new AcDbDictionary;
    Acad::ErrorStatus es = dbdetail::SetDictionaryEntry(named, ACDB_GROUP_DICTIONARY, groups, id);
    if (es != Acad::eOk) {
      delete groups;
      return es;
    }
    groups->close();
  }
  return OpenAs(dict, id, mode);
}

AcDbObjectId AcDbDatabase::blockTableId() const { return m_impl->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_impl->layerTable; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return m_impl->namedObjects; }

AcDbObjectId AcDbDatabase::modelSpaceId() const {
  AcDbObjectId id;
  if (auto* blocks = dbdetail::PeekAs<AcDbBlockTable>(m_impl->blockTable)) blocks->getAt(ACDB_MODEL_SPACE, id);
  return id;
}

AcDbObjectId AcDbDatabase::clayer() const { return m_impl->clayer; }

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer) {
  auto* record = dbdetail::PeekAs<AcDbLayerTableRecord>(layer);
  if (!record || record->database() != this || record->isErased()) return Acad::eInvalidLayer;
  m_impl->clayer = layer;
  return Acad::eOk;
}

AcCmColor AcDbDatabase::cecolor() const { return m_impl->cecolor; }

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color) {
  m_impl->cecolor = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  return dbdetail::AddObject(this, obj, AcDbObjectId(), id);
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle) {
  id = AcDbObjectId();
  if (handle.isNull()) return Acad::eInvalidInput;
  std::lock_guard lock(m_impl->mutex);
  auto it = m_impl->byHandle.find(handle);
  if (it != m_impl->byHandle.end()) {
    id = it->second->id();
    return Acad::eOk;
  }
  if (!createIfNotFound) return Acad::eKeyNotFound;
  AcDbStub* stub = m_impl->newStub(this);
  m_impl->takeHandle(stub, handle);
  id = stub->id();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::assignHandle(AcDbObjectId id, AcDbHandle handle) {
  if (handle.isNull()) return Acad::eInvalidInput;
  AcDbStub* stub = id.liveStub();
  if (!stub || stub->db != this) return Acad::eWrongDatabase;
  std::lock_guard lock(m_impl->mutex);
  if (stub->handle == handle) return Acad::eOk;
  if (!stub->handle.isNull()) return Acad::eInvalidInput;
  if (m_impl->byHandle.count(handle)) return Acad::eHandleInUse;
  m_impl->takeHandle(stub, handle);
  return Acad::eOk;
}

AcDbHandle AcDbDatabase::handseed() const {
  std::lock_guard lock(m_impl->mutex);
  return AcDbHandle(m_impl->handseed);
}

void AcDbDatabase::setHandseed(AcDbHandle seed) {
  std::lock_guard lock(m_impl->mutex);
  if (seed.value() > m_impl->handseed) m_impl->handseed = seed.value();
}

void AcDbDatabase::getObjectIds(AcDbObjectIdArray& ids, bool includeErased) const {
  ids.clear();
  std::lock_guard lock(m_impl->mutex);
  for (AcDbStub& s : m_impl->stubs)
    if (s.object && (includeErased || !s.object->isErased())) ids.push_back(s.id());
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                 AcDbIdMapping& idMap, bool) {
  auto* block = dbdetail::PeekAs<AcDbBlockTableRecord>(owner);
  if (!block || block->database() != this) return Acad::eInvalidInput;
  if (block->isErased()) return Acad::eWasErased;
  // Check everything first, so that a bad id copies nothing.
  for (const AcDbObjectId& id : ids) {
    auto* entity = dbdetail::PeekAs<AcDbEntity>(id);
    if (!entity) return id.isValid() ? Acad::eNotThatKindOfClass : Acad::ePermanentlyErased;
    if (entity->database() != this) return Acad::eWrongDatabase;
  }
  for (const AcDbObjectId& id : ids) {
    auto* entity = dbdetail::PeekAs<AcDbEntity>(id);
    auto* copy = static_cast<AcDbEntity*>(entity->clone());
    if (!copy) return Acad::eNotApplicable;
    AcDbObjectId copyId;
    Acad::ErrorStatus es = dbdetail::AppendEntity(block, copy, copyId);
    if (es != Acad::eOk) {
      delete copy;
      return es;
    }
    copy->close();
    idMap.assign(AcDbIdPair(id, copyId, true));
  }
  return Acad::eOk;
}

DxfRecord* AcDbDatabase::dxfRecord() const { return m_impl->dxf.get(); }
void AcDbDatabase::setDxfRecord(std::unique_ptr<DxfRecord> record) { m_impl->dxf = std::move(record); }
