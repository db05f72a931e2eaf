#pragma once
// A bounded 2D curve: an underlying curve with its own parameterisation and
// an interval of it. Lines run over [0, 1] from their start to their end
// point, arcs over their angles, elliptical arcs over their eccentric angles,
// NURBS curves over their knots. setInterval trims; it never changes how a
// parameter maps to a point, so pieces and trimmed copies keep the parent's
// parameters.
//
// Accuracy: closest points, parameters of points and intersections are found
// to about 1e-12 of the curve's size (Newton steps on the exact curve after
// subdivision); lengths to about 1e-12 relative (exact for lines and arcs,
// adaptive Gauss-Kronrod quadrature for ellipses and NURBS curves).
//
// Non-finite data (NaN or infinite coordinates, radii, angles, knots or
// weights): evalPoint, closestPointTo and the end points give what the data
// give, so callers can see it; every other answer is defined and finite:
// length 0, paramAtLength and paramOf the lower bound, isOn and isClosed
// false, no intersections, no split pieces. A non-finite query point is on no
// curve and its closest point is the start point.

#include "platform/ge/bezier_piece2d.h"
#include "platform/ge/box2d.h"
#include "platform/ge/entity2d.h"
#include "platform/ge/interval.h"
#include "platform/ge/point2d.h"
#include "platform/ge/tol.h"
#include "platform/ge/vector2d.h"

class AcGeCurve2d : public AcGeEntity2d {
 public:
  AcGeCurve2d* copy() const override = 0;
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kCurve2d || AcGeEntity2d::isKindOf(id); }

  // The bounds go into iv; iv keeps its own tolerance.
  void getInterval(AcGeInterval& iv) const { iv.set(m_lower, m_upper); }
  void getInterval(AcGeInterval& iv, AcGePoint2d& start, AcGePoint2d& end) const;
  // Trims the curve to iv's bounds when they lie on the underlying curve
  // (lines: any finite bounds; arcs and ellipses: a span of at most a full
  // turn; NURBS: inside the knot domain); otherwise false and unchanged.
  virtual bool setInterval(const AcGeInterval& iv);
  double startParam() const { return m_lower; }
  double endParam() const { return m_upper; }

  // The underlying curve at any parameter (NURBS clamp to their knot domain).
  virtual AcGePoint2d evalPoint(double param) const = 0;
  // With the first numDeriv (at most 3) derivatives with respect to the parameter.
  virtual AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const = 0;
  // Kept from the last change of the curve.
  const AcGePoint2d& startPoint() const { return m_start; }
  const AcGePoint2d& endPoint() const { return m_end; }

  // Arc length between two parameters (either order; clamped to the interval),
  // to an accuracy of at most tol.
  virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const;
  // The parameter at the given arc length from datumParam, forward (towards
  // the upper bound) or backward; clamped to the interval when the curve ends
  // first. A negative length goes the other way.
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                               double tol = AcGeContext::gTol.equalPoint()) const;

  // The parameter of the point of the curve (within its interval) closest to
  // p. On a closed curve a closest point within tol of the seam gives the
  // lower bound.
  double paramOf(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  // p lies within tol.equalPoint() of the curve.
  bool isOn(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isOn(const AcGePoint2d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
  // Start and end point within tol.equalPoint(), and the curve reaches farther
  // than that from its start: a curve no bigger than the tolerance is a point,
  // not a closed curve. A line segment is never closed.
  virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint2d closestPointTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  // The closest pair of points of the two curves; returns the one on this curve.
  AcGePoint2d closestPointTo(const AcGeCurve2d& other, AcGePoint2d& pntOnOtherCrv,
                             const AcGeTol& tol = AcGeContext::gTol) const;
  // Two new curves owned by the caller, over [lower, param] and [param, upper],
  // with the parent's parameters. A param at the lower bound gives no first
  // piece and a copy as the second; at the upper bound a copy as the first and
  // no second; outside the interval (or non-finite) neither.
  virtual void getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const;

  // Kernel internals used by the algorithms.
  // A box holding the curve over its interval.
  AcGeBox2d box() const;
  bool hasFiniteData() const { return m_finite; }
  // The curve is exactly a point: its box has no extent.
  bool isPointLike() const { return m_pointLike; }
  // The parameter of the closest point within the interval; the lower bound
  // for a non-finite p or data.
  virtual double closestParam(const AcGePoint2d& p) const;
  // The Bezier pieces covering the interval, in parameter order.
  virtual void getPieces(ge::PieceBuffer& buf) const = 0;
  // |C'(t)|.
  double speed(double t) const;

 protected:
  AcGeCurve2d() = default;
  AcGeCurve2d(const AcGeCurve2d&) = default;
  AcGeCurve2d& operator=(const AcGeCurve2d&) = default;
  // Sets the interval without checks and refreshes the cached data.
  void setBounds(double lower, double upper);
  // Every change of the data calls it: recomputes m_finite and the pieces in
  // the derived class, then the box (a line has none to keep) and m_pointLike.
  virtual void refresh() = 0;
  // The box of the control polygons of the pieces.
  AcGeBox2d piecesBox() const;
  // The box of the two end points (empty for non-finite data).
  AcGeBox2d boxOfEnds() const {
    AcGeBox2d b;
    if (m_finite) {
      b.add(m_start);
      b.add(m_end);
    }
    return b;
  }
  // Evaluates and keeps the end points; every refresh starts with it.
  void cacheEnds() {
    m_start = evalPoint(m_lower);
    m_end = evalPoint(m_upper);
  }

  // The flags first: they fill the padding after the root's kind, which
  // keeps every curve 8 bytes smaller (a line lies inside each element).
  bool m_finite = true;
  bool m_pointLike = false;
  double m_lower = 0.0;
  double m_upper = 0.0;
  AcGePoint2d m_start, m_end;
};

// A curve that keeps its box: every kind but the line, whose box is that of
// its ends and is made when asked (a line is the one curve made by the
// hundred thousand, and 32 bytes are a quarter of it).
class AcGeBoxedCurve2d : public AcGeCurve2d {
 protected:
  AcGeBoxedCurve2d() = default;
  AcGeBoxedCurve2d(const AcGeBoxedCurve2d&) = default;
  AcGeBoxedCurve2d& operator=(const AcGeBoxedCurve2d&) = default;
  // The ends, then the box of the pieces and m_pointLike.
  void refresh() override;

  AcGeBox2d m_box;

  friend class AcGeCurve2d;
};

inline AcGeBox2d AcGeCurve2d::box() const {
  if (m_kind == AcGe::kLineSeg2d) return boxOfEnds();
  return static_cast<const AcGeBoxedCurve2d*>(this)->m_box;
}
