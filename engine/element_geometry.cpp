/*
 * Turns an element's curve into points, intersection parameters, new pieces and enclosing
 * segments. Work runs in curve parameters: intersections and extreme points give parameter lists,
 * which splitting limits to the curve's interval, sorts and thins by a tolerance before it makes
 * pieces. Lines and circles are rebuilt from points, while other kinds are cut as host curves when
 * linked and as 2D curves when not. The pieces go to the caller's ElementList and the split
 * element keeps its own curve. Many operations return StatusOk with nothing added, so the output
 * rather than the status tells whether there was a result.
 */
#include "engine/element_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/approximation.h"
#include "engine/element_list.h"
#include "engine/host_curve.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/messages.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/vector3d.h"
#include "platform/win/debug_output.h"

// Held around HostSplit in SplitHostCurve, so host curves are split there by one thread at a time;
// the parameter and point queries in this code run without it.
boost::mutex HostCurveLock;

namespace {

constexpr double kPi = std::numbers::pi;

AcGeInterval IntervalOf(const AcGeCurve2d& curve) {
  AcGeInterval iv(AcGeInterval::kDefaultTolerance);
  curve.getInterval(iv);
  return iv;
}

// Counter-clockwise angle about +Z from a to b, in [0, 2 pi).
double CcwAngle(const AcGeVector2d& a, const AcGeVector2d& b) {
  // The reference axis gives the angle a direction. From (1, 0) to (0, -1) the result is 3 pi / 2,
  // where an undirected angle would be pi / 2.
  return AcGeVector3d(a.x, a.y, 0.0).angleTo(AcGeVector3d(b.x, b.y, 0.0), AcGeVector3d::kZAxis);
}

AcGePoint3d To3d(const AcGePoint2d& p) { return {p.x, p.y, 0.0}; }

// Drops the parameters that cannot cut the curve: outside its interval or not
// numbers. A cut there would stretch a piece beyond the curve.
void KeepParamsInside(ParamList& params, double lower, double upper) {
  // Written as a negated "inside" test because a comparison with NaN is false, so NaN is removed
  // too. Cuts exactly on a bound stay; later steps deal with them.
  params.remove_if([lower, upper](double p) { return !(p >= lower && p <= upper); });
}

}  // namespace

// An element without samples leaves the caller's points as they were, not cleared, and still
// returns StatusOk.
int CTndElement::GetSamplePoints(std::deque<AcGePoint2d>& points) const {
  if (GetSamples().empty()) return StatusOk;
  points.clear();
  for (const CTndSample& s : GetSamples()) points.push_back(s.m_Point);
  return StatusOk;
}

bool CTndElement::IsInteriorParam(double param) const {
  if (!m_Curve) return false;
  // On a closed curve the seam is not an end, so a cut is accepted anywhere, even at the bounds.
  if (IsClosed()) return true;
  const AcGeInterval iv = IntervalOf(*m_Curve);
  return iv.lowerBound() + m_ParamTol < param && param < iv.upperBound() - m_ParamTol;
}

// The sweep is taken from the end points about the centre, not from the parameters. A
// counter-clockwise quarter circle has a = pi / 2 and bulge tan(pi / 8), about 0.414.
double CTndElement::GetBulge() const {
  if (m_Type != ArcType || !m_Curve) return 0.0;
  std::deque<AcGePoint2d> ends;
  GetEndPoints(ends);
  if (ends.size() < 2) return 0.0;
  const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
  // For a clockwise quarter from (0, 1) to (1, 0) about the origin, a is 3 pi / 2, the sweep is 2
  // pi - a = pi / 2 and the bulge about -0.414. With a = 0 the formula would reach tan(pi / 2), so
  // 0 is returned instead.
  const double a = CcwAngle(ends.front() - arc.center(), ends.back() - arc.center());
  // A clockwise arc (a three-point arc through points that turn clockwise)
  // sweeps the other way round: its bulge is negative.
  if (arc.isClockWise()) return a > 0.0 ? -std::tan((2.0 * kPi - a) / 4.0) : 0.0;
  return std::tan(a / 4.0);
}

// Returns StatusOk in every case; without a curve, or when the host cannot answer, the point is
// (0, 0).
int CTndElement::GetMidPoint(AcGePoint2d& point) const {
  point = AcGePoint2d(0.0, 0.0);
  if (!m_Curve) return StatusOk;
  if (m_Linked) {
    const AcRxObject* host = *SourcePosition();
    double startParam = 0.0, endParam = 0.0;
    HostParams(host, startParam, endParam);
    bool ok = false;
    AcGePoint2d p;
    // Equal knot steps are not equal lengths on a spline, so its middle is found by distance: the
    // length up to the end parameter is halved and turned back into a parameter. The other kinds
    // take the mean parameter, which on an ellipse is the middle eccentric angle and in general
    // not half the length.
    if (m_Type == SplineType) {
      double length = 0.0, param = 0.0;
      ok = HostDistAtParam(host, endParam, length) && HostParamAtDist(host, 0.5 * length, param) &&
           HostPointAtParam(host, param, p);
    } else {
      ok = HostPointAtParam(host, 0.5 * (startParam + endParam), p);
    }
    if (ok) {
      point = p;
    } else {
      char text[160];
      std::snprintf(text, sizeof text, "\nMidPoint Error 2. StartParam: %f, EndParam: %f", startParam, endParam);
      OutputDebugStringA(text);
    }
    return StatusOk;
  }
  const AcGeInterval iv = IntervalOf(*m_Curve);
  const double param = m_Type == SplineType
                           ? m_Curve->paramAtLength(iv.lowerBound(), 0.5 * m_Length, true,
                                                    AcGeContext::gTol.equalPoint())
                           : 0.5 * (iv.lowerBound() + iv.upperBound());
  point = m_Curve->evalPoint(param);
  return StatusOk;
}

int CTndElement::GetDivisionPoints(double step, DivisionPointMap& points) const {
  points.clear();
  std::vector<double> params;
  DivideByLength(step, params);
  // The parameters come in ascending order, so each insertion belongs at the end and the hint
  // spares the search.
  for (double p : params) points.emplace_hint(points.end(), p, To3d(GetPointAtParam(p)));
  return StatusOk;
}

// The result is read as a closed polyline, so the last vertex's bulge belongs to the segment back
// to the first.
int CTndElement::GetExtremePoints(VertexList& vertices) const {
  vertices.clear();
  if ((m_Type == ArcType || m_Type == CircleType) && m_Curve) {
    const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
    const AcGePoint2d& c = arc.center();
    // Bulge 1 is tan(pi / 4), a half circle, so two vertices describe the full circle. An arc
    // gives its whole circle here too, not its own ends.
    vertices.push_back({AcGePoint2d(c.x - arc.radius(), c.y), 1.0});
    vertices.push_back({AcGePoint2d(c.x + arc.radius(), c.y), 1.0});
    return StatusOk;
  }
  if (!IsClosed()) return StatusOk;
  if (GetSamples().empty()) {
    ShowWarningBox(L"\nError 22-11-09");
    return StatusOk;
  }
  for (const CTndSample& s : GetSamples()) vertices.push_back({s.m_Point, 0.0});
  return StatusOk;
}

bool CTndElement::IntersectWith(const CTndElement& other, ParamList& own, ParamList& others) const {
  if (m_Type == PointType) {
    ShowWarningBox(L"Critical elemental error!");
    return false;
  }
  if (!m_Curve) return false;
  if (other.m_Type == PointType) {
    if (!other.GetPoint()) return false;
    // Against a point element only own receives a parameter, and others stays as it was. The
    // closest curve point is used at any distance, so the caller decides beforehand whether the
    // point is near enough.
    const AcGePoint2d closest = m_Curve->closestPointTo(*other.GetPoint(), AcGeContext::gTol);
    own.push_back(m_Curve->paramOf(closest, AcGeContext::gTol));
    return true;
  }
  if (!other.m_Curve) return false;
  const AcGeCurveCurveInt2d intersections(*m_Curve, *other.m_Curve, AcGeContext::gTol);
  const int n = intersections.numIntPoints();
  if (n <= 0) return false;
  // Both lists grow in step, so the i-th parameter added to own and the i-th added to others
  // describe the same intersection. The order along the curve is not guaranteed; splitting sorts.
  for (int i = 0; i < n; ++i) {
    double p1 = 0.0, p2 = 0.0;
    intersections.getIntParams(i, p1, p2);
    own.push_back(p1);
    others.push_back(p2);
  }
  return true;
}

bool CTndElement::SplitAtExtreme(ElementList& pieces) const {
  if (!m_Curve) return false;
  if (m_Type == ArcType) {
    const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
    // The leftmost point of the full circle. It may lie off the arc or at one of its ends, and
    // then there is nothing to split.
    const AcGePoint2d left(arc.center().x - arc.radius(), arc.center().y);
    if (!m_Curve->isOn(left, ElementTolerance)) return false;
    const double param = m_Curve->paramOf(left, ElementTolerance);
    if (!IsInteriorParam(param)) return false;
    ParamList params{param};
    return SplitAtParams(params, pieces) == StatusOk;
  }
  if (m_Type != SplineType && m_Type != EllipseType) return false;
  if (IsClosed() || GetSampleTree().empty()) return false;
  // The cut goes to the sample nearest the upper left corner of the box. If that is the first or
  // last sample, thinning leaves no interior cut, SplitAtParams fails and the result is false.
  const AcGePoint2d corner(MinX(m_Box), MaxY(m_Box));
  std::vector<SampleTreeValue> nearest;
  GetSampleTree().query(boost::geometry::index::nearest(corner, 1), std::back_inserter(nearest));
  if (nearest.empty()) return false;
  ParamList params{GetSamples()[nearest.front().second].m_Param};
  return SplitAtParams(params, pieces) == StatusOk;
}

// Replaces an element that is small against the fuzz values by points. An empty list together with
// StatusOk means it was not collapsed.
int CTndElement::CollapseToPoints(PointList& points) const {
  points.clear();
  switch (m_Type) {
    case PointType:
      if (const AcGePoint2d* point = GetPoint()) points.push_back(*point);
      return StatusOk;
    case ArcType: {
      if (!m_Curve) return StatusOk;
      const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
      AcGePoint2d mid;
      GetMidPoint(mid);
      // The negated comparisons also send a NaN length or radius to the single middle point.
      if (!(m_Length > m_SubFuzz) || !(arc.radius() > m_SubFuzz)) {
        points.push_back(mid);
        return StatusOk;
      }
      std::deque<AcGePoint2d> ends;
      GetEndPoints(ends);
      // The order is middle, start, end, not the order along the arc.
      if (ends.size() == 2 && mid.distanceTo(ends.front()) <= m_MainFuzz) {
        points.push_back(mid);
        points.push_back(ends.front());
        points.push_back(ends.back());
      }
      return StatusOk;
    }
    case CircleType: {
      if (!m_Curve) return StatusOk;
      const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
      // Quarter points of a circle lie radius x sqrt(2) apart, so four points are used only if
      // neighbours are within m_MainFuzz. DivideIntoPoints(4) gives five points, as the upper
      // bound of a full circle is its start again.
      if (arc.radius() <= m_ElementalFuzz) {
        points.push_back(arc.center());
      } else if (m_MainFuzz >= arc.radius() * std::numbers::sqrt2) {
        DivideIntoPoints(4, points);
        if (!points.empty()) points.pop_back();  // the repeat of the first
      }
      return StatusOk;
    }
    default: {
      if (!m_Curve) return StatusOk;
      double length = m_Length;
      if (length <= m_ElementalFuzz) {
        AcGePoint2d mid;
        GetMidPoint(mid);
        points.push_back(mid);
        return StatusOk;
      }
      // A closed curve folds back on itself, so it may be up to five times m_MainFuzz long. With
      // m_MainFuzz 1 and length 4.5, the test value is 0.9 and the curve becomes points 0.5 apart.
      if (IsClosed()) length *= 0.2;
      if (length <= m_MainFuzz) PointsAtSpacing(m_MainFuzz * 0.5, points);
      return StatusOk;
    }
  }
}

// Adds to the map without clearing it, and emplace leaves a key that is already there unchanged,
// so the caller passes an empty map to get the full set of points.
int CTndElement::DiscretiseCircle(IndexedPointMap& points) const {
  if ((m_Type != ArcType && m_Type != CircleType) || !m_Curve) return StatusOk;
  std::unique_ptr<CTndElement> temporary;
  const CTndElement* circle = this;
  // An arc is replaced by a temporary element of its full circle, which lives until the points
  // have been read and leaves this element untouched.
  if (m_Type == ArcType) {
    const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
    temporary = std::make_unique<CTndElement>(new AcGeCircArc2d(arc.center(), arc.radius()), CircleType);
    if (temporary->m_Invalid) return StatusOk;
    circle = temporary.get();
  }
  double step = m_DivPolygonLength;
  // Keeps at least three divisions so that the points span an area: with m_DivPolygonLength 10 and
  // length 24, the step becomes 8.
  if (circle->m_Length < 3.0 * m_DivPolygonLength) step = circle->m_Length / 3.0;
  std::vector<double> params;
  circle->DivideByLength(step, params);
  int key = 0;
  for (double p : params) points.emplace(key++, To3d(circle->GetPointAtParam(p)));
  return StatusOk;
}

// Appends n + 1 points at equal parameter steps, both bounds included, so a closed curve gets its
// start twice. An n of 1 or less, or an empty interval, gives just the two bounds.
int CTndElement::DivideIntoPoints(int n, PointList& points) const {
  if (!m_Curve) return StatusOk;
  const AcGeInterval iv = IntervalOf(*m_Curve);
  const double lower = iv.lowerBound(), b = iv.length();
  points.push_back(m_Curve->evalPoint(lower));
  if (b > 0.0)
    for (int k = 1; k < n; ++k) points.push_back(m_Curve->evalPoint(lower + k * b / n));
  points.push_back(m_Curve->evalPoint(iv.upperBound()));
  return StatusOk;
}

int CTndElement::PointsAtSpacing(double spacing, PointList& points) const {
  if (!m_Curve) return StatusOk;
  // The spacing is adjusted so that a whole number of steps fits: length 10 at spacing 3 rounds to
  // n = 3 and a step of 3.33.
  double n = std::floor(m_Length / spacing + 0.5);
  // Catches a curve shorter than half the spacing and also NaN from 0 / 0; the cap below catches
  // an infinite count from a zero spacing.
  if (!(n >= 1.0)) n = 1.0;
  n = std::min(n, static_cast<double>(MaxDivisionCount));
  std::vector<double> params;
  DivideByLength(m_Length / n, params);
  for (double p : params) points.push_back(m_Curve->evalPoint(p));
  return StatusOk;
}

// Sorts the list and keeps the first of parameters closer than the tolerance. The first and last
// always survive, which SplitAtParams relies on when it frames the cuts with the curve's bounds.
int ThinOutParams(const AcGeCurve2d& /*curve*/, ParamList& params, double tolerance) {
  if (params.empty()) return StatusFailed;
  params.sort();
  auto p = params.begin();
  auto q = std::next(p);
  while (q != params.end()) {
    if (*q - *p < tolerance) {
      if (std::next(q) != params.end()) {
        q = params.erase(q);
        continue;
      }
      // The last parameter is too close to the one kept before it, so that one goes instead: 0,
      // 9.95, 10 with tolerance 0.1 becomes 0, 10. If the one before is the first, both stay.
      if (p != params.begin()) params.erase(p);
      break;
    }
    p = q;
    ++q;
  }
  return StatusOk;
}

int CTndElement::ThinCircleCuts(ParamList& params, DroppedCutList* dropped) const {
  if (m_Type != CircleType || !m_Curve) return StatusFailed;
  const AcGeInterval iv = IntervalOf(*m_Curve);
  const double lower = iv.lowerBound(), upper = iv.upperBound();
  KeepParamsInside(params, lower, upper);
  params.sort();
  const double span = upper - lower;
  const double arcLength = m_Curve->length(lower, upper, ElementTolerance.equalPoint());
  // m_SubFuzz is a length, so it is converted to parameter units: radius 10 has length 62.8 over a
  // span of 6.28, and a fuzz of 0.1 becomes 0.01. A circle of zero length gets the whole span as
  // gap.
  const double minGap = arcLength > 0.0 ? span * m_SubFuzz / arcLength : span;
  // Told only when the circle is cut: a whole circle keeps no node there.
  DroppedCutList gone;
  auto drop = [&](double cut, double kept) {
    if (dropped) gone.push_back(DroppedCut{GetPointAtParam(cut), GetPointAtParam(kept)});
  };
  for (auto r = params.begin(), s = std::next(r); s != params.end();) {
    // Measured from the last cut kept, not from a dropped one, so a chain of close cuts cannot
    // drift on unthinned.
    if (*s - *r < minGap) {
      drop(*s, *r);
      s = params.erase(s);
    } else {
      r = s++;
    }
  }
  // The pair that wraps round the seam is thinned too: otherwise two cuts on
  // either side of it make a sliver piece (or, when they are the same point,
  // a closed piece that replaces the circle by nothing).
  while (params.size() >= 2 && params.front() + span - params.back() < minGap) {
    // The front cut is kept as the first of the pair. On a span of 6.2832, cuts at 0.001 and 6.282
    // are only 0.0022 apart across the seam.
    drop(params.back(), params.front());
    params.pop_back();
  }
  // One cut only opens a circle and makes no two pieces. params is already thinned at this point,
  // but dropped is left untouched.
  if (params.size() < 2) return StatusFailed;
  if (dropped) dropped->insert(dropped->end(), gone.begin(), gone.end());
  return StatusOk;
}

// When the result is StatusFailed no piece has been appended, so the caller can go on using the
// whole element.
int CTndElement::SplitAtParams(ParamList& params, ElementList& pieces) const {
  if (!m_Curve || params.empty()) return StatusFailed;
  const bool closed = IsClosed();
  if (closed && params.size() < 2) return StatusFailed;
  const AcGeInterval iv = IntervalOf(*m_Curve);
  const double lower = iv.lowerBound(), upper = iv.upperBound();
  KeepParamsInside(params, lower, upper);

  // Also empties the caller's list when making a piece throws.
  struct ClearOnExit {
    ParamList& list;
    ~ClearOnExit() { list.clear(); }
  } clearOnExit{params};

  if (m_Type == LineType) {
    // With its bounds added, a line on [0, 1] cut at 0.4 gives the pieces 0 to 0.4 and 0.4 to 1.
    // The cuts may come unsorted, as ThinOutParams sorts them.
    params.push_front(lower);
    params.push_back(upper);
    ThinOutParams(*m_Curve, params, m_ParamTol);
    for (auto a = params.begin(), b = std::next(a); b != params.end(); ++a, ++b)
      pieces.push_back(new CTndElement(GetPointAtParam(*a), GetPointAtParam(*b)));
    return StatusOk;
  }

  if (m_Type == CircleType) {
    if (ThinCircleCuts(params) != StatusOk) return StatusFailed;
    const double span = upper - lower;

    const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
    const AcGePoint2d C = arc.center();
    // Each piece runs from its cut to the next and the last wraps round to the first cut, so n
    // cuts give n pieces.
    for (auto it = params.begin(); it != params.end(); ++it) {
      const double p = *it;
      const auto nextIt = std::next(it);
      const double q = nextIt == params.end() ? params.front() : *nextIt;
      const AcGePoint2d P = GetPointAtParam(p), Q = GetPointAtParam(q);
      const double r = P.distanceTo(C), c = P.distanceTo(Q);
      // The distance from the centre to the chord. Rounding can make a chord slightly longer than
      // the diameter, hence the max with 0.
      const double m = std::sqrt(std::max(0.0, r * r - c * c / 4.0));
      const double a = CcwAngle(P - C, Q - C);
      // The height of the arc over its chord: with r = 5 and chord 6, m is 4, so the short arc
      // rises 1 and the long one 9. A piece no higher than m_SubFuzz becomes a line, since three
      // points that nearly line up fix an arc badly.
      const double sagitta = a > kPi ? r + m : r - m;
      if (sagitta <= m_SubFuzz) {
        pieces.push_back(new CTndElement(P, Q));
        continue;
      }
      double mid;
      if (q > p) {
        mid = 0.5 * (p + q);
      } else {
        // The piece crosses the seam, and this equals (p + q + span) / 2. On [0, 6.28] with p = 6
        // and q = 2 it gives 7.14, which is past the upper bound and wraps to 0.86.
        mid = (p - lower + (upper - q)) / 2.0 + q;
        if (mid > upper) mid -= span;
      }
      pieces.push_back(new CTndElement(std::vector<AcGePoint2d>{P, GetPointAtParam(mid), Q}));
    }
    return StatusOk;
  }

  // Arc, spline, ellipse: the interior cuts only.
  params.push_front(lower);
  params.push_back(upper);
  // The bounds are in the list only so that cuts close to an end are thinned away; they come off
  // again because the split functions take interior cuts.
  ThinOutParams(*m_Curve, params, m_ParamTol);
  params.pop_front();
  if (!params.empty()) params.pop_back();

  if (m_Linked) {
    CurveList hostPieces;
    if (SplitHostCurve(*SourcePosition(), params, hostPieces) != StatusOk) return StatusFailed;
    // The host pieces serve only as sources for the new elements and are deleted on leaving, also
    // when making an element throws.
    struct DeleteHostPieces {
      CurveList& list;
      ~DeleteHostPieces() {
        for (AcRxObject* o : list) HostDeleteObject(o);
      }
    } deleteHostPieces{hostPieces};
    for (auto it = hostPieces.begin(); it != hostPieces.end(); ++it) {
      auto piece = std::make_unique<CTndElement>(it);
      // The link must go: it is a position in the local hostPieces list, whose objects are about
      // to be deleted.
      piece->ClearSourceEntity();
      pieces.push_back(std::move(piece));
    }
    return StatusOk;
  }

  std::deque<AcGeCurve2d*> curves;
  if (SplitCurve2d(*m_Curve, params, curves) != StatusOk) return StatusFailed;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    AcGeCurve2d* c = curves[i];
    // The new element takes over the curve, so its entry is emptied first; the handler then
    // deletes only the curves not yet handed on.
    curves[i] = nullptr;
    try {
      pieces.push_back(new CTndElement(c, m_Type));
    } catch (...) {
      for (AcGeCurve2d* rest : curves) delete rest;
      throw;
    }
  }
  return StatusOk;
}

namespace {

// What SplitAtParams does to a line, without a list node per cut: the cuts
// inside the interval, framed by its bounds, sorted (stably, as the list
// sort), thinned as ThinOutParams thins, and a line piece between each two
// that stay. The pieces come out as they would; a line splits by the
// hundred thousand.
void SplitLineAt(const AcGeLineSeg2d& line, const double* first, const double* last, double paramTol,
                 ElementList& pieces) {
  const double lower = line.startParam(), upper = line.endParam();
  constexpr std::size_t kInline = 32;
  const std::size_t most = static_cast<std::size_t>(last - first) + 2;
  double inlineCuts[kInline];
  std::vector<double> heapCuts;
  // Up to 30 cuts plus the two bounds fit on the stack, so a usual split needs no heap buffer.
  if (most > kInline) heapCuts.resize(most);
  double* cuts = most > kInline ? heapCuts.data() : inlineCuts;
  std::size_t n = 0;
  cuts[n++] = lower;
  for (const double* p = first; p != last; ++p)
    if (*p >= lower && *p <= upper) cuts[n++] = *p;
  cuts[n++] = upper;
  for (std::size_t i = 1; i < n; ++i) {  // insertion sort: stable, and the cuts come sorted
    const double v = cuts[i];
    std::size_t j = i;
    for (; j > 0 && v < cuts[j - 1]; --j) cuts[j] = cuts[j - 1];
    cuts[j] = v;
  }
  // Thinning: a cut closer than the tolerance to the last one kept goes,
  // except the upper bound, which takes the place of that one instead (unless
  // it is the lower bound).
  std::size_t kept = 1;
  // Compacts in place; kept never passes q, so no unread cut is overwritten. With tolerance 0.001,
  // the cuts 0, 0.5, 0.5005, 1 become 0, 0.5, 1, and 0, 0.9995, 1 become 0, 1.
  for (std::size_t q = 1; q < n; ++q) {
    if (cuts[q] - cuts[kept - 1] < paramTol) {
      if (q + 1 < n) continue;
      if (kept > 1) --kept;
    }
    cuts[kept++] = cuts[q];
  }
  // The qualified evalPoint calls bypass virtual dispatch, which is right only because the caller
  // has checked the curve's kind.
  for (std::size_t i = 0; i + 1 < kept; ++i)
    pieces.push_back(new CTndElement(line.AcGeLineSeg2d::evalPoint(cuts[i]), line.AcGeLineSeg2d::evalPoint(cuts[i + 1])));
}

}  // namespace

// The pending cuts are used up by the attempt, even if the split fails.
int CTndElement::SplitAtSplitParams(ElementList& pieces) {
  if (!m_Curve || m_SplitParams.empty()) return StatusFailed;
  // The direct way reads points from the 2D line, so it is limited to unlinked elements; the kind
  // test is what makes the cast valid.
  if (m_Type == LineType && !m_Linked && m_Curve->kind() == AcGe::kLineSeg2d) {
    SplitLineAt(static_cast<const AcGeLineSeg2d&>(*m_Curve), m_SplitParams.begin(), m_SplitParams.end(), m_ParamTol,
                pieces);
    m_SplitParams.clear();
    return StatusOk;
  }
  ParamList params(m_SplitParams.begin(), m_SplitParams.end());
  const int status = SplitAtParams(params, pieces);
  m_SplitParams.clear();
  return status;
}

void CTndElement::ArcToCircle() {
  if (m_Type != ArcType || !m_Curve) return;
  const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
  // The new circle is built before the assignment destroys the old curve, so arc is still valid
  // while its centre and radius are read.
  m_Curve = std::make_unique<AcGeCircArc2d>(arc.center(), arc.radius());
  m_Type = CircleType;
  // The host curve is still the arc, so point and parameter queries must no longer go to it.
  m_Linked = false;
}

int SplitHostCurve(AcRxObject* entity, const ParamList& params, std::list<AcRxObject*>& pieces) {
  if (params.empty() || !HostIsCurve(entity)) return StatusFailed;
  double startParam = 0.0, endParam = 0.0;
  HostParams(entity, startParam, endParam);
  std::vector<double> cuts(params.begin(), params.end());
  // Only the two ends of the list are compared with the bounds, so params has to be ascending.
  if (!cuts.empty() && cuts.front() == startParam) cuts.erase(cuts.begin());
  if (!cuts.empty() && cuts.back() == endParam) cuts.pop_back();
  if (cuts.empty()) return StatusFailed;
  std::vector<AcRxObject*> out;
  bool ok;
  {
    boost::lock_guard<boost::mutex> lock(HostCurveLock);
    ok = HostSplit(entity, cuts, out);
  }
  if (!ok) {
    OutputDebugStringA("\n*** Error: non-splittable object! ***");
    return StatusFailed;
  }
  // The new host objects now belong to the caller, who must delete them.
  pieces.insert(pieces.end(), out.begin(), out.end());
  return StatusOk;
}

// Cuts pieces off the front: on [0, 10] with cuts 3 and 7, the first split gives 0 to 3 and leaves
// 3 to 10, the second gives 3 to 7 and leaves 7 to 10. Cuts must ascend, because one before the
// current remainder is skipped.
int SplitCurve2d(const AcGeCurve2d& curve, const ParamList& params, std::deque<AcGeCurve2d*>& pieces) {
  if (params.empty()) return StatusFailed;
  const AcGeInterval iv = IntervalOf(curve);
  std::vector<double> cuts(params.begin(), params.end());
  if (!cuts.empty() && cuts.front() == iv.lowerBound()) cuts.erase(cuts.begin());
  if (!cuts.empty() && cuts.back() == iv.upperBound()) cuts.pop_back();
  if (cuts.empty()) return StatusFailed;

  std::vector<std::unique_ptr<AcGeCurve2d>> made;
  std::unique_ptr<AcGeCurve2d> ownedRest;  // the remainder once it is a piece of our own
  // Starts as the caller's curve, which is not owned and must not be freed; after the first split
  // it points to ownedRest.
  const AcGeCurve2d* rest = &curve;
  for (double p : cuts) {
    if (!IntervalOf(*rest).contains(p)) continue;
    AcGeCurve2d* first = nullptr;
    AcGeCurve2d* second = nullptr;
    rest->getSplitCurves(p, first, second);
    std::unique_ptr<AcGeCurve2d> firstOwned(first), secondOwned(second);
    if (!firstOwned) continue;  // a cut at the lower bound of the remainder
    made.push_back(std::move(firstOwned));
    if (secondOwned) {
      ownedRest = std::move(secondOwned);
      rest = ownedRest.get();
    } else {
      ShowWarningBox(L"Error 33-458");
    }
  }
  // The remainder after the last cut is the final piece.
  if (ownedRest) made.push_back(std::move(ownedRest));
  if (made.empty()) return StatusFailed;
  // Ownership of the pieces passes to the caller here.
  for (auto& c : made) pieces.push_back(c.release());
  return StatusOk;
}

int CTndElement::BuildEnclosingPolygon(std::vector<Segment>& segments, double minArcPieces,
                                       double minCirclePieces) {
  // Collected apart from segments, which may already hold those of other elements, so that the box
  // covers this element alone.
  std::vector<Segment> own;
  switch (m_Type) {
    case PointType:
      ShowWarningBox(L"Error 32-46");
      return StatusOk;
    case LineType: {
      AcGePoint2d start, end;
      if (m_Curve && GetEndPoints(start, end) == StatusOk) own.emplace_back(start, end);
      break;
    }
    case ArcType:
    case CircleType: {
      if (!m_Curve) break;
      const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
      const bool circle = m_Type == CircleType;
      double n = std::ceil(m_Length / m_DivCurveLength);
      n = std::max(n, circle ? minCirclePieces : minArcPieces);
      // Falls back to the minimum when the count is NaN or below 1.
      if (!(n >= 1.0)) n = circle ? minCirclePieces : minArcPieces;
      // The segments lie on tangents of the curve, so the curve never leaves
      // the polygon: a chord polygon on the circle itself (or one only a little
      // larger) cuts through the curve between its vertices.
      const std::size_t pieces =
          static_cast<std::size_t>(std::clamp(n, circle ? 3.0 : 4.0, static_cast<double>(MaxDivisionCount)));
      const AcGePoint2d C = arc.center();
      const AcGeInterval iv = IntervalOf(*m_Curve);
      if (circle) {
        // n tangents at equal angles; their meeting points are the vertices.
        const double step = 2.0 * kPi / static_cast<double>(pieces);
        // Tangents meet outside the circle at r / cos(step / 2). Four pieces at radius 1 give R =
        // 1.414.
        const double R = arc.radius() / std::cos(step / 2.0);
        std::vector<AcGePoint2d> v(pieces);
        for (std::size_t k = 0; k < pieces; ++k) {
          // The half step puts the vertices midway between the touching points: with four pieces
          // they lie at 45, 135, 225 and 315 degrees, the corners of the square round the circle.
          const double t = (static_cast<double>(k) + 0.5) * step;
          v[k] = AcGePoint2d(C.x + R * std::cos(t), C.y + R * std::sin(t));
        }
        for (std::size_t k = 0; k < pieces; ++k) own.emplace_back(v[k], v[(k + 1) % pieces]);
      } else {
        // Tangents at n equally spaced points from the start to the end; the
        // chain runs from the start point over the tangents' meeting points to
        // the end point (n segments).
        std::deque<AcGePoint2d> ends;
        GetEndPoints(ends);
        // The stubs at both ends make one segment more than there are steps. The minimum of four
        // pieces means at least three steps, so the half angle stays at or below 60 degrees even
        // for a full turn; with two steps it could reach 90, where the cosine is 0.
        const std::size_t steps = pieces - 1;
        const double r = arc.radius();
        const double span = iv.length();
        const double step = span / static_cast<double>(steps);
        AcGePoint2d previous = ends.size() == 2 ? ends.front() : m_Curve->evalPoint(iv.lowerBound());
        for (std::size_t k = 0; k < steps; ++k) {
          const AcGePoint2d a = m_Curve->evalPoint(iv.lowerBound() + static_cast<double>(k) * step);
          const AcGePoint2d b = m_Curve->evalPoint(iv.lowerBound() + static_cast<double>(k + 1) * step);
          // The tangents at a and b meet on the bisector of their radii, r / cos(halfAngle) from
          // the centre: 1.155 for radius 1 and a 60 degree step. Neighbouring meeting points share
          // one tangent, so the segment between them touches the arc at their common point.
          AcGeVector2d bisector = (a - C) + (b - C);
          const double len = bisector.length();
          if (!(len > 0.0)) continue;
          const double halfAngle = span / static_cast<double>(steps) / 2.0;
          const AcGePoint2d w = C + bisector * (r / std::cos(halfAngle) / len);
          own.emplace_back(previous, w);
          previous = w;
        }
        own.emplace_back(previous, ends.size() == 2 ? ends.back() : m_Curve->evalPoint(iv.upperBound()));
      }
      break;
    }
    default:
      BuildEnclosingSegments(own);
      break;
  }
  // Without segments the box keeps its earlier value, and the status is StatusOk all the same.
  if (!own.empty()) {
    SetExtentsFromSegments(own);
    segments.insert(segments.end(), own.begin(), own.end());
  }
  return StatusOk;
}
