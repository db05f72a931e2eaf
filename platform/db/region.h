#pragma once
// A region: a planar area given by the curves of its boundary loops. The
// curves are kept as given (from a reader that can decode the area's
// boundary, or from code); a region without curves explodes into nothing.

#include "platform/db/curve.h"
#include "platform/db/owned_entities.h"

class AcDbRegion : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbRegion)
  AcDbRegion() = default;

  // Keeps a copy of curve as part of the boundary.
  Acad::ErrorStatus appendCurve(const AcDbCurve& curve);
  unsigned numCurves() const { return static_cast<unsigned>(m_curves.size()); }
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Its boundary curves, with the region's properties.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbRegion(const AcDbRegion&) = default;

 private:
  OwnedEntities m_curves;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
