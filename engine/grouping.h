#pragma once
// Grouping of the main element list into spatially connected groups, and the
// first clean-up stage that the driver runs on each group.

#include <cstdint>
#include <list>
#include <set>
#include <utility>

#include "engine/element_list.h"

struct CTndTolerance;

// One spatially connected group: positions in the main list, by element id.
using ElementGroup = std::set<ElementPosition, CTndElement::ElementComparator2>;
using ElementGroupList = std::list<ElementGroup>;

// End kinds of the end-point index.
inline constexpr std::uint8_t StartEnd = 1;
inline constexpr std::uint8_t FinishEnd = 2;
inline constexpr std::uint8_t PointEnd = 4;
struct EndPointIndexLess {
  bool operator()(const std::pair<ElementPosition, std::uint8_t>& a,
                  const std::pair<ElementPosition, std::uint8_t>& b) const {
    if ((*a.first)->m_Id != (*b.first)->m_Id) return (*a.first)->m_Id < (*b.first)->m_Id;
    return a.second < b.second;
  }
};
using EndPointIndex = std::set<std::pair<ElementPosition, std::uint8_t>, EndPointIndexLess>;

// Sorts the main list (stable, by grown box area) and appends one group per
// connected set: elements whose outline segments come within m_MainFuzz of the
// growing group box; point elements strictly inside a finished group's box
// join it, the rest form one last group. StatusOk.
int GroupElements(ElementList& elements, ElementGroupList& groups);

// The first clean-up stage on one group list: invalid elements, degenerate
// ones, points at curve ends, flat arcs, mutual intersection, splits at the
// extremes, degenerate pieces. The tolerance record is not read. StatusOk;
// cancellation passes on.
int CleanUpStage1(ElementList& group, const CTndTolerance* tolerance = nullptr);

// Replaces each element that collapses to points by point elements (appended
// at the end, after everything not replaced); returns how many were made.
std::int64_t ReplaceDegenerateByPoints(ElementList& list);
// Destroys point elements within 3 x m_ElementalFuzz of a curve end or of an
// earlier point element. StatusOk.
int RemovePointsAtCurveEnds(ElementList& list);
// Moves the point elements to the end of the list and fills the index with the
// end records claimed from another element's record within radius. Returns
// the number of records not claimed.
std::int64_t BuildEndPointIndex(ElementList& list, double radius, EndPointIndex& index);
// Replaces each arc whose mid point lies within m_SubFuzz of its chord by the
// chord. StatusOk.
int FlatArcsToLines(ElementList& list);
// Replaces each element that splits at its extreme point by its pieces
// (appended at the end). StatusOk.
int SplitAllAtExtremes(ElementList& list);
