#pragma once
// Small shared vocabulary of the drawing database.

#include <vector>

namespace AcDb {

enum OpenMode : int {
  kNotOpen = -1,
  kForRead = 0,
  kForWrite = 1,
};

enum Visibility : int {
  kVisible = 0,
  kInvisible = 1,
};

// What an entity's plane query found: no plane holds it, one plane holds it,
// or it is straight (every plane through its line holds it).
enum Planarity : int {
  kNonPlanar = 0,
  kPlanar = 1,
  kLinear = 2,
};

}  // namespace AcDb

// Entities handed out by explode and split operations: each element is an
// AcDbEntity* (an AcDbCurve* for splits) that the caller owns.
using AcDbVoidPtrArray = std::vector<void*>;

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"
#define ACDB_GROUP_DICTIONARY L"ACAD_GROUP"
