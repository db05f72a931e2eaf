#pragma once
// Named tables (blocks, layers) and their records. Names are unique in a
// table without regard to letter case (erased records do not count); the
// record keeps the spelling it was given.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/id_list_cursor.h"
#include "platform/db/object.h"

class AcDbSymbolTableIterator;

class AcDbSymbolTableRecord : public AcDbObject {
 public:
  ORVELLE_RX_DECLARE(AcDbSymbolTableRecord)

  // A copy of the name, allocated for the caller: free it with acutDelString.
  Acad::ErrorStatus getName(wchar_t*& name) const;
  // The record's own buffer, valid until the name changes.
  Acad::ErrorStatus getName(const wchar_t*& name) const;
  // Fails with eInvalidInput for an empty name or one holding any of
  // < > / \ " : ; ? * , = ` or a control character (a block name may start
  // with '*'; '|' joins an external reference's name to its own), and with
  // eDuplicateRecordName when the record's table already holds the name.
  Acad::ErrorStatus setName(const wchar_t* name);

 protected:
  AcDbSymbolTableRecord() = default;
  AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;
  virtual bool mayStartWithStar() const { return false; }
  Acad::ErrorStatus subErase(bool erasing) override;

 private:
  friend class AcDbSymbolTable;
  std::wstring m_name;
};

class AcDbSymbolTable : public AcDbObject {
 public:
  ORVELLE_RX_DECLARE(AcDbSymbolTable)

  Acad::ErrorStatus getAt(const wchar_t* name, AcDbObjectId& id, bool getErased = false) const;
  bool has(const wchar_t* name) const;
  bool has(AcDbObjectId id) const;
  // An iterator over the records in the order they were added; the caller
  // deletes it.
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

 protected:
  AcDbSymbolTable() = default;
  AcDbSymbolTable(const AcDbSymbolTable&) = delete;
  // Adds a record outside any database; it comes back open for write.
  Acad::ErrorStatus addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus openRecord(const wchar_t* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                               bool openErased) const;

 private:
  friend class AcDbSymbolTableRecord;
  friend class AcDbSymbolTableIterator;
  static const std::vector<AcDbObjectId>* recordsOf(AcDbObjectId table);
  static std::wstring key(const std::wstring& name);
  // Keeps the name index in step with a record's rename or erase.
  Acad::ErrorStatus renameRecord(AcDbSymbolTableRecord* record, const std::wstring& newName);
  Acad::ErrorStatus eraseRecord(AcDbSymbolTableRecord* record, bool erasing);

  std::vector<AcDbObjectId> m_records;
  std::unordered_map<std::wstring, AcDbObjectId> m_byName;  // live records by folded name
};

class AcDbSymbolTableIterator {
 public:
  virtual ~AcDbSymbolTableIterator() = default;

  void start(bool atBeginning = true, bool skipDeleted = true) { m_cursor.start(atBeginning, skipDeleted); }
  bool done() const { return m_cursor.done(); }
  void step(bool forward = true, bool skipDeleted = true) { m_cursor.step(forward, skipDeleted); }
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const { return m_cursor.getId(id); }
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;

 protected:
  friend class AcDbSymbolTable;
  explicit AcDbSymbolTableIterator(AcDbObjectId table);

 private:
  IdListCursor m_cursor;
};

// The typed face of a table of one kind of record (blocks, layers).
template <class Record>
class AcDbSymbolTableIteratorOf : public AcDbSymbolTableIterator {
 public:
  explicit AcDbSymbolTableIteratorOf(AcDbObjectId table) : AcDbSymbolTableIterator(table) {}
  using AcDbSymbolTableIterator::getRecord;
  Acad::ErrorStatus getRecord(Record*& record, AcDb::OpenMode mode, bool openErased = false) const {
    AcDbSymbolTableRecord* base = nullptr;
    Acad::ErrorStatus es = AcDbSymbolTableIterator::getRecord(base, mode, openErased);
    record = static_cast<Record*>(base);
    return es;
  }
};

template <class Record, class Iterator>
class AcDbSymbolTableOf : public AcDbSymbolTable {
 public:
  using AcDbSymbolTable::getAt;
  using AcDbSymbolTable::newIterator;
  Acad::ErrorStatus getAt(const wchar_t* name, Record*& record, AcDb::OpenMode mode, bool openErased = false) const {
    AcDbSymbolTableRecord* base = nullptr;
    Acad::ErrorStatus es = openRecord(name, base, mode, openErased);
    record = static_cast<Record*>(base);
    return es;
  }
  // Adds a record outside any database (open for write afterwards: close it).
  Acad::ErrorStatus add(Record* record) {
    AcDbObjectId id;
    return addRecord(id, record);
  }
  Acad::ErrorStatus add(AcDbObjectId& id, Record* record) { return addRecord(id, record); }
  Acad::ErrorStatus newIterator(Iterator*& iterator, bool atBeginning = true, bool skipDeleted = true) const {
    iterator = new Iterator(objectId());
    iterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
  }
};

// Whether name may name a record (see AcDbSymbolTableRecord::setName).
bool IsValidSymbolName(const std::wstring& name, bool mayStartWithStar);
// The name folded to one letter case, for comparisons that ignore case
// (Latin, Greek, Cyrillic and the other scripts the C.UTF-8 locale knows).
std::wstring FoldSymbolName(const std::wstring& name);
