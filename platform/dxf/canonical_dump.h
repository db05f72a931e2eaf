#pragma once
// A text of everything a drawing database models (layers, blocks and their
// entities with their geometry, the named-object dictionaries with groups and
// their members), in table and block order, with handles. Two databases that
// model the same drawing give the same text; tests compare drawings by it.

#include <string>

#include "platform/db/database.h"

// Without handles, for drawings (R12) whose files keep handles of entities only.
std::string CanonicalDump(AcDbDatabase& db, bool withHandles = true);
