#pragma once
// Closed elements set apart from the open ones, coincident closed elements and
// duplicate open pieces dropped (of several, the first in list order stays),
// and the two orderings of the clean-up.

#include <cstdint>
#include <vector>

#include "engine/element_list.h"
#include "engine/point_grid.h"
#include "platform/ge/point2d.h"

// Moves every closed element (CTndElement::IsClosed) to the end of closed, in
// the order met. StatusOk.
int MoveClosedElements(ElementList& group, ElementList& closed);
// Removes every closed element whose five sample points (at fifths of the
// parameter interval) each have a sample point of an earlier kept closed
// element within m_ElementalFuzz. Returns the number removed.
std::int64_t ProcessClosedElements(ElementList& closed);
// Removes every non-point element whose mid point lies within tolerance of
// the mid point of an earlier kept element and whose ends match that
// element's ends within tolerance, in either direction. Returns the number
// removed.
std::int64_t RemoveRedundantElements(ElementList& list, double tolerance);

// What the redundancy test reads of an element, read once in list order: the
// test compares each element with the few whose mid points are near, and
// reading those elements again where they lie cost more than the test.
struct RedundancyEnds {
  AcGePoint2d start, end;  // GetEndPoints'
  bool ok = false;         // GetEndPoints gave them
};
// Appends the element's record: GetMidPoint to mids, GetEndPoints to ends.
void ReadRedundancyRecord(const CTndElement& element, GridPointArray& mids, std::vector<RedundancyEnds>& ends);
// The test of RemoveRedundantElements over elements already read: mids[i]
// (GetMidPoint, moved into grid coordinates here) and ends[i] of element i in
// list order. Sets redundant[i] (sized by the caller, all clear) for every
// element to drop and polls once an element; on cancellation the flags set
// so far stay.
void FlagRedundantElements(GridPointArray& mids, const std::vector<RedundancyEnds>& ends, double tolerance,
                           std::vector<char>& redundant);

// Area of the element's box grown by m_ElementalFuzz on every side; a negative
// area writes "\nArea Error" to the debugger output and counts by its size.
double GrownBoxArea(const CTndElement& element);
// Strict weak ordering by GrownBoxArea, for stable list sorts.
struct ElementBoxAreaLessT {
  bool operator()(const CTndElement* a, const CTndElement* b) const { return GrownBoxArea(*a) < GrownBoxArea(*b); }
  bool operator()(ElementList::const_iterator a, ElementList::const_iterator b) const {
    return (*this)(*a, *b);
  }
};
inline constexpr ElementBoxAreaLessT ElementBoxAreaLess{};

// The stable list sort by ElementBoxAreaLess, with each area computed once;
// order (when given) gets the positions in their new order.
void SortByGrownBoxArea(ElementList& list, std::vector<ElementPosition>* order = nullptr);

// Calls f(position) for every element of the list in list order, the element
// a few places on fetched meanwhile: the elements lie wherever their pieces
// were made. f may erase or move the element it is given (of a list that is
// not const).
template <class List, class F>
void ForEachElement(List& list, F f) {
  using Position = decltype(list.begin());
  std::vector<Position> all(list.size());
  ForEachPositionFromBothEnds(list, [&all](std::size_t at, Position it) { all[at] = it; });
  // An element spans three or four cache lines, and the passes read its
  // curve and its box as well as its first line: all of them are fetched.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i + kAhead < all.size()) PrefetchElement(*all[i + kAhead]);
    f(all[i]);
  }
}

// Orders points by their distance to a reference point.
struct PointDistanceLess {
  AcGePoint2d m_Reference;
  explicit PointDistanceLess(const AcGePoint2d& reference) : m_Reference(reference) {}
  bool operator()(const AcGePoint2d& p, const AcGePoint2d& q) const {
    return m_Reference.distanceTo(p) < m_Reference.distanceTo(q);
  }
};
