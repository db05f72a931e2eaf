/*
 * Keeps the vertices of a multiline and, in explode, turns them into plain lines. Where input is
 * checked, the check comes before assertWriteEnabled, so refused values neither change the object
 * nor mark it modified. explode rebuilds each point from a vertex's position, miter and first
 * parameters, so transformBy has to change all three together.
 */
#include "platform/db/mline.h"

#include <algorithm>
#include <cmath>

#include "platform/db/curve_math.h"
#include "platform/db/line.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbMline, AcDbEntity)

Acad::ErrorStatus AcDbMline::appendVertex(const Vertex& vertex) {
  if (!IsFinite(vertex.position) || !IsFinite(vertex.direction) || !IsFinite(vertex.miter))
    return Acad::eInvalidInput;
  for (const auto& params : vertex.elementParams)
    for (double p : params)
      if (!std::isfinite(p)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_vertices.push_back(vertex);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::vertexAt(unsigned index, Vertex& vertex) const {
  if (index >= numVertices()) return Acad::eInvalidIndex;
  vertex = m_vertices[index];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setClosedMline(bool closed) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_closed = closed;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& normal) {
  if (!IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Offsets are distances along the miter: they scale with its image.
  for (Vertex& v : m_vertices) {
    v.position = xform * v.position;
    v.direction = xform * v.direction;
    const AcGeVector3d miter = xform * v.miter;
    // explode uses the miter at unit length, so its growth must go into the offsets: a miter
    // stretched from 1 to 2 turns an offset of 0.5 into 1. A zero miter has no ratio and leaves
    // them alone.
    const double stretch = v.miter.length() > 0 ? miter.length() / v.miter.length() : 1.0;
    v.miter = miter;
    for (auto& params : v.elementParams)
      for (double& p : params) p *= stretch;
  }
  const AcGeVector3d n = xform * m_normal;
  // A transform that flattens the normal to zero length keeps the old normal.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::explode(AcDbVoidPtrArray& entitySet) const {
  const std::size_t n = m_vertices.size();
  if (n < 2) return Acad::eOk;
  std::size_t elements = 0;
  // Vertices may differ in element count; the largest counts, and offsetPoint takes a missing
  // offset as 0.
  for (const Vertex& v : m_vertices) elements = std::max(elements, v.elementParams.size());
  auto offsetPoint = [this](std::size_t i, std::size_t e) {
    const Vertex& v = m_vertices[i];
    const double offset = e < v.elementParams.size() && !v.elementParams[e].empty() ? v.elementParams[e][0] : 0.0;
    const AcGeVector3d miter = v.miter.isZeroLength() ? AcGeVector3d() : v.miter.normal();
    return v.position + miter * offset;
  };
  // Four closed vertices give 4 segments, the last wrapping to vertex 0 through the modulo below;
  // open ones give 3.
  const std::size_t segments = m_closed ? n : n - 1;
  for (std::size_t e = 0; e < elements; ++e) {
    for (std::size_t i = 0; i < segments; ++i) {
      const AcGePoint3d a = offsetPoint(i, e), b = offsetPoint((i + 1) % n, e);
      if (a == b) continue;
      auto* line = new AcDbLine(a, b);
      line->setNormal(m_normal);
      line->setPropertiesFrom(this);
      entitySet.push_back(line);
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_vertices.empty() ? AcGePoint3d::kOrigin : m_vertices[0].position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
