/*
 * Holds the numeric helpers behind the curve entities: tolerances and angle ranges, arc length and
 * its inverse, the closest point, and the axes of a transformed circle. The curve is passed in as
 * functions for speed, point and derivatives, so the routines know no entity type. The piecewise
 * pair converts between parameter and distance for curves made of unit-parameter pieces, and
 * InteriorParams prepares split parameters.
 */
#include "platform/db/curve_math.h"

#include <algorithm>
#include <cmath>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "platform/ge/tol.h"

namespace curvemath {

double OnCurveTol(double size) {
  // The global point tolerance takes part as well, so loosening it widens the on-curve test. At
  // size 5000 the relative term is 5e-6.
  return std::max(std::max(AcGeContext::gTol.equalPoint(), 1e-9), 1e-9 * std::fabs(size));
}

double ParamTol(double lo, double hi) { return 1e-9 * std::max(1.0, std::fabs(hi - lo)); }

bool InRange(double t, double lo, double hi) {
  const double tol = ParamTol(lo, hi);
  return t >= lo - tol && t <= hi + tol;
}

double Clamp(double t, double lo, double hi) { return t < lo ? lo : (t > hi ? hi : t); }

double NormalizeAngle(double a) {
  if (!std::isfinite(a)) return a;
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  // A tiny negative angle such as -1e-17 rounds to exactly 2 pi once the turn is added; this keeps
  // the range half open.
  if (r >= kTwoPi) r = 0.0;
  return r;
}

bool IsFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool IsFinite(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Frame Ocs(const AcGeVector3d& normal) {
  Frame f;
  arbitraryAxes(normal, f.x, f.y, f.z);
  return f;
}

double AngleInFrame(const Frame& f, const AcGeVector3d& v) {
  return NormalizeAngle(std::atan2(v.dotProduct(f.y), v.dotProduct(f.x)));
}

double Length(const std::function<double(double)>& speed, double a, double b) {
  if (!(b > a)) return 0.0;
  // Over [0, 1]: the quadrature's error estimate is not scaled by the
  // interval's width while its target is, so a narrow parameter range would
  // subdivide to the depth limit. For the same reason the relative target
  // stays well above rounding at every depth (1e-13 hit the floor at depth
  // 10 and every span then cost thousands of evaluations).
  const double width = b - a;
  auto unit = [&](double x) { return speed(a + width * x) * width; };
  double error = 0.0;
  const double len = boost::math::quadrature::gauss_kronrod<double, 15>::integrate(unit, 0.0, 1.0, 12, 1e-11, &error);
  return std::isfinite(len) ? len : 0.0;
}

// total must be the length over the whole of [a, b]: it scales the first guess and decides when b
// is returned outright. For speed 2t on [0, 1] with dist 0.25, t goes 0.25, 0.625, 0.5125 and on
// towards 0.5.
double ParamAtLength(const std::function<double(double)>& speed, double a, double b, double dist, double total) {
  if (!(total > 0.0) || dist <= 0.0) return a;
  if (dist >= total) return b;
  // Newton on Length(a, t) - dist, kept inside a shrinking bracket. Each step
  // integrates only from the last t to the next one.
  double lo = a, hi = b;
  double t = a + (b - a) * dist / total;
  double g = Length(speed, a, t) - dist;
  for (int i = 0; i < 60; ++i) {
    if (std::fabs(g) <= 1e-12 * std::max(1.0, total)) break;
    if (g > 0) hi = t;
    else lo = t;
    const double s = speed(t);
    // The derivative of length is speed, hence g / s. Where the speed is 0, and below where the
    // step leaves the bracket, bisection takes over.
    double next = s > 0 ? t - g / s : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t))) {
      t = next;
      break;
    }
    // g stays equal to the length from a to t minus dist, so a step backwards subtracts its piece.
    g += next > t ? Length(speed, t, next) : -Length(speed, next, t);
    t = next;
  }
  return t;
}

double ClosestParam(const std::function<AcGePoint3d(double)>& point, const std::function<AcGeVector3d(double)>& d1,
                    const std::function<AcGeVector3d(double)>& d2, double lo, double hi, const AcGePoint3d& p,
                    int samples) {
  if (!(hi > lo)) return lo;
  samples = std::max(samples, 2);
  double best = lo, bestDist = point(lo).distanceTo(p);
  // The samples choose which local minimum is refined; too few can miss the nearest one.
  for (int i = 1; i <= samples; ++i) {
    const double t = lo + (hi - lo) * i / samples;
    const double d = point(t).distanceTo(p);
    if (d < bestDist) {
      bestDist = d;
      best = t;
    }
  }
  // Refine the best sample; a step that does not bring the point closer ends it.
  double t = best;
  for (int i = 0; i < 40; ++i) {
    const AcGeVector3d r = point(t) - p;
    const AcGeVector3d v = d1(t);
    const double f1 = r.dotProduct(v);
    double f2 = v.dotProduct(v) + r.dotProduct(d2(t));
    // Newton on half the squared distance. A second derivative that is not positive would lead
    // towards a maximum, so the curvature term is dropped and the step still heads downhill.
    if (!(f2 > 0)) f2 = v.dotProduct(v);
    if (!(f2 > 0)) break;
    const double next = Clamp(t - f1 / f2, lo, hi);
    const double d = point(next).distanceTo(p);
    if (!(d <= bestDist)) break;
    const bool tiny = std::fabs(next - t) <= 1e-16 * std::max(1.0, std::fabs(t)) + 1e-15 * (hi - lo);
    bestDist = d;
    t = next;
    if (tiny) break;
  }
  return t;
}

// x and y must be unit vectors for scale to be the factor. Stretching along the normal does not
// matter: factors (2, 2, 5) pass for the XY plane with scale 2.
bool IsSimilarityInPlane(const AcGeMatrix3d& m, const AcGeVector3d& x, const AcGeVector3d& y, double& scale) {
  const AcGeVector3d mx = m * x, my = m * y;
  const double lx = mx.length(), ly = my.length();
  scale = lx;
  if (!(lx > 0.0) || !(ly > 0.0)) return false;
  const double tol = 1e-9;
  return std::fabs(lx - ly) <= tol * std::max(lx, ly) && std::fabs(mx.dotProduct(my)) <= tol * lx * ly;
}

EllipseForm PrincipalForm(const AcGeVector3d& P, const AcGeVector3d& Q) {
  EllipseForm e;
  const double pp = P.dotProduct(P), qq = Q.dotProduct(Q), pq = P.dotProduct(Q);
  // The angle at which P cos(t) + Q sin(t) is longest. P = (1, 0, 0) and Q = (0, 2, 0) give pi /
  // 2, so major is Q, the ratio is 0.5, and the old angle pi / 2 becomes 0 on the ellipse.
  const double t0 = 0.5 * std::atan2(2.0 * pq, pp - qq);
  const double c = std::cos(t0), s = std::sin(t0);
  const AcGeVector3d major = P * c + Q * s;
  const AcGeVector3d minor = Q * c - P * s;
  const double a = major.length(), b = minor.length();
  const AcGeVector3d n = P.crossProduct(Q);
  const double nl = n.length();
  if (!(a > 0.0) || !(b > 1e-12 * a) || !(nl > 1e-12 * a * a)) return e;
  e.normal = n / nl;
  e.major = major;
  // Rounding can make b exceed a when the axes are equal.
  e.ratio = std::min(1.0, b / a);
  e.shift = t0;
  e.degenerate = false;
  return e;
}

bool PiecewiseDistAt(int pieces, const std::function<double(int)>& length, double param, double& dist) {
  if (!InRange(param, 0.0, pieces)) return false;
  const double t = Clamp(param, 0.0, pieces);
  dist = 0.0;
  // Assumes length grows evenly within a piece. Lengths 2, 4, 3 at param 1.5 give 2 + 4 * 0.5 = 4.
  for (int i = 0; i < pieces && i < t; ++i) dist += length(i) * std::min(1.0, t - i);
  return true;
}

bool PiecewiseParamAtDist(int pieces, const std::function<double(int)>& length, double dist, double& param) {
  double total = 0.0;
  for (int i = 0; i < pieces; ++i) total += length(i);
  if (!InRange(dist, 0.0, total)) return false;
  double left = Clamp(dist, 0.0, total);
  for (int i = 0; i < pieces; ++i) {
    const double len = length(i);
    if (left <= len) {
      // Dist 4 over lengths 2, 4, 3 leaves 2 for the second piece, giving 1 + 2 / 4 = 1.5. A piece
      // of no length gives its own start.
      param = i + (len > 0 ? left / len : 0.0);
      return true;
    }
    left -= len;
  }
  // Reached when there are no pieces or when rounding leaves a remainder past the last one.
  param = pieces;
  return true;
}

std::vector<double> InteriorParams(std::vector<double> params, double lo, double hi) {
  const double tol = ParamTol(lo, hi);
  std::vector<double> out;
  std::sort(params.begin(), params.end());
  for (double t : params) {
    if (!std::isfinite(t) || t <= lo + tol || t >= hi - tol) continue;
    // Sorting has put near-equal values side by side, so comparing with the last one kept is
    // enough to prevent pieces of no length.
    if (!out.empty() && t - out.back() <= tol) continue;
    out.push_back(t);
  }
  return out;
}

}  // namespace curvemath
