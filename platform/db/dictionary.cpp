#include "platform/db/dictionary.h"

#include "platform/db/db_internal.h"
#include "platform/db/symbol_table.h"

ORVELLE_RX_DEFINE(AcDbDictionary, AcDbObject)

bool IsValidDictionaryKey(const std::wstring& key) {
  if (key.empty()) return false;
  for (wchar_t c : key)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

struct DictionaryAccess {
  static Acad::ErrorStatus put(AcDbDictionary* d, const wchar_t* key, AcDbObject* obj, AcDbObjectId& id) {
    return d->put(key, obj, id);
  }
  static std::wstring nextAnonymous(AcDbDictionary* d) { return d->nextAnonymousKey(); }
  static Acad::ErrorStatus rename(AcDbDictionary* d, const wchar_t* oldKey, const wchar_t* newKey) {
    const long i = d->find(std::wstring(oldKey));
    if (i < 0) return Acad::eKeyNotFound;
    if (d->find(std::wstring(newKey)) >= 0) return Acad::eDuplicateKey;
    d->rekey(static_cast<std::size_t>(i), newKey);
    AcDbObjectAccess::markModified(d);
    return Acad::eOk;
  }
};

namespace dbdetail {
Acad::ErrorStatus SetDictionaryEntry(AcDbDictionary* dict, const wchar_t* key, AcDbObject* obj, AcDbObjectId& id) {
  return DictionaryAccess::put(dict, key, obj, id);
}
Acad::ErrorStatus RenameDictionaryEntry(AcDbDictionary* dict, const wchar_t* oldKey, const wchar_t* newKey) {
  return DictionaryAccess::rename(dict, oldKey, newKey);
}
std::wstring NextAnonymousKey(AcDbDictionary* dict) { return DictionaryAccess::nextAnonymous(dict); }
}  // namespace dbdetail

AcDbObjectId AcDbDictionary::lookup(const std::wstring& key) const {
  auto it = m_byKey.find(FoldSymbolName(key));
  return it == m_byKey.end() || it->second.isErased() ? AcDbObjectId() : it->second;
}

long AcDbDictionary::find(const std::wstring& key) const {
  const AcDbObjectId id = lookup(key);
  return id.isNull() ? -1 : find(id);
}

void AcDbDictionary::removeAt(long index) {
  const Entry& e = m_entries[static_cast<std::size_t>(index)];
  auto it = m_byKey.find(e.folded);
  if (it != m_byKey.end() && it->second == e.id) m_byKey.erase(it);
  m_entries.erase(m_entries.begin() + index);
}

long AcDbDictionary::find(AcDbObjectId id) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].id == id) return static_cast<long>(i);
  return -1;
}

Acad::ErrorStatus AcDbDictionary::setAt(const wchar_t* key, AcDbObject* obj, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (!key || !obj) return Acad::eNullObjectPointer;
  if (!IsValidDictionaryKey(key)) return Acad::eInvalidInput;
  if (objectId().isNull()) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  return put(key, obj, id);
}

Acad::ErrorStatus AcDbDictionary::put(const wchar_t* key, AcDbObject* obj, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (!key || !obj) return Acad::eNullObjectPointer;
  if (!IsValidDictionaryKey(key)) return Acad::eInvalidInput;
  if (obj == this) return Acad::eInvalidInput;
  AcDbDatabase* db = database();
  if (!db) return Acad::eNotInDatabase;
  if (obj->objectId().isNull()) {
    Acad::ErrorStatus es = dbdetail::AddObject(db, obj, objectId(), id);
    if (es != Acad::eOk) return es;
  } else {
    if (obj->database() != db) return Acad::eWrongDatabase;
    id = obj->objectId();
    const long old = find(id);
    if (old >= 0) removeAt(old);
    AcDbObjectAccess::setOwner(obj, objectId());
  }
  const long existing = find(std::wstring(key));
  if (existing >= 0) {
    // The replaced object goes with its entry.
    if (AcDbObject* replaced = dbdetail::Peek(m_entries[static_cast<std::size_t>(existing)].id))
      AcDbObjectAccess::setErased(replaced, true);
    removeAt(existing);
  }
  m_entries.push_back(Entry{key, FoldSymbolName(key), id});
  m_byKey[m_entries.back().folded] = id;
  AcDbObjectAccess::markModified(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* key, AcDbObjectId& id) const {
  id = AcDbObjectId();
  if (!key) return Acad::eNullObjectPointer;
  id = lookup(key);
  return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  return es == Acad::eOk ? dbdetail::OpenObject(obj, id, mode, false) : es;
}

bool AcDbDictionary::has(const wchar_t* key) const { return key && !lookup(key).isNull(); }

bool AcDbDictionary::has(AcDbObjectId id) const { return !id.isErased() && find(id) >= 0; }

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::wstring& key) const {
  const long i = find(id);
  if (i < 0) return Acad::eKeyNotFound;
  key = m_entries[static_cast<std::size_t>(i)].key;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::setName(const wchar_t* oldKey, const wchar_t* newKey) {
  if (!oldKey || !newKey) return Acad::eNullObjectPointer;
  if (!IsValidDictionaryKey(newKey)) return Acad::eInvalidInput;
  const long i = find(std::wstring(oldKey));
  if (i < 0) return Acad::eKeyNotFound;
  const long taken = find(std::wstring(newKey));
  if (taken >= 0 && taken != i) return Acad::eDuplicateKey;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  rekey(static_cast<std::size_t>(i), newKey);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const wchar_t* key, AcDbObjectId& id) {
  id = AcDbObjectId();
  if (!key) return Acad::eNullObjectPointer;
  const long i = find(std::wstring(key));
  if (i < 0) return Acad::eKeyNotFound;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  id = m_entries[static_cast<std::size_t>(i)].id;
  if (AcDbObject* obj = dbdetail::Peek(id)) AcDbObjectAccess::setOwner(obj, AcDbObjectId());
  removeAt(i);
  return Acad::eOk;
}

unsigned AcDbDictionary::numEntries() const {
  unsigned n = 0;
  for (const Entry& e : m_entries)
    if (!e.id.isErased()) ++n;
  return n;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const { return new AcDbDictionaryIterator(objectId()); }

// ---- iterator --------------------------------------------------------------

AcDbDictionaryIterator::AcDbDictionaryIterator(AcDbObjectId dict) : m_dict(dict) { skip(); }

const AcDbDictionary* AcDbDictionaryIterator::dictionary() const { return dbdetail::PeekAs<AcDbDictionary>(m_dict); }

void AcDbDictionaryIterator::skip() {
  const AcDbDictionary* d = dictionary();
  while (d && m_index < d->m_entries.size() && d->m_entries[m_index].id.isErased()) ++m_index;
}

bool AcDbDictionaryIterator::done() const {
  const AcDbDictionary* d = dictionary();
  return !d || m_index >= d->m_entries.size();
}

bool AcDbDictionaryIterator::next() {
  if (done()) return false;
  ++m_index;
  skip();
  return !done();
}

const wchar_t* AcDbDictionaryIterator::name() const {
  return done() ? nullptr : dictionary()->m_entries[m_index].key.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
  return done() ? AcDbObjectId() : dictionary()->m_entries[m_index].id;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return dbdetail::OpenObject(obj, objectId(), mode, false);
}

void AcDbDictionary::rekey(std::size_t index, const wchar_t* newKey) {
  Entry& e = m_entries[index];
  auto it = m_byKey.find(e.folded);
  if (it != m_byKey.end() && it->second == e.id) m_byKey.erase(it);
  e.key = newKey;
  e.folded = FoldSymbolName(newKey);
  m_byKey[e.folded] = e.id;
}

std::wstring AcDbDictionary::nextAnonymousKey() {
  for (;; ++m_nextAnonymous) {
    std::wstring key = L"*A" + std::to_wstring(m_nextAnonymous);
    if (lookup(key).isNull()) {
      ++m_nextAnonymous;
      return key;
    }
  }
}
