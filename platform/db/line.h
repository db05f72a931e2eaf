#pragma once
// A straight segment from its start point to its end point, over the
// parameters [0, length]. Its normal is the extrusion direction it keeps
// for files; it does not change the segment.

#include "platform/db/curve.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbLine : public AcDbCurve {
 public:
  ORVELLE_DB_DECLARE(AcDbLine)
  AcDbLine() = default;
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);

  AcGePoint3d startPoint() const { return m_start; }
  AcGePoint3d endPoint() const { return m_end; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  ORVELLE_CURVE_QUERIES
  Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const override;
  Acad::ErrorStatus getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbLine(const AcDbLine&) = default;

 private:
  double length() const { return m_start.distanceTo(m_end); }

  AcGePoint3d m_start, m_end;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
