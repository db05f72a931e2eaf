#pragma once
// The element record's view of a host curve: the few AcDbCurve queries the
// engine makes on the run's curves, each reduced to the XY coordinates the
// elements live in. A query fails (false) for an object that is no curve or
// when the host reports an error.

#include <vector>

#include "platform/ge/point2d.h"
#include "platform/ge/vector2d.h"

class AcRxObject;
class AcGeCurve2d;

bool HostIsCurve(const AcRxObject* object);
bool HostParams(const AcRxObject* object, double& startParam, double& endParam);
bool HostEndPoints(const AcRxObject* object, AcGePoint2d& start, AcGePoint2d& end);
bool HostPointAtParam(const AcRxObject* object, double param, AcGePoint2d& point);
bool HostParamAtPoint(const AcRxObject* object, const AcGePoint2d& point, double& param);
bool HostDistAtParam(const AcRxObject* object, double param, double& dist);
bool HostParamAtDist(const AcRxObject* object, double dist, double& param);
// The host curve's own closed test; false for a non-curve.
bool HostIsClosed(const AcRxObject* object);
// Splits at the ascending parameters in one host call; the pieces are new
// objects outside any database, owned by the caller.
bool HostSplit(const AcRxObject* object, const std::vector<double>& params, std::vector<AcRxObject*>& pieces);

// Deletes an object that is in no database (a split piece).
void HostDeleteObject(AcRxObject* object);

// What the element constructor makes of a host object.
enum class HostKind { Other, Line, Arc, Circle, Spline, Ellipse, Point };
// The exact class (subclasses do not match).
HostKind HostKindOf(const AcRxObject* object);

// The defining numbers of the kinds, for the finiteness checks and the 2D curves.
struct HostArcData {
  AcGePoint2d center;
  double radius = 0.0, startAngle = 0.0, endAngle = 0.0;
};
bool HostArc(const AcRxObject* object, HostArcData& data);     // arcs and circles (angles 0, 2 pi)
struct HostEllipseData {
  AcGePoint2d center;
  AcGeVector2d majorAxis, minorAxis;
  double majorRadius = 0.0, minorRadius = 0.0, startAngle = 0.0, endAngle = 0.0;
};
bool HostEllipse(const AcRxObject* object, HostEllipseData& data);
bool HostPointPosition(const AcRxObject* object, AcGePoint2d& position);

struct HostSplineData {
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  std::vector<AcGePoint2d> controlPoints;
  std::vector<double> knots, weights;
};
enum class HostSplineStatus { Ok, Null, Unreadable };
HostSplineStatus HostSpline(const AcRxObject* object, HostSplineData& data);
