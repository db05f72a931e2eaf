/*
 * Shared algorithms for bounded 2D curves, built on the virtual evalPoint and getPieces supplied
 * by the derived kinds. A change of bounds goes through setBounds into refresh, so the cached
 * ends, box and flags match the interval before a query reads them. Length queries integrate speed
 * piece by piece; point queries run from closestParam through paramOf to isOn. Non-finite data
 * leaves by an early exit in these queries, before any subdivision or quadrature starts.
 */
#include "platform/ge/curve2d.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>

#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/curve_subdivision.h"

namespace {
bool finite(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Gauss-Kronrod on one smooth stretch; the pieces split the curve where it
// may not be smooth (knots, quarter turns).
double integrateSpeed(const AcGeCurve2d& c, double lo, double hi) {
  // Written negated so that a NaN bound also gives 0. Callers rely on reversed ranges counting as
  // empty.
  if (!(hi > lo)) return 0.0;
  double err = 0.0;
  const double v = boost::math::quadrature::gauss_kronrod<double, 15>::integrate(
      [&c](double t) { return c.speed(t); }, lo, hi, 10, 1e-12, &err);
  return std::isfinite(v) ? v : 0.0;
}

// The piece's own parameter s may run against the curve's, so the ends are swapped into ascending
// order.
void pieceRange(const ge::BezierPiece& pc, double& lo, double& hi) {
  lo = pc.param(pc.s0);
  hi = pc.param(pc.s1);
  if (lo > hi) std::swap(lo, hi);
}
}  // namespace

void AcGeCurve2d::getInterval(AcGeInterval& iv, AcGePoint2d& start, AcGePoint2d& end) const {
  getInterval(iv);
  start = startPoint();
  end = endPoint();
}

bool AcGeCurve2d::setInterval(const AcGeInterval& iv) {
  const double lo = iv.lowerBound(), hi = iv.upperBound();
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return false;
  setBounds(lo, hi);
  return true;
}

void AcGeCurve2d::setBounds(double lower, double upper) {
  m_lower = lower;
  m_upper = upper;
  refresh();
}

AcGeBox2d AcGeCurve2d::piecesBox() const {
  ge::PieceBuffer buf;
  getPieces(buf);
  AcGeBox2d box;
  double X[nurbs::kMaxOrder], Y[nurbs::kMaxOrder];
  for (int i = 0; i < buf.count; ++i) {
    const ge::BezierPiece& pc = buf.data[i];
    // Only the stretch from s0 to s1 is boxed, so the box follows the trimmed interval. A control
    // polygon can reach past its curve, so the box may be larger than the curve.
    ge::subPolygon(pc, pc.s0, pc.s1, X, Y);
    box.add(ge::polygonBox(X, Y, pc.degree));
  }
  return box;
}

void AcGeBoxedCurve2d::refresh() {
  cacheEnds();
  m_box = m_finite ? piecesBox() : AcGeBox2d();
  // Exact comparison, no tolerance: a tiny curve with any extent is not point-like.
  m_pointLike = m_finite && !m_box.isEmpty() && m_box.minX == m_box.maxX && m_box.minY == m_box.maxY;
}

double AcGeCurve2d::speed(double t) const {
  AcGeVector2d d[1];
  evalPoint(t, 1, d);
  return d[0].length();
}

double AcGeCurve2d::length(double fromParam, double toParam, double) const {
  if (!m_finite || m_pointLike || !std::isfinite(fromParam) || !std::isfinite(toParam)) return 0.0;
  // Ordering before clamping lets a range wholly outside collapse: on [0, 1], from 2 to 3 gives a
  // = b = 1 and length 0.
  double a = std::clamp(std::min(fromParam, toParam), m_lower, m_upper);
  double b = std::clamp(std::max(fromParam, toParam), m_lower, m_upper);
  if (!(b > a)) return 0.0;
  ge::PieceBuffer buf;
  getPieces(buf);
  double sum = 0.0;
  for (int i = 0; i < buf.count; ++i) {
    double lo, hi;
    pieceRange(buf.data[i], lo, hi);
    // A piece outside [a, b] yields a reversed range and adds 0: piece [0, 1] with a = 2, b = 3
    // asks for 2 to 1.
    sum += integrateSpeed(*this, std::max(lo, a), std::min(hi, b));
  }
  return sum;
}

double AcGeCurve2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  if (!m_finite || !std::isfinite(len)) return m_lower;
  const double datum = std::isfinite(datumParam) ? std::clamp(datumParam, m_lower, m_upper) : m_lower;
  if (len < 0.0) {
    len = -len;
    posParamDir = !posParamDir;
  }
  if (len == 0.0) return datum;
  ge::PieceBuffer buf;
  getPieces(buf);
  // Walk the pieces from the datum until the one that holds the target.
  double acc = 0.0;
  for (int k = 0; k < buf.count; ++k) {
    // Going backward visits the pieces from last to first, which relies on getPieces filling them
    // in parameter order.
    const int i = posParamDir ? k : buf.count - 1 - k;
    double lo, hi;
    pieceRange(buf.data[i], lo, hi);
    double x0, x1;  // from the datum side to the far side of this piece
    if (posParamDir) {
      if (hi <= datum) continue;
      x0 = std::max(lo, datum);
      x1 = hi;
    } else {
      if (lo >= datum) continue;
      x0 = std::min(hi, datum);
      x1 = lo;
    }
    const double seg = integrateSpeed(*this, std::min(x0, x1), std::max(x0, x1));
    // With pieces of length 3 and 4 and len = 5, the first is passed (acc = 3) and the second is
    // solved for target 2, starting halfway along it.
    if (acc + seg < len) {
      acc += seg;
      continue;
    }
    // Newton on L(x0, t) = target inside [x0, x1], falling back to bisection.
    const double target = len - acc;
    // Going backward a is the larger parameter, hence the min and max in the bracket test below.
    double a = x0, b = x1;  // L(a) <= target <= L(b), measured from x0
    double t = x0 + (x1 - x0) * (seg > 0.0 ? target / seg : 0.5);
    for (int it = 0; it < 60; ++it) {
      const double L = integrateSpeed(*this, std::min(x0, t), std::max(x0, t));
      const double f = L - target;
      if (std::fabs(f) <= 1e-14 * std::max(1.0, len)) return t;
      if (f < 0.0)
        a = t;
      else
        b = t;
      const double sp = speed(t);
      // Going backward the length grows as t falls, so its derivative is -sp and the Newton step
      // changes sign.
      double next = sp > 0.0 ? t - (posParamDir ? f : -f) / sp : 0.5 * (a + b);
      const bool inside = posParamDir ? (next > std::min(a, b) && next < std::max(a, b))
                                      : (next > std::min(a, b) && next < std::max(a, b));
      // A Newton step that leaves the bracket, as can happen where the speed nearly vanishes, is
      // replaced by a bisection.
      if (!inside || !std::isfinite(next)) next = 0.5 * (a + b);
      // The step is below double resolution, so further rounds would repeat the same value.
      if (next == t) return t;
      t = next;
    }
    return t;
  }
  return posParamDir ? m_upper : m_lower;
}

double AcGeCurve2d::closestParam(const AcGePoint2d& p) const {
  if (!m_finite || !finite(p)) return m_lower;
  return ge::closestParamBySubdivision(*this, p);
}

double AcGeCurve2d::paramOf(const AcGePoint2d& p, const AcGeTol& tol) const {
  const double t = closestParam(p);
  if (!m_finite || !finite(p)) return t;
  // The seam of a closed curve belongs to the lower bound, from either side.
  if (t != m_lower && evalPoint(t).distanceTo(startPoint()) <= tol.equalPoint() && isClosed(tol)) return m_lower;
  return t;
}

bool AcGeCurve2d::isOn(const AcGePoint2d& p, const AcGeTol& tol) const {
  double t;
  return isOn(p, t, tol);
}

bool AcGeCurve2d::isOn(const AcGePoint2d& p, double& param, const AcGeTol& tol) const {
  // The box holds the whole curve, so a point farther than the tolerance from it is rejected
  // without a closest-point search. On any false return param stays untouched.
  if (!m_finite || !finite(p) || !(box().distanceTo(p) <= tol.equalPoint())) return false;
  const double t = paramOf(p, tol);
  if (!(p.distanceTo(evalPoint(t)) <= tol.equalPoint())) return false;
  param = t;
  return true;
}

bool AcGeCurve2d::isClosed(const AcGeTol& tol) const {
  if (!m_finite) return false;
  const AcGePoint2d s = startPoint();
  if (!(s.distanceTo(endPoint()) <= tol.equalPoint())) return false;
  // A curve that never leaves the tolerance around its start is a point.
  const AcGeBox2d b = box();
  // No point of the box is farther from the start than its farthest corner, so a small value here
  // proves the whole curve stays within tolerance.
  const double far = std::max({s.distanceTo({b.minX, b.minY}), s.distanceTo({b.minX, b.maxY}),
                               s.distanceTo({b.maxX, b.minY}), s.distanceTo({b.maxX, b.maxY})});
  if (!(far > tol.equalPoint())) return false;
  // The box may overstate the extent; the middle of the curve decides then.
  const double mid = 0.5 * (m_lower + m_upper);
  // The middle alone could mislead: a figure eight may pass through its start again there, so the
  // quarter point is tried too.
  return s.distanceTo(evalPoint(mid)) > tol.equalPoint() ||
         s.distanceTo(evalPoint(m_lower + 0.25 * (m_upper - m_lower))) > tol.equalPoint();
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& p, const AcGeTol&) const {
  return evalPoint(closestParam(p));
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGeCurve2d& other, AcGePoint2d& pntOnOtherCrv, const AcGeTol& tol) const {
  if (!m_finite || !other.m_finite) {
    pntOnOtherCrv = other.startPoint();
    return startPoint();
  }
  // Curves that meet are closest where they meet.
  const AcGeCurveCurveInt2d cci(*this, other, tol);
  if (cci.numIntPoints() > 0) {
    double t1, t2;
    cci.getIntParams(0, t1, t2);
    // Intersections include touches within tol, so each point is evaluated on its own curve and
    // the two may differ slightly.
    pntOnOtherCrv = other.evalPoint(t2);
    return evalPoint(t1);
  }
  double ta, tb;
  ge::closestPairBySubdivision(*this, other, ta, tb);
  pntOnOtherCrv = other.evalPoint(tb);
  return evalPoint(ta);
}

void AcGeCurve2d::getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const {
  piece1 = piece2 = nullptr;
  if (!m_finite || !std::isfinite(param)) return;
  // The margin grows with the bounds: for [0, 1000] it is 1e-9. A param this close to an end
  // counts as that end, which avoids sliver pieces.
  const double eps = 1e-12 * std::max({1.0, std::fabs(m_lower), std::fabs(m_upper)});
  if (param < m_lower - eps || param > m_upper + eps) return;
  if (param <= m_lower + eps) {
    piece2 = copy();
    return;
  }
  if (param >= m_upper - eps) {
    piece1 = copy();
    return;
  }
  piece1 = copy();
  // setBounds skips the checks of setInterval; that holds here because param lies strictly inside
  // the current interval.
  piece1->setBounds(m_lower, param);
  piece2 = copy();
  piece2->setBounds(param, m_upper);
}
