#pragma once
// A piece of a 2D curve as a rational Bezier curve over a local parameter s in
// [0, 1], with the map from s to the curve's own parameter. Lines are one
// linear piece, circular and elliptical arcs rational quadratic pieces of at
// most a quarter turn, NURBS curves one piece per knot span. The intersection,
// closest-point and length algorithms work on pieces, so they treat every kind
// of curve alike. Positive weights keep each piece inside the convex hull of
// its control points, which is what their box tests rely on.

#include <cmath>

#include "platform/ge/box2d.h"
#include "platform/ge/nurb_eval.h"

namespace ge {

struct BezierPiece {
  enum Map : unsigned char { kLinear, kHalfAngle };

  int degree = 1;
  const double* cp = nullptr;  // degree + 1 homogeneous points (x w, y w, w)
  Map map = kLinear;
  // kLinear: t = a + s (b - a). kHalfAngle: t = a + 2 atan(b (2 s - 1)), the
  // angle of a conic arc of half sweep phi around a with b = tan(phi / 2).
  double a = 0.0, b = 1.0;
  // The part of the piece inside the curve's interval.
  double s0 = 0.0, s1 = 1.0;
  // Some weight is not 1 (a polynomial piece needs no divisions).
  bool rational = true;

  double param(double s) const { return map == kLinear ? a + s * (b - a) : a + 2.0 * std::atan(b * (2.0 * s - 1.0)); }
  double local(double t) const {
    if (map == kLinear) return b != a ? (t - a) / (b - a) : 0.0;
    return b != 0.0 ? 0.5 * (std::tan(0.5 * (t - a)) / b + 1.0) : 0.5;
  }
};

// Room for the pieces of a line, arc or ellipse, which need no allocation;
// a NURBS curve hands out its own stored pieces instead.
struct PieceBuffer {
  static constexpr int kMax = 5;
  double cp[kMax][9];
  BezierPiece piece[kMax];
  const BezierPiece* data = nullptr;
  int count = 0;
};

// The Euclidean control points of the sub-piece over [s0, s1], by de Casteljau
// in homogeneous coordinates; X and Y hold degree + 1 values.
inline void subPolygon(const BezierPiece& pc, double s0, double s1, double* X, double* Y) {
  const int p = pc.degree;
  double h[nurbs::kMaxOrder][3];
  for (int i = 0; i <= p; ++i)
    for (int d = 0; d < 3; ++d) h[i][d] = pc.cp[3 * i + d];
  // Keep [0, s1], then within it [s0 / s1, 1].
  if (s1 < 1.0) {
    for (int r = 1; r <= p; ++r)
      for (int i = p; i >= r; --i)
        for (int d = 0; d < 3; ++d) h[i][d] = (1.0 - s1) * h[i - 1][d] + s1 * h[i][d];
  }
  if (s0 > 0.0) {
    const double u = s1 > 0.0 ? s0 / s1 : 0.0;
    for (int r = 1; r <= p; ++r)
      for (int i = 0; i <= p - r; ++i)
        for (int d = 0; d < 3; ++d) h[i][d] = (1.0 - u) * h[i][d] + u * h[i + 1][d];
  }
  for (int i = 0; i <= p; ++i) {
    X[i] = h[i][0] / h[i][2];
    Y[i] = h[i][1] / h[i][2];
  }
}

namespace detail {
// De Casteljau in homogeneous coordinates for a fixed degree P, keeping the
// last two levels: their differences give the derivatives of numerator and weight.
template <int P>
inline void casteljau(const double* cp, double s, double* A, double* A1, double* A2) {
  double h[P + 1][3];
  for (int i = 0; i <= P; ++i)
    for (int k = 0; k < 3; ++k) h[i][k] = cp[3 * i + k];
  const double u = 1.0 - s;
  for (int r = 1; r <= P - 2; ++r)
    for (int i = 0; i <= P - r; ++i)
      for (int k = 0; k < 3; ++k) h[i][k] = u * h[i][k] + s * h[i + 1][k];
  // h[0..2] is level P - 2 (or the points themselves for P <= 2).
  for (int k = 0; k < 3; ++k) {
    if constexpr (P >= 2) {
      A2[k] = P * (P - 1) * (h[2][k] - 2.0 * h[1][k] + h[0][k]);
      const double a = u * h[0][k] + s * h[1][k], b = u * h[1][k] + s * h[2][k];
      A1[k] = P * (b - a);
      A[k] = u * a + s * b;
    } else {
      A2[k] = 0.0;
      A1[k] = h[1][k] - h[0][k];
      A[k] = u * h[0][k] + s * h[1][k];
    }
  }
}

inline void casteljauAny(int p, const double* cp, double s, double* A, double* A1, double* A2) {
  double h[nurbs::kMaxOrder][3];
  for (int i = 0; i <= p; ++i)
    for (int k = 0; k < 3; ++k) h[i][k] = cp[3 * i + k];
  const double u = 1.0 - s;
  for (int r = 1; r <= p - 2; ++r)
    for (int i = 0; i <= p - r; ++i)
      for (int k = 0; k < 3; ++k) h[i][k] = u * h[i][k] + s * h[i + 1][k];
  for (int k = 0; k < 3; ++k) {
    A2[k] = p * (p - 1) * (h[2][k] - 2.0 * h[1][k] + h[0][k]);
    const double a = u * h[0][k] + s * h[1][k], b = u * h[1][k] + s * h[2][k];
    A1[k] = p * (b - a);
    A[k] = u * a + s * b;
  }
}
}  // namespace detail

// The point of the piece at local parameter s, with up to two derivatives with
// respect to s.
inline AcGePoint2d evalPiece(const BezierPiece& pc, double s, int numDeriv, AcGeVector2d* d) {
  double A[3], A1[3], A2[3];
  switch (pc.degree) {
    case 1: detail::casteljau<1>(pc.cp, s, A, A1, A2); break;
    case 2: detail::casteljau<2>(pc.cp, s, A, A1, A2); break;
    case 3: detail::casteljau<3>(pc.cp, s, A, A1, A2); break;
    case 4: detail::casteljau<4>(pc.cp, s, A, A1, A2); break;
    case 5: detail::casteljau<5>(pc.cp, s, A, A1, A2); break;
    default: detail::casteljauAny(pc.degree, pc.cp, s, A, A1, A2); break;
  }
  if (!pc.rational) {
    if (numDeriv > 0) d[0] = AcGeVector2d(A1[0], A1[1]);
    if (numDeriv > 1) d[1] = AcGeVector2d(A2[0], A2[1]);
    return AcGePoint2d(A[0], A[1]);
  }
  const double w = A[2];
  const AcGePoint2d C(A[0] / w, A[1] / w);
  if (numDeriv > 0) {
    const AcGeVector2d c1((A1[0] - A1[2] * C.x) / w, (A1[1] - A1[2] * C.y) / w);
    d[0] = c1;
    if (numDeriv > 1)
      d[1] = AcGeVector2d((A2[0] - 2.0 * A1[2] * c1.x - A2[2] * C.x) / w, (A2[1] - 2.0 * A1[2] * c1.y - A2[2] * C.y) / w);
  }
  return C;
}

inline AcGeBox2d polygonBox(const double* X, const double* Y, int degree) {
  AcGeBox2d b;
  b.minX = b.maxX = X[0];
  b.minY = b.maxY = Y[0];
  for (int i = 1; i <= degree; ++i) {
    b.minX = X[i] < b.minX ? X[i] : b.minX;
    b.maxX = X[i] > b.maxX ? X[i] : b.maxX;
    b.minY = Y[i] < b.minY ? Y[i] : b.minY;
    b.maxY = Y[i] > b.maxY ? Y[i] : b.maxY;
  }
  return b;
}

// Largest squared distance of the control points from the chord segment: the
// piece lies within that distance of its chord (convex hull property).
inline double polygonFlatness2(const double* X, const double* Y, int degree) {
  const double dx = X[degree] - X[0], dy = Y[degree] - Y[0];
  const double dd = dx * dx + dy * dy;
  const double inv = dd > 0.0 ? 1.0 / dd : 0.0;
  double worst = 0.0;
  for (int i = 1; i < degree; ++i) {
    const double ex = X[i] - X[0], ey = Y[i] - Y[0];
    double f = (ex * dx + ey * dy) * inv;
    f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
    const double gx = ex - f * dx, gy = ey - f * dy;
    const double d2 = gx * gx + gy * gy;
    if (d2 > worst) worst = d2;
  }
  return worst;
}

// True when all edges of the control polygon point into one open half-plane:
// the piece then turns by less than half a turn and cannot cross itself.
inline bool polygonIsMonotone(const double* X, const double* Y, int degree) {
  // The edges must fit inside an open cone of less than pi: take the chord
  // direction (or the first non-zero edge) as axis and check every edge lies
  // strictly on its positive side.
  double ax = X[degree] - X[0], ay = Y[degree] - Y[0];
  if (ax == 0.0 && ay == 0.0) return false;
  for (int i = 0; i < degree; ++i) {
    const double ex = X[i + 1] - X[i], ey = Y[i + 1] - Y[i];
    if (ex == 0.0 && ey == 0.0) continue;
    if (!(ex * ax + ey * ay > 0.0)) return false;
  }
  return true;
}

// The largest angle between an edge of the control polygon and the chord: the
// tangent of the piece never turns farther than that from the chord direction.
// Pi when the chord is degenerate.
inline double polygonSpread(const double* X, const double* Y, int degree) {
  const double cx = X[degree] - X[0], cy = Y[degree] - Y[0];
  if (cx == 0.0 && cy == 0.0) return 3.141592653589793;
  // The edge farthest from the chord direction: smallest cos / |sin| ratio first,
  // one atan2 at the end.
  double bestCross = 0.0, bestDot = 1.0;
  for (int i = 0; i < degree; ++i) {
    const double ex = X[i + 1] - X[i], ey = Y[i + 1] - Y[i];
    if (ex == 0.0 && ey == 0.0) continue;
    const double cr = std::fabs(cx * ey - cy * ex), dt = cx * ex + cy * ey;
    // angle(cr, dt) > angle(bestCross, bestDot), compared without atan2
    if (cr * bestDot > bestCross * dt || (dt < 0.0 && bestDot >= 0.0)) {
      if (!(dt >= 0.0 && bestDot < 0.0)) {
        bestCross = cr;
        bestDot = dt;
      }
    }
  }
  return std::atan2(bestCross, bestDot);
}

}  // namespace ge
