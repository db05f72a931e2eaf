#pragma once
// A named set of entities of one drawing, kept in the group dictionary.
// An anonymous group's dictionary key is "*A" and a number, so that the key
// it was added under is free again.

#include <string>
#include <vector>

#include "platform/db/object.h"

class AcDbGroup : public AcDbObject {
 public:
  ORVELLE_DB_DECLARE(AcDbGroup)
  AcDbGroup() = default;
  explicit AcDbGroup(const wchar_t* description, bool selectable = true);

  // Adds an entity of the group's database; eAlreadyInGroup for a member.
  Acad::ErrorStatus append(AcDbObjectId entity);
  Acad::ErrorStatus remove(AcDbObjectId entity);
  bool has(AcDbObjectId entity) const;
  // Members that are not erased, in the order appended.
  unsigned numEntities() const;
  unsigned allEntityIds(AcDbObjectIdArray& ids) const;

  // Renames the group's dictionary entry to the next free "*A<n>" and marks
  // it anonymous (outside a dictionary it only marks it).
  Acad::ErrorStatus setAnonymous();
  bool isAnonymous() const { return m_anonymous; }
  // The group's key in its dictionary; empty outside one.
  std::wstring name() const;

  const std::wstring& description() const { return m_description; }
  Acad::ErrorStatus setDescription(const wchar_t* description);
  bool isSelectable() const { return m_selectable; }
  Acad::ErrorStatus setSelectable(bool selectable);

 protected:
  AcDbGroup(const AcDbGroup&) = default;

 private:
  std::vector<AcDbObjectId> m_members;
  std::wstring m_description;
  bool m_anonymous = false;
  bool m_selectable = true;
};
