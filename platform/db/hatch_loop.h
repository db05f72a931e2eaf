#pragma once
// A boundary loop of a hatch or a multi-polygon given as a polyline: 2D
// vertices in the owner's object coordinate system with a bulge each (the
// last vertex's bulge closes the loop back to the first; a repeated first
// vertex at the end adds a segment of no length). Internal to the database.

#include <vector>

#include "platform/db/bulge_path.h"
#include "platform/db/entity.h"
#include "platform/ge/point2d.h"
#include "platform/rx/error_status.h"

struct HatchLoop {
  int type = 0;
  std::vector<AcGePoint2d> vertices;
  std::vector<double> bulges;

  // Checks the data and fills in zero bulges when none are given.
  static Acad::ErrorStatus make(int type, const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges,
                                HatchLoop& loop);
  BulgePath path(const AcGeVector3d& normal, double elevation) const;
  void takePath(const BulgePath& path);
};

// The common part of hatches and multi-polygons: boundary loops in the
// object coordinate system of a normal, at an elevation. Not a runtime class
// of its own: both derive from AcDbEntity as far as isA and isKindOf tell.
class LoopedEntity : public AcDbEntity {
 public:
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double elevation() const { return m_elevation; }
  Acad::ErrorStatus setElevation(double elevation);
  int numLoops() const { return static_cast<int>(m_loops.size()); }

  // Loops with bulges need a transform that keeps shapes in the plane.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  LoopedEntity() = default;
  LoopedEntity(const LoopedEntity&) = default;
  Acad::ErrorStatus addLoop(int type, const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges);

  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0.0;
  std::vector<HatchLoop> m_loops;
};
