#include "platform/ed/entity_extents.h"

#include "platform/db/entity.h"

namespace ed {

bool EntityExtents(const AcDbEntity* entity, AcGePoint3d& min, AcGePoint3d& max) {
  (void)entity;
  (void)min;
  (void)max;
  return false;
}

}  // namespace ed
