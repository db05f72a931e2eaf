#pragma once
// An ellipse or elliptical arc: centre, unit normal, major axis (a vector as
// long as the major radius, across the normal) and the ratio of minor to
// major radius (0, 1]. A point is centre + cos t major + sin t minor, with
// minor = ratio (normal x major): t is the eccentric angle, and the
// parameter. The arc runs from its start angle to its end angle counter-
// clockwise about the normal; the start is kept in [0, 2 pi) and the end
// above it by at most 2 pi (a full ellipse: 0 to 2 pi).

#include "platform/db/curve.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbEllipse : public AcDbCurve {
 public:
  ORVELLE_DB_DECLARE(AcDbEllipse)
  AcDbEllipse() = default;
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
              double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);

  // eInvalidInput (and nothing changes) for a zero or non-finite vector, a
  // major axis not across the normal, or a ratio outside (0, 1].
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& unitNormal, const AcGeVector3d& majorAxis,
                        double radiusRatio, double startAngle = 0.0, double endAngle = 6.28318530717958647692);

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  AcGeVector3d normal() const { return m_normal; }
  AcGeVector3d majorAxis() const { return m_major; }
  AcGeVector3d minorAxis() const;
  double radiusRatio() const { return m_ratio; }
  double majorRadius() const { return m_major.length(); }
  double minorRadius() const { return m_major.length() * m_ratio; }
  double startAngle() const { return m_start; }
  double endAngle() const { return m_end; }
  Acad::ErrorStatus setStartAngle(double angle);
  Acad::ErrorStatus setEndAngle(double angle);

  bool isClosed() const override;
  ORVELLE_CURVE_QUERIES
  Acad::ErrorStatus getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const override;
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;
  Acad::ErrorStatus getArea(double& area) const override;

  // Any affine transform that keeps it an ellipse (non-uniform scales too);
  // the parameters shift so that they keep naming the same points.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbEllipse(const AcDbEllipse&) = default;

 private:
  AcGePoint3d pointAt(double t) const;
  AcGeVector3d derivativeAt(double t) const;
  double speedAt(double t) const { return derivativeAt(t).length(); }
  void setAngles(double start, double end);

  AcGePoint3d m_center;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  AcGeVector3d m_major = AcGeVector3d::kXAxis;
  double m_ratio = 1.0;
  double m_start = 0.0;
  double m_end = 6.28318530717958647692;
};
