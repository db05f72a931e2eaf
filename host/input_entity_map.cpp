/*
 * Keeps the two indexes of one container in step and owns the entities in it. An entity is deleted
 * only after its entry has left or been overwritten, so neither index orders by a dead pointer.
 */
#include "host/input_entity_map.h"

bool InputEntityMap::insert(AcDbObjectId id, AcDbEntity* entity) {
  if (!entity) return false;
  if (m_items.get<ByEntity>().count(entity)) return false;
  byId().insert(byId().upper_bound(id), InputEntity{id, entity});
  return true;
}

std::size_t InputEntityMap::countIds() const {
  std::size_t n = 0;
  // Jumps past the whole run of equal ids: ids 5, 5, 8 take two steps and give 2.
  for (auto it = byId().begin(); it != byId().end(); it = byId().upper_bound(it->m_Id)) ++n;
  return n;
}

InputEntityMap::iterator InputEntityMap::find(const AcDbEntity* entity) {
  auto& byEntity = m_items.get<ByEntity>();
  const auto it = byEntity.find(const_cast<AcDbEntity*>(entity));
  return it == byEntity.end() ? byId().end() : m_items.project<ById>(it);
}

InputEntityMap::iterator InputEntityMap::erase(iterator pos) {
  // The pointer is read first because pos is invalid once the entry is erased.
  AcDbEntity* entity = pos->m_Entity;
  iterator next = byId().erase(pos);
  delete entity;
  return next;
}

bool InputEntityMap::replace(iterator pos, AcDbEntity* entity) {
  if (!entity || entity == pos->m_Entity) return false;
  AcDbEntity* old = pos->m_Entity;
  if (!byId().replace(pos, InputEntity{pos->m_Id, entity})) {
    delete entity;
    return false;
  }
  delete old;
  return true;
}

void InputEntityMap::clear() {
  auto& byEntity = m_items.get<ByEntity>();
  while (!byEntity.empty()) {
    AcDbEntity* entity = byEntity.begin()->m_Entity;
    byEntity.erase(byEntity.begin());
    delete entity;
  }
}
