#pragma once
// A dictionary of database objects by name, in the order the entries were
// set. Keys are unique without regard to letter case; an entry whose object
// is erased is passed over by look-ups and iterators. The dictionary owns
// its entries' objects.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/object.h"

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
 public:
  ORVELLE_RX_DECLARE(AcDbDictionary)
  AcDbDictionary() = default;

  // Puts obj under key (the dictionary open for write). An object outside any
  // database joins the dictionary's database and comes back open for write:
  // close it. An object already under another key keeps one entry, the new
  // one. An existing entry under key is replaced and its object erased.
  Acad::ErrorStatus setAt(const wchar_t* key, AcDbObject* obj, AcDbObjectId& id);

  Acad::ErrorStatus getAt(const wchar_t* key, AcDbObjectId& id) const;
  Acad::ErrorStatus getAt(const wchar_t* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
  bool has(const wchar_t* key) const;
  bool has(AcDbObjectId id) const;
  // The key of an entry, or eKeyNotFound.
  Acad::ErrorStatus nameAt(AcDbObjectId id, std::wstring& key) const;
  // Renames an entry; fails when newKey is taken or invalid.
  Acad::ErrorStatus setName(const wchar_t* oldKey, const wchar_t* newKey);
  // Takes the entry out; its object stays in the database, owned by nobody.
  Acad::ErrorStatus remove(const wchar_t* key, AcDbObjectId& id);
  unsigned numEntries() const;

  // Entries in order; the caller deletes the iterator.
  AcDbDictionaryIterator* newIterator() const;

 protected:
  AcDbDictionary(const AcDbDictionary&) = delete;

 private:
  friend class AcDbDictionaryIterator;
  friend struct DictionaryAccess;
  struct Entry {
    std::wstring key;
    std::wstring folded;  // the key without letter case, for look-ups
    AcDbObjectId id;
  };
  Acad::ErrorStatus put(const wchar_t* key, AcDbObject* obj, AcDbObjectId& id);
  AcDbObjectId lookup(const std::wstring& key) const;  // a live entry's object, or null
  long find(const std::wstring& key) const;             // index of a live entry, or -1
  long find(AcDbObjectId id) const;
  void removeAt(long index);
  void rekey(std::size_t index, const wchar_t* newKey);
  std::wstring nextAnonymousKey();

  std::vector<Entry> m_entries;
  std::unordered_map<std::wstring, AcDbObjectId> m_byKey;  // the newest entry of each folded key
  unsigned m_nextAnonymous = 1;                            // where the search for a free "*A<n>" starts
};

class AcDbDictionaryIterator {
 public:
  bool done() const;
  bool next();
  const wchar_t* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode) const;

 private:
  friend class AcDbDictionary;
  explicit AcDbDictionaryIterator(AcDbObjectId dict);
  const AcDbDictionary* dictionary() const;
  void skip();

  AcDbObjectId m_dict;
  std::size_t m_index = 0;
};

// Whether key may be a dictionary key: not empty, no control characters.
bool IsValidDictionaryKey(const std::wstring& key);
