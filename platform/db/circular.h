#pragma once
// What circles and arcs share: a centre, a radius and a normal, with angles
// measured about the normal from the x axis of its object coordinate system.
// Internal to the database.

#include "platform/db/curve.h"
#include "platform/db/curve_math.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"
#include "platform/rx/error_status.h"

class AcDbEllipse;

struct Circular {
  AcGePoint3d center;
  double radius = 0.0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;

  curvemath::Frame frame() const { return curvemath::Ocs(normal); }
  AcGePoint3d pointAt(double angle) const;
  AcGeVector3d derivativeAt(double angle) const;
  // The angle of p seen from the centre in [0, 2 pi), and whether p lies on
  // the circle.
  bool angleOf(const AcGePoint3d& p, double& angle) const;
  double size() const { return std::max(radius, center.asVector().length()); }
  bool isValid() const;

  // Takes the transform when it keeps circles circles; the angle of every
  // point changes by the same rule, given back through mapAngle.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m, Circular& out, const AcGePoint3d& startPoint,
                                double& newStartAngle) const;
  // The ellipse this circle (from start to end angle) becomes under m: for
  // transforms a circle cannot take, and for projections.
  Acad::ErrorStatus toEllipse(const AcGeMatrix3d& m, double start, double end, AcDbEllipse*& ellipse) const;
};

// The orthogonal projection onto a plane as a (singular) transform.
AcGeMatrix3d ProjectionOnto(const AcGePlane& plane);

// The common part of AcDbCircle and AcDbArc. Not a runtime class of its own:
// both derive from AcDbCurve as far as isA and isKindOf tell.
class CircularCurve : public AcDbCurve {
 public:
  AcGePoint3d center() const { return m_c.center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_c.radius; }
  Acad::ErrorStatus setRadius(double radius);
  AcGeVector3d normal() const { return m_c.normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  // A circle (arc) onto a parallel plane, an ellipse (elliptical arc) onto a
  // tilted one, eDegenerateGeometry onto one it stands upright on.
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  CircularCurve() = default;
  CircularCurve(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  CircularCurve(const CircularCurve&) = default;

  Circular m_c;
};
