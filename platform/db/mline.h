#pragma once
// A multiline: a run of vertices in world coordinates, each with the
// direction of the segment leaving it, its miter direction, and, per line
// element of the style, the element's parameters there (the first is the
// element's offset from the vertex along the miter; later ones mark breaks,
// which are not drawn here). It explodes into one line per element and
// segment; end caps and fills belong to the style, which is not modelled.

#include <vector>

#include "platform/db/entity.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbMline : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbMline)

  struct Vertex {
    AcGePoint3d position;
    AcGeVector3d direction;
    AcGeVector3d miter;
    std::vector<std::vector<double>> elementParams;
  };

  AcDbMline() = default;

  unsigned numVertices() const { return static_cast<unsigned>(m_vertices.size()); }
  Acad::ErrorStatus appendVertex(const Vertex& vertex);
  Acad::ErrorStatus vertexAt(unsigned index, Vertex& vertex) const;
  bool closedMline() const { return m_closed; }
  Acad::ErrorStatus setClosedMline(bool closed);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbMline(const AcDbMline&) = default;

 private:
  std::vector<Vertex> m_vertices;
  bool m_closed = false;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
