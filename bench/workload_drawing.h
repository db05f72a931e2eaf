#pragma once
// A workload drawn into a drawing's model space as lines and circles, for the
// programs that run the whole computation on it.

#include <stdexcept>
#include <vector>

#include "bench/workload.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/database.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"

namespace workload {

// The ids of the entities made; throws when the model space cannot be opened.
inline std::vector<AcDbObjectId> Drawing(AcDbDatabase& db, const Workload& w) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
    throw std::runtime_error("model space cannot be opened");
  auto append = [&](AcDbEntity* e) {
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, e) != Acad::eOk) {
      delete e;
      return;
    }
    e->close();
    ids.push_back(id);
  };
  for (const Segment& s : w.segments) append(new AcDbLine(AcGePoint3d(s.x0, s.y0, 0), AcGePoint3d(s.x1, s.y1, 0)));
  for (const Circle& c : w.circles) append(new AcDbCircle(AcGePoint3d(c.cx, c.cy, 0), AcGeVector3d::kZAxis, c.r));
  space->close();
  return ids;
}

}  // namespace workload
