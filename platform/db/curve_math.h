#pragma once
// Numerics the curve entities share: tolerances, angles, arc length by
// quadrature and its inverse, closest points by sampling and Newton steps,
// and the affine image of an ellipse. Internal to the database.

#include <functional>
#include <numbers>
#include <vector>

#include "platform/ge/matrix3d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

namespace curvemath {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// How far a point may lie from a curve of the given size and still be on it.
double OnCurveTol(double size);
// How far a parameter may lie outside [lo, hi] and still count as inside.
double ParamTol(double lo, double hi);
bool InRange(double t, double lo, double hi);
double Clamp(double t, double lo, double hi);
// An angle in [0, 2 pi).
double NormalizeAngle(double a);
// Every number finite.
bool IsFinite(const AcGePoint3d& p);
bool IsFinite(const AcGeVector3d& v);

// The object coordinate system of a normal (arbitrary-axis rule).
struct Frame {
  AcGeVector3d x, y, z;
};
Frame Ocs(const AcGeVector3d& normal);
// The angle of a direction in the frame's xy plane, in [0, 2 pi).
double AngleInFrame(const Frame& f, const AcGeVector3d& v);

// The length of a curve whose speed |C'(t)| is given, from a to b.
double Length(const std::function<double(double)>& speed, double a, double b);
// The t in [a, b] at which Length(speed, a, t) is dist (clamped into the
// range), given the whole length of [a, b].
double ParamAtLength(const std::function<double(double)>& speed, double a, double b, double dist, double total);

// The parameter of the point of a smooth curve closest to p over [lo, hi]:
// samples, then Newton steps on the best of them. d2 may return zero
// vectors when the curve's second derivative is not at hand.
double ClosestParam(const std::function<AcGePoint3d(double)>& point, const std::function<AcGeVector3d(double)>& d1,
                    const std::function<AcGeVector3d(double)>& d2, double lo, double hi, const AcGePoint3d& p,
                    int samples);

// Whether m, restricted to the plane spanned by the orthonormal x and y,
// keeps shapes (equal stretch, right angle kept); the stretch in scale.
bool IsSimilarityInPlane(const AcGeMatrix3d& m, const AcGeVector3d& x, const AcGeVector3d& y, double& scale);

// The ellipse c + cos t P + sin t Q (conjugate half-diameters) in principal
// form: c + cos u major + sin u ratio (normal x major) with u = t - shift.
struct EllipseForm {
  AcGeVector3d normal, major;
  double ratio = 1.0;
  double shift = 0.0;
  bool degenerate = true;  // P and Q (nearly) parallel: a segment, not an ellipse
};
EllipseForm PrincipalForm(const AcGeVector3d& P, const AcGeVector3d& Q);

// Distances along a curve of pieces, piece i over parameters [i, i + 1] and
// even in length within it (polylines).
bool PiecewiseDistAt(int pieces, const std::function<double(int)>& length, double param, double& dist);
bool PiecewiseParamAtDist(int pieces, const std::function<double(int)>& length, double dist, double& param);

// Sorted distinct parameters strictly inside (lo, hi), by ParamTol.
std::vector<double> InteriorParams(std::vector<double> params, double lo, double hi);

}  // namespace curvemath
