#pragma once
// Mutual intersection of the elements of one group: every crossing, touch,
// end lying on another element within m_MainFuzz, and point element lying on
// a curve becomes a split parameter, and the elements are split there at the
// end, so that afterwards they meet only at their ends.
//
// The size-class segment trees (BuildTreeList) serve gap bridging as well.

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/container/flat_set.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "engine/element_list.h"
#include "engine/geometry_types.h"
#include "engine/point_grid.h"

class AcRxObject;

// One element taken into the trees. The table is a deque, so entries keep
// their place while it grows and tree values can point at them.
struct ElementEntry {
  ElementPosition m_Element;
  boost::any m_Payload;  // left empty by the intersection
  bool m_Closed = false; // CTndElement::IsClosed, asked once
};
using ElementEntryTable = std::deque<ElementEntry>;

// A segment of an element's enclosing polygon and the element's entry. The
// trees index the segment's envelope, a cheap test that rejects most of a
// leaf's long segments before the exact segment test (QuerySegments).
struct ElementTreeValue {
  BgBox box;
  Segment segment;
  ElementEntry* entry = nullptr;
};
struct ElementTreeIndexable {
  using result_type = const BgBox&;
  result_type operator()(const ElementTreeValue& v) const { return v.box; }
};
struct ElementTreeEqual {
  bool operator()(const ElementTreeValue& a, const ElementTreeValue& b) const {
    return a.entry == b.entry && a.segment.first == b.segment.first && a.segment.second == b.segment.second;
  }
};
using ElementTree = boost::geometry::index::rtree<ElementTreeValue, boost::geometry::index::quadratic<16, 4>,
                                                  ElementTreeIndexable, ElementTreeEqual>;
ElementTreeValue MakeElementTreeValue(const Segment& segment, ElementEntry* entry);
// Whether the segment meets the box (boundary included), as
// boost::geometry::intersects tells, most segments clear of the box told
// without it.
bool SegmentMeetsBox(const Segment& segment, const BgBox& box);
// Appends the values of the tree whose segment meets the box (boundary included).
void QuerySegments(const ElementTree& tree, const BgBox& box, std::vector<ElementTreeValue>& hits);
// One tree per size class, ascending by size.
using TreeList = std::list<ElementTree>;

struct ClosestPointResult {
  AcGePoint2d point;
  boost::any parameter;  // a double, or empty when the point came without a parameter
};

// Sorts the list (stable, by grown box area), then packs one tree per size
// class: a class starts with the smallest remaining element and takes every
// following element whose plain box area is at most 1.2 times that of its
// first. Point elements get no entry. StatusFailed with "Error 35-76" for an
// empty list.
int BuildTreeList(ElementList& list, TreeList& trees, ElementEntryTable& entries);

// As BuildTreeList, without making the trees: the values of every class, class
// by class, in the order gathered, as far as keep takes them. keep is asked
// about each value in that order, before its entry is set; only an element
// with a value kept gets an entry. Empty for a list BuildTreeList fails.
std::vector<ElementTreeValue> ClassTreeValues(ElementList& list, ElementEntryTable& entries,
                                              const std::function<bool(const ElementTreeValue&)>& keep);

// The size-class trees (here and in gap bridging) answer a query through one
// tree over all their values, from which each value leaves as its element or
// shape is taken: the same values as asking every class's tree that is still
// in the walk, without one descent per class. Tests set this to ask the class
// trees one by one and compare.
extern bool QueryClassTreesOneByOne;

// StatusFailed (list unchanged) when the list holds only point elements;
// otherwise StatusOk with the elements split where they meet. The list comes
// back as: the elements not split (in area order), the new pieces, the point
// elements. Cancellation passes on; the elements still in the list stay.
int IntersectAllElements(ElementList& list);

// A circle splits at one of its cuts closer than m_SubFuzz to one another
// (CTndElement::ThinCircleCuts), so the curves that made the others would end
// off its node, or cross it there without one. The cuts the list's circles
// will drop, each with the cut kept for it; call before the split.
DroppedCutList CircleCutsDropped(const ElementList& list);
// After the split: the dropped and kept cuts are joined in clusters
// (transitively, and with every cut within m_ElementalFuzz), each with one
// node: a kept cut no circle dropped where there is one. Moves every end of a
// line or arc of list lying within m_SubFuzz of a dropped cut, or within
// m_ElementalFuzz of a kept one, to the node of its cluster (when farther
// than m_ElementalFuzz from it); a piece whose two ends come together goes.
// Returns the number of elements replaced or removed.
std::int64_t WeldEndsToKeptCuts(ElementList& list, const DroppedCutList& dropped);

// The point of the element closest to q: splines by bisection between their
// samples (with the parameter), other curves by the kernel (without).
ClosestPointResult& RefineClosestPoint(const CTndElement& element, ClosestPointResult& result, const AcGePoint2d& q);

// Intersection records: a point and, in the payload, an IntersectionSet of
// the entries of the elements that meet there.
struct EntryIdLess {
  bool operator()(const ElementEntry* a, const ElementEntry* b) const {
    return (*a->m_Element)->m_Id < (*b->m_Element)->m_Id;
  }
};
// A sorted vector: two or three elements meet at nearly every point, and a
// crossing of a dense drawing then costs one allocation, not one per node.
using IntersectionSet = boost::container::flat_set<ElementEntry*, EntryIdLess>;

// Merges records within m_ElementalFuzz of an earlier record into it (array
// order, not transitive): the merged record's payload is the IntersectionSet
// of their entries (the intersection's own records may hold a crossing's two
// entries in a smaller form). The records keep their working coordinates.
// StatusOk; cancellation releases the payloads, empties the array and passes on.
int WeldIntersectionPoints(GridPointArray& records);

inline bool PointsWithinTol(const AcGePoint2d& a, const AcGePoint2d& b, double tolerance) {
  return a.distanceTo(b) < tolerance;
}

// A host spline that crosses itself: its pieces, split at both parameters of
// every crossing, are appended to pieces (owned by the caller). Anything else
// leaves pieces as it is. StatusOk.
int SplitSelfIntersectingSplines(AcRxObject* entity, std::list<AcRxObject*>& pieces);
