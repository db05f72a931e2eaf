#pragma once
// A 3D polyline: straight segments through vertices in world coordinates.
// Parameters: vertex i at i. The vertices are values, not objects of their own.

#include <vector>

#include "platform/db/curve.h"
#include "platform/ge/point3d.h"

class AcDb3dPolyline : public AcDbCurve {
 public:
  ORVELLE_DB_DECLARE(AcDb3dPolyline)
  AcDb3dPolyline() = default;
  AcDb3dPolyline(const std::vector<AcGePoint3d>& vertices, bool closed = false);

  unsigned numVerts() const { return static_cast<unsigned>(m_verts.size()); }
  Acad::ErrorStatus appendVertex(const AcGePoint3d& point);
  Acad::ErrorStatus vertexAt(unsigned index, AcGePoint3d& point) const;
  void makeClosed();
  void makeOpen();

  bool isClosed() const override { return m_closed; }
  ORVELLE_CURVE_QUERIES
  Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Its lines.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  // Planar when its vertices share a plane, linear when they share a line.
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDb3dPolyline(const AcDb3dPolyline&) = default;

 private:
  int numSegments() const;
  AcGePoint3d vertex(int i) const { return m_verts[static_cast<std::size_t>(i) % m_verts.size()]; }
  std::vector<AcGePoint3d> m_verts;
  bool m_closed = false;
};

// The plane of a set of points and whether they lie in one (kPlanar), on one
// line (kLinear) or in none (kNonPlanar), within a tolerance relative to
// their spread. Shared with splines.
AcDb::Planarity PlaneOfPoints(const std::vector<AcGePoint3d>& points, AcGePlane& plane);
