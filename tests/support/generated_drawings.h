#pragma once
// Drawings made by program for the end-to-end tests and the benchmarks: each
// appends its curves to the model space of a drawing and returns their ids.
// Sizes are in cells (or shapes) per side, so that the expected loops can be
// worked out by hand.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/db/arc.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/database.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"

namespace generated {

inline std::vector<AcDbObjectId> AppendAll(AcDbDatabase& db, const std::vector<AcDbEntity*>& entities) {
  std::vector<AcDbObjectId> ids;
  ids.reserve(entities.size());
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    for (AcDbEntity* e : entities) delete e;
    return ids;
  }
  for (AcDbEntity* e : entities) {
    AcDbObjectId id;
    if (ms->appendAcDbEntity(id, e) == Acad::eOk) {
      e->close();
      ids.push_back(id);
    } else {
      delete e;
    }
  }
  ms->close();
  return ids;
}

inline AcDbLine* Line(double x1, double y1, double x2, double y2) {
  return new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

// n + 1 horizontal and n + 1 vertical lines of length n * cell: n * n square faces.
inline std::vector<AcDbObjectId> GridOfLines(AcDbDatabase& db, int n, double cell = 10.0) {
  std::vector<AcDbEntity*> entities;
  const double size = n * cell;
  for (int i = 0; i <= n; ++i) {
    entities.push_back(Line(0, i * cell, size, i * cell));
    entities.push_back(Line(i * cell, 0, i * cell, size));
  }
  return AppendAll(db, entities);
}

// count segments of length at most `length` at random in a square of side `side`.
inline std::vector<AcDbObjectId> RandomSegments(AcDbDatabase& db, int count, double side, double length,
                                                std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> position(0.0, side), angle(0.0, 2 * std::numbers::pi),
      span(length / 4, length);
  std::vector<AcDbEntity*> entities;
  for (int i = 0; i < count; ++i) {
    const double x = position(random), y = position(random), a = angle(random), l = span(random);
    entities.push_back(Line(x, y, x + l * std::cos(a), y + l * std::sin(a)));
  }
  return AppendAll(db, entities);
}

// n * n circles of radius r on a grid of pitch 3 r, each crossed by an arc of
// the same radius centred r to its right (a lens and two crescents per cell).
inline std::vector<AcDbObjectId> CirclesAndArcs(AcDbDatabase& db, int n, double r = 1.0) {
  std::vector<AcDbEntity*> entities;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const AcGePoint3d c(3 * r * i, 3 * r * j, 0);
      entities.push_back(new AcDbCircle(c, AcGeVector3d::kZAxis, r));
      entities.push_back(new AcDbArc(AcGePoint3d(c.x + r, c.y, 0), r, 0.5 * std::numbers::pi,
                                     1.5 * std::numbers::pi));
    }
  return AppendAll(db, entities);
}

// n * n squares of side `side`, pitch 2 side, each drawn as four lines whose
// ends stop `gap` short of the corners: one closed loop per square once the
// gaps are bridged.
inline std::vector<AcDbObjectId> SquaresWithGaps(AcDbDatabase& db, int n, double side, double gap) {
  std::vector<AcDbEntity*> entities;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = 2 * side * i, y = 2 * side * j;
      entities.push_back(Line(x + gap, y, x + side - gap, y));
      entities.push_back(Line(x + side, y + gap, x + side, y + side - gap));
      entities.push_back(Line(x + side - gap, y + side, x + gap, y + side));
      entities.push_back(Line(x, y + side - gap, x, y + gap));
    }
  return AppendAll(db, entities);
}

}  // namespace generated
