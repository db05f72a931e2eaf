/*
 * Keeps a group's members as a list of object ids and finds the group's name by asking the owning
 * dictionary for its key. The name is not stored here, so a rename is a change to the dictionary
 * entry. Erased members stay in the list and are left out when it is read.
 */
#include "platform/db/group.h"

#include <algorithm>
#include <string>

#include "platform/db/db_internal.h"
#include "platform/db/dictionary.h"
#include "platform/db/entity.h"

ORVELLE_DB_DEFINE(AcDbGroup, AcDbObject)

AcDbGroup::AcDbGroup(const wchar_t* description, bool selectable)
    : m_description(description ? description : L""), m_selectable(selectable) {}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId entity) {
  if (entity.isNull()) return Acad::eNullObjectId;
  // A null result has two causes: a valid id means an object of another class, an invalid one
  // means the object is gone.
  if (!dbdetail::PeekAs<AcDbEntity>(entity)) return entity.isValid() ? Acad::eNotThatKindOfClass : Acad::ePermanentlyErased;
  if (database() && entity.database() != database()) return Acad::eWrongDatabase;
  // Keeps members unique, which lets remove stop at the first match.
  if (has(entity)) return Acad::eAlreadyInGroup;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_members.push_back(entity);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId entity) {
  auto it = std::find(m_members.begin(), m_members.end(), entity);
  if (it == m_members.end()) return Acad::eKeyNotFound;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_members.erase(it);
  return Acad::eOk;
}

bool AcDbGroup::has(AcDbObjectId entity) const {
  return std::find(m_members.begin(), m_members.end(), entity) != m_members.end();
}

unsigned AcDbGroup::numEntities() const {
  AcDbObjectIdArray ids;
  return allEntityIds(ids);
}

unsigned AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  ids.clear();
  // Filtering instead of removing means that a member whose erasure is undone shows up again in
  // its old place. Until then has still reports it, though numEntities does not count it.
  for (const AcDbObjectId& id : m_members)
    if (!id.isErased()) ids.push_back(id);
  return static_cast<unsigned>(ids.size());
}

Acad::ErrorStatus AcDbGroup::setAnonymous() {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_anonymous = true;
  auto* dict = dbdetail::PeekAs<AcDbDictionary>(ownerId());
  if (!dict) return Acad::eOk;
  std::wstring key;
  if (dict->nameAt(objectId(), key) != Acad::eOk) return Acad::eOk;
  // A key such as "*A3" is already anonymous and is kept, so calling this twice does not use up
  // another number. A bare "*A" has no number and is renamed.
  if (key.size() > 2 && key.compare(0, 2, L"*A") == 0) return Acad::eOk;
  // The dictionary is updated on the group's behalf: the caller has closed it by now.
  return dbdetail::RenameDictionaryEntry(dict, key.c_str(), dbdetail::NextAnonymousKey(dict).c_str());
}

std::wstring AcDbGroup::name() const {
  std::wstring key;
  if (auto* dict = dbdetail::PeekAs<AcDbDictionary>(ownerId())) dict->nameAt(objectId(), key);
  return key;
}

Acad::ErrorStatus AcDbGroup::setDescription(const wchar_t* description) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_description = description ? description : L"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::setSelectable(bool selectable) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_selectable = selectable;
  return Acad::eOk;
}
