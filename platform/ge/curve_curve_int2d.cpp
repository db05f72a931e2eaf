#include "platform/ge/curve_curve_int2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_subdivision.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Records go to the result in the caller's order of the two curves.
struct Emit {
  AcGeCurveCurveInt2d& out;
  bool swapped;
  void operator()(double ta, double tb, const AcGePoint2d& p) const {
    if (swapped)
      out.add(tb, ta, p);
    else
      out.add(ta, tb, p);
  }
};

double clampTo(const AcGeCurve2d& c, double t) { return std::clamp(t, c.startParam(), c.endParam()); }

// Exact copies: same kind, same data, same interval.
bool sameCurve(const AcGeCurve2d& a, const AcGeCurve2d& b) {
  if (&a == &b) return true;
  if (a.kind() != b.kind() || a.startParam() != b.startParam() || a.endParam() != b.endParam()) return false;
  switch (a.kind()) {
    case AcGe::kLineSeg2d: {
      const auto& x = static_cast<const AcGeLineSeg2d&>(a);
      const auto& y = static_cast<const AcGeLineSeg2d&>(b);
      return x.basePoint0() == y.basePoint0() && x.basePoint1() == y.basePoint1();
    }
    case AcGe::kCircArc2d: {
      const auto& x = static_cast<const AcGeCircArc2d&>(a);
      const auto& y = static_cast<const AcGeCircArc2d&>(b);
      return x.center() == y.center() && x.radius() == y.radius() && x.refVec() == y.refVec() &&
             x.isClockWise() == y.isClockWise();
    }
    case AcGe::kEllipArc2d: {
      const auto& x = static_cast<const AcGeEllipArc2d&>(a);
      const auto& y = static_cast<const AcGeEllipArc2d&>(b);
      return x.center() == y.center() && x.majorAxis() == y.majorAxis() && x.minorAxis() == y.minorAxis() &&
             x.majorRadius() == y.majorRadius() && x.minorRadius() == y.minorRadius();
    }
    case AcGe::kNurbCurve2d: {
      const auto& x = static_cast<const AcGeNurbCurve2d&>(a);
      const auto& y = static_cast<const AcGeNurbCurve2d&>(b);
      return x.degree() == y.degree() && x.knots().values() == y.knots().values() &&
             x.controlPoints() == y.controlPoints() && x.weights() == y.weights();
    }
    default:
      return false;
  }
}

// The parameter of the point of c within tol of p, if any.
bool pointOn(const AcGeCurve2d& c, const AcGePoint2d& p, double tol, double& t) {
  if (!c.box().contains(p, tol)) return false;
  if (c.kind() == AcGe::kLineSeg2d) {
    t = c.closestParam(p);
    return c.evalPoint(t).distanceTo(p) <= tol;
  }
  if (c.kind() == AcGe::kCircArc2d) {
    // Off the circle is off the arc; no angles needed for that.
    const auto& a = static_cast<const AcGeCircArc2d&>(c);
    const double r = p.distanceTo(a.center());
    if (std::fabs(r - a.radius()) > tol) return false;
    t = a.closestParam(p);
    return a.evalPoint(t).distanceTo(p) <= tol;
  }
  return ge::nearParam(c, p, tol, t);
}

// ---- lines ----

void lineLine(const AcGeLineSeg2d& A, const AcGeLineSeg2d& B, double tol, const Emit& emit) {
  const AcGePoint2d As = A.startPoint(), Ae = A.endPoint(), Bs = B.startPoint(), Be = B.endPoint();
  const double a0 = A.startParam(), a1 = A.endParam(), b0 = B.startParam(), b1 = B.endParam();
  const AcGeVector2d u = Ae - As, v = Be - Bs;
  const double lu = u.length(), lv = v.length();
  const double hBs = u.crossProduct(Bs - As) / lu, hBe = u.crossProduct(Be - As) / lu;
  const double hAs = v.crossProduct(As - Bs) / lv, hAe = v.crossProduct(Ae - Bs) / lv;
  const bool collinear = (std::fabs(hBs) <= tol && std::fabs(hBe) <= tol) || (std::fabs(hAs) <= tol && std::fabs(hAe) <= tol);
  if (collinear) {
    // The overlap along A, each end with its exact parameter on the curve it comes from.
    const double lu2 = lu * lu;
    const double sBs = (Bs - As).dotProduct(u) / lu2, sBe = (Be - As).dotProduct(u) / lu2;
    struct End {
      double sigma, ta, tb;
    };
    const bool bForward = sBs <= sBe;
    const double sMin = bForward ? sBs : sBe, sMax = bForward ? sBe : sBs;
    const double tAtMin = bForward ? b0 : b1, tAtMax = bForward ? b1 : b0;
    End lo, hi;
    if (sMin > 0.0)
      lo = {sMin, a0 + sMin * (a1 - a0), tAtMin};
    else
      lo = {0.0, a0, B.closestParam(As)};
    if (sMax < 1.0)
      hi = {sMax, a0 + sMax * (a1 - a0), tAtMax};
    else
      hi = {1.0, a1, B.closestParam(Ae)};
    const double len = (hi.sigma - lo.sigma) * lu;
    if (len > tol) {
      emit(clampTo(A, lo.ta), lo.tb, A.evalPoint(clampTo(A, lo.ta)));
      emit(clampTo(A, hi.ta), hi.tb, A.evalPoint(clampTo(A, hi.ta)));
    } else if (len >= -tol) {
      emit(clampTo(A, lo.ta), lo.tb, A.evalPoint(clampTo(A, lo.ta)));
    }
    return;
  }
  const double den = u.crossProduct(v);
  if (den == 0.0) return;
  const AcGeVector2d w = Bs - As;
  const double sig = w.crossProduct(v) / den, tau = w.crossProduct(u) / den;
  if (sig >= 0.0 && sig <= 1.0 && tau >= 0.0 && tau <= 1.0)
    emit(a0 + sig * (a1 - a0), b0 + tau * (b1 - b0), As + u * sig);
}

// ---- circles ----

// The crossing of the line through P along u (fraction sigma) with the circle,
// as up to two fractions; one when tangent within tol.
int lineCircleFractions(const AcGePoint2d& P, const AcGeVector2d& u, const AcGePoint2d& c, double r, double tol,
                        double* sig) {
  // With h the distance from c to the line, h^2 = cr^2 / |u|^2: compared
  // squared, so the common miss needs no root and no division.
  const double lu2 = u.lengthSqrd();
  const AcGeVector2d w = c - P;
  const double cr = u.crossProduct(w), cr2 = cr * cr;
  const double hi = r + tol;
  if (cr2 > hi * hi * lu2) return 0;
  const double lo = r - tol;
  const double foot = w.dotProduct(u) / lu2;  // of the perpendicular from c
  if (lo <= 0.0 || cr2 >= lo * lo * lu2) {
    sig[0] = foot;  // tangent within tol
    return 1;
  }
  const double k = std::sqrt(r * r * lu2 - cr2) / lu2;
  sig[0] = foot - k;
  sig[1] = foot + k;
  return 2;
}

void lineArc(const AcGeLineSeg2d& A, const AcGeCircArc2d& B, double tol, const Emit& emit) {
  const AcGePoint2d As = A.startPoint(), Ae = A.endPoint();
  const AcGeVector2d u = Ae - As;
  double sig[2];
  const int n = lineCircleFractions(As, u, B.center(), B.radius(), tol, sig);
  const double a0 = A.startParam(), a1 = A.endParam();
  for (int i = 0; i < n; ++i) {
    if (sig[i] < 0.0 || sig[i] > 1.0) continue;
    const AcGePoint2d p = As + u * sig[i];
    if (!B.mayContainDirection(p - B.center())) continue;
    const double th = B.angleParam(p - B.center());
    if (th > B.endAng()) continue;
    // On the line the point is exact; a tangent point moves onto the circle.
    emit(a0 + sig[i] * (a1 - a0), th, n == 1 ? B.evalPoint(th) : p);
  }
}

// The ends of a line and an arc that touch the other within tol, by formula
// (the general end-point pass would ask for closest points).
void lineArcEnds(const AcGeLineSeg2d& A, const AcGeCircArc2d& B, double tol, const Emit& emit) {
  const AcGeCurveCurveInt2d& out = emit.out;
  auto known = [&](const AcGePoint2d& p) {
    for (int i = 0; i < out.numIntPoints(); ++i) {
      const double dx = out.at(i).x - p.x, dy = out.at(i).y - p.y;
      if (dx * dx + dy * dy <= tol * tol) return true;
    }
    return false;
  };
  const AcGePoint2d As = A.startPoint();
  const AcGeVector2d u = A.endPoint() - As;
  const double a0 = A.startParam(), a1 = A.endParam();
  const double r = B.radius();
  const double lo = std::max(0.0, r - tol), hi = r + tol;
  for (int end = 0; end < 2; ++end) {
    const AcGePoint2d& p = end == 0 ? As : A.endPoint();
    const double d2 = (p - B.center()).lengthSqrd();
    if (d2 < lo * lo || d2 > hi * hi) continue;
    if (known(p)) continue;
    const double th = B.closestParam(p);
    if (B.evalPoint(th).distanceTo(p) <= tol) emit(end == 0 ? a0 : a1, th, p);
  }
  if (B.isFullCircle()) return;
  const double uu = u.lengthSqrd();
  for (int end = 0; end < 2; ++end) {
    const AcGePoint2d& p = end == 0 ? B.startPoint() : B.endPoint();
    const double f = uu > 0.0 ? std::clamp((p - As).dotProduct(u) / uu, 0.0, 1.0) : 0.0;
    if ((As + u * f - p).lengthSqrd() > tol * tol || known(p)) continue;
    emit(a0 + f * (a1 - a0), end == 0 ? B.startAng() : B.endAng(), p);
  }
}

// Overlap of two stretches of one circle (or ellipse): A's range [a0, a1] and
// B's range given in A's parameters as [b0, b1] (b1 - b0 <= 2 pi). Emits the
// ends of each overlapping stretch, mapping A's parameter to B's by toB.
template <class ToB>
void circularOverlap(const AcGeCurve2d& A, double b0, double b1, double tol, ToB toB, const Emit& emit) {
  const double a0 = A.startParam(), a1 = A.endParam();
  const double k = std::floor((b0 - a0) / kTwoPi);
  b0 -= k * kTwoPi;  // now in [a0, a0 + 2 pi)
  b1 -= k * kTwoPi;
  // B once round earlier may reach into A's start. Ends that only touch
  // within tol are found by the end-point pass.
  double lo[2], hi[2];
  int n = 0;
  for (double shift : {-kTwoPi, 0.0}) {
    const double l = std::max(a0, b0 + shift), h = std::min(a1, b1 + shift);
    if (h >= l) {
      lo[n] = l;
      hi[n] = h;
      ++n;
    }
  }
  const double eps = 1e-12 * std::max(1.0, std::fabs(a0) + std::fabs(a1));
  if (n == 2 && hi[0] >= lo[1] - eps) {  // they meet: one stretch
    hi[0] = std::max(hi[0], hi[1]);
    n = 1;
  }
  const bool fullA = a1 - a0 >= kTwoPi;
  if (fullA && n >= 1 && lo[0] <= a0 + eps && hi[n - 1] >= a1 - eps) {
    if (n == 1) return;  // all the way round: no ends
    // The second stretch runs on across A's seam into the first.
    const double s = lo[1], e = hi[0];
    lo[0] = s;
    hi[0] = e;
    n = 1;
  }
  for (int i = 0; i < n; ++i) {
    const AcGePoint2d p = A.evalPoint(lo[i]), q = A.evalPoint(hi[i]);
    emit(lo[i], toB(lo[i]), p);
    if (p.distanceTo(q) > tol) emit(hi[i], toB(hi[i]), q);
  }
}

// B's parameter for A's parameter th, when B(t) = A(sigma t + delta).
double mapBack(const AcGeCurve2d& B, double th, double sigma, double delta) {
  double t = sigma * (th - delta);
  const double b0 = B.startParam();
  t = b0 + std::fmod(t - b0, kTwoPi);
  if (t < b0) t += kTwoPi;
  if (t > B.endParam()) {
    // Past the end: the nearer of the end and the start (one turn on).
    t = (t - B.endParam() <= b0 + kTwoPi - t) ? B.endParam() : b0;
  }
  return t;
}

void arcArc(const AcGeCircArc2d& A, const AcGeCircArc2d& B, double tol, const Emit& emit) {
  const AcGePoint2d c1 = A.center(), c2 = B.center();
  const double r1 = A.radius(), r2 = B.radius();
  const AcGeVector2d dc = c2 - c1;
  const double d = dc.length();
  if (d <= tol && std::fabs(r1 - r2) <= tol) {
    // One circle: B(t) = A(sigma t + delta).
    const double delta = A.angleParam(B.refVec()) - A.startAng();
    const double sigma = A.isClockWise() == B.isClockWise() ? 1.0 : -1.0;
    double lo = sigma * B.startAng() + delta, hi = sigma * B.endAng() + delta;
    if (lo > hi) std::swap(lo, hi);
    circularOverlap(A, lo, hi, tol, [&](double th) { return mapBack(B, th, sigma, delta); }, emit);
    return;
  }
  if (d <= tol) return;  // concentric, apart
  if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return;
  // Worked from the smaller circle, with d^2 - R^2 as (d - R)(d + R): a
  // huge circle (a nearly straight three-point arc) would otherwise cancel
  // away the digits of the small one.
  const bool fromA = r1 <= r2;
  const AcGePoint2d cs = fromA ? c1 : c2;
  const double rs = fromA ? r1 : r2, rl = fromA ? r2 : r1;
  const AcGeVector2d e = (fromA ? dc : -dc) / d;  // from the small circle's centre to the large one's
  // Distance from the small centre, along e, to the chord of the crossings.
  const double a = ((d - rl) * (d + rl) + rs * rs) / (2.0 * d);
  AcGePoint2d pts[2];
  int n;
  if (std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol) {
    // Tangent: the point on the line of centres.
    pts[0] = cs + e * (a >= 0.0 ? rs : -rs);
    n = 1;
  } else {
    const double h = std::sqrt(std::max(0.0, (rs - a) * (rs + a)));
    const AcGePoint2d m = cs + e * a;
    const AcGeVector2d off = e.perpVector() * h;
    pts[0] = m - off;
    pts[1] = m + off;
    n = pts[0].distanceTo(pts[1]) <= tol ? 1 : 2;
  }
  for (int i = 0; i < n; ++i) {
    const double ta = A.angleParam(pts[i] - c1);
    if (ta > A.endAng()) continue;
    const double tb = B.angleParam(pts[i] - c2);
    if (tb > B.endAng()) continue;
    emit(ta, tb, pts[i]);
  }
}

// ---- ellipses ----

// A circular ellipse seen as the arc it is (same parameters).
AcGeCircArc2d asArc(const AcGeEllipArc2d& E) {
  return AcGeCircArc2d(E.center(), 0.5 * (E.majorRadius() + E.minorRadius()), E.startAng(), E.endAng(),
                       E.majorAxis(), E.isClockWise());
}

void lineEllipse(const AcGeLineSeg2d& A, const AcGeEllipArc2d& E, double tol, const Emit& emit) {
  const double ra = E.majorRadius(), rb = E.minorRadius();
  const AcGePoint2d As = A.startPoint(), Ae = A.endPoint();
  const AcGeVector2d U = E.majorAxis(), V = E.minorAxis();
  // In the frame where E is the unit circle.
  auto toUnit = [&](const AcGePoint2d& p) {
    const AcGeVector2d w = p - E.center();
    return AcGePoint2d(w.dotProduct(U) / ra, w.dotProduct(V) / rb);
  };
  const AcGePoint2d P = toUnit(As);
  const AcGeVector2d u = toUnit(Ae) - P;
  const double lu2 = u.lengthSqrd();
  if (!(lu2 > 0.0)) return;
  const double sf = -P.asVector().dotProduct(u) / lu2;
  const AcGePoint2d foot = P + u * sf;
  const double h = foot.asVector().length();
  const AcGeVector2d dirLine = Ae - As;
  const double a0 = A.startParam(), a1 = A.endParam();
  auto emitAt = [&](double sig, double th, const AcGePoint2d& pt) {
    if (sig < 0.0 || sig > 1.0) return;
    double t = E.startAng() + std::fmod(th - E.startAng(), kTwoPi);
    if (t < E.startAng()) t += kTwoPi;
    if (t > E.endAng()) return;
    emit(a0 + sig * (a1 - a0), t, pt);
  };
  // The ellipse point whose tangent is parallel to the line is nearest to it
  // (or deepest beyond it): tangency is decided by that real distance.
  double thf = h > 0.0 ? std::atan2(foot.y, foot.x) : 0.0;
  const AcGePoint2d ef = E.evalPoint(thf);
  const double gap = std::fabs(dirLine.crossProduct(ef - As)) / dirLine.length();
  if (gap <= tol) {
    // Tangent: where the line is nearest to that point.
    const double sig = (ef - As).dotProduct(dirLine) / dirLine.lengthSqrd();
    emitAt(sig, thf, ef);
    return;
  }
  if (h >= 1.0) return;
  const double k = std::sqrt(std::max(0.0, (1.0 - h) * (1.0 + h)) / lu2);
  for (double sig : {sf - k, sf + k}) {
    const AcGePoint2d q = P + u * sig;
    emitAt(sig, std::atan2(q.y, q.x), As + dirLine * sig);
  }
}

// Two ellipses that are one: B(t) = A(sigma t + delta), or false.
bool sameEllipse(const AcGeEllipArc2d& A, const AcGeEllipArc2d& B, double tol, double& sigma, double& delta) {
  if (A.center().distanceTo(B.center()) > tol || std::fabs(A.majorRadius() - B.majorRadius()) > tol ||
      std::fabs(A.minorRadius() - B.minorRadius()) > tol)
    return false;
  // The axes must agree to within tol at the rim.
  const double ang = tol / std::max(A.majorRadius(), 1e-300);
  const AcGeVector2d ua = A.majorAxis(), ub = B.majorAxis();
  const bool sameU = (ua - ub).length() <= ang, oppU = (ua + ub).length() <= ang;
  if (!sameU && !oppU) return false;
  const bool sameV = A.minorAxis().dotProduct(B.minorAxis()) > 0.0;
  if (sameU) {
    sigma = sameV ? 1.0 : -1.0;
    delta = 0.0;
  } else {
    sigma = sameV ? -1.0 : 1.0;
    delta = std::numbers::pi;
  }
  return true;
}

}  // namespace

void AcGeCurveCurveInt2d::add(double t1, double t2, const AcGePoint2d& p) {
  if (m_count < kInline)
    m_inline[static_cast<std::size_t>(m_count)] = {t1, t2, p.x, p.y};
  else
    m_more.push_back({t1, t2, p.x, p.y});
  ++m_count;
}

void AcGeCurveCurveInt2d::erase(int i) {
  for (int k = i; k + 1 < m_count; ++k) at(k) = at(k + 1);
  --m_count;
  if (m_count >= kInline) m_more.pop_back();
}

AcGeCurveCurveInt2d& AcGeCurveCurveInt2d::set(const AcGeCurve2d& c1, const AcGeCurve2d& c2, const AcGeTol& tol) {
  m_c1 = &c1;
  m_c2 = &c2;
  m_tol = tol;
  clear();
  if (!c1.hasFiniteData() || !c2.hasFiniteData()) return *this;
  const double t = std::isfinite(tol.equalPoint()) ? std::max(0.0, tol.equalPoint()) : 0.0;
  // A line's box is made when asked: once each here.
  const AcGeBox2d box1 = c1.box(), box2 = c2.box();
  if (!box1.overlaps(box2, t)) return *this;

  if (sameCurve(c1, c2)) {
    // Only NURBS curves can cross themselves.
    if (c1.type() == AcGe::kNurbCurve2d && !c1.isPointLike()) ge::intersectBySubdivision(c1, c1, t, true, *this);
    return *this;
  }
  if (c1.isPointLike() || c2.isPointLike()) {
    const bool firstIsPoint = c1.isPointLike();
    const AcGeCurve2d& pt = firstIsPoint ? c1 : c2;
    const AcGeCurve2d& other = firstIsPoint ? c2 : c1;
    double tt;
    if (pointOn(other, pt.startPoint(), t, tt)) {
      if (firstIsPoint)
        add(c1.startParam(), tt, c1.startPoint());
      else
        add(tt, c2.startParam(), c2.startPoint());
    }
    return *this;
  }

  const AcGe::EntityId k1 = c1.kind(), k2 = c2.kind();
  auto rank = [](AcGe::EntityId k) {
    switch (k) {
      case AcGe::kLineSeg2d: return 0;
      case AcGe::kCircArc2d: return 1;
      case AcGe::kEllipArc2d: return 2;
      default: return 3;
    }
  };
  // Order the pair so the simpler kind comes first.
  const bool swapped = rank(k1) > rank(k2);
  const AcGeCurve2d& A = swapped ? c2 : c1;
  const AcGeCurve2d& B = swapped ? c1 : c2;
  const Emit emit{*this, swapped};
  const int ra = rank(A.kind()), rb = rank(B.kind());
  bool analytic = true;
  bool endsDone = false;
  if (ra == 0 && rb == 0) {
    lineLine(static_cast<const AcGeLineSeg2d&>(A), static_cast<const AcGeLineSeg2d&>(B), t, emit);
  } else if (ra == 0 && rb == 1) {
    lineArc(static_cast<const AcGeLineSeg2d&>(A), static_cast<const AcGeCircArc2d&>(B), t, emit);
    lineArcEnds(static_cast<const AcGeLineSeg2d&>(A), static_cast<const AcGeCircArc2d&>(B), t, emit);
    endsDone = true;
  } else if (ra == 1 && rb == 1) {
    arcArc(static_cast<const AcGeCircArc2d&>(A), static_cast<const AcGeCircArc2d&>(B), t, emit);
  } else if (rb == 2 && ra <= 2) {
    const auto& E = static_cast<const AcGeEllipArc2d&>(B);
    const AcGeTol tt(t, t);
    const bool flat = !(E.minorRadius() > t) || !(E.majorRadius() > t);
    if (E.isCircular(tt) && !flat) {
      const AcGeCircArc2d eb = asArc(E);
      if (ra == 0) {
        lineArc(static_cast<const AcGeLineSeg2d&>(A), eb, t, emit);
      } else if (ra == 1) {
        arcArc(static_cast<const AcGeCircArc2d&>(A), eb, t, emit);
      } else {
        const auto& EA = static_cast<const AcGeEllipArc2d&>(A);
        if (EA.isCircular(tt) && EA.minorRadius() > t)
          arcArc(asArc(EA), eb, t, emit);
        else
          analytic = false;
      }
    } else if (ra == 0 && !flat) {
      lineEllipse(static_cast<const AcGeLineSeg2d&>(A), E, t, emit);
    } else if (ra == 2 && !flat) {
      double sigma, delta;
      const auto& EA = static_cast<const AcGeEllipArc2d&>(A);
      if (sameEllipse(EA, E, t, sigma, delta)) {
        double lo = sigma * E.startAng() + delta, hi = sigma * E.endAng() + delta;
        if (lo > hi) std::swap(lo, hi);
        circularOverlap(EA, lo, hi, t, [&](double th) { return mapBack(E, th, sigma, delta); }, emit);
      } else {
        analytic = false;
      }
    } else {
      analytic = false;
    }
  } else {
    analytic = false;
  }
  if (!analytic) ge::intersectBySubdivision(c1, c2, t, false, *this);

  // Ends that touch the other curve within the tolerance count, once. The
  // seam of a closed curve is no end. (Subdivision finds such touches itself.)
  for (int which = 0; which < 2 && analytic && !endsDone; ++which) {
    const AcGeCurve2d& X = which == 0 ? c1 : c2;
    const AcGeCurve2d& Y = which == 0 ? c2 : c1;
    const AcGeBox2d& yBox = which == 0 ? box2 : box1;
    if (X.kind() != AcGe::kLineSeg2d && !X.isPointLike()) {
      const double dx = X.startPoint().x - X.endPoint().x, dy = X.startPoint().y - X.endPoint().y;
      if (dx * dx + dy * dy <= t * t) continue;
    }
    for (int end = 0; end < 2; ++end) {
      const double tx = end == 0 ? X.startParam() : X.endParam();
      const AcGePoint2d& p = end == 0 ? X.startPoint() : X.endPoint();
      // Cheap first: most ends are nowhere near the other curve.
      if (!yBox.contains(p, t)) continue;
      bool known = false;
      for (int i = 0; i < m_count && !known; ++i) {
        const double dx = at(i).x - p.x, dy = at(i).y - p.y;
        known = dx * dx + dy * dy <= t * t;
      }
      if (known) continue;
      double ty;
      if (!pointOn(Y, p, t, ty)) continue;
      if (which == 0)
        add(tx, ty, p);
      else
        add(ty, tx, p);
    }
  }

  if (m_count == 0) return *this;
  // In order along the first curve; points that are one (within tol, at
  // nearly the same parameters) count once.
  for (int i = 1; i < m_count; ++i) {
    const Record x = at(i);
    int j = i - 1;
    while (j >= 0 && at(j).t1 > x.t1) {
      at(j + 1) = at(j);
      --j;
    }
    at(j + 1) = x;
  }
  const double span1 = std::max(c1.endParam() - c1.startParam(), 1e-300);
  const double span2 = std::max(c2.endParam() - c2.startParam(), 1e-300);
  for (int i = 1; i < m_count;) {
    const Record& p = at(i - 1);
    const Record& q = at(i);
    const bool same = p.point().distanceTo(q.point()) <= t &&
                      (std::fabs(p.t1 - q.t1) <= 1e-6 * span1 || std::fabs(p.t2 - q.t2) <= 1e-6 * span2 ||
                       std::fabs(std::fabs(p.t2 - q.t2) - span2) <= 1e-6 * span2);
    if (same)
      erase(i);
    else
      ++i;
  }
  for (int i = 0; i < m_count; ++i) {
    Record& r = at(i);
    r.t1 = clampTo(c1, r.t1);
    r.t2 = clampTo(c2, r.t2);
  }
  return *this;
}
