#pragma once
// The second clean-up stage: duplicate pieces dropped, loose ends found,
// clusters of loose ends wrapped in hulls, gaps between the hull shapes
// bridged and the elements cut at the hull rings, the hull edges turned into
// elements, duplicates dropped again, and finally the point elements and the
// pieces too short to keep removed.

#include <cstdint>
#include <vector>

#include "engine/element_list.h"
#include "engine/point_grid.h"

struct CTndTolerance;

// The payload of an end record: whether the end already meets another
// element's end, and the element it belongs to.
struct EndRecordData {
  bool m_Fixed = false;
  ElementPosition m_Element;
};

// StatusFailed for an empty list, else StatusOk. The tolerance record is not
// read. Cancellation passes on after the hulls of the call are unregistered;
// the elements of the group list stay.
int CleanUpStage2(ElementList& group, const CTndTolerance* tolerance = nullptr);

// The order in which a packed R*-tree of the points (at most 16 and at least 4
// entries a node) lists them: the bulk loading splits them at medians
// (std::nth_element) across the longer side of a hint box that it halves at
// each split, as long as they fill more than one subtree of the level, and
// leaves each leaf's points in the order the splits left them. The loose-end
// walk of CleanUpStage2 takes the ends in this order. The points must be
// finite, and fewer than 2^32.
std::vector<std::uint32_t> PackedPointOrder(const std::vector<AcGePoint2d>& points);

// Marks (m_Fixed) the end records that meet an end of another element within
// m_ElementalFuzz: of ends that meet, the first in record order stays clear.
// The records keep their working coordinates. StatusOk.
int FixEndPoints(GridPointArray& records);
