#pragma once
// CTndElement: one 2D curve piece of a run (a line, arc, full circle, point,
// spline or elliptical arc) in the XY coordinates of the working plane. It owns
// its curve (or point), carries a process-unique id, and caches its box, length
// and parameter tolerance; spline and ellipse elements also carry samples at a
// fixed spacing with an R*-tree over them.
//
// An element made from a host curve is "linked": it keeps the curve's position
// in the run's curve list, and point and parameter queries are answered by the
// host curve until the driver clears the link. While linked, the host curve and
// the 2D curve give the same point the same parameter (arcs and circles by angle
// about +Z, ellipses by eccentric angle, splines by knot, lines over [0, 1] on the
// 2D side but lines are never linked).
//
// Elements are heap objects owned by an ElementList (engine/element_list.h);
// other structures refer to them by ElementList iterator, ordered by id
// (CTndElement::ElementComparator2).
//
// The geometry operations are implemented in engine/element_geometry.cpp, the
// sampling and approximation in engine/approximation.cpp.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <boost/geometry/index/rtree.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/curve_list.h"
#include "engine/geometry_types.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"

class AcGeCurve2d;
class ElementList;

// Element type codes.
using ElementType = std::int16_t;
inline constexpr ElementType LineType = 0;
inline constexpr ElementType ArcType = 1;
inline constexpr ElementType CircleType = 2;
inline constexpr ElementType PointType = 3;
inline constexpr ElementType SplineType = 4;
inline constexpr ElementType EllipseType = 5;

// m_Tag of a gap bridge; hull edges carry their hull's running number 1..250 (then 0..).
inline constexpr std::int16_t BridgeTag = 60;

// A polyline vertex; the bulge belongs to the segment from this vertex to the
// next: tan(sweep / 4), positive counter-clockwise, 0 for a straight segment.
struct PolylineVertex {
  AcGePoint2d point;
  double bulge = 0.0;
};
using VertexList = std::list<PolylineVertex>;
using PointList = std::list<AcGePoint2d>;
using ParamList = std::list<double>;
// A cut a curve dropped (too close to another of its cuts) and the kept cut's point.
struct DroppedCut {
  AcGePoint2d dropped, kept;
};
using DroppedCutList = std::vector<DroppedCut>;
using DivisionPointMap = std::map<double, AcGePoint3d>;  // parameter -> point (z = 0)
using IndexedPointMap = std::map<int, AcGePoint3d>;     // 0, 1, 2, ... -> point (z = 0)

// A division sample of a spline or ellipse: its parameter and its point. The
// sample tree holds (point, index of the sample in m_Samples), so a sample gives
// its point and a tree hit gives its sample.
struct CTndSample {
  double m_Param = 0.0;
  AcGePoint2d m_Point;
};
using SampleTreeValue = std::pair<AcGePoint2d, std::size_t>;
using SampleTree = boost::geometry::index::rtree<SampleTreeValue, boost::geometry::index::rstar<16, 4, 4, 32>>;

// No element ever asks for more samples or division points than this; past it
// the step grows (with a trace), so a tiny tolerance cannot exhaust memory.
inline constexpr std::size_t MaxDivisionCount = 1'000'000;

// Process-wide id counter, zero at load, never reset; guarded by ElementIdMutex.
extern std::int32_t ElementIdCounter;
extern boost::mutex ElementIdMutex;
// Locks the mutex, increments the counter and returns the new value.
std::int32_t DrawElementId();

// The pending split parameters of an element, ascending and distinct, as a
// sorted set of doubles. Most elements get none and the rest a handful, so the
// set is one pointer in the record, to a block holding the count, the capacity
// and the values; an emptied set gives its block back.
class SplitParamSet {
 public:
  SplitParamSet() = default;
  SplitParamSet(const SplitParamSet&) = delete;
  SplitParamSet& operator=(const SplitParamSet&) = delete;
  ~SplitParamSet() { clear(); }

  bool empty() const noexcept { return size() == 0; }
  std::size_t size() const noexcept { return m_Block ? m_Block->size : 0; }
  const double* begin() const noexcept { return m_Block ? Values(m_Block) : nullptr; }
  const double* end() const noexcept { return m_Block ? Values(m_Block) + m_Block->size : nullptr; }
  // Adds the value unless an equal one is there (neither is less than the
  // other); true when it was added.
  bool insert(double value);
  void clear() noexcept {
    if (!m_Block) return;
    ::operator delete(m_Block);
    m_Block = nullptr;
  }

 private:
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
  };
  static double* Values(Block* block) noexcept { return reinterpret_cast<double*>(block + 1); }

  Block* m_Block = nullptr;
};

// The samples of a spline or ellipse element with the tree over them.
struct CTndSampling {
  std::vector<CTndSample> m_Samples;  // ascending parameter
  SampleTree m_SampleTree;
};

// What an element keeps when its curve is not a line in place: a point
// element's point, the position of a linked element's host curve (lines are
// never linked), the samples of a spline or ellipse. It lies in the room the
// line would take, so the line, the element made by the hundred thousand,
// pays nothing for it.
struct CTndElementSide {
  std::optional<AcGePoint2d> m_Point;         // points only
  CurvePosition m_SourcePosition{};           // while linked; never owned
  std::unique_ptr<CTndSampling> m_Sampling;  // splines and ellipses only
};

// An element's curve. A line, the piece the clean-up makes by the hundred
// thousand, lies in the element itself (no heap object apart from it, and a
// walk reading its ends finds it beside the element); any other curve is a heap
// object the holder owns, and the room holds the element's side data instead.
// Used as the unique_ptr it stands in for. Whether the curve is the line in
// place is told by where it points, so no flag pads the record.
class ElementCurve {
 public:
  ElementCurve() { ::new (static_cast<void*>(m_Room)) CTndElementSide(); }
  explicit ElementCurve(AcGeCurve2d* curve) : m_Curve(curve) { ::new (static_cast<void*>(m_Room)) CTndElementSide(); }
  ElementCurve(const ElementCurve&) = delete;
  ElementCurve& operator=(const ElementCurve&) = delete;
  ~ElementCurve() {
    if (InPlace()) {
      Line()->AcGeLineSeg2d::~AcGeLineSeg2d();  // known to be a line: no virtual call
    } else {
      delete m_Curve;
      Side()->~CTndElementSide();
    }
  }

  template <class T>
  ElementCurve& operator=(std::unique_ptr<T>&& curve) {
    reset(curve.release());
    return *this;
  }
  // Takes ownership of a heap curve (or none); the side data stay, or start
  // empty when a line in place goes.
  void reset(AcGeCurve2d* curve = nullptr) noexcept {
    AcGeCurve2d* old = m_Curve;
    const bool inPlace = InPlace();
    m_Curve = curve;
    if (inPlace) {
      Line()->AcGeLineSeg2d::~AcGeLineSeg2d();
      ::new (static_cast<void*>(m_Room)) CTndElementSide();
    } else {
      delete old;
    }
  }
  // The line from start to end, in place of the curve held so far; the side
  // data go.
  AcGeLineSeg2d& EmplaceLine(const AcGePoint2d& start, const AcGePoint2d& end) {
    reset();
    Side()->~CTndElementSide();
    auto* line = ::new (static_cast<void*>(m_Room)) AcGeLineSeg2d(start, end);
    m_Curve = line;
    assert(InPlace());
    return *line;
  }

  AcGeCurve2d* get() const noexcept { return m_Curve; }
  AcGeCurve2d* operator->() const noexcept { return m_Curve; }
  AcGeCurve2d& operator*() const noexcept { return *m_Curve; }
  explicit operator bool() const noexcept { return m_Curve != nullptr; }

  // The side data; null while the curve is a line in place.
  CTndElementSide* Side() noexcept {
    return InPlace() ? nullptr : std::launder(reinterpret_cast<CTndElementSide*>(m_Room));
  }
  const CTndElementSide* Side() const noexcept {
    return InPlace() ? nullptr : std::launder(reinterpret_cast<const CTndElementSide*>(m_Room));
  }

 private:
  // A line's curve part starts where the line does (single inheritance from
  // the polymorphic root), so the address alone tells.
  bool InPlace() const noexcept { return static_cast<const void*>(m_Curve) == static_cast<const void*>(m_Room); }
  AcGeLineSeg2d* Line() noexcept { return std::launder(reinterpret_cast<AcGeLineSeg2d*>(m_Room)); }

  static constexpr std::size_t RoomSize = std::max(sizeof(AcGeLineSeg2d), sizeof(CTndElementSide));
  static constexpr std::size_t RoomAlign = std::max(alignof(AcGeLineSeg2d), alignof(CTndElementSide));

  AcGeCurve2d* m_Curve = nullptr;
  alignas(RoomAlign) unsigned char m_Room[RoomSize];
};

class CTndElement {
 public:
  // Orders ElementList iterators (or const_iterators) by the ids of their
  // elements, smaller first. Equal ids mean the same element.
  struct ElementComparator2 {
    template <class It>
    bool operator()(const It& a, const It& b) const {
      return (*a)->m_Id < (*b)->m_Id;
    }
  };

  // From a host curve of the run's curve list (line, arc, circle, spline,
  // ellipse or point). A curve not longer than m_SubFuzz becomes a point element
  // at its start. Non-finite data, or a curve that cannot be converted, makes an
  // invalid element (id 0, no curve) that the clean-up removes.
  explicit CTndElement(CurvePosition source);
  // Takes ownership of the curve; type is the element type of its kind.
  CTndElement(AcGeCurve2d* curve, ElementType type);
  // 2 points: a line from the first to the last; 3 points: the arc through the
  // first, second and last point. z is dropped. Collinear or coincident points
  // of an arc, and coincident points of a line, make an invalid element.
  explicit CTndElement(const std::vector<AcGePoint3d>& points);
  explicit CTndElement(const std::vector<AcGePoint2d>& points);
  // The line of the two points, as from the list {start, end}: pieces are
  // made by the thousand, without a list each.
  CTndElement(const AcGePoint2d& start, const AcGePoint2d& end);
  explicit CTndElement(const AcGePoint2d& point);
  // An independent copy with a new id, without source link, tag or split params.
  CTndElement(const CTndElement& other);
  CTndElement& operator=(const CTndElement&) = delete;
  ~CTndElement();

  // Elements come from slabs of their own: the pieces a run makes lie side by
  // side in the order they were made, which is the order the passes over a
  // list mostly visit them in, apart from the curves, lists and trees of the
  // run. A slab goes back to the heap when no element is left in the process.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // Destroys the elements (null entries are skipped) and gives their slots
  // back in one go: the end of a run frees them by the hundred thousand, and
  // one lock for the lot is cheaper than one for each.
  static void DeleteMany(CTndElement* const* elements, std::size_t count) noexcept;

  // ---- record accessors
  ElementType GetType() const { return m_Type; }
  double GetLength() const { return m_Length; }
  AcGeCurve2d* GetCurve() const { return m_Curve.get(); }
  // A point element's point, else null.
  const AcGePoint2d* GetPoint() const {
    const CTndElementSide* side = m_Curve.Side();
    return side && side->m_Point ? &*side->m_Point : nullptr;
  }
  BgBox GetExtents() const { return m_Box; }
  int UpdateExtents();
  bool IsArc() const { return m_Type == ArcType; }
  void SetTag(std::int16_t tag) { m_Tag = tag; }
  bool IsLinked() const { return m_Linked; }
  // Linked: the host curve's closed test; unlinked: the 2D curve's with
  // FineTolerance; no curve: false.
  bool IsClosed() const;
  // See the .cpp for the cases; StatusOk or StatusFailed.
  int GetEndPoints(std::deque<AcGePoint2d>& points) const;
  // The same two end points of a curve element without a container to fill:
  // StatusFailed for a point element or when they cannot be had.
  int GetEndPoints(AcGePoint2d& start, AcGePoint2d& end) const;
  AcGePoint2d GetPointAtParam(double param) const;
  bool GetParamAtPoint(const AcGePoint2d& point, double& param) const;
  AcRxObject* GetSourceEntity() const;
  void ClearSourceEntity() { m_Linked = false; }

  // ---- geometry operations (engine/element_geometry.cpp)
  int GetSamplePoints(std::deque<AcGePoint2d>& points) const;
  bool IsInteriorParam(double param) const;
  double GetBulge() const;
  int GetMidPoint(AcGePoint2d& point) const;
  int GetDivisionPoints(double step, DivisionPointMap& points) const;
  int GetExtremePoints(VertexList& vertices) const;
  // Appends the parameters of the intersections to own and other.
  bool IntersectWith(const CTndElement& other, ParamList& own, ParamList& others) const;
  bool SplitAtExtreme(ElementList& pieces) const;
  int CollapseToPoints(PointList& points) const;
  int DiscretiseCircle(IndexedPointMap& points) const;
  int DivideIntoPoints(int n, PointList& points) const;
  int PointsAtSpacing(double spacing, PointList& points) const;
  // Consumes params (cleared, except on the early StatusFailed); appends pieces.
  int SplitAtParams(ParamList& params, ElementList& pieces) const;
  int SplitAtSplitParams(ElementList& pieces);
  // The cuts a circle splits at (params sorted, in its interval): of cuts
  // closer than m_SubFuzz along it the first stays, also round the seam.
  // StatusFailed when fewer than two stay; otherwise each dropped cut's point
  // goes into dropped (when given) with the point of the cut kept for it.
  int ThinCircleCuts(ParamList& params, DroppedCutList* dropped = nullptr) const;
  void ArcToCircle();
  // The segments that enclose the element (for a caller's spatial index); sets
  // the element's box to their envelope when there are any. Minimum piece
  // counts for arcs and circles.
  int BuildEnclosingPolygon(std::vector<Segment>& segments, double minArcPieces, double minCirclePieces);
  // The same, each segment appended to values together with the caller's entry
  // (values.emplace_back(segment, entry)).
  template <class Entry, class Values>
  int BuildEnclosingPolygon(const Entry& entry, Values& values, double minArcPieces, double minCirclePieces) {
    std::vector<Segment> segments;
    const int status = BuildEnclosingPolygon(segments, minArcPieces, minCirclePieces);
    for (const Segment& s : segments) values.emplace_back(s, entry);
    return status;
  }

  // ---- sampling (engine/approximation.cpp)
  // Ascending parameters at step (length units) along the curve: the lower
  // bound, interior points, and the upper bound unless closed.
  int DivideByLength(double step, std::vector<double>& params) const;
  int ThinDivisionParams(std::vector<double>& params) const;
  void BuildSegments(const std::vector<double>& params);
  int BuildEnclosingSegments(std::vector<Segment>& segments) const;
  void SetExtentsFromSegments(const std::vector<Segment>& segments);

  // ---- fields, the small ones first: an id comparison, the type and the
  // curve's ends are what most passes read, and they share the record's first
  // cache line.
  std::int32_t m_Id = 0;                // 0 only for invalid host data
  ElementType m_Type = LineType;
  std::int16_t m_Tag = 0;               // hull number or BridgeTag; read by nothing
  bool m_Invalid = false;
  bool m_Linked = false;                // the side data hold the host curve's position (IsLinked)
  ElementCurve m_Curve;                 // null for points and invalid elements
  BgBox m_Box{AcGePoint2d(0, 0), AcGePoint2d(0, 0)};  // not maintained for points
  double m_Length = 0.0;
  double m_ParamTol = 0.0;              // parameter span x m_ElementalFuzz / m_Length
  SplitParamSet m_SplitParams;          // pending split parameters, ascending

  // Splines and ellipses: their samples (empty for the other kinds).
  const std::vector<CTndSample>& GetSamples() const { return Sampling().m_Samples; }
  const SampleTree& GetSampleTree() const { return Sampling().m_SampleTree; }

 private:
  const CTndSampling& Sampling() const;
  CurvePosition SourcePosition() const { return m_Curve.Side()->m_SourcePosition; }  // only while linked
  void SetCurveFromPoints(const std::vector<AcGePoint2d>& points);
  void SetCurveFromPoints(const AcGePoint2d* points, std::size_t count);
  void FinishCurve();  // length, parameter tolerance, samples, box
  void MakeSamples();
};

// Passes that read the records out of their order in memory ask for them a
// few places ahead. PrefetchElement asks for every cache line of the record;
// PrefetchElementHead for the part the loops read (the type, the curve's kind
// and a line's end points: the first 88 bytes, over up to three lines).
inline void PrefetchElement(const CTndElement* element) {
  const char* record = reinterpret_cast<const char*>(element);
  for (std::size_t at = 0; at < sizeof(CTndElement); at += 64) __builtin_prefetch(record + at);
  __builtin_prefetch(record + sizeof(CTndElement) - 1);
}
inline void PrefetchElementHead(const CTndElement* element) {
  const char* record = reinterpret_cast<const char*>(element);
  __builtin_prefetch(record);
  __builtin_prefetch(record + 44);
  __builtin_prefetch(record + 87);
}
