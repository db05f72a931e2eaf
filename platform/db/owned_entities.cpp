/*
 * Holds private copies of entities, and clones them again whenever they are handed out or their
 * owner is copied.
 */
#include "platform/db/owned_entities.h"

#include "platform/db/db_internal.h"

OwnedEntities::OwnedEntities(const OwnedEntities& other) {
  for (const auto& e : other.m_items) add(*e);
}

OwnedEntities& OwnedEntities::operator=(const OwnedEntities& other) {
  if (this != &other) {
    OwnedEntities copy(other);
    m_items.swap(copy.m_items);
  }
  return *this;
}

bool OwnedEntities::add(const AcDbEntity& entity) {
  auto* copy = static_cast<AcDbEntity*>(entity.clone());
  if (!copy) return false;
  // The clone was listed as an object outside any database when it was constructed; a held part
  // must leave that list.
  dbdetail::UntrackOutside(copy);
  m_items.emplace_back(copy);
  return true;
}

void OwnedEntities::copyOut(const AcDbEntity& from, AcDbVoidPtrArray& out) const {
  for (const auto& e : m_items) {
    auto* copy = static_cast<AcDbEntity*>(e->clone());
    if (!copy) continue;
    copy->setPropertiesFrom(&from);
    out.push_back(copy);
  }
}

Acad::ErrorStatus OwnedEntities::transformBy(const AcGeMatrix3d& xform) {
  // Works on copies, so a part that fails midway leaves the held ones unmoved.
  OwnedEntities moved(*this);
  for (auto& e : moved.m_items) {
    Acad::ErrorStatus es = e->transformBy(xform);
    if (es != Acad::eOk) return es;
  }
  m_items.swap(moved.m_items);
  return Acad::eOk;
}
