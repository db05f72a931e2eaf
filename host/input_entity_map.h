#pragma once
// The collected input curves of a run: pairs {source object id, entity held
// in no database}. One index is ordered by id (any number of entities per id,
// equal ids in the order inserted), the other by the entity's address (each
// entity once). The map owns its entities and deletes them when they leave it.

#include <cstddef>
#include <utility>

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "platform/db/entity.h"
#include "platform/db/object_id.h"

struct InputEntity {
  AcDbObjectId m_Id;
  AcDbEntity* m_Entity = nullptr;
};

struct ById {};
struct ByEntity {};

class InputEntityMap {
  using Container = boost::multi_index_container<
      InputEntity,
      boost::multi_index::indexed_by<
          boost::multi_index::ordered_non_unique<boost::multi_index::tag<ById>,
                                                 boost::multi_index::member<InputEntity, AcDbObjectId, &InputEntity::m_Id>>,
          boost::multi_index::ordered_unique<boost::multi_index::tag<ByEntity>,
                                             boost::multi_index::member<InputEntity, AcDbEntity*, &InputEntity::m_Entity>>>>;

 public:
  using iterator = Container::index<ById>::type::iterator;
  using const_iterator = Container::index<ById>::type::const_iterator;

  InputEntityMap() = default;
  InputEntityMap(const InputEntityMap&) = delete;
  InputEntityMap& operator=(const InputEntityMap&) = delete;
  ~InputEntityMap() { clear(); }

  // Takes ownership of entity. False for a null pointer and for one the map
  // already holds (which stays as it is).
  bool insert(AcDbObjectId id, AcDbEntity* entity);

  // In id order.
  iterator begin() { return byId().begin(); }
  iterator end() { return byId().end(); }
  const_iterator begin() const { return byId().begin(); }
  const_iterator end() const { return byId().end(); }
  bool empty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }
  // How many different source ids the map holds.
  std::size_t countIds() const;

  // The entry holding the entity, or end().
  iterator find(const AcDbEntity* entity);

  // Deletes the entry's entity and removes the entry; the next entry.
  iterator erase(iterator pos);
  // Puts another entity in the entry's place (same id, same position among
  // equal ids) and deletes the old one. False, with nothing changed and the new
  // entity deleted, when the new one is already in the map.
  bool replace(iterator pos, AcDbEntity* entity);
  // Deletes every entity, in address order, and empties the map.
  void clear();

 private:
  Container::index<ById>::type& byId() { return m_items.get<ById>(); }
  const Container::index<ById>::type& byId() const { return m_items.get<ById>(); }
  Container m_items;
};
