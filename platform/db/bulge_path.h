#pragma once
// What the lightweight and the 2D polyline share: vertices in the object
// coordinate system of a normal, at an elevation, each with the bulge of the
// segment that starts at it (tan of a quarter of the segment's signed sweep:
// positive turns counter-clockwise about the normal, 0 is straight) and its
// start and end widths. Parameters: vertex i at i, each segment one unit,
// evenly in angle along an arc. Internal to the database.

#include <vector>

#include "platform/db/acdb.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"
#include "platform/rx/error_status.h"

class AcDbEntity;

struct BulgeVertex {
  AcGePoint2d point;
  double bulge = 0.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
};

// One segment in the plane's 2D coordinates.
struct BulgeSegment {
  AcGePoint2d p0, p1;
  double bulge = 0.0;
  bool arc = false;
  AcGePoint2d center;
  double radius = 0.0;
  double startAngle = 0.0;  // of p0 seen from the centre
  double sweep = 0.0;       // signed: positive counter-clockwise
  double length = 0.0;

  static BulgeSegment make(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);
  AcGePoint2d pointAt(double f) const;  // f in [0, 1]
  // The fraction of the point of the segment closest to q.
  double closest(const AcGePoint2d& q) const;
};

class BulgePath {
 public:
  std::vector<BulgeVertex> verts;
  bool closed = false;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  double elevation = 0.0;

  int numSegments() const;
  BulgeSegment segment(int i) const;
  bool hasBulges() const;
  double size() const;

  AcGePoint3d toWorld(const AcGePoint2d& p) const;
  // The point in the plane's coordinates; z its height above the plane's origin.
  AcGePoint2d toPlane(const AcGePoint3d& w, double& z) const;

  double endParam() const { return numSegments(); }
  Acad::ErrorStatus pointAt(double param, AcGePoint3d& point) const;
  Acad::ErrorStatus paramAt(const AcGePoint3d& point, double& param) const;
  Acad::ErrorStatus distAt(double param, double& dist) const;
  Acad::ErrorStatus paramAtDist(double dist, double& param) const;
  // The enclosed area, the path closed by its chord when open.
  double area() const;
  // Lines and arcs in world coordinates with the properties of from; a
  // segment of no length gives nothing.
  void explode(const AcDbEntity& from, AcDbVoidPtrArray& parts) const;
  // The path under m. Arcs need m to keep shapes in the plane
  // (eCannotScaleNonUniformly); a plane squashed flat fails with
  // eDegenerateGeometry.
  Acad::ErrorStatus transformed(const AcGeMatrix3d& m, BulgePath& out) const;
};
