/*
 * Evaluates, measures and projects onto a segment whose parameter runs linearly from m_p0 at 0 to
 * m_p1 at 1. Results are clamped to the interval [m_lower, m_upper], which may be a trimmed part
 * of the line.
 */
#include "platform/ge/line_seg2d.h"

#include <algorithm>
#include <cmath>

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGePoint2d& end) {
  m_p0 = start;
  m_p1 = end;
  setBounds(0.0, 1.0);
  return *this;
}

void AcGeLineSeg2d::refresh() {
  m_kind = AcGe::kLineSeg2d;
  // The ends as cacheEnds makes them, without its two virtual calls: lines
  // are made by the hundred thousand.
  m_start = AcGeLineSeg2d::evalPoint(m_lower);
  m_end = AcGeLineSeg2d::evalPoint(m_upper);
  m_finite = std::isfinite(m_p0.x) && std::isfinite(m_p0.y) && std::isfinite(m_p1.x) && std::isfinite(m_p1.y) &&
             std::isfinite(m_lower) && std::isfinite(m_upper);
  const AcGeBox2d box = boxOfEnds();
  // Equal base points and a zero-length interval both make the ends coincide, so the box of the
  // ends covers both cases.
  m_pointLike = m_finite && box.minX == box.maxX && box.minY == box.maxY;
}

AcGePoint2d AcGeLineSeg2d::evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const {
  // The first derivative is constant and the higher ones vanish.
  for (int i = 0; i < numDeriv; ++i) derivs[i] = i == 0 ? m_p1 - m_p0 : AcGeVector2d();
  return evalPoint(param);
}

double AcGeLineSeg2d::length(double fromParam, double toParam, double) const {
  if (!m_finite || !std::isfinite(fromParam) || !std::isfinite(toParam)) return 0.0;
  const double a = std::clamp(fromParam, m_lower, m_upper), b = std::clamp(toParam, m_lower, m_upper);
  return std::fabs(b - a) * m_p0.distanceTo(m_p1);
}

double AcGeLineSeg2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  if (!m_finite || !std::isfinite(len)) return m_lower;
  const double datum = std::isfinite(datumParam) ? std::clamp(datumParam, m_lower, m_upper) : m_lower;
  const double sp = m_p0.distanceTo(m_p1);
  // Coincident base points have no length to walk along, so the datum comes back unchanged and the
  // division by zero is avoided.
  if (!(sp > 0.0)) return datum;
  const double t = datum + (posParamDir ? len : -len) / sp;
  return std::clamp(t, m_lower, m_upper);
}

double AcGeLineSeg2d::closestParam(const AcGePoint2d& p) const {
  if (!m_finite || !std::isfinite(p.x) || !std::isfinite(p.y)) return m_lower;
  const AcGeVector2d d = m_p1 - m_p0;
  const double dd = d.lengthSqrd();
  if (!(dd > 0.0)) return m_lower;
  // Projects p onto the whole line before clamping to the interval: for (0, 0) to (4, 0) and p =
  // (1, 3), t is 4 / 16 = 0.25, but a segment trimmed to [0.5, 1] returns 0.5.
  const double t = (p - m_p0).dotProduct(d) / dd;
  return std::clamp(t, m_lower, m_upper);
}

void AcGeLineSeg2d::getPieces(ge::PieceBuffer& buf) const {
  // The control points are the trimmed ends, matching the bounds a and b set below: (0, 0) to (4,
  // 0) on [0.25, 0.75] gives (1, 0) and (3, 0). They are stored in buf and the piece only points
  // at them, so it depends on buf staying alive.
  const AcGePoint2d s = startPoint(), e = endPoint();
  double* cp = buf.cp[0];
  cp[0] = s.x, cp[1] = s.y, cp[2] = 1.0;
  cp[3] = e.x, cp[4] = e.y, cp[5] = 1.0;
  ge::BezierPiece& pc = buf.piece[0];
  pc = ge::BezierPiece{};
  pc.degree = 1;
  pc.cp = cp;
  pc.map = ge::BezierPiece::kLinear;
  pc.a = m_lower;
  pc.b = m_upper;
  pc.rational = false;
  buf.data = buf.piece;
  buf.count = 1;
}
