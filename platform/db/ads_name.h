#pragma once
// An entity name as the editor's selection sets hand it out: two numbers
// that stand for one object id. acdbGetObjectId turns it back into the id;
// a name whose object or drawing is gone gives ePermanentlyErased.

#include <cstdint>

#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"

using ads_name = std::int64_t[2];

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
