#pragma once
// A 2D polyline: like the lightweight polyline, vertices in the object
// coordinate system of its normal at an elevation, each with a bulge and
// widths. The vertices are values here, not objects of their own; a curve-
// or spline-fitted polyline holds the vertices of the curve as drawn.

#include "platform/db/bulge_curve.h"

class AcDb2dPolyline : public BulgeCurve {
 public:
  ORVELLE_DB_DECLARE(AcDb2dPolyline)
  AcDb2dPolyline() = default;

  unsigned numVerts() const { return static_cast<unsigned>(m_path.verts.size()); }
  Acad::ErrorStatus appendVertex(const AcGePoint2d& point, double bulge = 0.0, double startWidth = 0.0,
                                 double endWidth = 0.0);
  Acad::ErrorStatus vertexAt(unsigned index, AcGePoint2d& point, double& bulge, double& startWidth,
                             double& endWidth) const;
  // The vertex in world coordinates.
  Acad::ErrorStatus vertexPosition(unsigned index, AcGePoint3d& point) const;
  Acad::ErrorStatus removeVertexAt(unsigned index);

  void makeClosed();
  void makeOpen();
  double defaultStartWidth() const { return m_defaultStart; }
  double defaultEndWidth() const { return m_defaultEnd; }
  Acad::ErrorStatus setDefaultWidths(double startWidth, double endWidth);

 protected:
  AcDb2dPolyline(const AcDb2dPolyline&) = default;

 private:
  double m_defaultStart = 0.0;
  double m_defaultEnd = 0.0;
};
