#include "platform/db/spline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/db/circular.h"
#include "platform/db/curve_math.h"
#include "platform/db/polyline3d.h"
#include "platform/ge/nurb_eval.h"
#include "platform/ge/nurb_refine.h"
#include "platform/ge/plane.h"

using namespace curvemath;

ORVELLE_DB_DEFINE(AcDbSpline, AcDbCurve)

AcDbSpline::AcDbSpline(int degree, const std::vector<AcGePoint3d>& controlPoints, const std::vector<double>& knots,
                       const std::vector<double>& weights, bool periodic) {
  setNurbsData(degree, !weights.empty(), false, periodic, controlPoints, knots, weights);
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const std::vector<AcGePoint3d>& controlPoints,
                                           const std::vector<double>& knots, const std::vector<double>& weights,
                                           double controlPtTol, double knotTol) {
  const std::size_t n = controlPoints.size();
  if (degree < 1 || degree > nurbs::kMaxDegree) return Acad::eInvalidInput;
  if (n < static_cast<std::size_t>(degree) + 1 || knots.size() != n + static_cast<std::size_t>(degree) + 1)
    return Acad::eInvalidInput;
  if (rational && weights.size() != n) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_degree = degree;
  m_ctrl = controlPoints;
  m_knots = knots;
  m_weights = rational ? weights : std::vector<double>();
  m_closedFlag = closed;
  m_periodic = periodic;
  m_ctrlTol = controlPtTol;
  m_knotTol = knotTol;
  forgetLengths();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           std::vector<AcGePoint3d>& controlPoints, std::vector<double>& knots,
                                           std::vector<double>& weights, double& controlPtTol,
                                           double& knotTol) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  degree = m_degree;
  rational = isRational();
  closed = m_closedFlag;
  periodic = m_periodic;
  controlPoints = m_ctrl;
  knots = m_knots;
  weights = m_weights;
  controlPtTol = m_ctrlTol;
  knotTol = m_knotTol;
  return Acad::eOk;
}

bool AcDbSpline::evaluable() const {
  if (isNull() || !nurbs::isValidData(m_degree, m_knots, m_ctrl.size(), m_weights)) return false;
  return true;
}

AcGePoint3d AcDbSpline::pointAt(double u) const {
  // A clamped end is its control point, exactly (and whatever the others hold).
  const std::size_t p1 = static_cast<std::size_t>(m_degree) + 1;
  if (u <= lo() && std::all_of(m_knots.begin(), m_knots.begin() + static_cast<long>(p1),
                               [&](double k) { return k == m_knots.front(); }))
    return m_ctrl.front();
  if (u >= hi() && std::all_of(m_knots.end() - static_cast<long>(p1), m_knots.end(),
                               [&](double k) { return k == m_knots.back(); }))
    return m_ctrl.back();
  const auto p = nurbs::point<3, AcGePoint3d>(m_degree, m_knots, m_ctrl, m_weights, u);
  return {p[0], p[1], p[2]};
}

void AcDbSpline::derivativesAt(double u, AcGeVector3d& d1, AcGeVector3d& d2) const {
  std::array<double, 3> out[3];
  const int order = std::min(2, m_degree);
  nurbs::derivatives<3, AcGePoint3d>(m_degree, m_knots, m_ctrl, m_weights, u, order, out);
  d1 = AcGeVector3d(out[1][0], out[1][1], out[1][2]);
  d2 = order >= 2 ? AcGeVector3d(out[2][0], out[2][1], out[2][2]) : AcGeVector3d();
}

double AcDbSpline::speedAt(double u) const {
  std::array<double, 3> out[2];
  nurbs::derivatives<3, AcGePoint3d>(m_degree, m_knots, m_ctrl, m_weights, u, 1, out);
  return std::sqrt(out[1][0] * out[1][0] + out[1][1] * out[1][1] + out[1][2] * out[1][2]);
}

double AcDbSpline::size() const {
  double s = 0.0;
  for (const AcGePoint3d& p : m_ctrl) s = std::max(s, p.asVector().length());
  return s;
}

double AcDbSpline::lengthBetween(double a, double b) const {
  auto speed = [this](double u) { return speedAt(u); };
  // Span by span: the speed is smooth inside a span, not across knots.
  double len = 0.0;
  for (std::size_t i = static_cast<std::size_t>(m_degree); i < m_ctrl.size(); ++i) {
    const double s = std::max(a, m_knots[i]), e = std::min(b, m_knots[i + 1]);
    if (e > s) len += Length(speed, s, e);
  }
  return len;
}

bool AcDbSpline::isClosed() const {
  if (!evaluable()) return false;
  return pointAt(lo()).distanceTo(pointAt(hi())) <= OnCurveTol(size());
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  param = lo();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  param = hi();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  if (!InRange(param, lo(), hi())) return Acad::eInvalidInput;
  point = pointAt(param);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  auto p = [this](double u) { return pointAt(u); };
  auto d1 = [this](double u) {
    AcGeVector3d a, b;
    derivativesAt(u, a, b);
    return a;
  };
  auto d2 = [this](double u) {
    AcGeVector3d a, b;
    derivativesAt(u, a, b);
    return b;
  };
  // Samples in every span, then Newton steps from the best.
  int spans = 0;
  for (std::size_t i = static_cast<std::size_t>(m_degree); i < m_ctrl.size(); ++i)
    if (m_knots[i + 1] > m_knots[i]) ++spans;
  const int samples = std::max(32, spans * (2 * m_degree + 4));
  const double u = ClosestParam(p, d1, d2, lo(), hi(), point, samples);
  if (pointAt(u).distanceTo(point) > OnCurveTol(size())) return Acad::ePointNotOnEntity;
  param = u;
  return Acad::eOk;
}

const std::vector<double>& AcDbSpline::spanStarts() const {
  std::lock_guard<std::mutex> lock(m_lengths.mutex);
  if (!m_lengths.valid) {
    const std::size_t p = static_cast<std::size_t>(m_degree);
    std::vector<double>& starts = m_lengths.starts;
    starts.assign(1, 0.0);
    for (std::size_t i = p; i < m_ctrl.size(); ++i) starts.push_back(starts.back() + lengthBetween(m_knots[i], m_knots[i + 1]));
    m_lengths.valid = true;
  }
  return m_lengths.starts;
}

Acad::ErrorStatus AcDbSpline::getDistAtParam(double param, double& dist) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  if (!InRange(param, lo(), hi())) return Acad::eInvalidInput;
  const double u = Clamp(param, lo(), hi());
  const std::vector<double>& starts = spanStarts();
  // The span holding u: the last one that starts at or before it.
  const std::size_t p = static_cast<std::size_t>(m_degree);
  const auto first = m_knots.begin() + static_cast<long>(p), last = m_knots.begin() + static_cast<long>(m_ctrl.size());
  const std::size_t k = static_cast<std::size_t>(std::max<long>(std::upper_bound(first, last, u) - first - 1, 0));
  dist = starts[k] + lengthBetween(m_knots[p + k], u);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getParamAtDist(double dist, double& param) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  const std::vector<double>& starts = spanStarts();
  const double total = starts.back();
  if (!InRange(dist, 0.0, total)) return Acad::eInvalidInput;
  // Find the span, then solve inside it where the speed is smooth.
  const std::size_t spans = starts.size() - 1;
  std::size_t k = static_cast<std::size_t>(std::lower_bound(starts.begin() + 1, starts.end(), dist) - starts.begin() - 1);
  if (k >= spans) k = spans - 1;
  while (k + 1 < spans && !(starts[k + 1] > starts[k])) ++k;  // skip spans of no length
  const std::size_t i = static_cast<std::size_t>(m_degree) + k;
  const double a = m_knots[i], b = m_knots[i + 1], len = starts[k + 1] - starts[k];
  if (!(len > 0.0)) {
    param = dist <= 0.0 ? lo() : hi();
    return Acad::eOk;
  }
  auto speed = [this](double u) { return speedAt(u); };
  param = ParamAtLength(speed, a, b, Clamp(dist - starts[k], 0.0, len), len);
  return Acad::eOk;
}

namespace {

// Control points as (x w, y w, z w, w), so that knot insertion keeps a
// rational curve's shape.
using Hom = std::array<double, 4>;

struct Nurbs {
  int p = 0;
  std::vector<double> knots;
  std::vector<Hom> pw;
};

int Multiplicity(const std::vector<double>& knots, double u) {
  return static_cast<int>(std::count(knots.begin(), knots.end(), u));
}

// Inserts u until it has multiplicity wanted (Boehm's algorithm, one at a
// time). Ours rather than the kernel's insertKnot, which changes the curve
// when u is the end of the domain, as clamping an unclamped end needs.
void RaiseTo(Nurbs& c, double u, int wanted) {
  while (Multiplicity(c.knots, u) < wanted) {
    const int p = c.p;
    const int n = static_cast<int>(c.pw.size());
    // The span k with knots[k] <= u < knots[k + 1] (the last one for the end).
    int k = p;
    while (k < n - 1 && !(u < c.knots[static_cast<std::size_t>(k) + 1])) ++k;
    std::vector<Hom> q(c.pw.size() + 1);
    for (int i = 0; i <= k - p; ++i) q[static_cast<std::size_t>(i)] = c.pw[static_cast<std::size_t>(i)];
    for (int i = k - p + 1; i <= k; ++i) {
      const double den = c.knots[static_cast<std::size_t>(i + p)] - c.knots[static_cast<std::size_t>(i)];
      const double a = den > 0 ? (u - c.knots[static_cast<std::size_t>(i)]) / den : 0.0;
      for (int d = 0; d < 4; ++d)
        q[static_cast<std::size_t>(i)][d] =
            a * c.pw[static_cast<std::size_t>(i)][d] + (1 - a) * c.pw[static_cast<std::size_t>(i - 1)][d];
    }
    for (int i = k + 1; i <= n; ++i) q[static_cast<std::size_t>(i)] = c.pw[static_cast<std::size_t>(i - 1)];
    c.knots.insert(c.knots.begin() + k + 1, u);
    c.pw.swap(q);
  }
}

// The same curve over [lo, hi] with both ends clamped.
void ClampEnds(Nurbs& c, double lo, double hi) {
  RaiseTo(c, lo, c.p);
  std::size_t last = 0;
  while (c.knots[last] != lo) ++last;
  while (last + 1 < c.knots.size() && c.knots[last + 1] == lo) ++last;
  const std::size_t j = last - static_cast<std::size_t>(c.p) + 1;  // the last p copies of lo: j .. j + p - 1
  std::vector<double> knots{lo};
  knots.insert(knots.end(), c.knots.begin() + static_cast<long>(j), c.knots.end());
  c.knots.swap(knots);
  c.pw.erase(c.pw.begin(), c.pw.begin() + static_cast<long>(j - 1));
  RaiseTo(c, hi, c.p);
  std::size_t k = 0;
  while (c.knots[k] != hi) ++k;  // hi has copies at k .. k + p - 1
  c.knots.resize(k + static_cast<std::size_t>(c.p));
  c.knots.push_back(hi);
  c.pw.resize(k);
}

// Cuts a clamped curve at an interior u into two clamped curves.
void SplitAt(const Nurbs& c, double u, Nurbs& left, Nurbs& right) {
  left.p = right.p = c.p;
  nurbs::split(c.p, c.knots, c.pw, u, left.knots, left.pw, right.knots, right.pw);
}

// b continued after a (b starts where a ends): b's knots move on by shift and
// its weights are scaled so that the shared point has one weight.
Nurbs Join(const Nurbs& a, const Nurbs& b, double shift) {
  Nurbs out = a;
  const double scale = a.pw.back()[3] / b.pw.front()[3];
  out.knots.pop_back();
  for (std::size_t i = static_cast<std::size_t>(a.p) + 1; i < b.knots.size(); ++i)
    out.knots.push_back(b.knots[i] + shift);
  for (std::size_t i = 1; i < b.pw.size(); ++i) {
    Hom h = b.pw[i];
    for (double& v : h) v *= scale;
    out.pw.push_back(h);
  }
  return out;
}

}  // namespace

Acad::ErrorStatus AcDbSpline::getSplitCurves(const std::vector<double>& params, AcDbVoidPtrArray& curves) const {
  if (!evaluable()) return Acad::eDegenerateGeometry;
  const bool closed = isClosed();
  const double a = lo(), b = hi(), period = b - a;
  std::vector<double> cuts;
  if (closed) {
    // Every cut taken into [a, b); one at either end is a cut at a.
    std::vector<double> wrapped;
    for (double t : params) {
      if (!std::isfinite(t)) continue;
      double w = a + std::fmod(t - a, period);
      if (w < a) w += period;
      if (w >= b - ParamTol(a, b)) w = a;
      wrapped.push_back(w);
    }
    cuts = InteriorParams(wrapped, a - 1.0, b);
  } else {
    cuts = InteriorParams(params, a, b);
  }
  if (cuts.empty()) return Acad::eInvalidInput;

  Nurbs c;
  c.p = m_degree;
  c.knots = m_knots;
  c.pw = nurbs::toHomogeneous<3>(m_ctrl, m_weights);
  ClampEnds(c, a, b);

  // Pieces from a to the first cut, between cuts, and from the last to b.
  std::vector<Nurbs> pieces;
  Nurbs rest = c;
  for (double t : cuts) {
    if (t <= a + ParamTol(a, b)) continue;
    Nurbs left, right;
    SplitAt(rest, t, left, right);
    pieces.push_back(left);
    rest = right;
  }
  pieces.push_back(rest);
  if (closed && cuts.front() > a + ParamTol(a, b)) {
    // A closed curve is not cut at a: the last piece runs on across the seam
    // into the first.
    pieces.back() = Join(pieces.back(), pieces.front(), period);
    pieces.erase(pieces.begin());
  }

  for (const Nurbs& piece : pieces) {
    std::vector<AcGePoint3d> ctrl;
    std::vector<double> weights;
    nurbs::fromHomogeneous<3>(piece.pw, isRational(), ctrl, weights);
    auto* spline = new AcDbSpline;
    spline->setNurbsData(m_degree, isRational(), false, false, ctrl, piece.knots, weights, m_ctrlTol, m_knotTol);
    spline->setPropertiesFrom(this);
    curves.push_back(spline);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const {
  projected = nullptr;
  if (!evaluable()) return Acad::eDegenerateGeometry;
  std::vector<AcGePoint3d> flat;
  for (const AcGePoint3d& p : m_ctrl) flat.push_back(p.orthoProject(plane));
  AcGePlane ignored;
  if (PlaneOfPoints(flat, ignored) == AcDb::kLinear) {
    double spread = 0.0;
    for (const AcGePoint3d& p : flat) spread = std::max(spread, p.distanceTo(flat.front()));
    if (spread <= OnCurveTol(size())) return Acad::eDegenerateGeometry;
  }
  auto* copy = new AcDbSpline(*this);
  copy->setDxfRecord(nullptr);
  copy->m_ctrl = flat;
  copy->forgetLengths();
  projected = copy;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // A rational curve is affine invariant too: its points are weighted means.
  for (AcGePoint3d& p : m_ctrl) p = xform * p;
  forgetLengths();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  if (isNull()) return Acad::eDegenerateGeometry;
  planarity = PlaneOfPoints(m_ctrl, plane);
  return Acad::eOk;
}
