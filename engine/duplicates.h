#pragma once
// Closed elements set apart from the open ones, coincident closed elements and
// duplicate open pieces dropped (of several, the first in list order stays),
// and the two orderings of the clean-up.

#include <cstdint>
#include <vector>

#include "engine/element_list.h"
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

// Orders points by their distance to a reference point.
struct PointDistanceLess {
  AcGePoint2d m_Reference;
  explicit PointDistanceLess(const AcGePoint2d& reference) : m_Reference(reference) {}
  bool operator()(const AcGePoint2d& p, const AcGePoint2d& q) const {
    return m_Reference.distanceTo(p) < m_Reference.distanceTo(q);
  }
};
