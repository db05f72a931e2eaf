#pragma once
// Spline and ellipse approximation: host splines and ellipses as 2D curves,
// the straightness test, the sampling of host splines into line and arc
// elements, and the length and parameter tolerance of every element.
// (The element's own sampling members are in engine/element.h.)

#include <deque>

#include "engine/element.h"

class AcRxObject;
class AcGeNurbCurve2d;
class AcGeEllipArc2d;

// Length of the curve over its interval (with ElementTolerance's point value)
// and the parameter tolerance span x m_ElementalFuzz / length; both 0 without
// a curve, and the tolerance 0 for a curve of no length.
void ComputeLengthAndParamTol(const AcGeCurve2d* curve, double& length, double& paramTol);

// A host spline is straight when no point at m_DivCurveLength steps lies
// farther than m_SubFuzz from its chord; a closed one never is.
bool IsSplineStraight(const AcRxObject* spline);
// A new 2D curve owned by the caller, or null ("Error 33-488" null spline,
// "Error 33-477" unreadable data).
AcGeNurbCurve2d* SplineToNurbs2d(const AcRxObject* spline);
// A new 2D curve owned by the caller.
AcGeEllipArc2d* EllipseToEllipArc2d(const AcRxObject* ellipse);
// Host parameters at m_DivCurveLength steps: the start parameter, the interior
// steps, and the end parameter unless the curve is closed. Nothing for an
// object that is no curve.
int SampleCurveParams(const AcRxObject* curve, std::deque<double>& params);
// Removes points closer than tolerance to the chord of their neighbours, pass
// after pass. StatusFailed with fewer than 3 points.
int SimplifySplinePolyline(PointList& points, double tolerance);
// Line and three-point arc elements along the points, appended to out.
// StatusFailed with fewer than 2 points.
int PolylineToElements(const PointList& points, ElementList& out);

// Distance from p to the segment a-b (to a when they coincide).
double DistanceToSegment(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b);
// The point of segment a-b closest to p.
AcGePoint2d ClosestPointOnSegment(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b);
