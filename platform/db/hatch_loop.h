#pragma once
// A boundary loop of a hatch or a multi-polygon, in the owner's object
// coordinate system: a polyline (2D vertices with a bulge each; the last
// vertex's bulge closes the loop back to the first, and a repeated first
// vertex at the end adds a segment of no length), or a chain of 2D edges
// (lines, circular and elliptical arcs, NURBS curves), each starting where
// the one before it ends. Internal to the database.

#include <memory>
#include <vector>

#include "platform/db/bulge_path.h"
#include "platform/db/entity.h"
#include "platform/ge/curve2d.h"
#include "platform/ge/point2d.h"
#include "platform/rx/error_status.h"

// The edges of an edge loop: owned, and copied with the loop.
class EdgeList {
 public:
  EdgeList() = default;
  EdgeList(const EdgeList& other);
  EdgeList& operator=(const EdgeList& other);
  EdgeList(EdgeList&&) = default;
  EdgeList& operator=(EdgeList&&) = default;

  bool empty() const { return m_edges.empty(); }
  std::size_t size() const { return m_edges.size(); }
  const AcGeCurve2d* at(std::size_t i) const { return m_edges[i].get(); }
  void add(AcGeCurve2d* owned) { m_edges.emplace_back(owned); }
  void set(std::size_t i, AcGeCurve2d* owned) { m_edges[i].reset(owned); }

 private:
  std::vector<std::unique_ptr<AcGeCurve2d>> m_edges;
};

struct HatchLoop {
  int type = 0;
  std::vector<AcGePoint2d> vertices;
  std::vector<double> bulges;
  EdgeList edges;  // an edge loop when not empty

  bool isPolyline() const { return edges.empty(); }
  // Checks the data and fills in zero bulges when none are given.
  static Acad::ErrorStatus make(int type, const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges,
                                HatchLoop& loop);
  // Copies of the edges: lines, arcs, elliptical arcs and NURBS curves with
  // finite data.
  static Acad::ErrorStatus makeEdges(int type, const std::vector<const AcGeCurve2d*>& edges, HatchLoop& loop);
  // Whether the loop closes (each edge's end within tol of the next one's
  // start) and encloses some area.
  bool enclosesArea(const AcGeVector3d& normal, double elevation) const;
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
  Acad::ErrorStatus addLoop(HatchLoop loop);

  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0.0;
  std::vector<HatchLoop> m_loops;
};
