/*
 * Builds curves on the heap from one seeded generator, so the sequence of calls decides what comes
 * out. The caller names a kind, and make() draws the parameters through uniform(), integer() and
 * point(), each of which advances the shared engine. An added or reordered draw therefore changes
 * the curves that follow for the same seed. Special shapes such as full turns and three-point arcs
 * are mixed in at fixed odds.
 */
#pragma once
// Random curves of every kind for property tests (fixed seeds).

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

namespace ge_test {

enum class Kind { kLine, kArc, kEllipse, kNurbs };
inline const char* kindName(Kind k) {
  switch (k) {
    case Kind::kLine: return "line";
    case Kind::kArc: return "arc";
    case Kind::kEllipse: return "ellipse";
    default: return "nurbs";
  }
}

class RandomCurves {
 public:
  explicit RandomCurves(unsigned seed) : m_rng(seed) {}

  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
  AcGePoint2d point() { return {uniform(0, 10), uniform(0, 10)}; }

  std::unique_ptr<AcGeCurve2d> make(Kind k) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    switch (k) {
      case Kind::kLine:
        return std::make_unique<AcGeLineSeg2d>(point(), point());
      case Kind::kArc: {
        if (integer(0, 3) == 0) {  // the three-point form, either sense
          return std::make_unique<AcGeCircArc2d>(point(), point(), point());
        }
        const double start = uniform(-kTwoPi, kTwoPi);
        // One arc in five is a full turn; the rest sweep at least 0.1 radian, so none is empty.
        const double sweep = integer(0, 4) == 0 ? kTwoPi : uniform(0.1, kTwoPi);
        const double a = uniform(0, kTwoPi);
        return std::make_unique<AcGeCircArc2d>(point(), uniform(0.5, 5), start, start + sweep,
                                               AcGeVector2d(std::cos(a), std::sin(a)), integer(0, 1) == 1);
      }
      case Kind::kEllipse: {
        // b is drawn up to a, so the minor radius does not exceed the major one; a is at least
        // 0.5, which keeps the range from 0.2 valid.
        const double a = uniform(0.5, 5), b = uniform(0.2, a);
        const double ang = uniform(0, kTwoPi);
        const AcGeVector2d major(std::cos(ang), std::sin(ang));
        const AcGeVector2d minor = integer(0, 1) ? major.perpVector() : -major.perpVector();
        const double start = uniform(-kTwoPi, kTwoPi);
        const double sweep = integer(0, 4) == 0 ? kTwoPi : uniform(0.1, kTwoPi);
        return std::make_unique<AcGeEllipArc2d>(point(), major, minor, a, b, start, start + sweep);
      }
      default: {
        const int degree = integer(1, 4) == 1 ? integer(1, 5) : integer(2, 3);
        const int n = degree + 1 + integer(0, 5);
        std::vector<AcGePoint2d> ctrl;
        const AcGePoint2d c = point();
        for (int i = 0; i < n; ++i) ctrl.push_back(c + AcGeVector2d(uniform(-4, 4), uniform(-4, 4)));
        // The knots are clamped: degree + 1 equal values at each end and n - degree - 1 rising
        // ones between, n + degree + 1 in all. With degree 2 and n = 5 that is 3 + 2 + 3 = 8.
        std::vector<double> knots(static_cast<size_t>(degree + 1), 0.0);
        double k = 0;
        for (int i = 0; i < n - degree - 1; ++i) knots.push_back(k += uniform(0.2, 2));
        k += uniform(0.2, 2);
        for (int i = 0; i <= degree; ++i) knots.push_back(k);
        std::vector<double> w;
        // One curve in three is rational; otherwise w stays empty.
        if (integer(0, 2) == 0)
          for (int i = 0; i < n; ++i) w.push_back(uniform(0.3, 3));
        return std::make_unique<AcGeNurbCurve2d>(degree, AcGeKnotVector(knots), ctrl, w);
      }
    }
  }

 private:
  std::mt19937 m_rng;
};

}  // namespace ge_test
