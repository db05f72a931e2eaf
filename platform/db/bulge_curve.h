#pragma once
// The common part of the lightweight and the 2D polyline: a curve along a
// bulge path (bulge_path.h). Not a runtime class of its own: both polylines
// derive from AcDbCurve as far as isA and isKindOf tell.

#include "platform/db/bulge_path.h"
#include "platform/db/curve.h"

class BulgeCurve : public AcDbCurve {
 public:
  AcGeVector3d normal() const { return m_path.normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_path.elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  bool hasBulges() const { return m_path.hasBulges(); }

  bool isClosed() const override { return m_path.closed; }
  ORVELLE_CURVE_QUERIES
  // Onto a plane parallel to its own (arcs stay arcs), or, without bulges,
  // onto any plane it does not stand upright on.
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
  Acad::ErrorStatus getArea(double& area) const override;

  // Arcs stay arcs: a transform that does not keep shapes in the plane
  // fails for a polyline with bulges.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Its lines and arcs.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  BulgeCurve() = default;
  BulgeCurve(const BulgeCurve&) = default;
  bool validIndex(unsigned index) const { return index < m_path.verts.size(); }
  // Called after a transform with the stretch of the plane (1 when it differs by direction).
  virtual void scaleWidths(double) {}

  BulgePath m_path;
};
