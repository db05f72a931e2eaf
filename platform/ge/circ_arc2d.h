#pragma once
// A circular arc or full circle. The point at parameter t is
//   center + radius (cos t ref + sin t perp),
// where ref is the unit reference vector and perp is ref turned a quarter
// counter-clockwise, or clockwise for a clockwise arc. The interval is
// [startAng, endAng] with 0 < endAng - startAng <= 2 pi; set() keeps the start
// angle as given and moves the end angle by whole turns into that range (equal
// angles make a full turn). With ref +X and counter-clockwise, parameters are
// polar angles about the centre.
//
// The three-point form runs from the first point through the second to the
// third, counter-clockwise or clockwise as they turn, with ref +X. Collinear
// or coincident points have no circle: the result is a zero-radius arc at the
// first point over [0, 0], which is a point. A negative radius counts by its
// magnitude.

#include "platform/ge/curve2d.h"

class AcGeCircArc2d : public AcGeBoxedCurve2d {
 public:
  AcGeCircArc2d();  // the unit circle about the origin
  AcGeCircArc2d(const AcGePoint2d& center, double radius);
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAng, double endAng,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);

  AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
  AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAng, double endAng,
                     const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);

  AcGeCircArc2d* copy() const override { return new AcGeCircArc2d(*this); }
  AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(id); }

  const AcGePoint2d& center() const { return m_center; }
  double radius() const { return m_radius; }
  double startAng() const { return m_lower; }
  double endAng() const { return m_upper; }
  const AcGeVector2d& refVec() const { return m_ref; }
  bool isClockWise() const { return m_cw; }
  // The perpendicular axis: ref turned a quarter in the arc's sense.
  AcGeVector2d perpVec() const { return m_cw ? AcGeVector2d(m_ref.y, -m_ref.x) : AcGeVector2d(-m_ref.y, m_ref.x); }
  AcGeCircArc2d& setCenter(const AcGePoint2d& c);
  AcGeCircArc2d& setRadius(double r);  // keeps the angles
  AcGeCircArc2d& setAngles(double startAng, double endAng);
  // The interval spans a full turn.
  bool isFullCircle() const;

  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  double closestParam(const AcGePoint2d& p) const override;
  void getPieces(ge::PieceBuffer& buf) const override;
  bool setInterval(const AcGeInterval& iv) override;

  // The parameter in [startAng, startAng + 2 pi) of the circle point in direction d from the centre.
  double angleParam(const AcGeVector2d& d) const;
  // A quick test without angles: false only when direction d from the centre
  // clearly misses the arc.
  bool mayContainDirection(const AcGeVector2d& d) const;

 protected:
  void refresh() override;

 private:
  AcGePoint2d m_center;
  double m_radius = 1.0;
  AcGeVector2d m_ref{1.0, 0.0};
  bool m_cw = false;
  // Directions of the end points from the centre, for mayContainDirection.
  AcGeVector2d m_startDir, m_endDir;
};

namespace ge {
// The sweep (0, 2 pi] from start to end by set()'s rule.
double normalizedSweep(double start, double end);
// Pieces of a conic arc c + cos t u + sin t v over [lo, hi] (u, v the scaled axes).
void conicPieces(const AcGePoint2d& c, const AcGeVector2d& u, const AcGeVector2d& v, double lo, double hi,
                 PieceBuffer& buf);
}  // namespace ge
