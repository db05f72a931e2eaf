#pragma once
// The box of world coordinates an entity covers, for window selection and
// for fitting the view to a drawing.

#include "platform/ge/point3d.h"

class AcDbEntity;

namespace ed {

// False for an entity without geometry to measure.
bool EntityExtents(const AcDbEntity* entity, AcGePoint3d& min, AcGePoint3d& max);

}  // namespace ed
