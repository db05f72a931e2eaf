#pragma once
// A lightweight polyline: 2D vertices in the object coordinate system of its
// normal, at an elevation, each with a bulge and start and end widths. A
// closed polyline's last segment runs from the last vertex back to the first
// with the last vertex's bulge. Parameters: vertex i at i.

#include "platform/db/bulge_curve.h"

class AcDbPolyline : public BulgeCurve {
 public:
  ORVELLE_DB_DECLARE(AcDbPolyline)
  // numVerts: room for that many vertices (none are made).
  explicit AcDbPolyline(unsigned numVerts = 0);

  unsigned numVerts() const { return static_cast<unsigned>(m_path.verts.size()); }
  // Inserts before index (numVerts() appends). A width below 0 takes the
  // polyline's constant width.
  Acad::ErrorStatus addVertexAt(unsigned index, const AcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Acad::ErrorStatus removeVertexAt(unsigned index);
  Acad::ErrorStatus getPointAt(unsigned index, AcGePoint2d& point) const;
  // In world coordinates.
  Acad::ErrorStatus getPointAt(unsigned index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(unsigned index, const AcGePoint2d& point);
  Acad::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
  Acad::ErrorStatus setBulgeAt(unsigned index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned index, double startWidth, double endWidth);
  // The one width of every segment; eNotApplicable when the widths differ.
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  void setClosed(bool closed);

 protected:
  AcDbPolyline(const AcDbPolyline&) = default;

 private:
  void scaleWidths(double scale) override { m_constantWidth *= scale; }
  double m_constantWidth = 0.0;
};
