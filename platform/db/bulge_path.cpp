/*
 * Does the geometry of a chain of lines and arcs lying in one plane. A vertex's bulge, the tangent
 * of a quarter of the swept angle, shapes the segment that leaves it. Segments are not stored:
 * segment() rebuilds them from the vertices on demand, so a vertex edit needs no update step. The
 * work is done in plane coordinates, and toWorld and toPlane cross to and from space by the normal
 * and elevation.
 */
#include "platform/db/bulge_path.h"

#include <cmath>

#include "platform/db/arc.h"
#include "platform/db/curve_math.h"
#include "platform/db/line.h"

using namespace curvemath;

BulgeSegment BulgeSegment::make(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge) {
  BulgeSegment s;
  s.p0 = p0;
  s.p1 = p1;
  s.bulge = bulge;
  const AcGeVector2d chord = p1 - p0;
  const double c = chord.length();
  // Also keeps the divisions below from a zero bulge. Coinciding ends count as a line of length 0.
  if (bulge == 0.0 || !std::isfinite(bulge) || !(c > 0.0)) {
    s.length = c;
    return s;
  }
  s.arc = true;
  // A positive bulge runs counter-clockwise. From (0, 0) to (2, 0) with bulge 1 the sweep is pi,
  // the radius 1, the centre (1, 0) and the start angle pi, so the arc passes through (1, -1).
  s.sweep = 4.0 * std::atan(bulge);
  s.radius = c * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  const AcGeVector2d left(-chord.y, chord.x);
  // left is as long as the chord, so the factor is a share of the chord length. For a chord of 2
  // and bulge 0.5 it is 0.375: the centre lies 0.75 off the chord and the radius is 1.25. It
  // changes sign with the bulge, and again beyond a half circle.
  s.center = p0 + chord * 0.5 + left * ((1.0 - bulge * bulge) / (4.0 * bulge));
  s.startAngle = std::atan2(p0.y - s.center.y, p0.x - s.center.x);
  s.length = s.radius * std::fabs(s.sweep);
  return s;
}

AcGePoint2d BulgeSegment::pointAt(double f) const {
  // The ends are returned exactly, so neighbouring segments meet without a rounding gap.
  if (f <= 0.0) return p0;
  if (f >= 1.0) return p1;
  if (!arc) return p0 + (p1 - p0) * f;
  const double a = startAngle + f * sweep;
  return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
}

double BulgeSegment::closest(const AcGePoint2d& q) const {
  if (!arc) {
    const AcGeVector2d d = p1 - p0;
    const double dd = d.dotProduct(d);
    return dd > 0 ? Clamp((q - p0).dotProduct(d) / dd, 0.0, 1.0) : 0.0;
  }
  // The angle of q along the sweep; outside the sweep, the nearer end.
  const double a = std::atan2(q.y - center.y, q.x - center.x);
  double rel = a - startAngle;
  // A clockwise sweep is measured backwards, so rel grows from p0 to p1 either way. With start 0
  // and sweep -pi/2, a point at -pi/4 gives rel pi/4 and the fraction 0.5.
  if (sweep < 0) rel = -rel;
  rel = NormalizeAngle(rel);
  const double s = std::fabs(sweep);
  if (rel <= s) return rel / s;
  return q.distanceTo(p0) <= q.distanceTo(p1) ? 0.0 : 1.0;
}

int BulgePath::numSegments() const {
  const int n = static_cast<int>(verts.size());
  if (n < 2) return 0;
  // A closed path of two vertices has two segments, out and back.
  return closed ? n : n - 1;
}

BulgeSegment BulgePath::segment(int i) const {
  const std::size_t n = verts.size();
  const BulgeVertex& a = verts[static_cast<std::size_t>(i) % n];
  // Wraps to the first vertex for the closing segment.
  const BulgeVertex& b = verts[static_cast<std::size_t>(i + 1) % n];
  return BulgeSegment::make(a.point, b.point, a.bulge);
}

bool BulgePath::hasBulges() const {
  // Goes by segments, so a bulge on the last vertex of an open path, which shapes nothing, is
  // ignored.
  for (int i = 0; i < numSegments(); ++i)
    if (verts[static_cast<std::size_t>(i)].bulge != 0.0) return true;
  return false;
}

double BulgePath::size() const {
  double s = std::fabs(elevation);
  for (const BulgeVertex& v : verts) s = std::max({s, std::fabs(v.point.x), std::fabs(v.point.y)});
  return s;
}

AcGePoint3d BulgePath::toWorld(const AcGePoint2d& p) const {
  return AcGeMatrix3d::planeToWorld(normal) * AcGePoint3d(p.x, p.y, elevation);
}

AcGePoint2d BulgePath::toPlane(const AcGePoint3d& w, double& z) const {
  const AcGePoint3d p = AcGeMatrix3d::worldToPlane(normal) * w;
  z = p.z - elevation;
  return {p.x, p.y};
}

Acad::ErrorStatus BulgePath::pointAt(double param, AcGePoint3d& point) const {
  const int n = numSegments();
  if (verts.empty() || !InRange(param, 0.0, n)) return Acad::eInvalidInput;
  if (n == 0) {
    point = toWorld(verts[0].point);
    return Acad::eOk;
  }
  const double t = Clamp(param, 0.0, n);
  // At the end parameter floor gives n, one past the last segment; the end is taken as fraction 1
  // of segment n - 1.
  const int i = std::min(static_cast<int>(std::floor(t)), n - 1);
  point = toWorld(segment(i).pointAt(t - i));
  return Acad::eOk;
}

Acad::ErrorStatus BulgePath::paramAt(const AcGePoint3d& point, double& param) const {
  if (verts.empty()) return Acad::eInvalidInput;
  double z = 0.0;
  const AcGePoint2d q = toPlane(point, z);
  const int n = numSegments();
  // Starting from the first vertex covers a path without segments. As only a strictly smaller
  // distance replaces the best, the start corner of a closed path gives 0, not n.
  double best = 0.0, bestDist = q.distanceTo(verts[0].point);
  for (int i = 0; i < n; ++i) {
    const BulgeSegment s = segment(i);
    const double f = s.closest(q);
    const double d = s.pointAt(f).distanceTo(q);
    if (d < bestDist) {
      bestDist = d;
      best = i + f;
    }
  }
  // Joins the distance within the plane and the height off it, so a point straight above the curve
  // is refused as well.
  if (std::hypot(bestDist, z) > OnCurveTol(size())) return Acad::ePointNotOnEntity;
  param = best;
  return Acad::eOk;
}

Acad::ErrorStatus BulgePath::distAt(double param, double& dist) const {
  auto length = [this](int i) { return segment(i).length; };
  return !verts.empty() && PiecewiseDistAt(numSegments(), length, param, dist) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus BulgePath::paramAtDist(double dist, double& param) const {
  auto length = [this](int i) { return segment(i).length; };
  return !verts.empty() && PiecewiseParamAtDist(numSegments(), length, dist, param) ? Acad::eOk
                                                                                       : Acad::eInvalidInput;
}

double BulgePath::area() const {
  const std::size_t n = verts.size();
  if (n < 2) return 0.0;
  double sum = 0.0;
  // Every segment, and the chord back to the start of an open path.
  for (std::size_t i = 0; i < n; ++i) {
    const AcGePoint2d& a = verts[i].point;
    const AcGePoint2d& b = verts[(i + 1) % n].point;
    // Signed triangle between the origin and the chord; over the whole loop these add up to the
    // polygon's area.
    sum += 0.5 * (a.x * b.y - b.x * a.y);
    if (static_cast<int>(i) < numSegments()) {
      const BulgeSegment s = segment(static_cast<int>(i));
      // Adds the sliver between chord and arc, negative for a clockwise sweep. For closed vertices
      // (0, 0) and (2, 0), both with bulge 1, the chord terms cancel and each arc adds pi/2: the
      // area pi of a unit circle.
      if (s.arc) sum += 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
    }
  }
  return std::fabs(sum);
}

void BulgePath::explode(const AcDbEntity& from, AcDbVoidPtrArray& parts) const {
  const double tiny = 1e-12 * (1.0 + size());
  for (int i = 0; i < numSegments(); ++i) {
    const BulgeSegment s = segment(i);
    // Segments between coinciding vertices yield no part.
    if (!(s.p0.distanceTo(s.p1) > tiny)) continue;
    AcDbCurve* part = nullptr;
    if (!s.arc) {
      auto* line = new AcDbLine(toWorld(s.p0), toWorld(s.p1));
      line->setNormal(normal);
      part = line;
    } else {
      // Arcs run counter-clockwise about the normal: a clockwise segment is
      // the arc from its end to its start.
      const double a0 = s.startAngle, a1 = s.startAngle + s.sweep;
      const AcGePoint3d c = toWorld(s.center);
      part = s.sweep > 0 ? new AcDbArc(c, normal, s.radius, a0, a1) : new AcDbArc(c, normal, s.radius, a1, a0);
    }
    part->setPropertiesFrom(&from);
    parts.push_back(part);
  }
}

// out must be another object than this path: toWorld still reads the old normal and elevation
// after out has changed.
Acad::ErrorStatus BulgePath::transformed(const AcGeMatrix3d& m, BulgePath& out) const {
  const Frame f = Ocs(normal);
  const AcGeVector3d mx = m * f.x, my = m * f.y;
  const AcGeVector3d n = mx.crossProduct(my);
  // The cross product vanishes when the plane collapses to a line, as when projecting along it.
  if (!(n.length() > 1e-12 * std::max(1.0, mx.lengthSqrd() + my.lengthSqrd()))) return Acad::eDegenerateGeometry;
  double scale = 0.0;
  const bool similar = IsSimilarityInPlane(m, f.x, f.y, scale);
  if (!similar && hasBulges()) return Acad::eCannotScaleNonUniformly;
  // Widths grow with the plane's stretch (its mean, for a stretch that differs by direction).
  const double widthScale = similar ? scale : std::sqrt(n.length());
  out = *this;
  // A mirroring in the plane turns the normal over, so the bulges can be copied with their signs
  // unchanged.
  out.normal = n.normal();
  const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(out.normal);
  for (std::size_t i = 0; i < verts.size(); ++i) {
    const AcGePoint3d p = toPlane * (m * toWorld(verts[i].point));
    out.verts[i].point = {p.x, p.y};
    out.verts[i].startWidth = verts[i].startWidth * widthScale;
    out.verts[i].endWidth = verts[i].endWidth * widthScale;
    // The vertices share one plane, so the first one's height serves for all.
    if (i == 0) out.elevation = p.z;
  }
  if (verts.empty()) out.elevation = (toPlane * (m * toWorld(AcGePoint2d(0, 0)))).z;
  return Acad::eOk;
}
