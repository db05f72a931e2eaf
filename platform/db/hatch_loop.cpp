#include "platform/db/hatch_loop.h"

#include <algorithm>
#include <cmath>

#include "platform/db/curve_math.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"
#include "platform/ge/plane.h"

EdgeList::EdgeList(const EdgeList& other) {
  for (const auto& e : other.m_edges) m_edges.emplace_back(e->copy());
}

EdgeList& EdgeList::operator=(const EdgeList& other) {
  if (this != &other) {
    EdgeList copy(other);
    m_edges.swap(copy.m_edges);
  }
  return *this;
}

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

Acad::ErrorStatus HatchLoop::makeEdges(int type, const std::vector<const AcGeCurve2d*>& edges, HatchLoop& loop) {
  if (edges.empty()) return Acad::eInvalidInput;
  EdgeList list;
  for (const AcGeCurve2d* e : edges) {
    if (!e || !e->hasFiniteData()) return Acad::eInvalidInput;
    const AcGe::EntityId kind = e->type();
    if (kind != AcGe::kLineSeg2d && kind != AcGe::kCircArc2d && kind != AcGe::kEllipArc2d &&
        kind != AcGe::kNurbCurve2d)
      return Acad::eInvalidInput;
    list.add(e->copy());
  }
  loop.type = type;
  loop.vertices.clear();
  loop.bulges.clear();
  loop.edges = std::move(list);
  return Acad::eOk;
}

bool HatchLoop::enclosesArea(const AcGeVector3d& normal, double elevation) const {
  if (isPolyline()) return path(normal, elevation).area() > 0.0;
  // The edges sampled into one ring: it must close, and have area.
  std::vector<AcGePoint2d> ring;
  double size = 0.0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const AcGeCurve2d* e = edges.at(i);
    const AcGeBox2d& box = e->box();
    if (!box.isEmpty())
      size = std::max({size, std::fabs(box.minX), std::fabs(box.minY), std::fabs(box.maxX), std::fabs(box.maxY)});
    const double lo = e->startParam(), hi = e->endParam();
    for (int k = 0; k < 64; ++k) ring.push_back(e->evalPoint(lo + (hi - lo) * k / 64));
  }
  const double tol = std::max(1e-9, 1e-7 * size);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const AcGePoint2d end = edges.at(i)->endPoint();
    const AcGePoint2d next = edges.at((i + 1) % edges.size())->startPoint();
    if (end.distanceTo(next) > tol) return false;
  }
  double area = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const AcGePoint2d& a = ring[i];
    const AcGePoint2d& b = ring[(i + 1) % ring.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return std::fabs(area) > tol * tol;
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

Acad::ErrorStatus LoopedEntity::addLoop(HatchLoop loop) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_loops.push_back(std::move(loop));
  return Acad::eOk;
}

namespace {

// A 2D affine map p -> o + x p.x + y p.y.
struct Affine2d {
  AcGePoint2d o;
  AcGeVector2d x, y;
  AcGePoint2d operator()(const AcGePoint2d& p) const { return o + x * p.x + y * p.y; }
  AcGeVector2d operator()(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  bool isSimilar(double& scale) const {
    scale = x.length();
    const double ly = y.length();
    return scale > 0 && std::fabs(scale - ly) <= 1e-9 * std::max(scale, ly) &&
           std::fabs(x.dotProduct(y)) <= 1e-9 * scale * ly;
  }
  bool mirrors() const { return x.crossProduct(y) < 0; }
};

// An edge under the in-plane map; null when the map would bend it out of
// its kind (an arc under a stretch).
AcGeCurve2d* MapEdge(const AcGeCurve2d& e, const Affine2d& m) {
  double scale = 0.0;
  const bool similar = m.isSimilar(scale);
  switch (e.type()) {
    case AcGe::kLineSeg2d:
      return new AcGeLineSeg2d(m(e.startPoint()), m(e.endPoint()));
    case AcGe::kCircArc2d: {
      if (!similar) return nullptr;
      const auto& a = static_cast<const AcGeCircArc2d&>(e);
      AcGeVector2d ref = m(a.refVec());
      ref = ref / ref.length();
      // A mirror turns the arc the other way about its centre; the angles,
      // measured from the moved reference direction, stay.
      return new AcGeCircArc2d(m(a.center()), a.radius() * scale, a.startAng(), a.endAng(), ref,
                               a.isClockWise() != m.mirrors());
    }
    case AcGe::kEllipArc2d: {
      if (!similar) return nullptr;
      const auto& a = static_cast<const AcGeEllipArc2d&>(e);
      return new AcGeEllipArc2d(m(a.center()), m(a.majorAxis()), m(a.minorAxis()), a.majorRadius() * scale,
                                a.minorRadius() * scale, a.startAng(), a.endAng());
    }
    case AcGe::kNurbCurve2d: {
      const auto& n = static_cast<const AcGeNurbCurve2d&>(e);
      std::vector<AcGePoint2d> ctrl;
      for (const AcGePoint2d& p : n.controlPoints()) ctrl.push_back(m(p));
      auto* out = new AcGeNurbCurve2d(n.degree(), n.knots(), ctrl, n.weights(), n.isPeriodic());
      AcGeInterval iv;
      n.getInterval(iv);
      out->setInterval(iv);
      return out;
    }
    default:
      return nullptr;
  }
}

}  // namespace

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
    if (!loop->isPolyline()) continue;
    BulgePath out;
    Acad::ErrorStatus es = loop->path(normal, elevation).transformed(xform, out);
    if (es != Acad::eOk) return es;
    loop->takePath(out);
    newNormal = out.normal;
    newElevation = out.elevation;
  }
  // Edge loops follow the map of the old plane onto the new one.
  const AcGeMatrix3d inPlane =
      AcGeMatrix3d::worldToPlane(newNormal) * xform * AcGeMatrix3d::planeToWorld(normal);
  auto at = [&](double x, double y) {
    const AcGePoint3d p = inPlane * AcGePoint3d(x, y, elevation);
    return AcGePoint2d(p.x, p.y);
  };
  Affine2d map{at(0, 0), at(1, 0) - at(0, 0), at(0, 1) - at(0, 0)};
  for (HatchLoop& loop : moved) {
    for (std::size_t i = 0; i < loop.edges.size(); ++i) {
      AcGeCurve2d* edge = MapEdge(*loop.edges.at(i), map);
      if (!edge) return Acad::eCannotScaleNonUniformly;
      loop.edges.set(i, edge);
    }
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
