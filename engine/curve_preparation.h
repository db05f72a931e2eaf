#pragma once
// Curve preparation: the checks and plane operations the per-run driver
// applies to the host curves of a run's input map before any element exists,
// the working plane, the transforms between it and the XY plane the elements
// live in, and the conversion of the prepared curves into elements.
//
// Every plane and direction test uses PlaneTolerance (0.001, set by the
// application context). Curves are moved between lists by splicing, never
// copied; the entities stay in the input map, which owns them.

#include <list>

#include "engine/curve_list.h"
#include "host/input_entity_map.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbCurve;
class AcDbEntity;
class AcRxObject;
class ElementList;

// A list of input-map entries; projection replaces an entry's entity in place.
using InputCurveList = std::list<InputEntityMap::iterator>;

// The main plane of the last run (normal z >= 0), the XY plane at load. The
// run's 2D working coordinates are the XY image of its coordinate system.
extern AcGePlane WorkPlane;

// The length of a curve; 0 for anything else.
double CurveLength(const AcRxObject* entity);
// A curve whose defining numbers are all finite.
bool IsCurveDataFinite(const AcRxObject* entity);
// The entity's own plane (the XY plane when none is known). StatusOk.
int GetEntityPlane(const AcRxObject* entity, AcGePlane& plane);
int GetCurveEndPoints(const AcDbCurve* curve, AcGePoint3d& start, AcGePoint3d& end);
int GetCurveMidPoint(const AcRxObject* entity, AcGePoint3d& point);
// Start, end and middle point on the plane; for an arc, circle or ellipse its
// normal along the plane's normal too, so a tilted circle is never taken for
// a flat one.
bool IsCurveOnPlane(const AcRxObject* entity, const AcGePlane& plane);
bool IsCurvePlanar(const AcRxObject* entity);
// A plane holding the front curve: StatusOk, or StatusCollinear when the
// front curve is a line that fixes no plane with the others.
int FindCommonPlane(const InputCurveList& curves, AcGePlane& plane);
// Moves the curves on the plane to the group, in order. StatusFailed for an
// empty list.
int SplitCurvesOnPlane(InputCurveList& curves, InputCurveList& group, const AcGePlane& plane);
// Drops curves without a plane, then moves the next coplanar group (never
// fewer than the front curve) and gives its plane. StatusFailed when the list
// ends up empty.
int TakeNextPlaneGroup(InputCurveList& curves, InputCurveList& group, AcGePlane& plane);
// Turns a line, arc, circle or ellipse whose normal is opposite to the
// direction so that it faces it, keeping its points; a line takes the
// direction as its normal whenever it differs. Curves whose normal is merely
// off are left alone. StatusOk.
int AlignCurveNormal(AcDbEntity* entity, const AcGeVector3d& direction);
// Moves every curve from the plane's coordinates into XY. StatusOk.
int TransformToXY(const InputCurveList& curves, const AcGePlane& plane);
// Moves one entity from XY into WorkPlane's coordinates. StatusOk.
int TransformToWorkPlane(AcDbEntity* entity);
// The matrices between WorkPlane's coordinates and XY.
AcGeMatrix3d WorkPlaneToXY(const AcGePlane& plane);
AcGeMatrix3d XYToWorkPlane(const AcGePlane& plane);
// Appends the elements of every curve of the source list. StatusOk.
int ConvertCurvesToElements(CurveList& sources, ElementList& elements);
