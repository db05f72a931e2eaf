/*
 * Keeps named records in a table by two shared structures: m_records lists every id ever added, in
 * order, and m_byName maps the folded name of each unerased record to its id. Records call back
 * into their owning table from setName and subErase, so the index follows renames, erasures and
 * restorations. Erased records leave the index but stay in the list, where getAt can still find
 * them on request. Iterators walk that list through recordsOf.
 */
#include "platform/db/symbol_table.h"

#include <locale>

#include "platform/db/acut_string.h"
#include "platform/db/db_internal.h"

ORVELLE_RX_DEFINE(AcDbSymbolTableRecord, AcDbObject)
ORVELLE_RX_DEFINE(AcDbSymbolTable, AcDbObject)

namespace {

const std::ctype<wchar_t>& WideCase() {
  static const std::locale locale = [] {
    try {
      // std::locale throws when the system lacks this locale; the classic one then serves instead.
      return std::locale("C.UTF-8");
    } catch (const std::exception&) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

}  // namespace

// Maps one character to one character, so the length never changes: "Walls" and "WALLS" both give
// "WALLS" and therefore count as one name.
std::wstring FoldSymbolName(const std::wstring& name) {
  std::wstring folded = name;
  const auto& ct = WideCase();
  for (wchar_t& c : folded) c = ct.toupper(c);
  return folded;
}

bool IsValidSymbolName(const std::wstring& name, bool mayStartWithStar) {
  if (name.empty()) return false;
  // '|' stays allowed: the records of an external reference are "XREF|NAME".
  static const std::wstring forbidden = L"<>/\\\":;?*,=`";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    if (c < 0x20 || c == 0x7F) return false;
    // The star is excused only as the first character: with mayStartWithStar, "*A" passes while
    // "A*" and "**A" fail.
    if (c == L'*' && i == 0 && mayStartWithStar) continue;
    if (forbidden.find(c) != std::wstring::npos) return false;
  }
  return true;
}

// ---- records ---------------------------------------------------------------

Acad::ErrorStatus AcDbSymbolTableRecord::getName(wchar_t*& name) const {
  name = acutNewString(m_name.c_str());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const wchar_t*& name) const {
  // Points into the record's own string, so it holds only until the record is renamed or
  // destroyed.
  name = m_name.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const wchar_t* name) {
  if (!name) return Acad::eNullObjectPointer;
  const std::wstring wanted = name;
  if (!IsValidSymbolName(wanted, mayStartWithStar())) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // The table must be updated while m_name still holds the old name, because renameRecord computes
  // the old key from it. A refusal, such as a duplicate, returns before the record changes. A
  // record without an owning table is simply renamed.
  if (auto* table = dbdetail::PeekAs<AcDbSymbolTable>(ownerId())) {
    Acad::ErrorStatus es = table->renameRecord(this, wanted);
    if (es != Acad::eOk) return es;
  }
  m_name = wanted;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::subErase(bool erasing) {
  if (auto* table = dbdetail::PeekAs<AcDbSymbolTable>(ownerId())) return table->eraseRecord(this, erasing);
  return Acad::eOk;
}

// ---- tables ----------------------------------------------------------------

std::wstring AcDbSymbolTable::key(const std::wstring& name) { return FoldSymbolName(name); }

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbObjectId& id, bool getErased) const {
  id = AcDbObjectId();
  if (!name) return Acad::eNullObjectPointer;
  const std::wstring k = key(name);
  auto it = m_byName.find(k);
  if (it != m_byName.end()) {
    id = it->second;
    return Acad::eOk;
  }
  if (getErased) {
    // The last erased record of that name.
    for (auto r = m_records.rbegin(); r != m_records.rend(); ++r) {
      auto* record = dbdetail::PeekAs<AcDbSymbolTableRecord>(*r);
      if (record && key(record->m_name) == k) {
        id = *r;
        return Acad::eOk;
      }
    }
  }
  return Acad::eKeyNotFound;
}

bool AcDbSymbolTable::has(const wchar_t* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
  auto* record = dbdetail::PeekAs<AcDbSymbolTableRecord>(id);
  // Checks the owner as well, since the id may belong to a record of another table.
  return record && !record->isErased() && record->ownerId() == objectId();
}

Acad::ErrorStatus AcDbSymbolTable::addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
  id = AcDbObjectId();
  if (!record) return Acad::eNullObjectPointer;
  if (!objectId().isValid()) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!record->objectId().isNull()) return Acad::eAlreadyInDb;
  if (!IsValidSymbolName(record->m_name, record->mayStartWithStar())) return Acad::eInvalidInput;
  const std::wstring k = key(record->m_name);
  if (m_byName.count(k)) return Acad::eDuplicateRecordName;
  // Both structures are updated only after the database has accepted the record, so a failure
  // leaves no id behind in the table.
  Acad::ErrorStatus es = dbdetail::AddObject(database(), record, objectId(), id);
  if (es != Acad::eOk) return es;
  m_records.push_back(id);
  m_byName[k] = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::openRecord(const wchar_t* name, AcDbSymbolTableRecord*& record,
                                              AcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  AcDbObject* obj = nullptr;
  es = dbdetail::OpenObject(obj, id, mode, openErased);
  record = AcDbSymbolTableRecord::cast(obj);
  return es;
}

Acad::ErrorStatus AcDbSymbolTable::renameRecord(AcDbSymbolTableRecord* record, const std::wstring& newName) {
  // An erased record has no entry in m_byName, so its new name needs no check here; a clash is
  // caught when it is restored.
  if (record->isErased()) return Acad::eOk;
  const std::wstring oldKey = key(record->m_name), newKey = key(newName);
  // A change of case only, such as "Walls" to "WALLS", keeps the key; without this test the record
  // would be reported as a duplicate of itself.
  if (oldKey == newKey) return Acad::eOk;
  if (m_byName.count(newKey)) return Acad::eDuplicateRecordName;
  m_byName.erase(oldKey);
  m_byName[newKey] = record->objectId();
  AcDbObjectAccess::markModified(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::eraseRecord(AcDbSymbolTableRecord* record, bool erasing) {
  const std::wstring k = key(record->m_name);
  if (erasing) {
    auto it = m_byName.find(k);
    // The name may since have been given to another record, whose entry must survive; hence the
    // comparison of ids.
    if (it != m_byName.end() && it->second == record->objectId()) m_byName.erase(it);
  } else {
    // Restoring fails if a live record took the name in the meantime: erase "A", add a new "A",
    // and the first cannot come back until one of them is renamed.
    if (m_byName.count(k)) return Acad::eDuplicateRecordName;
    m_byName[k] = record->objectId();
  }
  AcDbObjectAccess::markModified(this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
  iterator = new AcDbSymbolTableIterator(objectId());
  iterator->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

// ---- iterators -------------------------------------------------------------

const std::vector<AcDbObjectId>* AcDbSymbolTable::recordsOf(AcDbObjectId table) {
  // Gives the cursor the live list rather than a copy, or null when the id does not lead to a
  // symbol table.
  auto* t = dbdetail::PeekAs<AcDbSymbolTable>(table);
  return t ? &t->m_records : nullptr;
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator(AcDbObjectId table)
    : m_cursor(table, &AcDbSymbolTable::recordsOf) {}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErased) const {
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = m_cursor.open(obj, mode, openErased);
  record = AcDbSymbolTableRecord::cast(obj);
  return es;
}
