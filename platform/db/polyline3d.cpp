/*
 * Answers curve queries on a chain of straight segments by splitting a parameter into a segment
 * and a fraction of it: 2.25 is a quarter of the way along segment 2. Closure is handled in two
 * places: numSegments counts the closing segment, and vertex wraps the index after the last vertex
 * to 0, so the queries need no case of their own for it. PlaneOfPoints sorts a point set into
 * linear, planar or neither and picks a plane for getPlane.
 */
#include "platform/db/polyline3d.h"

#include <algorithm>
#include <cmath>

#include "platform/db/circular.h"
#include "platform/db/curve_math.h"
#include "platform/db/line.h"
#include "platform/ge/plane.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDb3dPolyline, AcDbCurve)

AcDb3dPolyline::AcDb3dPolyline(const std::vector<AcGePoint3d>& vertices, bool closed)
    : m_verts(vertices), m_closed(closed) {}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(const AcGePoint3d& point) {
  if (!IsFinite(point)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_verts.push_back(point);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::vertexAt(unsigned index, AcGePoint3d& point) const {
  if (index >= numVerts()) return Acad::eInvalidIndex;
  point = m_verts[index];
  return Acad::eOk;
}

void AcDb3dPolyline::makeClosed() {
  if (assertWriteEnabled()) m_closed = true;
}

void AcDb3dPolyline::makeOpen() {
  if (assertWriteEnabled()) m_closed = false;
}

int AcDb3dPolyline::numSegments() const {
  const int n = static_cast<int>(m_verts.size());
  // Four vertices make 3 segments when open and 4 when closed; a single vertex makes none either
  // way.
  return n < 2 ? 0 : (m_closed ? n : n - 1);
}

Acad::ErrorStatus AcDb3dPolyline::getStartParam(double& param) const {
  if (m_verts.empty()) return Acad::eDegenerateGeometry;
  param = 0.0;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getEndParam(double& param) const {
  if (m_verts.empty()) return Acad::eDegenerateGeometry;
  param = numSegments();
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  const int n = numSegments();
  if (m_verts.empty() || !InRange(param, 0.0, n)) return Acad::eInvalidInput;
  // A lone vertex is the whole curve. Without this case the segment index below would come out as
  // -1.
  if (n == 0) {
    point = m_verts[0];
    return Acad::eOk;
  }
  const double t = Clamp(param, 0.0, n);
  // At the end parameter the floor is one past the last segment, so it is held back: with n = 3
  // and t = 3, i is 2 and the fraction is 1, the end of segment 2.
  const int i = std::min(static_cast<int>(std::floor(t)), n - 1);
  point = vertex(i) + (vertex(i + 1) - vertex(i)) * (t - i);
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (m_verts.empty()) return Acad::eInvalidInput;
  // Starting from the first vertex gives a polyline without segments an answer too, parameter 0.
  double best = 0.0, bestDist = point.distanceTo(m_verts[0]), size = 0.0;
  for (const AcGePoint3d& v : m_verts) size = std::max(size, v.asVector().length());
  for (int i = 0; i < numSegments(); ++i) {
    const AcGePoint3d a = vertex(i);
    const AcGeVector3d d = vertex(i + 1) - a;
    const double dd = d.dotProduct(d);
    // The foot of the perpendicular, held between the segment's ends. On a segment from x = 0 to x
    // = 4, a point at x = 1 gives 4 / 16 = 0.25. A zero-length segment takes 0 instead of dividing
    // by zero.
    const double f = dd > 0 ? Clamp((point - a).dotProduct(d) / dd, 0.0, 1.0) : 0.0;
    const double dist = (a + d * f).distanceTo(point);
    // The strict test keeps the first of equally near places, so the start point of a closed
    // polyline gives 0 and not the end parameter.
    if (dist < bestDist) {
      bestDist = dist;
      best = i + f;
    }
  }
  if (bestDist > OnCurveTol(size)) return Acad::ePointNotOnEntity;
  param = best;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getDistAtParam(double param, double& dist) const {
  auto length = [this](int i) { return vertex(i).distanceTo(vertex(i + 1)); };
  return !m_verts.empty() && PiecewiseDistAt(numSegments(), length, param, dist) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDb3dPolyline::getParamAtDist(double dist, double& param) const {
  auto length = [this](int i) { return vertex(i).distanceTo(vertex(i + 1)); };
  return !m_verts.empty() && PiecewiseParamAtDist(numSegments(), length, dist, param) ? Acad::eOk
                                                                                        : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDb3dPolyline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const {
  // Made with new and handed to the caller. The vertex count is kept even where two vertices
  // project to one point, so parameters still name the same vertices.
  auto* copy = new AcDb3dPolyline(*this);
  copy->setDxfRecord(nullptr);
  for (AcGePoint3d& v : copy->m_verts) v = v.orthoProject(plane);
  projected = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  for (AcGePoint3d& v : m_verts) v = xform * v;
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
  for (int i = 0; i < numSegments(); ++i) {
    // Segments of no length give no line, so the array may gain fewer entries than there are
    // segments.
    if (vertex(i) == vertex(i + 1)) continue;
    auto* line = new AcDbLine(vertex(i), vertex(i + 1));
    line->setPropertiesFrom(this);
    entitySet.push_back(line);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  // PlaneOfPoints reads the first point at once and must not be given an empty set.
  if (m_verts.empty()) return Acad::eDegenerateGeometry;
  planarity = PlaneOfPoints(m_verts, plane);
  return Acad::eOk;
}

AcDb::Planarity PlaneOfPoints(const std::vector<AcGePoint3d>& points, AcGePlane& plane) {
  const AcGePoint3d& a = points.front();
  // The point farthest from the first, then the one farthest from their line.
  double spread = 0.0, size = 0.0;
  AcGePoint3d b = a;
  for (const AcGePoint3d& p : points) {
    size = std::max(size, p.asVector().length());
    const double d = p.distanceTo(a);
    if (d > spread) {
      spread = d;
      b = p;
    }
  }
  // Grows with the points' spread and with their distance from the origin, where coordinates round
  // more coarsely: points about 1000 out get 1e-6.
  const double tol = std::max(1e-10, 1e-9 * std::max(spread, size));
  if (spread <= tol) {
    // The points coincide, so no direction can be found; the z axis stands in as the normal.
    plane.set(a, AcGeVector3d::kZAxis);
    return AcDb::kLinear;
  }
  const AcGeVector3d ab = (b - a) / spread;
  double off = 0.0;
  AcGeVector3d across;
  for (const AcGePoint3d& p : points) {
    // What is left of p - a after taking out its part along ab; its length is the distance from
    // the line.
    const AcGeVector3d v = (p - a) - ab * (p - a).dotProduct(ab);
    if (v.length() > off) {
      off = v.length();
      across = v;
    }
  }
  if (off <= tol) {
    plane.set(a, ab.perpVector());
    return AcDb::kLinear;
  }
  const AcGeVector3d n = ab.crossProduct(across).normal();
  // The plane's normal is turned so that its z is not negative; the test below takes absolute
  // distances, so the sign of n does not matter there. The plane is set even when the points turn
  // out not to share it.
  plane.set(a, n.z < 0 ? -n : n);
  for (const AcGePoint3d& p : points)
    if (std::fabs((p - a).dotProduct(n)) > tol) return AcDb::kNonPlanar;
  return AcDb::kPlanar;
}
