#include "platform/db/hatch_loop.h"

#include <cmath>

#include "platform/db/curve_math.h"
#include "platform/ge/plane.h"

Acad::ErrorStatus HatchLoop::make(int type, const std::vector<AcGePoint2d>& vertices,
                                  const std::vector<double>& bulges, HatchLoop& loop) {
  if (vertices.size() < 2) return Acad::eInvalidInput;
  if (!bulges.empty() && bulges.size() != vertices.size()) return Acad::eInvalidInput;
  for (const AcGePoint2d& p : vertices)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Acad::eInvalidInput;
  for (double b : bulges)
    if (!std::isfinite(b)) return Acad::eInvalidInput;
  loop.type = type;
  loop.vertices = vertices;
  loop.bulges = bulges.empty() ? std::vector<double>(vertices.size(), 0.0) : bulges;
  return Acad::eOk;
}

BulgePath HatchLoop::path(const AcGeVector3d& normal, double elevation) const {
  BulgePath p;
  p.closed = true;
  p.normal = normal;
  p.elevation = elevation;
  for (std::size_t i = 0; i < vertices.size(); ++i) p.verts.push_back(BulgeVertex{vertices[i], bulges[i], 0, 0});
  return p;
}

void HatchLoop::takePath(const BulgePath& path) {
  for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = path.verts[i].point;
}

Acad::ErrorStatus LoopedEntity::setNormal(const AcGeVector3d& normal) {
  if (!curvemath::IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus LoopedEntity::setElevation(double elevation) {
  if (!std::isfinite(elevation)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus LoopedEntity::addLoop(int type, const std::vector<AcGePoint2d>& vertices,
                                        const std::vector<double>& bulges) {
  HatchLoop loop;
  Acad::ErrorStatus es = HatchLoop::make(type, vertices, bulges, loop);
  if (es != Acad::eOk) return es;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_loops.push_back(std::move(loop));
  return Acad::eOk;
}

static Acad::ErrorStatus TransformLoops(std::vector<HatchLoop>& loops, AcGeVector3d& normal, double& elevation,
                                 const AcGeMatrix3d& xform) {
  std::vector<HatchLoop> moved = loops;
  AcGeVector3d newNormal = normal;
  double newElevation = elevation;
  // An empty loop list still moves its plane.
  HatchLoop probe;
  probe.vertices = {AcGePoint2d(0, 0), AcGePoint2d(1, 0)};
  probe.bulges = {0, 0};
  std::vector<HatchLoop*> all;
  for (HatchLoop& l : moved) all.push_back(&l);
  all.push_back(&probe);
  for (HatchLoop* loop : all) {
    BulgePath out;
    Acad::ErrorStatus es = loop->path(normal, elevation).transformed(xform, out);
    if (es != Acad::eOk) return es;
    loop->takePath(out);
    newNormal = out.normal;
    newElevation = out.elevation;
  }
  loops = std::move(moved);
  normal = newNormal;
  elevation = newElevation;
  return Acad::eOk;
}

Acad::ErrorStatus LoopedEntity::transformBy(const AcGeMatrix3d& xform) {
  std::vector<HatchLoop> loops = m_loops;
  AcGeVector3d normal = m_normal;
  double elevation = m_elevation;
  Acad::ErrorStatus es = TransformLoops(loops, normal, elevation, xform);
  if (es != Acad::eOk) return es;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_loops = std::move(loops);
  m_normal = normal;
  m_elevation = elevation;
  return Acad::eOk;
}

Acad::ErrorStatus LoopedEntity::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(AcGePoint3d::kOrigin + m_normal * m_elevation, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
