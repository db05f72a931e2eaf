/*
 * Holds an elliptical arc as a centre, a unit major axis, a perpendicular minor axis, two radii
 * and a parameter interval. set and setInterval normalise or check their input and hand the
 * interval to setBounds; refresh derives the cached ends, finite flag and box from the stored
 * fields. The length methods use a closed form when both radii are equal and otherwise fall back
 * to AcGeCurve2d.
 */
#include "platform/ge/ellip_arc2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ge/circ_arc2d.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

AcGeEllipArc2d::AcGeEllipArc2d() { set(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, 1.0, 1.0); }

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
                               double majorRadius, double minorRadius, double startAng, double endAng) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
                                    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng) {
  m_center = center;
  const double len = majorAxis.length();
  m_major = (len > 0.0 && std::isfinite(len)) ? majorAxis / len : AcGeVector2d::kXAxis;
  // The given minor axis only picks a side, so it need not be unit or perpendicular: major (1, 0)
  // with minor (3, -2) has cross product -2 and stores (0, -1). A zero or parallel one gives the
  // counter-clockwise axis.
  const bool cw = m_major.crossProduct(minorAxis) < 0.0;
  m_minor = cw ? AcGeVector2d(m_major.y, -m_major.x) : AcGeVector2d(-m_major.y, m_major.x);
  if (!std::isfinite(minorAxis.x) || !std::isfinite(minorAxis.y)) m_minor = minorAxis;  // stays visible as NaN
  m_a = std::fabs(majorRadius);
  m_b = std::fabs(minorRadius);
  setBounds(startAng, startAng + ge::normalizedSweep(startAng, endAng));
  return *this;
}

bool AcGeEllipArc2d::setInterval(const AcGeInterval& iv) {
  const double lo = iv.lowerBound(), hi = iv.upperBound();
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return false;
  // The slack admits a full turn despite rounding in hi - lo, and the next line cuts off the
  // excess. Equal bounds pass and make a point-like arc, whereas equal angles in set make a full
  // turn.
  if (hi - lo > kTwoPi + 1e-12 * std::max(1.0, std::fabs(lo))) return false;
  setBounds(lo, std::min(hi, lo + kTwoPi));
  return true;
}

bool AcGeEllipArc2d::isFullEllipse() const { return m_upper - m_lower >= kTwoPi; }

AcGePoint2d AcGeEllipArc2d::evalPoint(double t) const {
  return m_center + m_major * (m_a * std::cos(t)) + m_minor * (m_b * std::sin(t));
}

AcGePoint2d AcGeEllipArc2d::evalPoint(double t, int numDeriv, AcGeVector2d* derivs) const {
  const AcGeVector2d u = m_major * m_a, v = m_minor * m_b;
  const double c = std::cos(t), s = std::sin(t);
  if (numDeriv > 0) derivs[0] = v * c - u * s;
  if (numDeriv > 1) derivs[1] = -(u * c + v * s);
  if (numDeriv > 2) derivs[2] = u * s - v * c;
  return m_center + u * c + v * s;
}

void AcGeEllipArc2d::refresh() {
  m_kind = AcGe::kEllipArc2d;
  cacheEnds();
  m_finite = std::isfinite(m_center.x) && std::isfinite(m_center.y) && std::isfinite(m_major.x) &&
             std::isfinite(m_major.y) && std::isfinite(m_minor.x) && std::isfinite(m_minor.y) && std::isfinite(m_a) &&
             std::isfinite(m_b) && std::isfinite(m_lower) && std::isfinite(m_upper);
  m_box = AcGeBox2d();
  m_pointLike = false;
  if (!m_finite) return;
  m_box.add(startPoint());
  m_box.add(endPoint());
  // x(t) and y(t) are extreme where their derivative vanishes: tan t = (b v) / (a u) per coordinate.
  const AcGeVector2d u = m_major * m_a, v = m_minor * m_b;
  for (int k = 0; k < 2; ++k) {
    // One extreme of this coordinate lies at base, the other half a turn on. Each moves to its
    // first occurrence at or after m_lower and counts only up to m_upper: on a unit circle from
    // pi/4 to 3 pi/4 only pi/2 stays, raising the box top to 1.
    const double base = std::atan2(v[k], u[k]);
    for (int j = 0; j < 2; ++j) {
      double t = base + j * std::numbers::pi;
      t = m_lower + std::fmod(t - m_lower, kTwoPi);
      // fmod keeps the sign of its dividend, so an angle below m_lower needs one more turn.
      if (t < m_lower) t += kTwoPi;
      if (t <= m_upper) m_box.add(evalPoint(t));
    }
  }
  m_pointLike = (m_a == 0.0 && m_b == 0.0) || m_lower == m_upper;
}

double AcGeEllipArc2d::length(double fromParam, double toParam, double tol) const {
  // With equal radii the speed is the constant m_a, so radius 2 from 0 to pi/2 gives pi. The order
  // of the two parameters does not matter.
  if (m_finite && m_a == m_b && std::isfinite(fromParam) && std::isfinite(toParam)) {
    const double a = std::clamp(fromParam, m_lower, m_upper), b = std::clamp(toParam, m_lower, m_upper);
    return std::fabs(b - a) * m_a;
  }
  return AcGeCurve2d::length(fromParam, toParam, tol);
}

double AcGeEllipArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const {
  // A zero radius must not reach the division by m_a below.
  if (m_finite && m_a == m_b && m_a > 0.0 && std::isfinite(len)) {
    const double datum = std::isfinite(datumParam) ? std::clamp(datumParam, m_lower, m_upper) : m_lower;
    return std::clamp(datum + (posParamDir ? len : -len) / m_a, m_lower, m_upper);
  }
  return AcGeCurve2d::paramAtLength(datumParam, len, posParamDir, tol);
}

void AcGeEllipArc2d::getPieces(ge::PieceBuffer& buf) const {
  ge::conicPieces(m_center, m_major * m_a, m_minor * m_b, m_lower, m_upper, buf);
}
