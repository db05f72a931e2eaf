/*
 * Turns a host entity, a ready 2D curve, two or three points, or a single point into an element
 * with an id, a length, a parameter tolerance and a box. Input that gives no usable geometry sets
 * m_Invalid instead of throwing. The constructors that make a new curve hand it to FinishCurve,
 * which measures it, samples it and then boxes it, each step needing the one before. While
 * m_Linked is set, questions about ends, points, parameters and closedness go to the host entity;
 * otherwise the element's own 2D curve answers. All elements share one locked id counter, and
 * their storage comes from a slab pool when pooling is on.
 */
#include "engine/element.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/approximation.h"
#include "engine/element_list.h"
#include "engine/host_curve.h"
#include "engine/slab_pool.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/messages.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"

std::int32_t ElementIdCounter = 0;
boost::mutex ElementIdMutex;

// Counting and reading happen under one lock, so two threads never draw the same number. The first
// id is 1. ProcessClosedElements keys its maps by id and relies on ids being distinct.
std::int32_t DrawElementId() {
  boost::lock_guard<boost::mutex> lock(ElementIdMutex);
  return ++ElementIdCounter;
}

namespace {

using ElementSlabs = SlabPool<sizeof(CTndElement), alignof(CTndElement)>;
constexpr bool PooledElements = SlabPoolsOn;

ElementSlabs& Slabs() { return ElementSlabs::Instance(); }

}  // namespace

void* CTndElement::operator new(std::size_t size) {
  // A derived class that inherits this operator asks for its own size, which may not fit a slot.
  // Operator delete repeats exactly this test, so a block goes back to the allocator it came from;
  // change both together.
  if (!PooledElements || size != sizeof(CTndElement)) return ::operator new(size);
  return Slabs().Take();
}

void CTndElement::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!PooledElements || size != sizeof(CTndElement)) {
    ::operator delete(p);
    return;
  }
  Slabs().Give(p);
}

// Destroys the elements as delete would, but returns their slots to the pool in batches of up to
// 256: 600 elements make two batches of 256 and one of 88. Null entries are skipped. No size is
// checked here, so with pooling on every pointer must be a CTndElement whose storage came from the
// pool.
void CTndElement::DeleteMany(CTndElement* const* elements, std::size_t count) noexcept {
  void* slots[256];
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    CTndElement* e = elements[i];
    if (!e) continue;
    if (!PooledElements) {
      delete e;
      continue;
    }
    // The destructor runs before the slot is queued, because the pool takes back bare storage and
    // destroys nothing itself.
    e->~CTndElement();
    slots[n++] = e;
    if (n == std::size(slots)) {
      Slabs().GiveMany(slots, n);
      n = 0;
    }
  }
  if (n) Slabs().GiveMany(slots, n);
}

namespace {

bool Finite(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool Finite(const AcGeVector2d& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The numbers that define a 2D curve of the given type are all finite.
bool CurveDataFinite(const AcGeCurve2d& curve, ElementType type) {
  // A curve whose class does not match the type fails the cast and counts as not finite. The
  // angles matter for an arc alone, since a full circle is fixed by centre and radius. Lines and
  // splines are judged by their points at the two interval bounds.
  switch (type) {
    case ArcType:
    case CircleType: {
      const auto* arc = dynamic_cast<const AcGeCircArc2d*>(&curve);
      if (!arc) return false;
      return std::isfinite(arc->radius()) && Finite(arc->center()) &&
             (type == CircleType || (std::isfinite(arc->startAng()) && std::isfinite(arc->endAng())));
    }
    case EllipseType: {
      const auto* e = dynamic_cast<const AcGeEllipArc2d*>(&curve);
      if (!e) return false;
      return Finite(e->minorAxis()) && Finite(e->majorAxis()) && Finite(e->center());
    }
    default: {
      AcGeInterval iv(AcGeInterval::kDefaultTolerance);
      curve.getInterval(iv);
      return Finite(curve.evalPoint(iv.upperBound())) && Finite(curve.evalPoint(iv.lowerBound()));
    }
  }
}

}  // namespace

// Starts out linked to the host entity and makes a 2D counterpart of it. The element keeps the
// list position, not the entity, and dereferences it at each linked query, so the position must
// stay valid as long as the element is linked.
CTndElement::CTndElement(CurvePosition source) : m_Linked(true) {
  m_Curve.Side()->m_SourcePosition = source;
  const AcRxObject* object = *source;
  AcGeInterval interval(AcGeInterval::kDefaultTolerance);
  if (HostIsCurve(object)) {
    double startParam = 0.0, endParam = 0.0;
    HostParams(object, startParam, endParam);
    // Arcs, splines and ellipses get this host range as their 2D interval, because length and
    // samples come from the 2D curve while a linked GetPointAtParam passes its parameter to the
    // host.
    interval.set(startParam, endParam);
    AcGePoint2d start, end;
    // A curve that cannot tell its ends (a null spline) is no curve to use.
    if (!HostEndPoints(object, start, end) || !Finite(start) || !Finite(end)) m_Invalid = true;
    double length = 0.0;
    HostDistAtParam(object, endParam, length);

    // The length along the curve decides, not the distance between its ends, so a full circle,
    // whose ends coincide, stays a curve. A curve no longer than m_SubFuzz becomes a point at its
    // start.
    if (length > m_SubFuzz) {
      switch (HostKindOf(object)) {
        case HostKind::Line:
          if (!m_Invalid) {
            m_Type = LineType;
            m_Curve.EmplaceLine(start, end);
          }
          // Two end points say everything about a line, so the element stops asking the host and
          // answers from its own curve.
          m_Linked = false;
          break;
        case HostKind::Arc: {
          HostArcData a;
          HostArc(object, a);
          if (!std::isfinite(a.startAngle) || !std::isfinite(a.endAngle) || !std::isfinite(a.radius) ||
              !Finite(a.center))
            m_Invalid = true;
          if (!m_Invalid) {
            m_Type = ArcType;
            // The angles count counterclockwise from the X axis.
            auto arc = std::make_unique<AcGeCircArc2d>(a.center, a.radius, a.startAngle, a.endAngle,
                                                       AcGeVector2d::kXAxis, false);
            arc->setInterval(interval);
            m_Curve = std::move(arc);
          }
          break;
        }
        case HostKind::Circle: {
          HostArcData a;
          HostArc(object, a);
          if (!std::isfinite(a.radius) || !Finite(a.center)) m_Invalid = true;
          if (!m_Invalid) {
            m_Type = CircleType;
            m_Curve = std::make_unique<AcGeCircArc2d>(a.center, a.radius);
          }
          break;
        }
        case HostKind::Spline:
          if (m_Invalid) break;
          // A straight spline is treated as a plain line between its ends and unlinked like one,
          // which also spares it the sampling that MakeSamples does for splines.
          if (IsSplineStraight(object)) {
            m_Type = LineType;
            m_Curve.EmplaceLine(start, end);
            m_Linked = false;
          } else if (std::unique_ptr<AcGeNurbCurve2d> nurbs{SplineToNurbs2d(object)}) {
            m_Type = SplineType;
            nurbs->setInterval(interval);
            m_Curve = std::move(nurbs);
          } else {
            ShowWarningBox(L"Error 33-456");
          }
          break;
        case HostKind::Ellipse: {
          HostEllipseData e;
          HostEllipse(object, e);
          if (!Finite(e.minorAxis) || !Finite(e.majorAxis) || !Finite(e.center)) m_Invalid = true;
          if (m_Invalid) break;
          if (std::unique_ptr<AcGeEllipArc2d> ellipse{EllipseToEllipArc2d(object)}) {
            m_Type = EllipseType;
            ellipse->setInterval(interval);
            m_Curve = std::move(ellipse);
          } else {
            ShowWarningBox(L"Error 33-456");
          }
          break;
        }
        default:
          break;
      }
      // A curve that gave no 2D curve (unreadable spline, unsupported class)
      // must not go on as a curve-less element: the clean-up removes it.
      if (!m_Curve) m_Invalid = true;
    } else if (!m_Invalid) {
      m_Type = PointType;
      m_Curve.Side()->m_Point = start;
    }
  } else if (HostKindOf(object) == HostKind::Point) {
    AcGePoint2d position;
    HostPointPosition(object, position);
    if (!Finite(position)) m_Invalid = true;
    if (!m_Invalid) {
      m_Type = PointType;
      m_Curve.Side()->m_Point = position;
    }
  } else {
    m_Invalid = true;
  }

  // An unusable entity draws no id and gets no length or box. For a point, FinishCurve makes no
  // samples and leaves the box as it was initialised.
  if (!m_Invalid) {
    m_Id = DrawElementId();
    FinishCurve();
  }
}

// Takes ownership of the curve, even when it turns out invalid. A null curve is caught before
// CurveDataFinite would dereference it.
CTndElement::CTndElement(AcGeCurve2d* curve, ElementType type) : m_Type(type), m_Curve(curve) {
  m_Id = DrawElementId();
  m_Invalid = !m_Curve || !CurveDataFinite(*m_Curve, type);
  if (!m_Invalid) FinishCurve();
}

// The z coordinates are dropped, so the points must already lie in the XY plane's coordinates.
CTndElement::CTndElement(const std::vector<AcGePoint3d>& points) {
  std::vector<AcGePoint2d> flat;
  flat.reserve(points.size());
  for (const AcGePoint3d& p : points) flat.emplace_back(p.x, p.y);
  SetCurveFromPoints(flat);
}

CTndElement::CTndElement(const std::vector<AcGePoint2d>& points) { SetCurveFromPoints(points); }

CTndElement::CTndElement(const AcGePoint2d& start, const AcGePoint2d& end) {
  const AcGePoint2d points[2] = {start, end};
  SetCurveFromPoints(points, 2);
}

CTndElement::CTndElement(const AcGePoint2d& point)
    : m_Type(PointType) {
  m_Curve.Side()->m_Point = point;
  m_Id = DrawElementId();
  m_Invalid = !Finite(point);
}

// Length, box, tolerance and samples are carried over rather than computed again, and the samples
// are duplicated so that each element owns its own. The link is not carried over: neither m_Linked
// nor the source position is copied. The copy draws a new id.
CTndElement::CTndElement(const CTndElement& other)
    : m_Type(other.m_Type),
      m_Invalid(other.m_Invalid),
      m_Curve(other.m_Curve ? other.m_Curve->copy() : nullptr),
      m_Box(other.m_Box),
      m_Length(other.m_Length),
      m_ParamTol(other.m_ParamTol) {
  // The copy's curve is a heap one, so its side data have room.
  if (const CTndElementSide* from = other.m_Curve.Side(); from && m_Curve.Side()) {
    CTndElementSide& to = *m_Curve.Side();
    to.m_Point = from->m_Point;
    if (from->m_Sampling) to.m_Sampling = std::make_unique<CTndSampling>(*from->m_Sampling);
  }
  m_Id = DrawElementId();
}

CTndElement::~CTndElement() = default;

// An element without samples yields one shared empty sampling, so the caller always has a valid
// reference.
const CTndSampling& CTndElement::Sampling() const {
  static const CTndSampling none;
  const CTndElementSide* side = m_Curve.Side();
  return side && side->m_Sampling ? *side->m_Sampling : none;
}

bool SplitParamSet::insert(double value) {
  double* first = m_Block ? Values(m_Block) : nullptr;
  double* last = first ? first + m_Block->size : nullptr;
  double* at = std::lower_bound(first, last, value);
  if (at != last && !(value < *at)) return false;
  // The position is kept as an index because growing replaces the block and would leave the
  // pointer dangling.
  const std::size_t index = static_cast<std::size_t>(at - first);
  const std::uint32_t count = m_Block ? m_Block->size : 0;
  if (!m_Block || count == m_Block->capacity) {
    // Four to start with covers nearly every element; doubling after that.
    const std::uint32_t capacity = m_Block ? 2 * m_Block->capacity : 4;
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + capacity * sizeof(double)));
    block->size = count;
    block->capacity = capacity;
    if (count) std::copy(first, last, Values(block));
    ::operator delete(m_Block);
    m_Block = block;
  }
  double* values = Values(m_Block);
  // Source and target overlap by all but one place, so the copy must run from the back.
  std::copy_backward(values + index, values + count, values + count + 1);
  values[index] = value;
  ++m_Block->size;
  return true;
}

void CTndElement::SetCurveFromPoints(const std::vector<AcGePoint2d>& points) {
  SetCurveFromPoints(points.data(), points.size());
}

// Two points make a line, three an arc through them in the order given. An id is drawn even if the
// geometry proves invalid, but not for a wrong count, which returns first.
void CTndElement::SetCurveFromPoints(const AcGePoint2d* points, std::size_t count) {
  if (count != 2 && count != 3) {
    // Callers pass chords and three-point arcs; anything else makes no curve.
    m_Invalid = true;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) m_Invalid = m_Invalid || !Finite(points[i]);
  if (count == 2) {
    m_Type = LineType;
    m_Curve.EmplaceLine(points[0], points[1]);
  } else {
    m_Type = ArcType;
    auto arc = std::make_unique<AcGeCircArc2d>(points[0], points[1], points[2]);
    // Collinear or coincident points have no circle: the kernel gives a point.
    if (!(arc->radius() > 0.0) || !std::isfinite(arc->radius())) m_Invalid = true;
    m_Curve = std::move(arc);
  }
  m_Id = DrawElementId();
  if (!m_Invalid) FinishCurve();
}

void CTndElement::FinishCurve() {
  // The test below is written so that a NaN length fails it too.
  ComputeLengthAndParamTol(m_Curve.get(), m_Length, m_ParamTol);
  // A curve of no length has no parameter tolerance (it would divide by 0)
  // and no place in the graph.
  if (m_Curve && !(m_Length > 0.0 && std::isfinite(m_Length) && std::isfinite(m_ParamTol))) {
    m_Invalid = true;
    m_Length = 0.0;
    m_ParamTol = 0.0;
    return;
  }
  // Samples come before the box, because splines and ellipses take their box from the sample tree.
  MakeSamples();
  UpdateExtents();
}

void CTndElement::MakeSamples() {
  if (m_Type != SplineType && m_Type != EllipseType) return;
  std::vector<double> params;
  DivideByLength(3.0 * m_MainFuzz, params);
  // Thinning has to precede BuildSegments, which works on the parameters left in the list.
  if (m_Type == EllipseType) ThinDivisionParams(params);
  BuildSegments(params);
}

int CTndElement::UpdateExtents() {
  if (!m_Curve) return StatusOk;
  // The first point replaces the old box instead of growing it, so a repeated call does not keep
  // stale extents.
  auto envelope = [this](const AcGePoint2d& p, bool first) {
    if (first) {
      m_Box = BgBox(p, p);
      return;
    }
    m_Box.min_corner().x = std::min(m_Box.min_corner().x, p.x);
    m_Box.min_corner().y = std::min(m_Box.min_corner().y, p.y);
    m_Box.max_corner().x = std::max(m_Box.max_corner().x, p.x);
    m_Box.max_corner().y = std::max(m_Box.max_corner().y, p.y);
  };
  switch (m_Type) {
    case LineType:
      // The points at the bounds, as the curve keeps them.
      envelope(m_Curve->startPoint(), true);
      envelope(m_Curve->endPoint(), false);
      break;
    case ArcType: {
      envelope(m_Curve->startPoint(), true);
      envelope(m_Curve->endPoint(), false);
      const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
      const AcGePoint2d& c = arc.center();
      const double r = arc.radius();
      // An arc can bulge past its ends only at these four extreme points, so those lying on it are
      // added. For radius 1 about the origin from 45 to 135 degrees, the ends give a top of 0.707;
      // only (0, 1) is on the arc and raises it to 1.
      for (const AcGePoint2d& p : {AcGePoint2d(c.x + r, c.y), AcGePoint2d(c.x - r, c.y), AcGePoint2d(c.x, c.y - r),
                                   AcGePoint2d(c.x, c.y + r)})
        if (m_Curve->isOn(p, ElementTolerance)) envelope(p, false);
      break;
    }
    case CircleType: {
      const auto& arc = static_cast<const AcGeCircArc2d&>(*m_Curve);
      const AcGePoint2d& c = arc.center();
      const double r = arc.radius();
      m_Box = BgBox(AcGePoint2d(c.x - r, c.y - r), AcGePoint2d(c.x + r, c.y + r));
      break;
    }
    case SplineType:
    case EllipseType:
      if (!GetSamples().empty()) {
        if (GetSampleTree().empty()) {
          // Samples without a tree give an inverted box, minimum above maximum, which overlaps no
          // finite box.
          constexpr double big = std::numeric_limits<double>::max();
          m_Box = BgBox(AcGePoint2d(big, big), AcGePoint2d(-big, -big));
        } else {
          const auto b = GetSampleTree().bounds();
          m_Box = BgBox(AcGePoint2d(b.min_corner().get<0>(), b.min_corner().get<1>()),
                        AcGePoint2d(b.max_corner().get<0>(), b.max_corner().get<1>()));
        }
      }
      break;
    default:
      break;
  }
  return StatusOk;
}

bool CTndElement::IsClosed() const {
  if (!m_Curve) return false;  // a point is never a closed curve, linked or not
  if (m_Linked) return HostIsClosed(*SourcePosition());
  return m_Curve->isClosed(FineTolerance);
}

// Without a curve it fails and leaves both arguments untouched; a point element therefore fails
// here as well.
int CTndElement::GetEndPoints(AcGePoint2d& start, AcGePoint2d& end) const {
  if (!m_Curve) return StatusFailed;
  if (m_Linked) return HostEndPoints(*SourcePosition(), start, end) ? StatusOk : StatusFailed;
  // Every change of a 2D curve evaluates it at its bounds and keeps the two
  // points: no virtual calls on this, the most asked question of an element.
  start = m_Curve->startPoint();
  end = m_Curve->endPoint();
  return StatusOk;
}

int CTndElement::GetEndPoints(std::deque<AcGePoint2d>& points) const {
  points.clear();
  if (m_Curve) {
    AcGePoint2d s, e;
    if (GetEndPoints(s, e) != StatusOk) return StatusFailed;
    points.push_back(s);
    points.push_back(e);
    return StatusOk;
  }
  if (const AcGePoint2d* point = GetPoint()) {
    points.push_back(*point);
    // A point element reports failure yet hands over its one point, so a caller can tell it from
    // an invalid element, which leaves the list empty.
    return StatusFailed;
  }
  // No curve and no point: an invalid element has no ends to give.
  return StatusFailed;
}

AcGePoint2d CTndElement::GetPointAtParam(double param) const {
  // The origin is the answer when the host gives no point or the element has neither curve nor
  // point. For a point element the parameter is ignored.
  AcGePoint2d point(0.0, 0.0);
  if (m_Curve) {
    if (m_Linked) {
      AcGePoint2d p;
      if (HostPointAtParam(*SourcePosition(), param, p)) point = p;
    } else {
      point = m_Curve->evalPoint(param);
    }
  } else if (const AcGePoint2d* p = GetPoint()) {
    point = *p;
  }
  return point;
}

// For the element's own curve, a point farther off than ElementTolerance returns false and leaves
// param as it was. A linked element leaves that decision to the host.
bool CTndElement::GetParamAtPoint(const AcGePoint2d& point, double& param) const {
  if (!m_Curve) return false;
  if (m_Linked) return HostParamAtPoint(*SourcePosition(), point, param);
  if (!m_Curve->isOn(point, ElementTolerance)) return false;
  param = m_Curve->paramOf(point, ElementTolerance);
  return true;
}

// Null for lines made from a host entity too, since they were unlinked on construction; points
// made from one still give their source.
AcRxObject* CTndElement::GetSourceEntity() const { return m_Linked ? *SourcePosition() : nullptr; }
