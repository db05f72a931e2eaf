#pragma once
// The kind-independent algorithms on curve pieces (bezier_piece2d.h):
// subdivision with box pruning, then Newton steps on the exact curves.
// Every loop is bounded: subdivision stops at a fixed depth and after a fixed
// amount of work, Newton after a fixed number of steps.

#include "platform/ge/curve2d.h"

class AcGeCurveCurveInt2d;

namespace ge {

// The parameter of the point of c closest to p, by branch and bound over the
// pieces. Ties go to the smaller parameter.
double closestParamBySubdivision(const AcGeCurve2d& c, const AcGePoint2d& p);

// Like closestParamBySubdivision, but only looks for points within maxDist of
// p (and so prunes fast): false when there is none.
bool nearParam(const AcGeCurve2d& c, const AcGePoint2d& p, double maxDist, double& t);

// The closest pair of points of two curves, by branch and bound over pairs of
// pieces (end points included); the parameters go into ta and tb.
void closestPairBySubdivision(const AcGeCurve2d& a, const AcGeCurve2d& b, double& ta, double& tb);

// Newton's method for the closest point of c to p, started at t and kept in [lo, hi].
double refineClosestParam(const AcGeCurve2d& c, const AcGePoint2d& p, double t, double lo, double hi);

// Crossings, touches and overlap ends of a and b by subdivision of pieces;
// with self set, a and b are one curve and only its self-crossings count.
// Appends raw records to out (the caller sorts and merges).
void intersectBySubdivision(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, bool self,
                            AcGeCurveCurveInt2d& out);

}  // namespace ge
