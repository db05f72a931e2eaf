#pragma once
// A multi-polygon: closed boundary loops (polylines with bulges) in the
// object coordinate system of its normal, at an elevation, with an optional
// fill. It explodes into one closed lightweight polyline per loop.

#include <vector>

#include "platform/db/entity.h"
#include "platform/db/hatch_loop.h"

class AcDbMPolygon : public LoopedEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbMPolygon)
  AcDbMPolygon() = default;

  Acad::ErrorStatus appendLoop(const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges);
  Acad::ErrorStatus getLoopAt(int index, std::vector<AcGePoint2d>& vertices, std::vector<double>& bulges) const;

  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

 protected:
  AcDbMPolygon(const AcDbMPolygon&) = default;
};
