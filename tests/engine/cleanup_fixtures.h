#pragma once
// Helpers of the clean-up tests: element lists from shapes, and independent
// referees (brute-force segment geometry) to check the stages against.

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/element.h"
#include "engine/element_list.h"
#include "engine/tolerance.h"
#include "engine_test_support.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/line_seg2d.h"

namespace cleanuptest {

using enginetest::Arc;
using enginetest::Circle;
using enginetest::Line;
using enginetest::SetTolerances;

inline AcGePoint2d P(double x, double y) { return AcGePoint2d(x, y); }

inline ElementPosition Add(ElementList& list, std::unique_ptr<CTndElement> e) { return list.push_back(std::move(e)); }
inline ElementPosition AddLine(ElementList& list, AcGePoint2d a, AcGePoint2d b) { return Add(list, Line(a, b)); }
inline ElementPosition AddPoint(ElementList& list, AcGePoint2d p) { return list.push_back(new CTndElement(p)); }

inline int Count(const ElementList& list, ElementType type) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [type](const CTndElement* e) { return e->m_Type == type; }));
}

inline std::deque<AcGePoint2d> Ends(const CTndElement& e) {
  std::deque<AcGePoint2d> ends;
  e.GetEndPoints(ends);
  return ends;
}

// The element as a polyline of n + 1 points along its curve.
inline std::vector<AcGePoint2d> Polyline(const CTndElement& e, int n) {
  std::vector<AcGePoint2d> points;
  if (!e.m_Curve) {
    if (e.GetPoint()) points.push_back(*e.GetPoint());
    return points;
  }
  const double a = e.m_Curve->startParam(), b = e.m_Curve->endParam();
  for (int i = 0; i <= n; ++i) points.push_back(e.m_Curve->evalPoint(a + (b - a) * i / n));
  return points;
}

// Proper crossing of segments ab and cd, with the crossing point.
inline bool SegmentsCross(AcGePoint2d a, AcGePoint2d b, AcGePoint2d c, AcGePoint2d d, AcGePoint2d& at) {
  const AcGeVector2d r = b - a, s = d - c;
  const double den = r.crossProduct(s);
  if (std::fabs(den) < 1e-300) return false;
  const double t = (c - a).crossProduct(s) / den, u = (c - a).crossProduct(r) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = a + r * t;
  return true;
}

// Distance from p to the nearest end of the element.
inline double DistanceToEnds(const CTndElement& e, AcGePoint2d p) {
  double d = INFINITY;
  for (const AcGePoint2d& q : Ends(e)) d = std::min(d, p.distanceTo(q));
  return d;
}

// Random lines, arcs and circles in a square of the given size.
inline void RandomShapes(ElementList& list, std::mt19937& rng, int count, double size) {
  std::uniform_real_distribution<double> u(0.0, size), len(0.05 * size, 0.4 * size), ang(0.0, 2 * enginetest::kPi),
      rad(0.03 * size, 0.2 * size);
  std::uniform_int_distribution<int> kind(0, 4);
  for (int i = 0; i < count; ++i) {
    const AcGePoint2d c(u(rng), u(rng));
    switch (kind(rng)) {
      case 0:
      case 1:
      case 2: {
        const double a = ang(rng), l = len(rng);
        AddLine(list, c, c + AcGeVector2d(std::cos(a), std::sin(a)) * l);
        break;
      }
      case 3: {
        const double a0 = ang(rng);
        Add(list, Arc(c, rad(rng), a0, a0 + 0.3 + ang(rng) * 0.7));
        break;
      }
      default:
        Add(list, Circle(c, rad(rng)));
    }
  }
}

}  // namespace cleanuptest
