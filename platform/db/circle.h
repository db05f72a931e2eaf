#pragma once
// A full circle: centre, radius and normal; parameters [0, 2 pi], the angle
// about the normal from the x axis of its object coordinate system.

#include "platform/db/circular.h"

class AcDbCircle : public CircularCurve {
 public:
  ORVELLE_DB_DECLARE(AcDbCircle)
  AcDbCircle() = default;
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);


  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  ORVELLE_CURVE_QUERIES
  Acad::ErrorStatus getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getArea(double& area) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const override;

 protected:
  AcDbCircle(const AcDbCircle&) = default;
};
