/*
 * Measures and tests host curves, finds the planes they lie in, turns and moves them into XY, and
 * makes elements from them. GetEntityPlane gives a curve's own plane and IsCurveOnPlane tests a
 * curve against a given one; FindCommonPlane and the grouping functions build on these two.
 * Normals are aligned before curves are moved, and elements are made last, since sampling a spline
 * keeps only x and y. The global WorkPlane links the way in with the way back. Several functions
 * return StatusOk even after trouble, which goes to the trace or a message box instead.
 */
#include "engine/curve_preparation.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <numbers>
#include <vector>

#include "engine/approximation.h"
#include "engine/element.h"
#include "engine/element_list.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/app_context.h"
#include "host/messages.h"
#include "host/settings.h"
#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/curve.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/spline.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"

// Set by the run before its curves are moved. It must not change until the results are carried
// back, or they would land in a different plane.
AcGePlane WorkPlane;

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

bool IsExactly(const AcRxObject* object, const AcRxClass* cls) { return object && object->isA() == cls; }

// The format must take exactly one int; text beyond 95 characters is cut off.
void TraceStatus(const char* format, int status) {
  char text[96];
  std::snprintf(text, sizeof text, format, status);
  OutputDebugStringA(text);
}

// The plane through `plane`'s normal that passes nearest the world origin.
AcGePlane ThroughOriginFoot(const AcGePlane& plane) {
  // Gives curves of one plane the same origin wherever they start: for the plane z = 5 it is (0,
  // 0, 5), whether the first vertex is (100, 200, 5) or (7, 0, 5).
  return AcGePlane(plane.closestPointTo(AcGePoint3d(0, 0, 0)), plane.normal());
}

// The normal of a planar curve kind (arc, circle, ellipse); false otherwise.
bool ClosedKindNormal(const AcRxObject* entity, AcGeVector3d& normal) {
  // Open arcs and open elliptical arcs count as well. On false, normal is left as it was.
  if (const auto* arc = AcDbArc::cast(entity)) {
    normal = arc->normal();
    return true;
  }
  if (const auto* circle = AcDbCircle::cast(entity)) {
    normal = circle->normal();
    return true;
  }
  if (const auto* ellipse = AcDbEllipse::cast(entity)) {
    normal = ellipse->normal();
    return true;
  }
  return false;
}

// Steps by whole turns: 5π/2 gives π/2, and -π/2 gives 3π/2. The angle must be finite, as an
// infinite one would never leave the loop; arcs with such angles are dropped earlier by
// IsCurveDataFinite.
double Reduce(double angle) {
  while (angle >= TwoPi) angle -= TwoPi;
  while (angle < 0.0) angle += TwoPi;
  return angle;
}

}  // namespace

// The length is the distance along the curve at its end parameter. Anything that is no curve or
// fails a query gives 0, which FilterInputCurves treats as too short.
double CurveLength(const AcRxObject* entity) {
  const auto* curve = AcDbCurve::cast(entity);
  if (!curve) return 0.0;
  double endParam = 0.0, length = 0.0;
  if (curve->getEndParam(endParam) != Acad::eOk) return 0.0;
  if (curve->getDistAtParam(endParam, length) != Acad::eOk) return 0.0;
  return length;
}

// Gathers the numbers that define the curve and tests them together at the end. A kind without a
// branch of its own is judged by its end points alone.
bool IsCurveDataFinite(const AcRxObject* entity) {
  const auto* curve = AcDbCurve::cast(entity);
  if (!curve) return false;
  std::vector<double> numbers;
  auto addPoint = [&numbers](const AcGePoint3d& p) { numbers.insert(numbers.end(), {p.x, p.y, p.z}); };
  auto addVector = [&numbers](const AcGeVector3d& v) { numbers.insert(numbers.end(), {v.x, v.y, v.z}); };
  AcGePoint3d start, end;
  if (curve->getStartPoint(start) == Acad::eOk) addPoint(start);
  if (curve->getEndPoint(end) == Acad::eOk) addPoint(end);
  if (IsExactly(entity, AcDbArc::desc())) {
    const auto* arc = AcDbArc::cast(entity);
    numbers.insert(numbers.end(), {arc->startAngle(), arc->endAngle(), arc->radius()});
    addPoint(arc->center());
  } else if (IsExactly(entity, AcDbCircle::desc())) {
    const auto* circle = AcDbCircle::cast(entity);
    numbers.push_back(circle->radius());
    addPoint(circle->center());
  } else if (IsExactly(entity, AcDbEllipse::desc())) {
    const auto* ellipse = AcDbEllipse::cast(entity);
    addVector(ellipse->minorAxis());
    addVector(ellipse->majorAxis());
    addPoint(ellipse->center());
  } else if (IsExactly(entity, AcDbSpline::desc())) {
    const auto* spline = AcDbSpline::cast(entity);
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    std::vector<AcGePoint3d> controlPoints;
    std::vector<double> knots, weights;
    double controlTol = 0.0, knotTol = 0.0;
    // A null spline, or one whose data cannot be read, adds nothing here and is judged by its end
    // points.
    if (!spline->isNull() && spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights,
                                                  controlTol, knotTol) == Acad::eOk) {
      for (const AcGePoint3d& p : controlPoints) addPoint(p);
      numbers.insert(numbers.end(), knots.begin(), knots.end());
      numbers.insert(numbers.end(), weights.begin(), weights.end());
      numbers.insert(numbers.end(), {controlTol, knotTol});
    }
  }
  // Not one readable number counts as not finite, so the curve is refused instead of passing an
  // empty test.
  if (numbers.empty()) return false;
  for (double v : numbers)
    if (!std::isfinite(v)) return false;
  return true;
}

// Starts from the XY plane, and each matching kind below overwrites it. A kind without a branch,
// or a line no longer than 1e-6, therefore comes out with XY. The result is StatusOk in every
// case.
int GetEntityPlane(const AcRxObject* entity, AcGePlane& plane) {
  plane = AcGePlane::kXYPlane;
  if (!AcDbEntity::cast(entity)) {
    ShowWarningBox(L"PointerObject error #1111");
    return StatusOk;
  }
  if (const auto* line = AcDbLine::cast(entity)) {
    const AcGePoint3d start = line->startPoint(), end = line->endPoint();
    if (start.distanceTo(end) > 1e-6) {
      const AcGeVector3d d = end - start;
      // The line's own normal can serve only if it is perpendicular to the line; otherwise the
      // plane would not contain the line.
      if (d.isPerpendicularTo(line->normal())) {
        plane = AcGePlane(start, line->normal());
      } else {
        // The part of Z that is perpendicular to the line, scaled by the line's squared length: d
        // = (1, 0, 1) gives n = (-1, 0, 1), the least tilted plane through the line. Because of
        // that scale the test for a vertical line below compares against the squared length too.
        AcGeVector3d n = d.crossProduct(AcGeVector3d::kZAxis.crossProduct(d));
        // A line along Z lies in every vertical plane through it: take the one
        // facing +X.
        if (n.length() <= 1e-12 * d.length() * d.length()) n = AcGeVector3d::kXAxis;
        n = n.normal();
        if (n.z < 0) n = -n;
        plane = AcGePlane(start, n);
      }
    }
  }
  AcGeVector3d normal;
  if (ClosedKindNormal(entity, normal)) {
    AcGePoint3d center;
    if (const auto* arc = AcDbArc::cast(entity)) center = arc->center();
    else if (const auto* circle = AcDbCircle::cast(entity)) center = circle->center();
    else center = AcDbEllipse::cast(entity)->center();
    plane = AcGePlane(center, normal);
  }
  if (const auto* polyline = AcDbPolyline::cast(entity)) {
    AcGePoint3d first;
    polyline->getPointAt(0, first);
    plane = ThroughOriginFoot(AcGePlane(first, polyline->normal()));
  }
  if (const auto* polyline = AcDb2dPolyline::cast(entity)) {
    AcGePoint3d first;
    if (polyline->getPointAtParam(0.0, first) != Acad::eOk) OutputDebugStringW(L"\ngetPointAtParam 9 Error");
    plane = AcGePlane(first, polyline->normal());
  }
  if (const auto* spline = AcDbSpline::cast(entity)) {
    // Preset to non-planar, so a call that sets nothing counts as a spline without a plane.
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    spline->getPlane(plane, planarity);
    if (planarity == AcDb::kNonPlanar) OutputDebugStringW(L"\n*** Non-Planar Spline! ***");
    else plane = ThroughOriginFoot(plane);
  }
  return StatusOk;
}

// A failed read is traced but not reported to the caller, so a caller that needs defined points
// presets them, as IsCurveOnPlane does.
int GetCurveEndPoints(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end) {
  Acad::ErrorStatus es = curve->getStartPoint(start);
  if (es != Acad::eOk) TraceStatus("\nError Getting SatartPoint 11: %d", es);
  es = curve->getEndPoint(end);
  if (es != Acad::eOk) TraceStatus("\nError Getting EndPoint 11: %d", es);
  return StatusOk;
}

// The middle is taken by parameter, not by length: parameters 0 to 10 give the point at 5. That is
// enough for the plane test, which needs a point away from the ends. With equal parameters the
// start point is used.
int GetCurveMidPoint(const AcRxObject* entity, AcGePoint3d& point) {
  const auto* curve = AcDbCurve::cast(entity);
  if (!curve) return StatusOk;
  double startParam = 0.0, endParam = 0.0;
  Acad::ErrorStatus es = curve->getStartParam(startParam);
  if (es == Acad::eOk) es = curve->getEndParam(endParam);
  if (es == Acad::eOk) {
    es = startParam == endParam ? curve->getStartPoint(point)
                                : curve->getPointAtParam((startParam + endParam) / 2.0, point);
  }
  if (es != Acad::eOk) {
    char text[256];
    std::snprintf(text, sizeof text, "\nMidPoint Error. StartParam: %f, EndParam: %f, Name: <%s>", startParam,
                  endParam, Utf8FromWide(entity->isA()->name()).c_str());
    OutputDebugStringA(text);
  }
  return StatusOk;
}

// Tests start, end and middle. The middle catches a curve that has both ends on the plane but
// bulges out of it.
bool IsCurveOnPlane(const AcRxObject* entity, const AcGePlane& plane) {
  AcGePoint3d start(0, 0, 0), end(0, 0, 0), mid(0, 0, 0);
  if (const auto* curve = AcDbCurve::cast(entity)) GetCurveEndPoints(curve, start, end);
  GetCurveMidPoint(entity, mid);
  if (!plane.isOn(start, PlaneTolerance) || !plane.isOn(end, PlaneTolerance) || !plane.isOn(mid, PlaneTolerance))
    return false;
  AcGeVector3d normal;
  // Three points do not settle it for a circle: start and end coincide and the middle lies
  // opposite, so every plane tilted about that diameter holds all of them. The normals must be
  // parallel too; pointing opposite ways is accepted.
  if (ClosedKindNormal(entity, normal)) return normal.isParallelTo(plane.normal(), PlaneTolerance);
  return true;
}

// A kind for which GetEntityPlane has no branch is tested against XY, so it passes only when its
// three points lie there.
bool IsCurvePlanar(const AcRxObject* entity) {
  AcGePlane plane;
  return GetEntityPlane(entity, plane) == StatusOk && IsCurveOnPlane(entity, plane);
}

// The front curve decides. Anything but a line has a plane of its own; a line needs a second curve
// that is not collinear with it. StatusCollinear means that no partner was found, and plane then
// holds the line's own plane. An empty list gives XY and StatusOk.
int FindCommonPlane(const InputCurveList& curves, AcGePlane& plane) {
  plane = AcGePlane::kXYPlane;
  if (curves.empty()) return StatusOk;
  const AcDbEntity* front = curves.front()->m_Entity;
  if (!IsExactly(front, AcDbLine::desc())) {
    GetEntityPlane(front, plane);
    return StatusOk;
  }
  const auto* line = AcDbLine::cast(front);
  const AcGePoint3d fs = line->startPoint(), fe = line->endPoint();
  if (curves.size() > 1) {
    const AcGeLine3d l(fs, fe);
    for (auto it = std::next(curves.begin()); it != curves.end(); ++it) {
      const auto* other = AcDbCurve::cast((*it)->m_Entity);
      if (!other) continue;
      AcGePoint3d bs, be;
      GetCurveEndPoints(other, bs, be);
      if (bs.isEqualTo(be, PlaneTolerance)) {
        // A closed curve: its own start and end fix no direction.
        if (!l.isOn(bs, PlaneTolerance)) {
          const AcGePlane p(fs, fe, bs);
          if (!p.isDegenerate() && IsCurveOnPlane(other, p)) {
            plane = p;
            return StatusOk;
          }
        }
        continue;
      }
      const AcGeLine3d m(bs, be);
      if (m.isColinearTo(l, PlaneTolerance)) continue;
      // Takes an end that is off the line, as the plane needs three points that are not collinear.
      // For the line (0,0,0)-(10,0,0) and a curve from (4,5,0) to (4,0,0) the end lies on the
      // line, so the start is used and the plane is XY.
      const AcGePoint3d x = l.isOn(be, PlaneTolerance) ? bs : be;
      const AcGePlane p(fs, fe, x);
      // A skew curve fails here, because the plane holds one of its ends but not the other.
      // Whether the whole curve lies in the plane is left to the callers' IsCurveOnPlane.
      if (p.isOn(bs, PlaneTolerance) && p.isOn(be, PlaneTolerance)) {
        plane = p;
        return StatusOk;
      }
    }
  }
  GetEntityPlane(front, plane);
  return StatusCollinear;
}

// Moves the matching curves over in their order. An empty input returns before group is cleared,
// so group then keeps its old content.
int SplitCurvesOnPlane(InputCurveList& curves, InputCurveList& group, const AcGePlane& plane) {
  if (curves.empty()) return StatusFailed;
  group.clear();
  for (auto it = curves.begin(); it != curves.end();) {
    auto next = std::next(it);
    if (IsCurveOnPlane((*it)->m_Entity, plane)) group.splice(group.end(), curves, it);
    it = next;
  }
  return StatusOk;
}

// First drops curves that report no plane, then takes the front curve with those that share its
// plane. The dropped ones leave this list but not the input map, so they never reach the source
// list.
int TakeNextPlaneGroup(InputCurveList& curves, InputCurveList& group, AcGePlane& plane) {
  for (auto it = curves.begin(); it != curves.end();) {
    const AcDbEntity* entity = (*it)->m_Entity;
    if (!AcDbObject::cast(entity)) {
      ShowWarningBox(L"PointerObject error #1101-1");
      ++it;
      continue;
    }
    AcGePlane own;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    const bool keep = entity->isA()->name() == std::wstring(L"AcDbBlockReference") ||
                      (entity->getPlane(own, planarity) == Acad::eOk && planarity != AcDb::kNonPlanar);
    it = keep ? std::next(it) : curves.erase(it);
  }
  if (curves.empty()) return StatusFailed;
  const int status = FindCommonPlane(curves, plane);
  if (status == StatusOk) {
    const InputEntityMap::iterator front = curves.front();
    if (!IsCurveOnPlane(front->m_Entity, plane)) OutputDebugStringW(L"\n---Critical Mismatch 1---");
    SplitCurvesOnPlane(curves, group, plane);
    // The front curve always leaves the list, so the grouping ends.
    if (!curves.empty() && curves.front() == front) group.splice(group.begin(), curves, curves.begin());
  } else {
    // Without a partner the front line forms a group of its own, so three collinear lines left
    // over take three calls.
    group.clear();
    group.splice(group.end(), curves, curves.begin());
  }
  return StatusOk;
}

// Handles exactly lines, arcs, circles and ellipses; other kinds pass through unchanged.
int AlignCurveNormal(AcDbEntity* entity, const AcGeVector3d& direction) {
  const AcGeVector3d n = direction.normal();
  // True only for a normal that points straight the other way. A tilted one gives false, so that
  // curve keeps its normal: turning it would move the curve out of its plane.
  auto opposite = [&n](const AcGeVector3d& v) {
    return !v.isCodirectionalTo(n, PlaneTolerance) && v.isCodirectionalTo(-n, PlaneTolerance);
  };
  if (IsExactly(entity, AcDbLine::desc())) {
    auto* line = AcDbLine::cast(entity);
    // A line's shape is set by its two points, so its normal can be replaced whatever it was.
    if (!line->normal().isCodirectionalTo(n, PlaneTolerance)) line->setNormal(n);
  } else if (IsExactly(entity, AcDbArc::desc())) {
    auto* arc = AcDbArc::cast(entity);
    // The axis that angles are measured from turns round with the normal, so angle a becomes π -
    // a, and start and end change places. An arc from 0 to π/2 becomes π/2 to π: the sums 5π/2 and
    // 3π, each brought back by one turn.
    if (opposite(arc->normal())) {
      // Seen from the other side the arc runs the other way: mirrored angles.
      const double start = Reduce(TwoPi - arc->endAngle() + std::numbers::pi);
      const double end = Reduce(TwoPi - arc->startAngle() + std::numbers::pi);
      // Both angles are worked out before either is set, since the new start comes from the old
      // end and the new end from the old start.
      arc->setStartAngle(start);
      arc->setEndAngle(end);
      arc->setNormal(n);
    }
  } else if (IsExactly(entity, AcDbCircle::desc())) {
    auto* circle = AcDbCircle::cast(entity);
    // A full circle has no angles to mirror, so the normal is enough.
    if (opposite(circle->normal())) circle->setNormal(n);
  } else if (IsExactly(entity, AcDbEllipse::desc())) {
    auto* ellipse = AcDbEllipse::cast(entity);
    if (opposite(ellipse->normal())) {
      // With the normal turned the minor axis turns too: t becomes -t.
      const double start = ellipse->isClosed() ? 0.0 : Reduce(-ellipse->endAngle());
      // Adds the old sweep to the new start, so the end stays above the start even past a full
      // turn: 0 to π/2 becomes 3π/2 to 2π. A closed ellipse simply gets the full range.
      const double end = ellipse->isClosed() ? TwoPi : start + (ellipse->endAngle() - ellipse->startAngle());
      ellipse->set(ellipse->center(), n, ellipse->majorAxis(), ellipse->radiusRatio(), start, end);
    }
  }
  return StatusOk;
}

// Takes the plane's origin to (0, 0, 0) and its normal to Z. For the plane z = 5 with origin (0,
// 0, 5) and world axes, (2, 3, 5) goes to (2, 3, 0).
AcGeMatrix3d WorkPlaneToXY(const AcGePlane& plane) {
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  plane.getCoordSystem(origin, xAxis, yAxis);
  return AcGeMatrix3d::alignCoordSys(origin, xAxis, yAxis, plane.normal(), AcGePoint3d(0, 0, 0),
                                     AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
}

// The inverse of WorkPlaneToXY, with source and target systems exchanged; it undoes that move only
// when given the same plane.
AcGeMatrix3d XYToWorkPlane(const AcGePlane& plane) {
  AcGePoint3d origin;
  AcGeVector3d xAxis, yAxis;
  plane.getCoordSystem(origin, xAxis, yAxis);
  return AcGeMatrix3d::alignCoordSys(AcGePoint3d(0, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                     AcGeVector3d::kZAxis, origin, xAxis, yAxis, plane.normal());
}

// Changes the entities of the input map in place. A failed move is traced and the loop goes on
// with the next curve.
int TransformToXY(const InputCurveList& curves, const AcGePlane& plane) {
  const AcGeMatrix3d toXY = WorkPlaneToXY(plane);
  for (const InputEntityMap::iterator& entry : curves) {
    AcDbEntity* entity = entry->m_Entity;
    if (!AcDbEntity::cast(entity)) {
      ShowWarningBox(L"Error 402-50");
      continue;
    }
    if (entity->transformBy(toXY) != Acad::eOk) OutputDebugStringW(L"\nTransform Error");
  }
  return StatusOk;
}

// Reads the global WorkPlane, so it fits entities made from the curves of the current run. Null is
// ignored.
int TransformToWorkPlane(AcDbEntity* entity) {
  try {
    if (entity) entity->transformBy(XYToWorkPlane(WorkPlane));
  } catch (const std::exception&) {
    ShowWarningBox(L"Error #886-07");
  }
  return StatusOk;
}

// A spline in standard mode is sampled into points and becomes elements built from those points,
// without a link to its source. Each other curve becomes one element tied to its place in sources.
int ConvertCurvesToElements(CurveList& sources, ElementList& elements) {
  const bool standardSplines = !GlobalSettings || GlobalSettings->m_spline_mode != SplineModeAccelerated;
  for (CurvePosition it = sources.begin(); it != sources.end(); ++it) {
    const auto* curve = AcDbCurve::cast(*it);
    if (standardSplines && IsExactly(*it, AcDbSpline::desc())) {
      std::deque<double> params;
      SampleCurveParams(*it, params);
      // Repeats the first parameter so that the polyline closes: 0, 1, 2 becomes 0, 1, 2, 0.
      if (curve->isClosed() && !params.empty()) params.push_back(params.front());
      PointList points;
      for (double t : params) {
        AcGePoint3d p;
        // Drops z, which is right only once the curves lie in XY. A parameter that cannot be
        // evaluated is left out.
        if (curve->getPointAtParam(t, p) == Acad::eOk) points.emplace_back(p.x, p.y);
      }
      SimplifySplinePolyline(points, 0.7 * m_MainFuzz);
      PolylineToElements(points, elements);
      continue;
    }
    // The element gets the list position, not the entity pointer, so this node must stay in
    // sources until the element's link is cleared.
    elements.push_back(new CTndElement(it));
  }
  return StatusOk;
}
