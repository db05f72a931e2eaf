/*
 * Answers the engine's questions about host objects by casting to the needed class, asking the
 * host and dropping z from the points and vectors it returns. The calls are independent and keep
 * no state. Failure comes back as a return value, and outputs count only on success. The one
 * transfer of ownership is in splitting, whose pieces the caller must later delete.
 */
#include "engine/host_curve.h"

#include <cmath>

#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/curve.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/point.h"
#include "platform/db/spline.h"

namespace {

const AcDbCurve* Curve(const AcRxObject* object) { return AcDbCurve::cast(object); }
AcGePoint2d Flat(const AcGePoint3d& p) { return {p.x, p.y}; }
AcGeVector2d Flat(const AcGeVector3d& v) { return {v.x, v.y}; }

}  // namespace

bool HostIsCurve(const AcRxObject* object) { return Curve(object) != nullptr; }

// The host writes straight into the caller's variables, so startParam may have changed even when
// the end query fails and the result is false.
bool HostParams(const AcRxObject* object, double& startParam, double& endParam) {
  const AcDbCurve* c = Curve(object);
  return c && c->getStartParam(startParam) == Acad::eOk && c->getEndParam(endParam) == Acad::eOk;
}

bool HostEndPoints(const AcRxObject* object, AcGePoint2d& start, AcGePoint2d& end) {
  const AcDbCurve* c = Curve(object);
  AcGePoint3d s, e;
  // Both points are read before either output is written, so a failure leaves start and end as
  // they were.
  if (!c || c->getStartPoint(s) != Acad::eOk || c->getEndPoint(e) != Acad::eOk) return false;
  start = Flat(s);
  end = Flat(e);
  return true;
}

bool HostPointAtParam(const AcRxObject* object, double param, AcGePoint2d& point) {
  const AcDbCurve* c = Curve(object);
  AcGePoint3d p;
  if (!c || c->getPointAtParam(param, p) != Acad::eOk) return false;
  point = Flat(p);
  return true;
}

bool HostParamAtPoint(const AcRxObject* object, const AcGePoint2d& point, double& param) {
  const AcDbCurve* c = Curve(object);
  // Elements carry no height, so the point is handed over at z = 0.
  return c && c->getParamAtPoint(AcGePoint3d(point.x, point.y, 0.0), param) == Acad::eOk;
}

bool HostDistAtParam(const AcRxObject* object, double param, double& dist) {
  const AcDbCurve* c = Curve(object);
  return c && c->getDistAtParam(param, dist) == Acad::eOk;
}

bool HostParamAtDist(const AcRxObject* object, double dist, double& param) {
  const AcDbCurve* c = Curve(object);
  return c && c->getParamAtDist(dist, param) == Acad::eOk;
}

bool HostIsClosed(const AcRxObject* object) {
  const AcDbCurve* c = Curve(object);
  return c && c->isClosed();
}

// Appends to pieces and keeps what is already there. On failure pieces is unchanged, and whatever
// the host had put into the array is deleted here.
bool HostSplit(const AcRxObject* object, const std::vector<double>& params, std::vector<AcRxObject*>& pieces) {
  const AcDbCurve* c = Curve(object);
  if (!c) return false;
  AcDbVoidPtrArray out;
  if (c->getSplitCurves(params, out) != Acad::eOk) {
    // The array holds void pointers; the cast back to AcDbCurve is what lets delete run the right
    // destructor.
    for (void* p : out) delete static_cast<AcDbCurve*>(p);
    return false;
  }
  for (void* p : out) pieces.push_back(static_cast<AcDbCurve*>(p));
  return true;
}

void HostDeleteObject(AcRxObject* object) { delete object; }

// Compares class descriptors for identity, whereas the data queries below use cast and so accept
// derived classes too. An object derived from AcDbArc is Other here, yet HostArc can still read
// it.
HostKind HostKindOf(const AcRxObject* object) {
  if (!object) return HostKind::Other;
  const AcRxClass* cls = object->isA();
  if (cls == AcDbLine::desc()) return HostKind::Line;
  if (cls == AcDbArc::desc()) return HostKind::Arc;
  if (cls == AcDbCircle::desc()) return HostKind::Circle;
  if (cls == AcDbSpline::desc()) return HostKind::Spline;
  if (cls == AcDbEllipse::desc()) return HostKind::Ellipse;
  if (cls == AcDbPoint::desc()) return HostKind::Point;
  return HostKind::Other;
}

bool HostArc(const AcRxObject* object, HostArcData& data) {
  if (const AcDbArc* arc = AcDbArc::cast(object)) {
    data.center = Flat(arc->center());
    data.radius = arc->radius();
    data.startAngle = arc->startAngle();
    data.endAngle = arc->endAngle();
    return true;
  }
  // A circle is reported as a full turn, so callers can treat it like an arc.
  if (const AcDbCircle* circle = AcDbCircle::cast(object)) {
    data.center = Flat(circle->center());
    data.radius = circle->radius();
    data.startAngle = 0.0;
    data.endAngle = 2.0 * M_PI;
    return true;
  }
  return false;
}

bool HostEllipse(const AcRxObject* object, HostEllipseData& data) {
  const AcDbEllipse* e = AcDbEllipse::cast(object);
  if (!e) return false;
  data.center = Flat(e->center());
  data.majorAxis = Flat(e->majorAxis());
  data.minorAxis = Flat(e->minorAxis());
  // Radii are measured on the 3D axes, before z is dropped: a major axis of (3, 0, 4) gives
  // majorAxis (3, 0) but majorRadius 5.
  data.majorRadius = e->majorAxis().length();
  data.minorRadius = e->minorAxis().length();
  data.startAngle = e->startAngle();
  data.endAngle = e->endAngle();
  return true;
}

bool HostPointPosition(const AcRxObject* object, AcGePoint2d& position) {
  const AcDbPoint* p = AcDbPoint::cast(object);
  if (!p) return false;
  position = Flat(p->position());
  return true;
}

// Null stands both for an object that is no spline and for a spline without geometry. Most fields
// are filled directly by the host call, so data is to be used only on Ok.
HostSplineStatus HostSpline(const AcRxObject* object, HostSplineData& data) {
  const AcDbSpline* s = AcDbSpline::cast(object);
  if (!s || s->isNull()) return HostSplineStatus::Null;
  std::vector<AcGePoint3d> controlPoints;
  // The call demands both tolerances; they are not passed on.
  double controlPtTol = 0.0, knotTol = 0.0;
  if (s->getNurbsData(data.degree, data.rational, data.closed, data.periodic, controlPoints, data.knots,
                      data.weights, controlPtTol, knotTol) != Acad::eOk)
    return HostSplineStatus::Unreadable;
  // Cleared first, so a reused data record doesn't keep control points of an earlier spline.
  data.controlPoints.clear();
  for (const AcGePoint3d& p : controlPoints) data.controlPoints.push_back(Flat(p));
  return HostSplineStatus::Ok;
}
