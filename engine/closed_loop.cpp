#include "engine/closed_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <type_traits>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/centroid.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/reverse.hpp>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/settings.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/win/debug_output.h"

namespace bg = boost::geometry;

namespace {

bool OptimizeBoundaryOn() { return GlobalSettings && GlobalSettings->m_optimize_boundary > 0; }

bool Near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < m_SubFuzz; }

AcGePoint3d To3d(const AcGePoint2d& p) { return AcGePoint3d(p.x, p.y, 0.0); }

const AcGeCircArc2d* ArcCurve(const CTndElement& element) {
  return dynamic_cast<const AcGeCircArc2d*>(element.GetCurve());
}

// The walk's points go to a point map under 0, 1, 2, ... or, inside the loop
// record, to a plain vector of 2D points in the same order (no node per point).
void Append(IndexedPointMap& points, const AcGePoint3d& p) {
  const int key = points.empty() ? 0 : points.rbegin()->first + 1;
  points.emplace(key, p);
}
void Append(std::vector<AcGePoint2d>& points, const AcGePoint3d& p) { points.emplace_back(p.x, p.y); }

// Fewest pieces an arc of the ring is cut into. With only its end points a
// short arc adds nothing to the ring: a lens of two arcs shorter than the
// point spacing would have no area and no inner point, and a face of an arc
// and two collinear lines would come out flat or, by rounding, negative.
constexpr int kMinArcPieces = 4;

// Pieces needed so that no piece lies farther than the sub-tolerance from
// its arc (its sagitta), and never fewer than kMinArcPieces.
int ArcPiecesNeeded(const CTndElement& arc) {
  const AcGeCircArc2d* curve = ArcCurve(arc);
  const double r = curve ? curve->radius() : 0.0;
  const double length = arc.GetLength();
  if (!(r > 0.0) || !(length > 0.0) || !std::isfinite(length)) return kMinArcPieces;
  // A piece of angle a has the sagitta r (1 - cos(a / 2)).
  const double ratio = 1.0 - m_SubFuzz / r;
  if (!(ratio > -1.0) || !(ratio < 1.0)) return kMinArcPieces;
  const double pieceAngle = 2.0 * std::acos(ratio);
  const double pieces = std::ceil(length / r / pieceAngle);
  return static_cast<int>(std::clamp(pieces, static_cast<double>(kMinArcPieces), static_cast<double>(MaxDivisionCount)));
}

template <class Points>
void AppendArcPoints(const CTndElement& arc, const AcGePoint3d& departure, Points& points) {
  DivisionPointMap division;
  // The usual spacing where it already cuts the arc finely enough.
  const double length = arc.GetLength();
  const double step = length > 0.0 ? std::min(m_DivPolygonLength, length / ArcPiecesNeeded(arc)) : m_DivPolygonLength;
  arc.GetDivisionPoints(step, division);
  if (division.empty()) return;
  // The nearer end, not the first within a fuzz: on an arc shorter than the
  // fuzz both ends are within it, and the interior points would run backwards.
  const bool forward =
      departure.distanceTo(division.begin()->second) <= departure.distanceTo(division.rbegin()->second);
  if (forward) {
    for (auto it = division.begin(); it != std::prev(division.end()); ++it) Append(points, it->second);
  } else {
    for (auto it = division.rbegin(); it != std::prev(division.rend()); ++it) Append(points, it->second);
  }
}

}  // namespace

int CopyOrderedPoints(const IndexedPointMap& points, LoopRing& ring, const bool& inKeyOrder) {
  if (points.empty()) return StatusOk;
  ring.reserve(ring.size() + points.size() + 1);
  if (inKeyOrder) {
    for (const auto& [key, p] : points) ring.push_back(AcGePoint2d(p.x, p.y));
  } else {
    for (auto it = points.rbegin(); it != points.rend(); ++it) ring.push_back(AcGePoint2d(it->second.x, it->second.y));
  }
  ring.push_back(ring.front());
  return StatusOk;
}

namespace {

// The walk's points, in walk order. lineDirections, when given, gets for
// every line entry what EdgeEndDirection gives at its departure (from there
// to its arrival), from the same end points.
template <class Chain, class Points>
int WalkPoints(const Chain& chain, Points& points, AcGeVector3d* lineDirections = nullptr) {
  if (chain.size() < 2) {
    if (chain.size() == 1) {
      const CTndElement& element = chain.front().entry.Element();
      if (element.GetType() == ArcType) {
        if constexpr (std::is_same_v<Points, IndexedPointMap>) {
          element.DiscretiseCircle(points);
        } else {
          IndexedPointMap circle;
          element.DiscretiseCircle(circle);
          for (const auto& [key, p] : circle) Append(points, p);
        }
      }
    }
    return StatusOk;
  }
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const auto& entry = chain[i].entry;
    const CTndElement& element = entry.Element();
    const AcGePoint3d departure = EdgeEndPoint(entry, static_cast<std::int16_t>(1 - entry.m_End));
    // Only curves need the other end (lines, the most of a walk, only for
    // their directions).
    auto arrival = [&entry] { return EdgeEndPoint(entry, entry.m_End); };
    switch (element.GetType()) {
      case LineType:
        Append(points, departure);
        if (lineDirections) lineDirections[i] = arrival() - departure;
        break;
      case ArcType: {
        // Arcs merged away after this one (or, for the last entry, before the
        // first) make the arc run on to the next departure.
        const bool last = i + 1 == chain.size();
        const bool mergedAfter = last ? chain.front().step != 0.0f : chain[i + 1].step - chain[i].step > 1.0f;
        if (!mergedAfter) {
          AppendArcPoints(element, departure, points);
          break;
        }
        const auto& following = chain[last ? 0 : i + 1].entry;
        const AcGePoint3d end = EdgeEndPoint(following, static_cast<std::int16_t>(1 - following.m_End));
        const CTndElement run(std::vector<AcGePoint3d>{departure, arrival(), end});
        AppendArcPoints(run, departure, points);
        break;
      }
      case SplineType:
      case EllipseType: {
        std::deque<AcGePoint2d> samples;
        element.GetSamplePoints(samples);
        if (samples.size() < 2) {
          char text[80];
          std::snprintf(text, sizeof text, "\nPointDeque Size: %d, Type: %d", static_cast<int>(samples.size()),
                        static_cast<int>(element.GetType()));
          OutputDebugStringA(text);
          ReportGraphError(L"Error 182-12");
        } else if (Near(departure, To3d(samples.front()))) {
          for (std::size_t k = 0; k + 1 < samples.size(); ++k) Append(points, To3d(samples[k]));
        } else if (Near(arrival(), To3d(samples.front()))) {
          for (std::size_t k = samples.size() - 1; k > 0; --k) Append(points, To3d(samples[k]));
        } else {
          ReportGraphError(L"Error 182-11");
        }
        break;
      }
      default:  // circles and points add nothing
        break;
    }
  }
  return StatusOk;
}

}  // namespace

int LoopToPoints(const EdgeChain& chain, IndexedPointMap& points) { return WalkPoints(chain, points); }

namespace {

// lineDirections: null, or for every line entry its EdgeEndDirection at its
// departure, as WalkPoints gives them.
template <class Chain>
void MergeLoopEdges(Chain& chain, std::vector<ElementRef>& merged, const AcGeVector3d* lineDirections = nullptr) {
  if (chain.size() < 2) return;
  const AcGeTol tol(m_MergeFuzz, m_MergeFuzz);
  // Entries merged away are flagged and erased at the end, so that a long run
  // costs no shift of the array per merge.
  const std::size_t n = chain.size();
  boost::container::small_vector<char, 16> gone(n, 0);
  // A line's direction as the codirection test takes it (unit, or none when
  // of zero length), worked out once: every entry is tested as the first of a
  // pair and as the second.
  struct Heading {
    bool known = false;
    bool zero = false;
    AcGeVector3d unit;
  };
  boost::container::small_vector<Heading, 16> headings(n);
  auto heading = [&](std::size_t i) -> const Heading& {
    Heading& h = headings[i];
    if (!h.known) {
      const auto& e = chain[i].entry;
      const AcGeVector3d d =
          lineDirections ? lineDirections[i] : EdgeEndDirection(e, static_cast<std::int16_t>(1 - e.m_End));
      h.zero = d.isZeroLength(tol);
      h.unit = d.normal(tol);
      h.known = true;
    }
    return h;
  };
  auto after = [&gone, n](std::size_t i) {
    do ++i;
    while (i < n && gone[i]);
    return i;
  };
  auto wrap = [&after, n](std::size_t i) { return i == n ? after(static_cast<std::size_t>(-1)) : i; };
  // The entries merged away, in the order they go to merged: the list then
  // grows once per loop rather than doubling merge by merge.
  boost::container::small_vector<std::uint32_t, 16> taken;
  std::size_t a = 0;
  std::size_t b = 1;
  while (a != n) {
    const auto& ea = chain[a].entry;
    const auto& eb = chain[b].entry;
    bool merge = false;
    const ElementType ta = ea.Element().GetType(), tb = eb.Element().GetType();
    if (ta == LineType && tb == LineType) {
      // isCodirectionalTo, step by step on the kept headings.
      const Heading& ha = heading(a);
      const Heading& hb = heading(b);
      merge = !ha.zero && !hb.zero && ha.unit.isEqualTo(hb.unit, tol);
    } else if (ta == ArcType && tb == ArcType) {
      const AcGeCircArc2d* ca = ArcCurve(ea.Element());
      const AcGeCircArc2d* cb = ArcCurve(eb.Element());
      merge = ca && cb && ca->center().distanceTo(cb->center()) < m_ElementalFuzz;
    }
    if (merge) {
      taken.push_back(static_cast<std::uint32_t>(b));
      gone[b] = 1;
      b = wrap(after(b));
      if (b == a) break;
    } else {
      a = after(a);
      b = wrap(after(b));
    }
    PollAbort();
  }
  if (taken.empty()) return;
  merged.reserve(merged.size() + taken.size());
  for (const std::uint32_t k : taken) merged.push_back(chain[k].entry.m_Element);
  chain.EraseMarked(gone);
}

}  // namespace

void OptimizeLoopEdges(EdgeChain& chain, std::vector<ElementRef>& merged) { MergeLoopEdges(chain, merged); }

AcGePoint2d RingInnerPoint(const LoopRing& ring, const BgBox& box) {
  if (ring.empty()) return AcGePoint2d(0.0, 0.0);
  // The horizontal through the box's middle, moved off the ring's vertices:
  // a line along a side of the ring would give a "stretch" on the boundary.
  const double h = MaxY(box) - MinY(box);
  double y = 0.5 * (MinY(box) + MaxY(box));
  for (const double f : {0.5, 0.4142135623730951, 0.5857864376269049, 0.3819660112501051, 0.6180339887498949,
                         0.4472135954999579, 0.5527864045000421, 0.3090169943749474}) {
    y = MinY(box) + f * h;
    const bool onVertex = std::any_of(ring.begin(), ring.end(),
                                      [y, h](const AcGePoint2d& p) { return std::fabs(p.y - y) <= 1e-9 * h; });
    if (!onVertex) break;
  }
  boost::container::small_vector<double, 16> crossings;  // a face's ring crosses the line a few times
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const AcGePoint2d& p = ring[i];
    const AcGePoint2d& q = ring[i + 1];
    if ((p.y > y) != (q.y > y)) crossings.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
  }
  std::sort(crossings.begin(), crossings.end());
  // Between the first crossing and the second the line runs inside; a vertex
  // that only touches the line gives a stretch of no width, passed over.
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    if (crossings[i + 1] > crossings[i]) return AcGePoint2d(0.5 * (crossings[i] + crossings[i + 1]), y);
  }
  try {
    AcGePoint2d c;
    bg::centroid(ring, c);
    if (std::isfinite(c.x) && std::isfinite(c.y)) return c;
  } catch (const bg::centroid_exception&) {
  }
  return ring.front();
}

CTndClosedLoop::CTndClosedLoop(EdgeChain& chain) {
  if (chain.size() < 2) {
    ReportGraphError(L"Error 222-13");
    return;
  }
  m_Chain = LoopChain(chain);
  chain.clear();
  FinishChainLoop();
}

void CTndClosedLoop::FinishChainLoop() {
  // The walk's points go to a buffer the thread keeps for the next loop, so
  // that a loop costs no growing array of its own; the ring gets its exact size.
  thread_local std::vector<AcGePoint2d> points;
  points.clear();
  // The elements lie wherever the pieces were made: all of the walk's are
  // asked for before the first is read.
  for (const LoopStep& step : m_Chain) PrefetchElementHead(*step.entry.m_Element);
  // The directions of the lines for the merging come from the points' ends.
  const bool optimize = OptimizeBoundaryOn();
  boost::container::small_vector<AcGeVector3d, 16> directions(optimize ? m_Chain.size() : 0);
  WalkPoints(m_Chain, points, optimize ? directions.data() : nullptr);
  // The walk runs clockwise, so the ring, against the walk, runs
  // counter-clockwise (CopyOrderedPoints against the key order).
  LoopRing& ring = m_Polygon.outer();
  if (!points.empty()) {
    ring.reserve(ring.size() + points.size() + 1);
    ring.insert(ring.end(), points.rbegin(), points.rend());
    ring.push_back(ring.front());
  }
  constexpr std::size_t kKeptPoints = 1 << 16;  // a huge walk does not pin its buffer
  if (points.capacity() > kKeptPoints) std::vector<AcGePoint2d>().swap(points);
  if (optimize) MergeLoopEdges(m_Chain, m_MergedElements, directions.data());
  m_Area = bg::area(m_Polygon);
  if (!m_Polygon.outer().empty()) m_Box = bg::return_envelope<BgBox>(m_Polygon.outer());
  m_InnerPoint = RingInnerPoint(m_Polygon.outer(), m_Box);
}

CTndClosedLoop::CTndClosedLoop(CTndElement* element) {
  if (!element || !element->IsClosed()) return;
  m_SourceElement = element;
  LoopRing& ring = m_Polygon.outer();
  if (element->GetType() == CircleType) {
    IndexedPointMap points;
    element->DiscretiseCircle(points);
    if (points.empty()) OutputDebugStringA("\nCritical Error TmpPointMap!");
    CopyOrderedPoints(points, ring, true);
    const AcGeCircArc2d* circle = ArcCurve(*element);
    const double r = circle ? circle->radius() : 0.0;
    m_Area = r * r * 3.141592653589793;
    if (circle) m_InnerPoint = circle->center();
    m_Box = element->GetExtents();
    return;
  }
  std::deque<AcGePoint2d> samples;
  element->GetSamplePoints(samples);
  if (samples.empty()) {
    char text[32];
    std::snprintf(text, sizeof text, "Type: %d", static_cast<int>(element->GetType()));
    OutputDebugStringA(text);
    ReportGraphError(L"Critical Error 222-13.2");
  } else {
    ring.assign(samples.begin(), samples.end());
    bg::correct(m_Polygon);  // closes the rings and turns them the right way round
  }
  m_Area = bg::area(m_Polygon);
  m_InnerPoint = ring.empty() ? AcGePoint2d(0.0, 0.0) : RingInnerPoint(ring, bg::return_envelope<BgBox>(ring));
  m_Box = element->GetExtents();
}

CTndClosedLoop::CTndClosedLoop(const CTndClosedLoop& other)
    : m_Chain(other.m_Chain),
      m_Polygon(other.m_Polygon),
      m_IslandOutlines(other.m_IslandOutlines),
      m_SourceElement(other.m_SourceElement),
      m_Area(other.m_Area),
      m_InnerPoint(other.m_InnerPoint),
      m_Box(other.m_Box),
      m_MergedElements(other.m_MergedElements),
      m_Output(other.m_Output),
      m_IslandOutlineFault(other.m_IslandOutlineFault) {}

CTndClosedLoop& CTndClosedLoop::operator=(const CTndClosedLoop& other) {
  if (this != &other) {
    CTndClosedLoop copy(other);
    *this = std::move(copy);
  }
  return *this;
}
