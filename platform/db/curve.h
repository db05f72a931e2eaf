#pragma once
// The base of every curve entity: parameters, points, distances along the
// curve, splitting and projection.
//
// Parameters: a line runs over [0, length]; an arc or circle over its angles
// about its normal (from the x axis of its object coordinate system); an
// ellipse over its eccentric angle; a spline over its knots; a polyline over
// [0, number of segments], vertex i at i. Moved into the XY plane facing +Z,
// each curve has the parameters the 2D kernel gives the same curve.
//
// A point is on a curve when it lies within a small tolerance of it: the
// larger of 1e-9 drawing units and 1e-9 times the curve's size. A parameter
// outside [start, end] by more than 1e-9 of the span is refused with
// eInvalidInput.

#include <vector>

#include "platform/db/entity.h"
#include "platform/ge/point3d.h"

class AcGePlane;

// The parameter queries a curve class answers in its own way (see below).
#define ORVELLE_CURVE_QUERIES                                                        \
  Acad::ErrorStatus getStartParam(double& param) const override;                     \
  Acad::ErrorStatus getEndParam(double& param) const override;                       \
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override; \
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override; \
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;       \
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;

class AcDbCurve : public AcDbEntity {
 public:
  ORVELLE_RX_DECLARE(AcDbCurve)

  virtual bool isClosed() const;
  virtual bool isPeriodic() const;

  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  // ePointNotOnEntity when the point is not on the curve.
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  // The length of the curve from its start to param.
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  // The parameter at that length from the start; dist in [0, length].
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  // The pieces between the given parameters, new and outside any database
  // (AcDbCurve* each, caller owns). Parameters are sorted; those at or
  // beyond the ends of an open curve are passed over. A closed curve gives
  // one piece per parameter, the last running across its seam. eInvalidInput
  // when no parameter falls inside.
  virtual Acad::ErrorStatus getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const;
  // The curve projected orthogonally onto plane, new and outside any
  // database (a tilted circle becomes an ellipse). eDegenerateGeometry when
  // the projection collapses (a circle seen edge on, a line along the
  // plane's normal).
  virtual Acad::ErrorStatus getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const;
  // The area the curve encloses (closed curves; open ones closed by their chord).
  virtual Acad::ErrorStatus getArea(double& area) const;

 protected:
  AcDbCurve() = default;
  AcDbCurve(const AcDbCurve&) = default;
};
