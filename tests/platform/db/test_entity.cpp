/*
 * Pairs with ORVELLE_DB_DECLARE in TestEntity, naming AcDbEntity, its direct base class.
 */
#include "test_entity.h"

ORVELLE_DB_DEFINE(TestEntity, AcDbEntity)
