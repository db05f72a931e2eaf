#include "platform/ge/curve_subdivision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ge/curve_curve_int2d.h"

namespace ge {
namespace {

constexpr int kMaxDepth = 52;
constexpr int kStack = 4 * kMaxDepth + 16;
// Leaves: control polygon within 5% of the chord length for intersections
// (Newton converges from there; a second crossing is ruled out separately),
// 1% for closest points (the distance along a leaf then has one minimum).
constexpr double kFlat = 0.02;
constexpr double kFlatClosest = 0.01;
constexpr double kNear = 1e-2;
constexpr int kMaxLeaves = 200000;

struct Sub {
  double X[nurbs::kMaxOrder], Y[nurbs::kMaxOrder];
  int p;
  AcGeBox2d box;
  double flat2, chord2;

  // The polygon and its box; shape() adds flatness and chord when the box is of use.
  void make(const BezierPiece& pc, double s0, double s1) {
    p = pc.degree;
    subPolygon(pc, s0, s1, X, Y);
    box = polygonBox(X, Y, p);
  }
  void make(const double (*h)[3], int degree, bool rational) {
    p = degree;
    if (rational) {
      for (int i = 0; i <= p; ++i) {
        const double w = h[i][2];
        X[i] = h[i][0] / w;
        Y[i] = h[i][1] / w;
      }
    } else {
      for (int i = 0; i <= p; ++i) {
        X[i] = h[i][0];
        Y[i] = h[i][1];
      }
    }
    box = polygonBox(X, Y, p);
  }
  // Squares, so the common tests need no square roots.
  void shape() {
    flat2 = polygonFlatness2(X, Y, p);
    chord2 = (X[p] - X[0]) * (X[p] - X[0]) + (Y[p] - Y[0]) * (Y[p] - Y[0]);
  }
  double flat() const { return std::sqrt(flat2); }

  bool isFlat(double tiny, double limit = kFlat) const {
    return flat2 <= limit * limit * chord2 || box.diagonal() <= tiny;
  }
};

void paramRange(const BezierPiece& pc, double s0, double s1, double& lo, double& hi) {
  lo = pc.param(s0);
  hi = pc.param(s1);
  if (lo > hi) std::swap(lo, hi);
}

// The closest points of two segments P0P1 and Q0Q1 as fractions along them.
void segmentClosest(double px0, double py0, double px1, double py1, double qx0, double qy0, double qx1, double qy1,
                    double& a, double& b) {
  const double ux = px1 - px0, uy = py1 - py0, vx = qx1 - qx0, vy = qy1 - qy0;
  const double wx = px0 - qx0, wy = py0 - qy0;
  const double A = ux * ux + uy * uy, B = ux * vx + uy * vy, C = vx * vx + vy * vy;
  const double D = ux * wx + uy * wy, E = vx * wx + vy * wy;
  const double den = A * C - B * B;
  a = 0.0;
  b = 0.0;
  if (A <= 0.0 && C <= 0.0) return;
  if (A <= 0.0) {
    b = std::clamp(E / C, 0.0, 1.0);
    return;
  }
  if (C <= 0.0) {
    a = std::clamp(-D / A, 0.0, 1.0);
    return;
  }
  a = den > 1e-300 ? std::clamp((B * E - C * D) / den, 0.0, 1.0) : 0.0;
  b = std::clamp((B * a + E) / C, 0.0, 1.0);
  a = std::clamp((B * b - D) / A, 0.0, 1.0);
}

// Evaluates a curve near one of its pieces: through the Bezier piece where
// that is exact and cheaper (a NURBS span), otherwise through the curve.
struct Evaluator {
  const AcGeCurve2d& c;
  const BezierPiece* pc = nullptr;

  Evaluator(const AcGeCurve2d& curve, const BezierPiece& piece) : c(curve) {
    if (curve.type() == AcGe::kNurbCurve2d && piece.map == BezierPiece::kLinear && piece.b > piece.a) pc = &piece;
  }
  explicit Evaluator(const AcGeCurve2d& curve) : c(curve) {}

  AcGePoint2d point(double t, int numDeriv, AcGeVector2d* d) const {
    if (pc && t >= pc->a && t <= pc->b) {
      const double L = pc->b - pc->a;
      const AcGePoint2d p = evalPiece(*pc, (t - pc->a) / L, numDeriv, d);
      if (numDeriv > 0) d[0] /= L;
      if (numDeriv > 1) d[1] /= L * L;
      return p;
    }
    return c.evalPoint(t, numDeriv, d);
  }
  AcGePoint2d point(double t) const {
    AcGeVector2d d[1];
    return pc ? point(t, 0, d) : c.evalPoint(t);
  }
};

// Newton on A(s) = B(t) inside the box; true when it converged to a point
// where the curves are within tol.
bool newtonCross(const Evaluator& A, const Evaluator& B, double& s, double& t, double sLo, double sHi,
                 double tLo, double tHi, double tol) {
  AcGeVector2d da[1], db[1];
  for (int it = 0; it < 40; ++it) {
    const AcGePoint2d pa = A.point(s, 1, da);
    const AcGePoint2d pb = B.point(t, 1, db);
    const AcGeVector2d F = pa - pb;
    // da ds - db dt = -F
    const double det = db[0].crossProduct(da[0]);  // = cross(da, -db)
    const double scale = da[0].length() * db[0].length();
    if (!(std::fabs(det) > 1e-14 * scale)) return false;
    const double ds = -db[0].crossProduct(F) / det;
    const double dt = -da[0].crossProduct(F) / det;
    if (!std::isfinite(ds) || !std::isfinite(dt)) return false;
    const double ns = std::clamp(s + ds, sLo, sHi), nt = std::clamp(t + dt, tLo, tHi);
    const bool small = std::fabs(ns - s) <= 1e-15 * (std::fabs(s) + (sHi - sLo)) &&
                       std::fabs(nt - t) <= 1e-15 * (std::fabs(t) + (tHi - tLo));
    s = ns;
    t = nt;
    if (small || (F.x == 0.0 && F.y == 0.0)) break;
  }
  return A.point(s).distanceTo(B.point(t)) <= tol;
}

// Newton on the gradient of |A(s) - B(t)|^2 / 2 inside the box (Gauss-Newton
// with damping where the Hessian is not positive). Returns the distance;
// minimum tells whether the end point is a local minimum of the distance
// (a saddle lies between two crossings of nearly tangent curves).
double newtonClosest(const Evaluator& A, const Evaluator& B, double& s, double& t, double sLo, double sHi,
                     double tLo, double tHi, bool& minimum) {
  AcGeVector2d da[2], db[2];
  minimum = false;
  bool pd = false;
  for (int it = 0; it < 30; ++it) {
    const AcGePoint2d pa = A.point(s, 2, da);
    const AcGePoint2d pb = B.point(t, 2, db);
    const AcGeVector2d D = pa - pb;
    if (D.x == 0.0 && D.y == 0.0) {
      minimum = true;
      return 0.0;
    }
    const double g1 = D.dotProduct(da[0]), g2 = -D.dotProduct(db[0]);
    double h11 = da[0].lengthSqrd() + D.dotProduct(da[1]);
    double h22 = db[0].lengthSqrd() - D.dotProduct(db[1]);
    const double h12 = -da[0].dotProduct(db[0]);
    double det = h11 * h22 - h12 * h12;
    pd = h11 > 0.0 && h22 > 0.0 && det > 1e-14 * h11 * h22;
    if (!pd) {
      const double lambda = 1e-9 * (da[0].lengthSqrd() + db[0].lengthSqrd()) + 1e-300;
      h11 = da[0].lengthSqrd() + lambda;
      h22 = db[0].lengthSqrd() + lambda;
      det = h11 * h22 - h12 * h12;
    }
    if (!(det > 0.0)) break;
    const double ds = -(h22 * g1 - h12 * g2) / det;
    const double dt = -(h11 * g2 - h12 * g1) / det;
    if (!std::isfinite(ds) || !std::isfinite(dt)) break;
    const double ns = std::clamp(s + ds, sLo, sHi), nt = std::clamp(t + dt, tLo, tHi);
    const bool small = std::fabs(ns - s) <= 1e-13 * (std::fabs(s) + (sHi - sLo)) &&
                       std::fabs(nt - t) <= 1e-13 * (std::fabs(t) + (tHi - tLo));
    s = ns;
    t = nt;
    if (small) {
      minimum = pd;
      break;
    }
  }
  return A.point(s).distanceTo(B.point(t));
}

struct Candidate {
  double s, t, dist;
  double sine = 0.0;  // of the angle between the tangents (0 unknown or tangent)
};

// The sine of the angle between the tangent lines of two curves at (s, t).
double tangentSine(const Evaluator& A, const Evaluator& B, double s, double t) {
  AcGeVector2d da[1], db[1];
  A.point(s, 1, da);
  B.point(t, 1, db);
  const double la = da[0].length(), lb = db[0].length();
  if (!(la > 0.0 && lb > 0.0)) return 0.0;
  return std::fabs(da[0].crossProduct(db[0])) / (la * lb);
}

// A small list that allocates only past its inline room.
struct CandidateList {
  std::array<Candidate, 16> inl;
  std::vector<Candidate> more;
  int n = 0;
  void push(const Candidate& c) {
    if (n < 16)
      inl[n] = c;
    else
      more.push_back(c);
    ++n;
  }
  Candidate& operator[](int i) { return i < 16 ? inl[i] : more[static_cast<std::size_t>(i - 16)]; }
};

struct Node {
  int ia, ib;
  double a0, a1, b0, b1;
  int depth;
};

// Sub-pieces of low degree carry their homogeneous control points down the
// subdivision, so a split costs one de Casteljau step instead of two from the
// original piece.
constexpr int kCarry = 8;
struct Carried {
  double h[kCarry][3];
};
struct CarryNode {
  Node n;
  Carried ca, cb;
};

void homogeneousOf(const BezierPiece& pc, double s0, double s1, Carried& c) {
  const int p = pc.degree;
  for (int i = 0; i <= p; ++i)
    for (int d = 0; d < 3; ++d) c.h[i][d] = pc.cp[3 * i + d];
  if (s1 < 1.0)
    for (int r = 1; r <= p; ++r)
      for (int i = p; i >= r; --i)
        for (int d = 0; d < 3; ++d) c.h[i][d] = (1.0 - s1) * c.h[i - 1][d] + s1 * c.h[i][d];
  if (s0 > 0.0) {
    const double u = s1 > 0.0 ? s0 / s1 : 0.0;
    for (int r = 1; r <= p; ++r)
      for (int i = 0; i <= p - r; ++i)
        for (int d = 0; d < 3; ++d) c.h[i][d] = (1.0 - u) * c.h[i][d] + u * c.h[i + 1][d];
  }
}

inline void copyRows(const Carried& from, int p, Carried& to) {
  for (int i = 0; i <= p; ++i) {
    to.h[i][0] = from.h[i][0];
    to.h[i][1] = from.h[i][1];
    to.h[i][2] = from.h[i][2];
  }
}

// The two halves of a carried piece.
void halve(const Carried& c, int p, Carried& left, Carried& right) {
  double t[kCarry][3];
  for (int i = 0; i <= p; ++i)
    for (int d = 0; d < 3; ++d) t[i][d] = c.h[i][d];
  for (int d = 0; d < 3; ++d) {
    left.h[0][d] = t[0][d];
    right.h[p][d] = t[p][d];
  }
  for (int r = 1; r <= p; ++r) {
    for (int i = 0; i <= p - r; ++i)
      for (int d = 0; d < 3; ++d) t[i][d] = 0.5 * (t[i][d] + t[i + 1][d]);
    for (int d = 0; d < 3; ++d) {
      left.h[r][d] = t[0][d];
      right.h[p - r][d] = t[p - r][d];
    }
  }
}

struct PairSolver {
  const AcGeCurve2d& A;
  const AcGeCurve2d& B;
  const PieceBuffer& bufA;
  const PieceBuffer& bufB;
  double tol;
  bool self;
  double tiny;
  double small;
  double near;
  int leaves = 0;
  CandidateList cands;

  // Whether the contact found at (s, t) is the only one the leaf can hold.
  // With a second contact Q, both curves have a tangent along the line PQ
  // somewhere in the leaf, so the angle of their tangent lines at P is at most
  // the sum of how far each tangent turns (twice its spread about the chord).
  // Small leaves settle anyway: contacts that close are one.
  bool onlyContact(const Node& n, const Sub& sa, const Sub& sb, const Candidate& k) const {
    if (n.depth >= kMaxDepth || (sa.box.diagonal() <= small && sb.box.diagonal() <= small)) return true;
    const double angle = std::asin(std::min(1.0, k.sine));
    // Tangent curves (a touch, an overlap, the joint of two pieces of one
    // curve) would split without end along the contact: the contact stands.
    if (!(angle >= 1e-6)) return true;
    return 2.0 * (polygonSpread(sa.X, sa.Y, sa.p) + polygonSpread(sb.X, sb.Y, sb.p)) < angle;
  }

  // Returns false when the leaf could not be settled and should be split further.
  bool leaf(const Node& n, const Sub& sa, const Sub& sb) {
    ++leaves;

    const BezierPiece& pa = bufA.data[n.ia];
    const BezierPiece& pb = bufB.data[n.ib];
    const Evaluator ea(A, pa), eb(B, pb);
    double sLo, sHi, tLo, tHi;
    paramRange(pa, n.a0, n.a1, sLo, sHi);
    paramRange(pb, n.b0, n.b1, tLo, tHi);
    // Newton stays in the leaf (a hair beyond it, for contacts on its edge):
    // let out, it may run off to a contact of another leaf and miss its own.
    const double ms = 1e-9 * (sHi - sLo), mt = 1e-9 * (tHi - tLo);
    const double bsLo = std::max(A.startParam(), sLo - ms), bsHi = std::min(A.endParam(), sHi + ms);
    const double btLo = std::max(B.startParam(), tLo - mt), btHi = std::min(B.endParam(), tHi + mt);
    const double ax0 = sa.X[0], ay0 = sa.Y[0], ax1 = sa.X[sa.p], ay1 = sa.Y[sa.p];
    const double bx0 = sb.X[0], by0 = sb.Y[0], bx1 = sb.X[sb.p], by1 = sb.Y[sb.p];
    // Chord crossing.
    const double ux = ax1 - ax0, uy = ay1 - ay0, vx = bx1 - bx0, vy = by1 - by0;
    const double den = ux * vy - uy * vx;
    const double wx = bx0 - ax0, wy = by0 - ay0;
    bool chordsCross = false;
    double al = 0.5, be = 0.5;
    if (std::fabs(den) > 1e-300) {
      al = (wx * vy - wy * vx) / den;
      be = (wx * uy - wy * ux) / den;
      chordsCross = al >= -0.05 && al <= 1.05 && be >= -0.05 && be <= 1.05;
    }
    const auto inLeaf = [&](double s, double t) {
      const double es = 1e-9 * (sHi - sLo) + 1e-15 * std::fabs(s), et = 1e-9 * (tHi - tLo) + 1e-15 * std::fabs(t);
      return s >= sLo - es && s <= sHi + es && t >= tLo - et && t <= tHi + et;
    };
    // A contact found from a neighbouring leaf may lie in this one too: when
    // it is the only one this leaf can hold, there is nothing more to find.
    for (int i = 0; i < cands.n; ++i) {
      const Candidate& k = cands[i];
      if (inLeaf(k.s, k.t) && onlyContact(n, sa, sb, k)) return true;
    }
    if (chordsCross) {
      double s = pa.param(n.a0 + std::clamp(al, 0.0, 1.0) * (n.a1 - n.a0));
      double t = pb.param(n.b0 + std::clamp(be, 0.0, 1.0) * (n.b1 - n.b0));
      if (newtonCross(ea, eb, s, t, bsLo, bsHi, btLo, btHi, tol)) {
        cands.push({s, t, ea.point(s).distanceTo(eb.point(t)), tangentSine(ea, eb, s, t)});
        if (inLeaf(s, t)) return onlyContact(n, sa, sb, cands[cands.n - 1]);
      }
      // Crossing chords but no crossing found: Newton started too far off
      // (a strongly uneven parameterisation); smaller pieces start closer.
      if (n.depth < kMaxDepth && std::max(sa.box.diagonal(), sb.box.diagonal()) > near) return false;
    }
    // Closest approach, from the closest points of the chords.
    segmentClosest(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, al, be);
    const double chordGap = ge::norm2(ax0 + al * ux - (bx0 + be * vx), ay0 + al * uy - (by0 + be * vy));
    if (chordGap > sa.flat() + sb.flat() + tol) return true;  // the pieces cannot come within tol here
    // Without crossing chords, smaller pieces settle most leaves by their
    // boxes alone, which is cheaper than Newton; only small pieces that still
    // meet need the closest approach (touches, overlaps).
    if (!chordsCross && n.depth < kMaxDepth && std::max(sa.box.diagonal(), sb.box.diagonal()) > near) return false;
    double s = pa.param(n.a0 + al * (n.a1 - n.a0));
    double t = pb.param(n.b0 + be * (n.b1 - n.b0));
    bool minimum = false;
    const double d = newtonClosest(ea, eb, s, t, bsLo, bsHi, btLo, btHi, minimum);
    if (d <= tol && inLeaf(s, t)) {
      cands.push({s, t, d, tangentSine(ea, eb, s, t)});
      return onlyContact(n, sa, sb, cands[cands.n - 1]);
    }
    // A local minimum of the distance above tol: the curves do not meet here.
    // Anything else (a saddle between two crossings, the edge of the box)
    // needs smaller pieces.
    if (minimum && inLeaf(s, t)) return true;
    if (n.depth >= kMaxDepth || (sa.box.diagonal() <= tiny && sb.box.diagonal() <= tiny)) {
      if (chordGap <= tol) cands.push({pa.param(n.a0 + al * (n.a1 - n.a0)), pb.param(n.b0 + be * (n.b1 - n.b0)), chordGap, 0.0});
      return true;
    }
    return false;
  }

  void run(int ia, int ib) {
    thread_local std::vector<CarryNode> stack(kStack);
    const BezierPiece& pa = bufA.data[ia];
    const BezierPiece& pb = bufB.data[ib];
    const bool carryA = pa.degree < kCarry, carryB = pb.degree < kCarry;
    int top = 0;
    CarryNode& root = stack[top++];
    root.n = {ia, ib, pa.s0, pa.s1, pb.s0, pb.s1, 0};
    if (carryA) homogeneousOf(pa, pa.s0, pa.s1, root.ca);
    if (carryB) homogeneousOf(pb, pb.s0, pb.s1, root.cb);
    Sub sa, sb;
    CarryNode cur;
    while (top > 0 && leaves < kMaxLeaves) {
      const CarryNode& popped = stack[--top];
      cur.n = popped.n;
      if (carryA) copyRows(popped.ca, pa.degree, cur.ca);
      if (carryB) copyRows(popped.cb, pb.degree, cur.cb);
      const Node& n = cur.n;
      if (carryA)
        sa.make(cur.ca.h, pa.degree, pa.rational);
      else
        sa.make(pa, n.a0, n.a1);
      if (carryB)
        sb.make(cur.cb.h, pb.degree, pb.rational);
      else
        sb.make(pb, n.b0, n.b1);
      if (!sa.box.overlaps(sb.box, tol)) continue;
      sa.shape();
      sb.shape();
      // Each piece lies in a band about its chord: bands apart, pieces apart.
      if (!(self && n.ia == n.ib && n.a0 == n.b0)) {
        double al, be;
        segmentClosest(sa.X[0], sa.Y[0], sa.X[sa.p], sa.Y[sa.p], sb.X[0], sb.Y[0], sb.X[sb.p], sb.Y[sb.p], al, be);
        const double gx = sa.X[0] + al * (sa.X[sa.p] - sa.X[0]) - (sb.X[0] + be * (sb.X[sb.p] - sb.X[0]));
        const double gy = sa.Y[0] + al * (sa.Y[sa.p] - sa.Y[0]) - (sb.Y[0] + be * (sb.Y[sb.p] - sb.Y[0]));
        const double reach = sa.flat() + sb.flat() + tol;
        if (gx * gx + gy * gy > reach * reach) continue;
      }
      const bool room = top + 4 <= kStack && n.depth < kMaxDepth;
      Carried la, ra, lb, rb;
      const double ma = 0.5 * (n.a0 + n.a1), mb = 0.5 * (n.b0 + n.b1);
      // Boxes of the halves, so pairs that cannot meet are never pushed.
      auto carriedBox = [](const Carried& c, int p, bool rational) {
        AcGeBox2d b;
        if (rational)
          for (int i = 0; i <= p; ++i) b.add(c.h[i][0] / c.h[i][2], c.h[i][1] / c.h[i][2]);
        else
          for (int i = 0; i <= p; ++i) b.add(c.h[i][0], c.h[i][1]);
        return b;
      };
      AcGeBox2d boxLa, boxRa, boxLb, boxRb;
      auto push = [&](bool leftA, bool leftB, bool splitA, bool splitB) {
        if (carryA && carryB) {
          const AcGeBox2d& x = splitA ? (leftA ? boxLa : boxRa) : sa.box;
          const AcGeBox2d& y = splitB ? (leftB ? boxLb : boxRb) : sb.box;
          if (!x.overlaps(y, tol)) return;
        }
        CarryNode& c = stack[top++];
        c.n = {n.ia, n.ib, splitA ? (leftA ? n.a0 : ma) : n.a0, splitA ? (leftA ? ma : n.a1) : n.a1,
               splitB ? (leftB ? n.b0 : mb) : n.b0, splitB ? (leftB ? mb : n.b1) : n.b1, n.depth + 1};
        // Only the rows in use are copied.
        if (carryA) copyRows((splitA ? (leftA ? la : ra) : cur.ca), pa.degree, c.ca);
        if (carryB) copyRows((splitB ? (leftB ? lb : rb) : cur.cb), pb.degree, c.cb);
      };
      if (self && n.ia == n.ib && n.a0 == n.b0 && n.a1 == n.b1) {
        // One piece against itself: only parts that turn by half a turn or more can cross.
        if (polygonIsMonotone(sa.X, sa.Y, sa.p) || !room || sa.box.diagonal() <= tiny) continue;
        if (carryA) {
          halve(cur.ca, pa.degree, la, ra);
          lb = la;
          rb = ra;
          boxLa = boxLb = carriedBox(la, pa.degree, pa.rational);
          boxRa = boxRb = carriedBox(ra, pa.degree, pa.rational);
        }
        push(true, true, true, true);
        push(false, false, true, true);
        push(true, false, true, true);
        continue;
      }
      const bool fa = sa.isFlat(tiny), fb = sb.isFlat(tiny);
      if ((fa && fb) || !room) {
        if (leaf(n, sa, sb) || !room) continue;
      }
      // Split what is not flat, or both when a settled-looking leaf was not settled.
      const bool splitA = !fa || (fa && fb), splitB = !fb || (fa && fb);
      if (splitA && carryA) {
        halve(cur.ca, pa.degree, la, ra);
        boxLa = carriedBox(la, pa.degree, pa.rational);
        boxRa = carriedBox(ra, pa.degree, pa.rational);
      }
      if (splitB && carryB) {
        halve(cur.cb, pb.degree, lb, rb);
        boxLb = carriedBox(lb, pb.degree, pb.rational);
        boxRb = carriedBox(rb, pb.degree, pb.rational);
      }
      if (splitA && splitB) {
        push(false, false, true, true);
        push(false, true, true, true);
        push(true, false, true, true);
        push(true, true, true, true);
      } else if (splitA) {
        push(false, true, true, false);
        push(true, true, true, false);
      } else {
        push(true, false, false, true);
        push(true, true, false, true);
      }
    }
  }
};

// Largest distance between a and b along a's parameters [s0, s1], sampled,
// with b's closest points sought near its parameters [t0, t1].
bool staysWithin(const AcGeCurve2d& a, const AcGeCurve2d& b, double s0, double t0, double s1, double t1, double tol) {
  for (double f : {0.25, 0.5, 0.75}) {
    const double s = s0 + f * (s1 - s0);
    const AcGePoint2d p = a.evalPoint(s);
    const double lo = std::min(t0, t1), hi = std::max(t0, t1);
    const double t = refineClosestParam(b, p, t0 + f * (t1 - t0), std::max(b.startParam(), lo - (hi - lo)),
                                        std::min(b.endParam(), hi + (hi - lo)));
    if (!(p.distanceTo(b.evalPoint(t)) <= tol)) return false;
  }
  return true;
}

// The far end, from s towards limit along a, of the stretch where a stays within tol of b.
double overlapEnd(const AcGeCurve2d& a, const AcGeCurve2d& b, double s, double limit, double tol) {
  double t;
  if (nearParam(b, a.evalPoint(limit), tol, t)) {
    // Check the middle too, so a gap between the two is not jumped.
    if (nearParam(b, a.evalPoint(0.5 * (s + limit)), tol, t)) return limit;
  }
  double in = s, out = limit;
  for (int i = 0; i < 60 && in != out; ++i) {
    const double m = 0.5 * (in + out);
    if (nearParam(b, a.evalPoint(m), tol, t))
      in = m;
    else
      out = m;
  }
  return in;
}

}  // namespace

double refineClosestParam(const AcGeCurve2d& c, const AcGePoint2d& p, double t, double lo, double hi) {
  // The distance is smallest where g = (C - p) . C' changes from - to +.
  // Newton's steps on g, kept inside a bracket of that sign change and
  // replaced by bisection whenever they would leave it.
  AcGeVector2d d[2];
  auto g = [&](double u, double* h) {
    const AcGePoint2d q = c.evalPoint(u, 2, d);
    const AcGeVector2d r = q - p;
    if (h) *h = d[0].lengthSqrd() + r.dotProduct(d[1]);
    return r.dotProduct(d[0]);
  };
  if (!(hi > lo)) return lo;
  // Just inside the ends: at a knot of a curve with a corner the derivative
  // belongs to the next piece.
  const double inset = 1e-12 * (hi - lo);
  const double glo = g(lo + inset, nullptr), ghi = g(hi - inset, nullptr);
  double best = p.distanceTo(c.evalPoint(lo)) <= p.distanceTo(c.evalPoint(hi)) ? lo : hi;
  if (!(glo < 0.0 && ghi > 0.0)) return best;  // no minimum inside: the nearer end
  double a = lo, b = hi;
  t = std::clamp(t, lo, hi);
  if (t <= a || t >= b) t = 0.5 * (a + b);
  for (int it = 0; it < 100; ++it) {
    double h;
    const double gt = g(t, &h);
    if (gt == 0.0) break;
    if (gt < 0.0)
      a = t;
    else
      b = t;
    double nt = h > 0.0 ? t - gt / h : 0.5 * (a + b);
    if (!(nt > a && nt < b)) nt = 0.5 * (a + b);
    if (std::fabs(nt - t) <= 1e-15 * (std::fabs(t) + (hi - lo)) || b - a <= 1e-15 * (std::fabs(t) + (hi - lo))) {
      t = nt;
      break;
    }
    t = nt;
  }
  if (p.distanceTo(c.evalPoint(t)) <= p.distanceTo(c.evalPoint(best))) best = t;
  return best;
}

namespace {
// Branch and bound for the closest point; bound starts at the given limit.
bool closestSearch(const AcGeCurve2d& c, const AcGePoint2d& p, double limit, double& bestT, double& bestD) {
  PieceBuffer buf;
  c.getPieces(buf);
  const double tiny = 1e-13 * std::max(c.box().diagonal(), 1e-300);
  struct Item {
    int i;
    double s0, s1;
    int depth;
  };
  Item stack[kStack];
  bool found = bestD <= limit;
  double bound = std::min(bestD, limit);
  Sub sub;
  // Depth-first piece by piece, left half first, so ties keep the smaller parameter.
  for (int i = 0; i < buf.count; ++i) {
    int top = 0;
    stack[top++] = {i, buf.data[i].s0, buf.data[i].s1, 0};
    while (top > 0) {
      const Item it = stack[--top];
      const BezierPiece& pc = buf.data[it.i];
      sub.make(pc, it.s0, it.s1);
      if (sub.box.distanceTo(p) > bound) continue;
      sub.shape();
      const bool room = top + 2 <= kStack && it.depth < kMaxDepth;
      // A leaf must not turn back on itself, or the distance along it may
      // have more than one minimum.
      if ((sub.isFlat(tiny, kFlatClosest) && (polygonIsMonotone(sub.X, sub.Y, sub.p) || sub.box.diagonal() <= tiny)) ||
          !room) {
        double lo, hi;
        paramRange(pc, it.s0, it.s1, lo, hi);
        lo = std::max(lo, c.startParam());
        hi = std::min(hi, c.endParam());
        // Start at the projection onto the chord.
        const double cx = sub.X[sub.p] - sub.X[0], cy = sub.Y[sub.p] - sub.Y[0];
        const double cc = cx * cx + cy * cy;
        const double al = cc > 0.0 ? std::clamp(((p.x - sub.X[0]) * cx + (p.y - sub.Y[0]) * cy) / cc, 0.0, 1.0) : 0.5;
        const double t = refineClosestParam(c, p, pc.param(it.s0 + al * (it.s1 - it.s0)), lo, hi);
        const double d = p.distanceTo(c.evalPoint(t));
        if (d < bestD) {
          bestD = d;
          bestT = t;
          if (d <= limit) found = true;
          bound = std::min(bound, d);
        }
        continue;
      }
      const double m = 0.5 * (it.s0 + it.s1);
      stack[top++] = {it.i, m, it.s1, it.depth + 1};
      stack[top++] = {it.i, it.s0, m, it.depth + 1};
    }
  }
  return found;
}
}  // namespace

double closestParamBySubdivision(const AcGeCurve2d& c, const AcGePoint2d& p) {
  double bestT = c.startParam();
  double bestD = p.distanceTo(c.startPoint());
  const double dEnd = p.distanceTo(c.endPoint());
  if (dEnd < bestD) {
    bestD = dEnd;
    bestT = c.endParam();
  }
  closestSearch(c, p, INFINITY, bestT, bestD);
  return std::clamp(bestT, c.startParam(), c.endParam());
}

bool nearParam(const AcGeCurve2d& c, const AcGePoint2d& p, double maxDist, double& t) {
  if (!c.hasFiniteData() || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  if (c.box().distanceTo(p) > maxDist) return false;
  double bestT = c.startParam();
  double bestD = p.distanceTo(c.startPoint());
  const double dEnd = p.distanceTo(c.endPoint());
  if (dEnd < bestD) {
    bestD = dEnd;
    bestT = c.endParam();
  }
  closestSearch(c, p, maxDist, bestT, bestD);
  if (!(bestD <= maxDist)) return false;
  t = bestT;
  return true;
}

void closestPairBySubdivision(const AcGeCurve2d& a, const AcGeCurve2d& b, double& ta, double& tb) {
  // End points against the other curve first: they bound the search.
  double bestD = INFINITY;
  auto consider = [&](double s, double t) {
    const double d = a.evalPoint(s).distanceTo(b.evalPoint(t));
    if (d < bestD) {
      bestD = d;
      ta = s;
      tb = t;
    }
  };
  consider(a.startParam(), b.closestParam(a.startPoint()));
  consider(a.endParam(), b.closestParam(a.endPoint()));
  consider(a.closestParam(b.startPoint()), b.startParam());
  consider(a.closestParam(b.endPoint()), b.endParam());
  PieceBuffer ba, bb;
  a.getPieces(ba);
  b.getPieces(bb);
  const double tiny = 1e-13 * std::max({a.box().diagonal(), b.box().diagonal(), 1e-300});
  Node stack[kStack];
  Sub sa, sb;
  int leaves = 0;
  for (int i = 0; i < ba.count; ++i)
    for (int j = 0; j < bb.count; ++j) {
      int top = 0;
      stack[top++] = {i, j, ba.data[i].s0, ba.data[i].s1, bb.data[j].s0, bb.data[j].s1, 0};
      while (top > 0 && leaves < kMaxLeaves) {
        const Node n = stack[--top];
        sa.make(ba.data[n.ia], n.a0, n.a1);
        sb.make(bb.data[n.ib], n.b0, n.b1);
        if (sa.box.distanceTo(sb.box) >= bestD) continue;
        sa.shape();
        sb.shape();
        const bool room = top + 4 <= kStack && n.depth < kMaxDepth;
        const bool fa = sa.isFlat(tiny, kFlatClosest), fb = sb.isFlat(tiny, kFlatClosest);
        if ((fa && fb) || !room) {
          ++leaves;
          double sLo, sHi, tLo, tHi;
          paramRange(ba.data[n.ia], n.a0, n.a1, sLo, sHi);
          paramRange(bb.data[n.ib], n.b0, n.b1, tLo, tHi);
          double al, be;
          segmentClosest(sa.X[0], sa.Y[0], sa.X[sa.p], sa.Y[sa.p], sb.X[0], sb.Y[0], sb.X[sb.p], sb.Y[sb.p], al, be);
          double s = ba.data[n.ia].param(n.a0 + al * (n.a1 - n.a0));
          double t = bb.data[n.ib].param(n.b0 + be * (n.b1 - n.b0));
          bool conv;
          newtonClosest(Evaluator(a, ba.data[n.ia]), Evaluator(b, bb.data[n.ib]), s, t, sLo, sHi, tLo, tHi, conv);
          consider(s, t);
          continue;
        }
        const double ma = 0.5 * (n.a0 + n.a1), mb = 0.5 * (n.b0 + n.b1);
        if (!fa && !fb) {
          stack[top++] = {n.ia, n.ib, ma, n.a1, mb, n.b1, n.depth + 1};
          stack[top++] = {n.ia, n.ib, ma, n.a1, n.b0, mb, n.depth + 1};
          stack[top++] = {n.ia, n.ib, n.a0, ma, mb, n.b1, n.depth + 1};
          stack[top++] = {n.ia, n.ib, n.a0, ma, n.b0, mb, n.depth + 1};
        } else if (!fa) {
          stack[top++] = {n.ia, n.ib, ma, n.a1, n.b0, n.b1, n.depth + 1};
          stack[top++] = {n.ia, n.ib, n.a0, ma, n.b0, n.b1, n.depth + 1};
        } else {
          stack[top++] = {n.ia, n.ib, n.a0, n.a1, mb, n.b1, n.depth + 1};
          stack[top++] = {n.ia, n.ib, n.a0, n.a1, n.b0, mb, n.depth + 1};
        }
      }
    }
}

void intersectBySubdivision(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, bool self,
                            AcGeCurveCurveInt2d& out) {
  PieceBuffer ba, bb;
  a.getPieces(ba);
  b.getPieces(bb);
  const double size = std::max({a.box().diagonal(), b.box().diagonal(), 1e-300});
  PairSolver solver{a, b, ba, bb, tol, self, 1e-13 * size, 1e-7 * size, kNear * size, 0, {}};
  for (int i = 0; i < ba.count; ++i) {
    double X[nurbs::kMaxOrder], Y[nurbs::kMaxOrder];
    subPolygon(ba.data[i], ba.data[i].s0, ba.data[i].s1, X, Y);
    const AcGeBox2d boxA = polygonBox(X, Y, ba.data[i].degree);
    if (!boxA.overlaps(b.box(), tol)) continue;
    for (int j = self ? i : 0; j < bb.count; ++j) {
      subPolygon(bb.data[j], bb.data[j].s0, bb.data[j].s1, X, Y);
      if (!boxA.overlaps(polygonBox(X, Y, bb.data[j].degree), tol)) continue;
      solver.run(i, j);
    }
  }
  CandidateList& c = solver.cands;
  if (c.n == 0) return;
  // Self crossings: a parameter against itself is no crossing, nor the seam.
  const double spanA = a.endParam() - a.startParam();
  int kept = 0;
  for (int i = 0; i < c.n; ++i) {
    Candidate x = c[i];
    if (self) {
      if (x.s > x.t) std::swap(x.s, x.t);
      const double eps = 1e-9 * spanA;
      if (x.t - x.s <= eps) continue;
      if (x.s - a.startParam() <= eps && a.endParam() - x.t <= eps &&
          a.startPoint().distanceTo(a.endPoint()) <= tol)
        continue;
    }
    c[kept++] = x;
  }
  c.n = kept;
  if (c.n == 0) return;
  // Sort by the parameter on a (insertion sort: lists are short).
  for (int i = 1; i < c.n; ++i) {
    const Candidate x = c[i];
    int j = i - 1;
    while (j >= 0 && c[j].s > x.s) {
      c[j + 1] = c[j];
      --j;
    }
    c[j + 1] = x;
  }
  // Group candidates that are one contact: the same point, or the curves stay
  // within tol between them (a touch found from several leaves, or an overlap).
  const double overlapLength = 4.0 * std::sqrt(tol * size) + 1e-9 * size;
  int g0 = 0;
  double prevEnd = a.startParam();
  for (int i = 1; i <= c.n; ++i) {
    bool same = false;
    if (i < c.n) {
      const AcGePoint2d p = a.evalPoint(c[i - 1].s), q = a.evalPoint(c[i].s);
      // Curves that cross at an angle part at once: beyond tol / sin of it
      // from a crossing they are farther apart than tol.
      const double sine = std::max(c[i - 1].sine, c[i].sine);
      const bool apart = sine > 0.0 && p.distanceTo(q) * sine > 4.0 * tol;
      same = p.distanceTo(q) <= tol ||
             (!apart && (!self || std::fabs(c[i].t - c[i - 1].t) < 0.5 * spanA) &&
              staysWithin(a, b, c[i - 1].s, c[i - 1].t, c[i].s, c[i].t, tol));
    }
    if (same) continue;
    // Group [g0, i).
    const AcGePoint2d first = a.evalPoint(c[g0].s), last = a.evalPoint(c[i - 1].s);
    if (!self && first.distanceTo(last) > overlapLength) {
      // An overlap: report where the coinciding stretch really starts and ends.
      const double nextStart = i < c.n ? c[i].s : a.endParam();
      const double s0 = overlapEnd(a, b, c[g0].s, prevEnd, tol);
      const double s1 = overlapEnd(a, b, c[i - 1].s, nextStart, tol);
      double t0 = c[g0].t, t1 = c[i - 1].t;
      nearParam(b, a.evalPoint(s0), tol, t0);
      nearParam(b, a.evalPoint(s1), tol, t1);
      out.add(s0, t0, a.evalPoint(s0));
      out.add(s1, t1, a.evalPoint(s1));
      prevEnd = s1;
    } else {
      int best = g0;
      for (int k = g0 + 1; k < i; ++k)
        if (c[k].dist < c[best].dist) best = k;
      out.add(c[best].s, c[best].t, a.evalPoint(c[best].s));
      prevEnd = c[i - 1].s;
    }
    g0 = i;
  }
}

}  // namespace ge
