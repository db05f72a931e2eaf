/*
 * Gives each curve query a default that refuses with eNotApplicable, so a derived class overrides
 * just what it supports. The start and end points are the exception: they are built from the
 * virtual parameter and point queries, and work once those are overridden.
 */
#include "platform/db/curve.h"

ORVELLE_RX_DEFINE(AcDbCurve, AcDbEntity)

bool AcDbCurve::isClosed() const { return false; }
bool AcDbCurve::isPeriodic() const { return false; }

Acad::ErrorStatus AcDbCurve::getStartParam(double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getEndParam(double&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  double t = 0.0;
  Acad::ErrorStatus es = getStartParam(t);
  // An error from the parameter query is passed on as it is, and point is then not touched.
  return es == Acad::eOk ? getPointAtParam(t, point) : es;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  double t = 0.0;
  Acad::ErrorStatus es = getEndParam(t);
  return es == Acad::eOk ? getPointAtParam(t, point) : es;
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d&, double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getDistAtParam(double, double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getParamAtDist(double, double&) const { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbCurve::getSplitCurves(const std::vector<double>&, AcDbVoidPtrArray&) const {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbCurve::getOrthoProjectedCurve(const AcGePlane&, AcDbCurve*& projected) const {
  // Cleared even on refusal, so the caller never reads a stale pointer.
  projected = nullptr;
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbCurve::getArea(double&) const { return Acad::eNotApplicable; }
