/*
 * Measures an entity by growing one Box, passed by reference through a recursive walk. Add chooses
 * by kind: curves are sampled and refined, points and texts give their position, and hatch loops
 * become temporary polylines. Everything else is exploded, and its parts go back through Add one
 * level deeper. A Box that took no point makes EntityExtents return false with min and max
 * untouched.
 */
#include "platform/ed/entity_extents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/db/block_reference.h"
#include "platform/db/curve.h"
#include "platform/db/entity.h"
#include "platform/db/hatch.h"
#include "platform/db/point.h"
#include "platform/db/polyline.h"
#include "platform/db/text.h"

namespace ed {
namespace {

// Starts inside out, min at plus and max at minus infinity, so the first point added sets both
// corners without a special case.
struct Box {
  AcGePoint3d min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
  AcGePoint3d max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity()};
  // Looking at x is enough, because add takes a point with all three coordinates or not at all.
  bool empty() const { return !(min.x <= max.x); }
  void add(const AcGePoint3d& p) {
    // All three coordinates are checked before the first is used; a NaN found halfway would
    // otherwise leave the box grown on some axes only.
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(p[k])) return;
    }
    for (int k = 0; k < 3; ++k) {
      min[k] = std::min(min[k], p[k]);
      max[k] = std::max(max[k], p[k]);
    }
  }
};

bool PointAt(const AcDbCurve& curve, double t, AcGePoint3d& p) { return curve.getPointAtParam(t, p) == Acad::eOk; }

// Refines an extreme of one coordinate between a and b, where the samples
// showed one: golden-section search, to the precision of the doubles.
void Refine(const AcDbCurve& curve, double a, double b, int axis, bool wantMax, Box& box) {
  // About 0.618, the ratio for which g * g = 1 - g. From a = 0, b = 1 the inner points are 0.382
  // and 0.618; if the left one wins, b becomes 0.618 and the old 0.382 is just where the new d
  // belongs. So each turn needs only one new evaluation of the curve.
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  auto value = [&](double t) {
    AcGePoint3d p;
    if (!PointAt(curve, t, p)) return wantMax ? -std::numeric_limits<double>::infinity()
                                              : std::numeric_limits<double>::infinity();
    // Each point tried goes into the box, which is how the search delivers its result; nothing is
    // returned.
    box.add(p);
    // The sign is turned for a minimum, so the loop below looks for the larger value in both
    // cases.
    return wantMax ? p[axis] : -p[axis];
  };
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = value(c), fd = value(d);
  // Ends when the interval is as narrow as doubles can usefully tell. The limit of 80 turns also
  // bounds the work: 0.618 to the power 80 is about 2e-17 of the first width.
  for (int i = 0; i < 80 && b - a > 1e-15 * (1.0 + std::abs(a) + std::abs(b)); ++i) {
    if (fc > fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = value(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = value(d);
    }
  }
}

// A curve's box: its points at a fine spread of parameters (whole numbers
// included, where polylines have their vertices), each extreme the samples
// show refined to where the curve turns.
void AddCurve(const AcDbCurve& curve, Box& box) {
  double start = 0.0, end = 0.0;
  if (curve.getStartParam(start) != Acad::eOk || curve.getEndParam(end) != Acad::eOk || !(end >= start)) return;
  const bool byVertex = curve.isKindOf(AcDbPolyline::desc());
  // A polyline gets 16 samples for each whole step of its parameter, so short segments are not
  // skipped over; other curves get 128 over the whole range. Parameters 0 to 4 on a polyline make
  // 4 pieces and 64 samples, plus the end.
  const int pieces = byVertex ? std::max(1, static_cast<int>(std::ceil(end - start))) : 1;
  const int perPiece = byVertex ? 16 : 128;
  std::vector<double> ts;
  for (int piece = 0; piece < pieces; ++piece) {
    const double a = start + (end - start) * piece / pieces;
    const double b = start + (end - start) * (piece + 1) / pieces;
    for (int i = 0; i < perPiece; ++i) ts.push_back(a + (b - a) * i / perPiece);
  }
  // The loops stop short of each piece's end, since the next piece starts there; the last end has
  // to be added here.
  ts.push_back(end);
  std::vector<AcGePoint3d> ps(ts.size());
  std::vector<bool> ok(ts.size());
  for (std::size_t i = 0; i < ts.size(); ++i) {
    ok[i] = PointAt(curve, ts[i], ps[i]);
    if (ok[i]) box.add(ps[i]);
  }
  // A sample higher than its neighbours has the curve's highest point on
  // one side of it; at the ends there is only one side to look.
  const std::size_t n = ts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t left = i == 0 ? i : i - 1, right = i + 1 == n ? i : i + 1;
    if (left == right || !ok[left] || !ok[i] || !ok[right]) continue;
    for (int axis = 0; axis < 3; ++axis) {
      const double l = ps[left][axis], m = ps[i][axis], r = ps[right][axis];
      // One side must be strictly lower, so a flat run such as 2, 2, 2 starts no search, while 1,
      // 3, 2 searches between the two outer samples.
      if (m >= l && m >= r && (m > l || m > r)) Refine(curve, ts[left], ts[right], axis, true, box);
      if (m <= l && m <= r && (m < l || m < r)) Refine(curve, ts[left], ts[right], axis, false, box);
    }
  }
}

void Add(const AcDbEntity& entity, Box& box, int depth);

void AddParts(const AcDbEntity& entity, Box& box, int depth) {
  AcDbVoidPtrArray parts;
  if (entity.explode(parts) != Acad::eOk) {
    // The parts belong to this function as soon as explode fills the array, so those delivered
    // before a failure are deleted too.
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    return;
  }
  for (void* p : parts) {
    std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(p));
    if (part) Add(*part, box, depth + 1);
  }
}

void Add(const AcDbEntity& entity, Box& box, int depth) {
  // Nested blocks end somewhere; a block that inserts itself must not hang us.
  if (depth > 32) return;
  if (const AcDbCurve* curve = AcDbCurve::cast(&entity)) {
    AddCurve(*curve, box);
  } else if (const AcDbPoint* point = AcDbPoint::cast(&entity)) {
    box.add(point->position());
  } else if (const AcDbText* text = AcDbText::cast(&entity)) {
    box.add(text->position());
  } else if (const AcDbHatch* hatch = AcDbHatch::cast(&entity)) {
    for (int i = 0; i < hatch->numLoops(); ++i) {
      int type = 0;
      std::vector<AcGePoint2d> vertices;
      std::vector<double> bulges;
      // A loop that cannot be read is left out; the others still count.
      if (hatch->getLoopAt(i, type, vertices, bulges) != Acad::eOk) continue;
      AcDbPolyline outline;
      for (std::size_t k = 0; k < vertices.size(); ++k)
        outline.addVertexAt(static_cast<unsigned>(k), vertices[k], k < bulges.size() ? bulges[k] : 0.0);
      // Closing adds the edge from the last vertex back to the first, which may bulge beyond the
      // vertices. Normal and elevation then place the flat outline in the hatch's plane, so the
      // sampled points are world points.
      outline.setClosed(true);
      outline.setNormal(hatch->normal());
      outline.setElevation(hatch->elevation());
      AddCurve(outline, box);
    }
  } else {
    AddParts(entity, box, depth);
  }
}

}  // namespace

bool EntityExtents(const AcDbEntity* entity, AcGePoint3d& min, AcGePoint3d& max) {
  if (!entity) return false;
  Box box;
  Add(*entity, box, 0);
  if (box.empty()) return false;
  min = box.min;
  max = box.max;
  return true;
}

}  // namespace ed
