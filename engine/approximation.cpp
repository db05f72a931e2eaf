#include "engine/approximation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "engine/element_list.h"
#include "engine/host_curve.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/messages.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/knot_vector.h"
#include "platform/ge/nurb_curve2d.h"
#include "platform/win/debug_output.h"

namespace {

void Trace(const char* text) { OutputDebugStringA(text); }

template <class... Args>
void TraceF(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  OutputDebugStringA(buffer);
}

// The step actually used to divide a length: never so small that more than
// MaxDivisionCount pieces come out (a tiny tolerance against a huge curve).
double BoundedStep(double length, double step, const char* what) {
  if (length / step > static_cast<double>(MaxDivisionCount) || !(step > 0.0)) {
    const double grown = length / static_cast<double>(MaxDivisionCount);
    TraceF("\n%s: step %g grown to %g (length %g)", what, step, grown, length);
    return grown;
  }
  return step;
}

// Indices of the points kept by the chord-distance thinning: pass after pass,
// the middle b of each triple (a, b, c) goes when it lies closer than tol to
// the segment a-c, and the walk goes on from c; passes end when one removes
// nothing or two points remain.
std::vector<std::size_t> ThinByChordDistance(const std::vector<AcGePoint2d>& pts, double tol) {
  std::vector<std::size_t> kept(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) kept[i] = i;
  std::vector<std::size_t> next;
  while (kept.size() > 2) {
    next.clear();
    next.push_back(kept[0]);
    std::size_t a = 0;
    const std::size_t n = kept.size();
    while (a + 2 < n) {
      if (DistanceToSegment(pts[kept[a + 1]], pts[kept[a]], pts[kept[a + 2]]) < tol) {
        next.push_back(kept[a + 2]);
        a += 2;
      } else {
        next.push_back(kept[a + 1]);
        a += 1;
      }
    }
    for (std::size_t k = a + 1; k < n; ++k) next.push_back(kept[k]);
    const bool removed = next.size() < kept.size();
    kept.swap(next);
    if (!removed) break;
  }
  return kept;
}

}  // namespace

AcGePoint2d ClosestPointOnSegment(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b) {
  const AcGeVector2d d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  if (!(len2 > 0.0)) return a;
  double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return a + d * t;
}

double DistanceToSegment(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b) {
  return p.distanceTo(ClosestPointOnSegment(p, a, b));
}

void ComputeLengthAndParamTol(const AcGeCurve2d* curve, double& length, double& paramTol) {
  length = 0.0;
  paramTol = 0.0;
  if (!curve) return;
  AcGeInterval iv(AcGeInterval::kDefaultTolerance);
  curve->getInterval(iv);
  length = curve->length(iv.lowerBound(), iv.upperBound(), ElementTolerance.equalPoint());
  if (length > 0.0) paramTol = (iv.upperBound() - iv.lowerBound()) * m_ElementalFuzz / length;
}

int CTndElement::DivideByLength(double step, std::vector<double>& params) const {
  params.clear();
  if (!m_Curve) return StatusOk;
  AcGeInterval iv(AcGeInterval::kDefaultTolerance);
  m_Curve->getInterval(iv);
  const double lower = iv.lowerBound(), upper = iv.upperBound();
  const bool closed = IsClosed();
  params.push_back(lower);
  if (m_Length > step || !(step > 0.0)) {
    const double s = BoundedStep(m_Length, step, "DivideByLength");
    const double c = (upper - lower) * s / m_Length;
    if (c > 0.0) {
      // p = lower + k c rather than repeated addition, so that long runs do not drift.
      for (std::size_t k = 1;; ++k) {
        const double p = lower + static_cast<double>(k) * c;
        if (!(p < upper - 0.9 * c)) break;
        params.push_back(p);
      }
    }
  }
  if (!closed && upper > params.back()) params.push_back(upper);

  if (params.size() == 1 && m_Type == SplineType) {
    if (closed) {
      TraceF("\nInputDivLength: %f, m_Length: %f, RLength: %f\nLowerBound: %f, UpperBound: %f", step, m_Length,
             m_Curve->length(lower, upper, AcGeContext::gTol.equalPoint()), lower, upper);
      Trace("\nClosed");
    } else {
      Trace("\nNot Closed");
    }
  }
  return StatusOk;
}

int CTndElement::ThinDivisionParams(std::vector<double>& params) const {
  if (params.size() < 3) return StatusFailed;
  if (!m_Curve) return StatusOk;
  std::vector<AcGePoint2d> pts;
  pts.reserve(params.size());
  for (double p : params) pts.push_back(m_Curve->evalPoint(p));
  const std::vector<std::size_t> kept = ThinByChordDistance(pts, m_MainFuzz);
  std::vector<double> out;
  out.reserve(kept.size());
  for (std::size_t i : kept) out.push_back(params[i]);
  params.swap(out);
  return StatusOk;
}

void CTndElement::BuildSegments(const std::vector<double>& params) {
  if (params.empty()) Trace("\nIncorrect Set Length 1!");
  if (params.size() == 1) Trace("\nIncorrect Set Length 2!");
  std::vector<CTndSample> samples;
  std::vector<SampleTreeValue> values;
  samples.reserve(params.size());
  values.reserve(params.size());
  if (m_Curve) {
    for (double p : params) {
      samples.push_back({p, m_Curve->evalPoint(p)});
      values.emplace_back(samples.back().m_Point, samples.size() - 1);
    }
  }
  // Samples belong to splines and ellipses, whose curves leave the room.
  CTndElementSide* side = m_Curve.Side();
  if (!side) return;
  if (!side->m_Sampling) side->m_Sampling = std::make_unique<CTndSampling>();
  side->m_Sampling->m_Samples.swap(samples);
  // Bulk loading packs the tree in one go.
  side->m_Sampling->m_SampleTree = SampleTree(values.begin(), values.end());
}

int CTndElement::BuildEnclosingSegments(std::vector<Segment>& segments) const {
  const std::vector<CTndSample>& samples = GetSamples();
  if (samples.empty() || !m_Curve) return StatusOk;
  std::vector<std::size_t> order;
  if (m_Type == SplineType && samples.size() > 2) {
    std::vector<AcGePoint2d> pts;
    pts.reserve(samples.size());
    for (const CTndSample& s : samples) pts.push_back(s.m_Point);
    order = ThinByChordDistance(pts, 0.7 * m_MainFuzz);
  } else {
    order.resize(samples.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  }

  CTndSample wrappedEnd;
  // The strip of one piece between two kept samples A and B: two segments
  // parallel to the chord A-B, each 1.4 times the piece's farthest deviation
  // to its side out (the chord itself when the piece keeps to one side),
  // stretched along the chord as far as the piece reaches. Measured on the
  // piece itself: a spline piece left after thinning may bend both ways, and
  // any piece may reach past its chord's ends.
  auto addPair = [&](const CTndSample& A, const CTndSample& B, double paramB) {
    AcGeVector2d along = B.m_Point - A.m_Point;
    const double chord = along.length();
    along = chord > 0.0 ? along * (1.0 / chord) : AcGeVector2d(1.0, 0.0);
    const AcGeVector2d across(-along.y, along.x);
    double left = 0.0, right = 0.0, back = 0.0, ahead = chord, spacing = 0.0;
    AcGePoint2d previous = A.m_Point;
    auto probe = [&](const AcGePoint2d& P) {
      spacing = std::max(spacing, P.distanceTo(previous));
      previous = P;
      const AcGeVector2d d = P - A.m_Point;
      const double side = d.x * across.x + d.y * across.y;
      const double forward = d.x * along.x + d.y * along.y;
      left = std::max(left, side);
      right = std::min(right, side);
      back = std::min(back, forward);
      ahead = std::max(ahead, forward);
    };
    if (m_Type == SplineType) {
      // The samples the thinning dropped, and the curve half way between each
      // two samples (closely spaced: the curve between them is nearly straight).
      const std::size_t first = static_cast<std::size_t>(&A - samples.data());
      const std::size_t last =
          &B == &wrappedEnd ? samples.size() : static_cast<std::size_t>(&B - samples.data());
      for (std::size_t j = first; j < last; ++j) {
        if (j > first) probe(samples[j].m_Point);
        const double next = j + 1 < samples.size() ? samples[j + 1].m_Param : paramB;
        probe(m_Curve->evalPoint(0.5 * (samples[j].m_Param + next)));
      }
    } else {
      // An elliptical piece is farthest from its chord at its middle
      // parameter, but it may reach past its chord's ends (round a tip).
      constexpr int kProbes = 16;
      for (int i = 1; i < kProbes; ++i) probe(m_Curve->evalPoint(A.m_Param + (paramB - A.m_Param) * i / kProbes));
    }
    spacing = std::max(spacing, B.m_Point.distanceTo(previous));
    // Between two probes the curve may still bend out a little (most at a
    // sharp turn); a tenth of the probe spacing covers that.
    const double margin = 0.1 * spacing;
    const double grow = 0.4 * std::max(left, -right) + margin;
    left += margin;
    right -= margin;
    back -= back < 0.0 ? grow : margin;
    ahead += ahead > chord ? grow : margin;
    const AcGePoint2d from = A.m_Point + along * back, to = A.m_Point + along * ahead;
    const AcGeVector2d up = across * (left * 1.4), down = across * (right * 1.4);
    segments.emplace_back(from + down, to + down);
    segments.emplace_back(from + up, to + up);
  };
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    const CTndSample& B = samples[order[k + 1]];
    addPair(samples[order[k]], B, B.m_Param);
  }
  // A closed curve runs on from its last sample back to its first: without
  // that chord the polygon would leave the closing piece of the curve out.
  if (order.size() >= 2 && IsClosed()) {
    AcGeInterval iv(AcGeInterval::kDefaultTolerance);
    m_Curve->getInterval(iv);
    const CTndSample& last = samples[order.back()];
    const CTndSample& first = samples[order.front()];
    wrappedEnd = CTndSample{iv.upperBound(), first.m_Point};
    addPair(last, wrappedEnd, iv.upperBound());
  }
  return StatusOk;
}

void CTndElement::SetExtentsFromSegments(const std::vector<Segment>& segments) {
  if (segments.empty()) return;
  BgBox box(segments.front().first, segments.front().first);
  for (const Segment& s : segments) {
    boost::geometry::expand(box, s.first);
    boost::geometry::expand(box, s.second);
  }
  m_Box = box;
}

bool IsSplineStraight(const AcRxObject* spline) {
  if (HostIsClosed(spline)) return false;
  double startParam = 0.0, endParam = 0.0, length = 0.0;
  if (!HostParams(spline, startParam, endParam) || !HostDistAtParam(spline, endParam, length)) return false;
  AcGePoint2d start, end;
  HostEndPoints(spline, start, end);
  const double s = m_DivCurveLength;
  if (s < length || !(s > 0.0)) {
    const double step = BoundedStep(length, s, "IsSplineStraight");
    for (std::size_t k = 1;; ++k) {
      const double d = static_cast<double>(k) * step;
      if (!(d < 0.9 * length)) break;
      double param = 0.0;
      AcGePoint2d p;
      if (!HostParamAtDist(spline, d, param) || !HostPointAtParam(spline, param, p)) continue;
      if (DistanceToSegment(p, start, end) > m_SubFuzz) return false;
    }
  }
  return true;
}

AcGeNurbCurve2d* SplineToNurbs2d(const AcRxObject* spline) {
  HostSplineData data;
  switch (HostSpline(spline, data)) {
    case HostSplineStatus::Null:
      ShowWarningBox(L"Error 33-488");
      return nullptr;
    case HostSplineStatus::Unreadable:
      ShowWarningBox(L"Error 33-477");
      return nullptr;
    case HostSplineStatus::Ok:
      break;
  }
  AcGeKnotVector knots(static_cast<int>(data.knots.size()), data.knots.data(), 1e-9);
  std::unique_ptr<AcGeNurbCurve2d> curve;
  if (data.rational)
    curve = std::make_unique<AcGeNurbCurve2d>(data.degree, knots, data.controlPoints, data.weights, data.periodic);
  else
    curve = std::make_unique<AcGeNurbCurve2d>(data.degree, knots, data.controlPoints, data.periodic);
  if (data.closed) curve->makeClosed();
  return curve.release();
}

AcGeEllipArc2d* EllipseToEllipArc2d(const AcRxObject* ellipse) {
  HostEllipseData e;
  HostEllipse(ellipse, e);
  return new AcGeEllipArc2d(e.center, e.majorAxis, e.minorAxis, e.majorRadius, e.minorRadius, e.startAngle,
                            e.endAngle);
}

int SampleCurveParams(const AcRxObject* curve, std::deque<double>& params) {
  if (!HostIsCurve(curve)) return StatusOk;
  params.clear();
  double startParam = 0.0, endParam = 0.0, length = 0.0;
  HostParams(curve, startParam, endParam);
  HostDistAtParam(curve, endParam, length);
  params.push_back(startParam);
  const double step = BoundedStep(length, m_DivCurveLength, "SampleCurveParams");
  if (step > 0.0) {
    for (std::size_t k = 1;; ++k) {
      const double d = static_cast<double>(k) * step;
      if (!(d < length)) break;
      double param = 0.0;
      if (HostParamAtDist(curve, d, param)) params.push_back(param);
    }
  }
  if (!HostIsClosed(curve)) params.push_back(endParam);
  return StatusOk;
}

int SimplifySplinePolyline(PointList& points, double tolerance) {
  if (points.size() < 3) return StatusFailed;
  const std::vector<AcGePoint2d> pts(points.begin(), points.end());
  const std::vector<std::size_t> kept = ThinByChordDistance(pts, tolerance);
  points.clear();
  for (std::size_t i : kept) points.push_back(pts[i]);
  return StatusOk;
}

int PolylineToElements(const PointList& points, ElementList& out) {
  if (points.size() < 2) return StatusFailed;
  const std::vector<AcGePoint2d> pts(points.begin(), points.end());
  const std::size_t n = pts.size();
  // Repeated points make pieces of no length; they carry nothing and are not kept.
  auto add = [&out](std::vector<AcGePoint2d> p) {
    auto e = std::make_unique<CTndElement>(p);
    if (!e->m_Invalid) out.push_back(std::move(e));
  };
  std::size_t i = 0;
  while (i + 1 < n) {
    const AcGePoint2d& P0 = pts[i];
    const AcGePoint2d& P1 = pts[i + 1];
    if (i + 1 == n - 1) {
      add({P0, P1});
      break;
    }
    const AcGePoint2d& P2 = pts[i + 2];
    const double b = P0.distanceTo(P1), c = P1.distanceTo(P2);
    if (std::max(b, c) / std::min(b, c) > 2.5) {
      add({P0, P1});
      i += 1;
      continue;
    }
    const double e = DistanceToSegment(P1, P0, P2);
    if (e <= m_SubFuzz) {
      add({P0, P2});
    } else if (e >= 0.4 * P0.distanceTo(P2)) {
      add({P1, P2});
      add({P0, P1});
    } else {
      const double crossZ = (P0 - P1).x * (P2 - P1).y - (P0 - P1).y * (P2 - P1).x;
      if (crossZ > 0.0)
        add({P2, P1, P0});
      else
        add({P0, P1, P2});
    }
    i += 2;
  }
  return StatusOk;
}
