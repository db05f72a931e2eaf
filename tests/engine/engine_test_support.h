#pragma once
// Shared helpers of the engine tests: a tolerance set from one main tolerance,
// and small element makers.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/element.h"
#include "engine/element_list.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

namespace enginetest {

inline constexpr double kPi = std::numbers::pi;

// The tolerance set of a run whose custom tolerance is `main` and that has no
// curve lengths: m_MainFuzz main, m_SubFuzz main / 10, m_DivCurveLength 7 main,
// m_DivPolygonLength 6 main, m_ElementalFuzz 1e-5 (less for tiny main).
inline void SetTolerances(double main) {
  CTndTolerance record;
  ComputeFuzz(record, {}, 1, main);
  FineTolerance.setEqualPoint(1e-8);
  FineTolerance.setEqualVector(1e-8);
}

inline std::unique_ptr<CTndElement> Line(AcGePoint2d a, AcGePoint2d b) {
  return std::make_unique<CTndElement>(new AcGeLineSeg2d(a, b), LineType);
}
inline std::unique_ptr<CTndElement> Arc(AcGePoint2d c, double r, double a0, double a1) {
  return std::make_unique<CTndElement>(new AcGeCircArc2d(c, r, a0, a1), ArcType);
}
inline std::unique_ptr<CTndElement> Circle(AcGePoint2d c, double r) {
  return std::make_unique<CTndElement>(new AcGeCircArc2d(c, r), CircleType);
}
inline std::unique_ptr<CTndElement> Ellipse(AcGePoint2d c, AcGeVector2d major, double a, double b, double t0 = 0.0,
                                            double t1 = 0.0) {
  const AcGeVector2d minor(-major.y, major.x);
  return std::make_unique<CTndElement>(new AcGeEllipArc2d(c, major, minor, a, b, t0, t1), EllipseType);
}
// A clamped cubic through the given control points (uniform knots).
inline AcGeNurbCurve2d* CubicNurbs(const std::vector<AcGePoint2d>& cps) {
  const int n = static_cast<int>(cps.size());
  std::vector<double> knots;
  for (int i = 0; i < 4; ++i) knots.push_back(0.0);
  for (int i = 1; i < n - 3; ++i) knots.push_back(i);
  for (int i = 0; i < 4; ++i) knots.push_back(n - 3);
  return new AcGeNurbCurve2d(3, AcGeKnotVector(knots, 1e-9), cps);
}
inline std::unique_ptr<CTndElement> Spline(const std::vector<AcGePoint2d>& cps) {
  return std::make_unique<CTndElement>(CubicNurbs(cps), SplineType);
}

}  // namespace enginetest
