#pragma once
// Entities that another entity holds as its own parts (a region's curves, a
// proxy's graphics): copied with their owner, never in a database, and not
// counted as loose objects by the protocol checks. Internal to the database.

#include <memory>
#include <vector>

#include "platform/db/entity.h"

class OwnedEntities {
 public:
  OwnedEntities() = default;
  OwnedEntities(const OwnedEntities& other);
  OwnedEntities& operator=(const OwnedEntities& other);

  // Keeps a copy of entity; false when it cannot be copied.
  bool add(const AcDbEntity& entity);
  std::size_t size() const { return m_items.size(); }
  const AcDbEntity& at(std::size_t i) const { return *m_items[i]; }
  // New copies for the caller, with the properties of from.
  void copyOut(const AcDbEntity& from, AcDbVoidPtrArray& out) const;
  // Every part or none.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);

 private:
  std::vector<std::unique_ptr<AcDbEntity>> m_items;
};
