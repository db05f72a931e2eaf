#include "platform/ge/circ_arc2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kQuarter = 0.5 * std::numbers::pi;
}  // namespace

double ge::normalizedSweep(double start, double end) {
  double sweep = end - start;
  if (!std::isfinite(sweep)) return sweep;
  // Rounding of a full turn stays a full turn.
  if (std::fabs(sweep - kTwoPi) <= 1e-12 * std::max(1.0, std::fabs(start))) return kTwoPi;
  if (sweep > kTwoPi || sweep <= 0.0) {
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep <= 0.0) sweep += kTwoPi;
  }
  return sweep;
}

void ge::conicPieces(const AcGePoint2d& c, const AcGeVector2d& u, const AcGeVector2d& v, double lo, double hi,
                     PieceBuffer& buf) {
  const double sweep = hi - lo;
  int n = static_cast<int>(std::ceil(sweep / kQuarter - 1e-9));
  n = std::clamp(n, 1, 4);
  const double phi = 0.5 * sweep / n;  // half sweep of a piece
  const double w = std::cos(phi);
  for (int i = 0; i < n; ++i) {
    const double m = lo + (2 * i + 1) * phi;
    const double t0 = m - phi, t1 = m + phi;
    double* cp = buf.cp[i];
    const AcGePoint2d p0 = c + u * std::cos(t0) + v * std::sin(t0);
    const AcGePoint2d p2 = c + u * std::cos(t1) + v * std::sin(t1);
    // The middle control point is where the end tangents meet, weighted cos(phi).
    const AcGePoint2d p1 = c + (u * std::cos(m) + v * std::sin(m)) / w;
    cp[0] = p0.x, cp[1] = p0.y, cp[2] = 1.0;
    cp[3] = p1.x * w, cp[4] = p1.y * w, cp[5] = w;
    cp[6] = p2.x, cp[7] = p2.y, cp[8] = 1.0;
    BezierPiece& pc = buf.piece[i];
    pc = BezierPiece{};
    pc.degree = 2;
    pc.cp = cp;
    pc.map = BezierPiece::kHalfAngle;
    pc.a = m;
    pc.b = std::tan(0.5 * phi);
  }
  buf.data = buf.piece;
  buf.count = n;
}

AcGeCircArc2d::AcGeCircArc2d() { set(AcGePoint2d::kOrigin, 1.0); }
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) { set(center, radius); }
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAng, double endAng,
                             const AcGeVector2d& refVec, bool isClockWise) {
  set(center, radius, startAng, endAng, refVec, isClockWise);
}
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint) {
  set(startPoint, point, endPoint);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius) {
  return set(center, radius, 0.0, kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAng, double endAng,
                                  const AcGeVector2d& refVec, bool isClockWise) {
  m_center = center;
  m_radius = std::fabs(radius);
  const double len = refVec.length();
  m_ref = (len > 0.0 && std::isfinite(len)) ? refVec / len : AcGeVector2d::kXAxis;
  m_cw = isClockWise;
  setBounds(startAng, startAng + ge::normalizedSweep(startAng, endAng));
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3) {
  m_ref = AcGeVector2d::kXAxis;
  const AcGeVector2d a = p2 - p1, b = p3 - p1;
  const double cross = a.crossProduct(b);
  const double scale = a.length() * b.length();
  if (!(std::fabs(cross) > 1e-14 * scale) || !std::isfinite(cross)) {
    // No circle through the points: a point at the first one (NaN data stay NaN).
    m_center = p1;
    const bool finitePoints = std::isfinite(scale) && std::isfinite(p1.x) && std::isfinite(p1.y);
    m_radius = finitePoints ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    m_cw = false;
    setBounds(0.0, 0.0);
    return *this;
  }
  // Circumcentre relative to p1.
  const double a2 = a.lengthSqrd(), b2 = b.lengthSqrd();
  const AcGeVector2d off((b.y * a2 - a.y * b2) / (2.0 * cross), (a.x * b2 - b.x * a2) / (2.0 * cross));
  m_center = p1 + off;
  m_radius = off.length();
  m_cw = cross < 0.0;
  const AcGeVector2d d1 = p1 - m_center, d3 = p3 - m_center;
  // Angles in the arc's own sense: polar angles for counter-clockwise, their negatives for clockwise.
  const double sgn = m_cw ? -1.0 : 1.0;
  double start = std::atan2(sgn * d1.y, d1.x);
  if (start < 0.0) start += kTwoPi;
  double end = std::atan2(sgn * d3.y, d3.x);
  if (end < 0.0) end += kTwoPi;
  setBounds(start, start + ge::normalizedSweep(start, end));
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& c) {
  m_center = c;
  refresh();
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double r) {
  m_radius = std::fabs(r);
  refresh();
  return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAng, double endAng) {
  setBounds(startAng, startAng + ge::normalizedSweep(startAng, endAng));
  return *this;
}

bool AcGeCircArc2d::setInterval(const AcGeInterval& iv) {
  const double lo = iv.lowerBound(), hi = iv.upperBound();
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return false;
  if (hi - lo > kTwoPi + 1e-12 * std::max(1.0, std::fabs(lo))) return false;
  setBounds(lo, std::min(hi, lo + kTwoPi));
  return true;
}

bool AcGeCircArc2d::isFullCircle() const { return m_upper - m_lower >= kTwoPi; }

AcGePoint2d AcGeCircArc2d::evalPoint(double t) const {
  const AcGeVector2d f = perpVec();
  const double c = std::cos(t), s = std::sin(t);
  return m_center + (m_ref * c + f * s) * m_radius;
}

AcGePoint2d AcGeCircArc2d::evalPoint(double t, int numDeriv, AcGeVector2d* derivs) const {
  const AcGeVector2d e = m_ref * m_radius, f = perpVec() * m_radius;
  const double c = std::cos(t), s = std::sin(t);
  if (numDeriv > 0) derivs[0] = f * c - e * s;
  if (numDeriv > 1) derivs[1] = -(e * c + f * s);
  if (numDeriv > 2) derivs[2] = e * s - f * c;
  return m_center + e * c + f * s;
}

void AcGeCircArc2d::refresh() {
  m_kind = AcGe::kCircArc2d;
  cacheEnds();
  m_finite = std::isfinite(m_center.x) && std::isfinite(m_center.y) && std::isfinite(m_radius) &&
             std::isfinite(m_lower) && std::isfinite(m_upper);
  m_box = AcGeBox2d();
  m_pointLike = false;
  if (!m_finite) return;
  m_box.add(startPoint());
  m_box.add(endPoint());
  // The circle's extreme points in x and y that lie on the arc.
  static const AcGeVector2d dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (const auto& d : dirs) {
    const double t = angleParam(d);
    if (t <= m_upper) m_box.add(m_center + d * m_radius);
  }
  m_pointLike = m_radius == 0.0 || m_lower == m_upper;
  m_startDir = startPoint() - m_center;
  m_endDir = endPoint() - m_center;
}

bool AcGeCircArc2d::mayContainDirection(const AcGeVector2d& d) const {
  const double sweep = m_upper - m_lower;
  if (sweep >= kTwoPi || !m_finite) return true;
  // Cross products in the arc's own sense; a margin keeps the ends inside.
  const double sense = m_cw ? -1.0 : 1.0;
  const double eps = 1e-9 * (d.lengthSqrd() + m_radius * m_radius);
  const double afterStart = sense * m_startDir.crossProduct(d), beforeEnd = sense * d.crossProduct(m_endDir);
  if (sweep <= 0.5 * kTwoPi) return afterStart >= -eps && beforeEnd >= -eps;
  return !(afterStart < -eps && beforeEnd < -eps);
}

double AcGeCircArc2d::angleParam(const AcGeVector2d& d) const {
  const AcGeVector2d f = perpVec();
  double a = std::atan2(d.dotProduct(f), d.dotProduct(m_ref));
  // Into [lower, lower + 2 pi) (floor is much cheaper than fmod).
  a -= kTwoPi * std::floor((a - m_lower) / kTwoPi);
  if (a < m_lower) a += kTwoPi;
  if (a >= m_lower + kTwoPi) a -= kTwoPi;
  return a;
}

double AcGeCircArc2d::length(double fromParam, double toParam, double) const {
  if (!m_finite || !std::isfinite(fromParam) || !std::isfinite(toParam)) return 0.0;
  const double a = std::clamp(fromParam, m_lower, m_upper), b = std::clamp(toParam, m_lower, m_upper);
  return std::fabs(b - a) * m_radius;
}

double AcGeCircArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  if (!m_finite || !std::isfinite(len)) return m_lower;
  const double datum = std::isfinite(datumParam) ? std::clamp(datumParam, m_lower, m_upper) : m_lower;
  if (!(m_radius > 0.0)) return datum;
  return std::clamp(datum + (posParamDir ? len : -len) / m_radius, m_lower, m_upper);
}

double AcGeCircArc2d::closestParam(const AcGePoint2d& p) const {
  if (!m_finite || !std::isfinite(p.x) || !std::isfinite(p.y)) return m_lower;
  const AcGeVector2d d = p - m_center;
  if (d.x == 0.0 && d.y == 0.0) return m_lower;  // every point is as near
  const double t = angleParam(d);
  if (t <= m_upper) return t;
  // Outside the arc: the nearer end; the start wins ties.
  return p.distanceTo(endPoint()) < p.distanceTo(startPoint()) ? m_upper : m_lower;
}

void AcGeCircArc2d::getPieces(ge::PieceBuffer& buf) const {
  ge::conicPieces(m_center, m_ref * m_radius, perpVec() * m_radius, m_lower, m_upper, buf);
}
