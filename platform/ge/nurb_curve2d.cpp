/*
 * Stores a 2D NURBS curve and keeps a second form of it, a list of Bezier pieces, in step with the
 * data. Definition data enter through set, which unwraps the short periodic form, checks validity,
 * decomposes the whole domain into pieces and sets the interval. clipPieces then derives from
 * these the pieces inside the current interval, which getPieces lends out. Point evaluation works
 * on the original knots and control points, not on the pieces. A null curve has no pieces and
 * evaluates to a single point.
 */
#include "platform/ge/nurb_curve2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ge/nurb_eval.h"
#include "platform/ge/nurb_refine.h"

namespace {
using H3 = std::array<double, 3>;
}

// Without data the curve is null; refresh still has to run to set the kind and the one-point box
// at the origin.
AcGeNurbCurve2d::AcGeNurbCurve2d() { refresh(); }

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const std::vector<AcGePoint2d>& controlPoints,
                                 bool isPeriodic) {
  set(degree, knots, controlPoints, {}, isPeriodic);
}

AcGeNurbCurve2d::AcGeNurbCurve2d(int degree, const AcGeKnotVector& knots, const std::vector<AcGePoint2d>& controlPoints,
                                 const std::vector<double>& weights, bool isPeriodic) {
  set(degree, knots, controlPoints, weights, isPeriodic);
}

AcGeNurbCurve2d::AcGeNurbCurve2d(const AcGeNurbCurve2d& other)
    : AcGeBoxedCurve2d(other),
      m_degree(other.m_degree),
      m_knots(other.m_knots),
      m_ctrl(other.m_ctrl),
      m_weights(other.m_weights),
      m_periodic(other.m_periodic),
      m_valid(other.m_valid),
      m_allPieces(other.m_allPieces),
      m_pieceOffsets(other.m_pieceOffsets),
      m_pieceCps(other.m_pieceCps) {
  // m_pieces is left out of the copying because its cp pointers lead into the other object's
  // m_pieceCps. Clipping again builds them on this object's own storage, using the interval the
  // base class has copied.
  clipPieces();
}

AcGeNurbCurve2d& AcGeNurbCurve2d::operator=(const AcGeNurbCurve2d& other) {
  if (this != &other) {
    AcGeBoxedCurve2d::operator=(other);
    m_degree = other.m_degree;
    m_knots = other.m_knots;
    m_ctrl = other.m_ctrl;
    m_weights = other.m_weights;
    m_periodic = other.m_periodic;
    m_valid = other.m_valid;
    m_allPieces = other.m_allPieces;
    m_pieceOffsets = other.m_pieceOffsets;
    m_pieceCps = other.m_pieceCps;
    // The storage that the old m_pieces pointed into has just been overwritten, so they must be
    // rebuilt here.
    clipPieces();
  }
  return *this;
}

AcGeNurbCurve2d& AcGeNurbCurve2d::set(int degree, const AcGeKnotVector& knots,
                                      const std::vector<AcGePoint2d>& controlPoints, const std::vector<double>& weights,
                                      bool isPeriodic) {
  m_degree = degree;
  m_knots = knots;
  m_ctrl = controlPoints;
  m_weights = weights;
  m_periodic = isPeriodic;
  // One knot per control point plus one marks the short periodic form. A cubic with 4 points and 5
  // knots unwraps to 7 points and 11 knots. If unwrapping fails, the knots stay as given and the
  // validity check decides.
  if (isPeriodic && knots.length() == static_cast<int>(controlPoints.size()) + 1) {
    std::vector<double> k = knots.values();
    if (nurbs::unwrapPeriodic(degree, k, m_ctrl, m_weights)) m_knots = AcGeKnotVector(k, knots.tolerance());
  }
  m_valid = nurbs::isValidData(m_degree, m_knots.values(), m_ctrl.size(), m_weights);
  // Runs before the bounds are set, since clipping reads the rebuilt pieces. rebuildPieces does
  // not touch m_pieces, which are stale until clipPieces runs again.
  rebuildPieces();
  if (m_valid)
    setBounds(m_knots[m_degree], m_knots[numControlPoints()]);
  else
    setBounds(0.0, 0.0);
  return *this;
}

void AcGeNurbCurve2d::getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                                        std::vector<AcGePoint2d>& controlPoints, std::vector<double>& weights) const {
  degree = m_degree;
  rational = isRational();
  periodic = m_periodic;
  knots = m_knots;
  controlPoints = m_ctrl;
  weights = m_weights;
}

AcGeNurbCurve2d& AcGeNurbCurve2d::makeClosed() {
  if (!m_valid || !m_finite) return *this;
  std::vector<double> k = m_knots.values();
  // The control points and weights are changed in place, but the knots through a copy, which must
  // be stored back with the same tolerance. When nothing was closed, pieces and interval stay as
  // they are.
  if (nurbs::makeClosed<2>(m_degree, k, m_ctrl, m_weights, AcGeContext::gTol.equalPoint())) {
    m_knots = AcGeKnotVector(k, m_knots.tolerance());
    m_valid = nurbs::isValidData(m_degree, m_knots.values(), m_ctrl.size(), m_weights);
    rebuildPieces();
    setBounds(m_knots[m_degree], m_knots[numControlPoints()]);
  }
  return *this;
}

AcGePoint2d AcGeNurbCurve2d::evalPoint(double param) const {
  // A null curve ignores param. On a valid curve a NaN or infinite param is replaced by the start
  // of the interval.
  if (!m_valid) return m_ctrl.empty() ? AcGePoint2d() : m_ctrl.front();
  const auto p = nurbs::point<2>(m_degree, m_knots.values(), std::span<const AcGePoint2d>(m_ctrl), m_weights,
                                 std::isfinite(param) ? param : m_lower);
  return {p[0], p[1]};
}

AcGePoint2d AcGeNurbCurve2d::evalPoint(double param, int numDeriv, AcGeVector2d* derivs) const {
  if (!m_valid) {
    for (int i = 0; i < numDeriv; ++i) derivs[i] = AcGeVector2d();
    return evalPoint(param);
  }
  std::array<double, 2> d[4];
  // The array holds the point and three derivatives, so higher orders are not computed. With
  // numDeriv 5, derivs[0] to derivs[2] are evaluated and derivs[3] and derivs[4] are set to zero;
  // derivs must have room for all five.
  const int order = std::clamp(numDeriv, 0, 3);
  nurbs::derivatives<2>(m_degree, m_knots.values(), std::span<const AcGePoint2d>(m_ctrl), m_weights,
                        std::isfinite(param) ? param : m_lower, order, d);
  for (int i = 0; i < numDeriv; ++i) derivs[i] = i < order ? AcGeVector2d(d[i + 1][0], d[i + 1][1]) : AcGeVector2d();
  return {d[0][0], d[0][1]};
}

bool AcGeNurbCurve2d::setInterval(const AcGeInterval& iv) {
  if (!m_valid) return false;
  double lo = iv.lowerBound(), hi = iv.upperBound();
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return false;
  const double d0 = m_knots[m_degree], d1 = m_knots[numControlPoints()];
  const double tol = m_knots.tolerance();
  // Bounds may overshoot the domain by the knot tolerance and are then pulled back onto it. With
  // domain [0, 1] and tolerance 1e-9, a lower bound of -5e-10 becomes 0. A rejected interval
  // leaves the current one in place, and lo equal to hi is accepted.
  if (lo < d0 - tol || hi > d1 + tol) return false;
  setBounds(std::clamp(lo, d0, d1), std::clamp(hi, d0, d1));
  return true;
}

void AcGeNurbCurve2d::refresh() {
  m_kind = AcGe::kNurbCurve2d;
  m_finite = true;
  for (const auto& p : m_ctrl) m_finite = m_finite && std::isfinite(p.x) && std::isfinite(p.y);
  for (double k : m_knots.values()) m_finite = m_finite && std::isfinite(k);
  for (double w : m_weights) m_finite = m_finite && std::isfinite(w);
  // Comes before the base class refresh so that getPieces already answers for the current
  // interval.
  clipPieces();
  AcGeBoxedCurve2d::refresh();
  // A null curve has no pieces to take a box from, so its box is made from its one point; the
  // argument 0.0 has no effect there.
  if (!m_valid && m_finite) {
    m_box = AcGeBox2d();
    m_box.add(evalPoint(0.0));
    m_pointLike = true;
  }
}

void AcGeNurbCurve2d::rebuildPieces() {
  m_allPieces.clear();
  m_pieceOffsets.clear();
  m_pieceCps.clear();
  if (!m_valid) return;
  const std::vector<H3> h = nurbs::toHomogeneous<2>(m_ctrl, m_weights);
  const auto spans = nurbs::decompose(m_degree, m_knots.values(), h);
  for (const auto& s : spans) {
    ge::BezierPiece pc;
    pc.degree = m_degree;
    pc.map = ge::BezierPiece::kLinear;
    pc.a = s.t0;
    pc.b = s.t1;
    pc.rational = false;
    // Decided for each piece, so a rational curve can still have polynomial pieces. The comparison
    // is exact: equal weights of 2 still count as rational.
    for (const auto& q : s.pw) pc.rational = pc.rational || q[2] != 1.0;
    // Offsets are stored instead of pointers because m_pieceCps may reallocate while it grows.
    // Each point takes three doubles (x and y times the weight, then the weight), so cubic pieces
    // start at 0, 12, 24.
    m_pieceOffsets.push_back(m_pieceCps.size());
    for (const auto& q : s.pw) m_pieceCps.insert(m_pieceCps.end(), q.begin(), q.end());
    m_allPieces.push_back(pc);
  }
}

void AcGeNurbCurve2d::clipPieces() {
  m_pieces.clear();
  for (std::size_t i = 0; i < m_allPieces.size(); ++i) {
    ge::BezierPiece pc = m_allPieces[i];
    pc.cp = m_pieceCps.data() + m_pieceOffsets[i];
    // Pieces that merely touch the interval at an end are dropped. For the interval [1, 1] and
    // pieces [0, 1] and [1, 2] both would go, so the first is kept and the second skipped.
    if (pc.b <= m_lower || pc.a >= m_upper) {
      // A zero-length interval still needs the piece that holds it.
      if (!(m_lower == m_upper && pc.a <= m_lower && m_lower <= pc.b)) continue;
      if (!m_pieces.empty()) continue;
    }
    // The piece's own parameter runs from 0 to 1, and the outer max and min absorb rounding. A
    // piece over [2, 4] with the interval [3, 10] gets s0 = 0.5 and s1 = 1.
    pc.s0 = std::max(0.0, pc.local(std::max(m_lower, pc.a)));
    pc.s1 = std::min(1.0, pc.local(std::min(m_upper, pc.b)));
    m_pieces.push_back(pc);
  }
}

void AcGeNurbCurve2d::getPieces(ge::PieceBuffer& buf) const {
  // The buffer only borrows m_pieces; the pointer ends with the next clipping or with this object.
  buf.data = m_pieces.data();
  buf.count = static_cast<int>(m_pieces.size());
}

void AcGeNurbCurve2d::getSplitCurves(double param, AcGeCurve2d*& piece1, AcGeCurve2d*& piece2) const {
  piece1 = piece2 = nullptr;
  if (!m_valid || !m_finite || !std::isfinite(param)) return;
  // The margin grows with the bounds: for the interval [0, 1000] it is 1e-9. A param this close to
  // an end gives one full copy and leaves the other pointer null, which avoids a sliver. The
  // curves returned are newly allocated and belong to the caller.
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
  // Split the data so each piece keeps only what it needs, with the parent's knot values.
  const std::vector<H3> h = nurbs::toHomogeneous<2>(m_ctrl, m_weights);
  std::vector<double> lk, rk;
  std::vector<H3> lh, rh;
  nurbs::split(m_degree, m_knots.values(), h, param, lk, lh, rk, rh);
  auto make = [&](std::vector<double>& k, const std::vector<H3>& hw, double lo, double hi) {
    std::vector<AcGePoint2d> c;
    std::vector<double> w;
    nurbs::fromHomogeneous<2>(hw, isRational(), c, w);
    auto* piece = new AcGeNurbCurve2d(m_degree, AcGeKnotVector(k, m_knots.tolerance()), c, w, false);
    piece->m_periodic = false;
    // The split data still cover the whole domain on their outer sides, and the constructor has
    // set that as the interval. With domain [0, 10], interval [2, 8] and param 5, the left data
    // run over [0, 5] and are narrowed to [2, 5], the right ones to [5, 8].
    piece->setBounds(lo, hi);
    return piece;
  };
  piece1 = make(lk, lh, m_lower, param);
  piece2 = make(rk, rh, param, m_upper);
}
