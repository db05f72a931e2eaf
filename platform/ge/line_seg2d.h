#pragma once
// A line segment. The underlying line runs through its two defining points at
// parameters 0 and 1; the segment is the interval, [0, 1] unless trimmed.
// A segment whose points coincide is a point: length 0, never closed, and it
// meets another curve only where that curve passes through the point.

#include "platform/ge/curve2d.h"

class AcGeLineSeg2d final : public AcGeCurve2d {
 public:
  AcGeLineSeg2d() { set({0.0, 0.0}, {1.0, 0.0}); }
  AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end) { set(start, end); }

  AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end);

  AcGeLineSeg2d* copy() const override { return new AcGeLineSeg2d(*this); }
  AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
  bool isKindOf(AcGe::EntityId id) const override { return id == AcGe::kLineSeg2d || AcGeCurve2d::isKindOf(id); }

  // The points at parameters 0 and 1.
  const AcGePoint2d& basePoint0() const { return m_p0; }
  const AcGePoint2d& basePoint1() const { return m_p1; }
  AcGeVector2d direction() const { return m_p1 - m_p0; }  // per unit of parameter
  AcGePoint2d midPoint() const { return evalPoint(0.5 * (m_lower + m_upper)); }

  AcGePoint2d evalPoint(double param) const override { return m_p0 + (m_p1 - m_p0) * param; }
  AcGePoint2d evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const override;
  double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = AcGeContext::gTol.equalPoint()) const override;
  bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
  double closestParam(const AcGePoint2d& p) const override;
  void getPieces(ge::PieceBuffer& buf) const override;

 protected:
  void refresh() override;

 private:
  AcGePoint2d m_p0, m_p1{1.0, 0.0};
};
