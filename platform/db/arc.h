#pragma once
// A circular arc: centre, radius, normal, and start and end angles about the
// normal from the x axis of its object coordinate system, each in [0, 2 pi).
// It runs counter-clockwise about its normal from start to end; equal angles
// make a full turn. Parameters run from the start angle to the end angle,
// the end raised by 2 pi when it is not above the start.

#include "platform/db/circular.h"

class AcDbArc : public CircularCurve {
 public:
  ORVELLE_DB_DECLARE(AcDbArc)
  AcDbArc() = default;
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);

  double startAngle() const { return m_start; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_end; }
  Acad::ErrorStatus setEndAngle(double angle);
  // The angle swept from start to end, in (0, 2 pi].
  double sweep() const;

  bool isClosed() const override;
  ORVELLE_CURVE_QUERIES
  Acad::ErrorStatus getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getArea(double& area) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const override;

 protected:
  AcDbArc(const AcDbArc&) = default;

 private:
  double m_start = 0.0;
  double m_end = 0.0;
};
