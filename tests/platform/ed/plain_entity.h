#pragma once
// An entity with no geometry of its own, for tests of selection and commands.

#include "platform/db/entity.h"

class PlainEntity : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(PlainEntity)
  PlainEntity() = default;

 protected:
  PlainEntity(const PlainEntity&) = default;
};
