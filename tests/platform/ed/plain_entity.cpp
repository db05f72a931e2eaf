/*
 * Gives the entity without geometry its database class definition, under AcDbEntity.
 */
#include "tests/platform/ed/plain_entity.h"

ORVELLE_DB_DEFINE(PlainEntity, AcDbEntity)
