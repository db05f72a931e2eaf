#pragma once
// An elliptical arc or full ellipse. The point at parameter t (the eccentric
// angle) is
//   center + majorRadius cos t majorAxis + minorRadius sin t minorAxis,
// with unit axes; the minor axis is the major axis turned a quarter
// counter-clockwise, or clockwise when the given minor axis lies clockwise of
// the given major axis. The interval follows the rule of AcGeCircArc2d: the
// start angle as given, 0 < end - start <= 2 pi, equal angles a full turn.
// A zero major axis counts as +X; radii count by magnitude. A zero radius
// makes the ellipse a doubly traversed segment (or a point when both are zero).

#include "platform/ge/curve2d.h"

class AcGeEllipArc2d : public AcGeBoxedCurve2d {
 public:
  AcGeEllipArc2d();  // the unit circle about the origin
  AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAng = 0.0, double endAng = 0.0);

  AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAng = 0.0, double endAng = 0.0);

  AcGeEllipArc2d* copy() const override { return new AcGeEllipArc2d(*this); }
  AcGe::EntityId type() const override { return AcGe::kEllipArc2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kEllipArc2d || AcGeCurve2d::isKindOf(id); }

  const AcGePoint2d& center() const { return m_center; }
  const AcGeVector2d& majorAxis() const { return m_major; }
  const AcGeVector2d& minorAxis() const { return m_minor; }
  double majorRadius() const { return m_a; }
  double minorRadius() const { return m_b; }
  double startAng() const { return m_lower; }
  double endAng() const { return m_upper; }
  bool isClockWise() const { return m_major.crossProduct(m_minor) < 0.0; }
  bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const { return std::fabs(m_a - m_b) <= tol.equalPoint(); }
  bool isFullEllipse() const;

  AcGePoint2d evalPoint(double param) const override;
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  void getPieces(ge::PieceBuffer& buf) const override;
  bool setInterval(const AcGeInterval& iv) override;

 protected:
  void refresh() override;

 private:
  AcGePoint2d m_center;
  AcGeVector2d m_major{1.0, 0.0}, m_minor{0.0, 1.0};
  double m_a = 1.0, m_b = 1.0;
};
