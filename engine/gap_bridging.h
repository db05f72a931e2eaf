#pragma once
// Gap bridging: the group's elements are cut where they cross the outer ring
// of a ring hull (the crossings become ring vertices too), and every two hull
// shapes that do not touch but come closer than m_MainFuzz + m_ElementalFuzz
// are joined by a two-point bridge tagged BridgeTag. Of bridges that leave one
// point in one direction only the shortest stays.

#include <list>
#include <map>

#include <boost/any.hpp>

#include "engine/element_list.h"
#include "engine/hull.h"
#include "platform/ge/vector2d.h"

using HullList = std::list<CTndConvexHull*>;
// Element -> boost::any holding the ParamList of its ring crossings (in the
// order found, repeats included).
using CutParameterMap = std::map<ElementPosition, boost::any, CTndElement::ElementComparator2>;

// StatusFailed when shapes is empty (nothing else happens); otherwise StatusOk.
// Sorts shapes (by box area) and elements (BuildTreeList) in place; appends
// the bridges to bridges and the cut parameters to cuts.
int BridgeShapeGaps(HullList& shapes, ElementList& elements, ElementList& bridges, CutParameterMap& cuts);

bool ShapesTouch(const CTndConvexHull& a, const CTndConvexHull& b);
// out := [vertex of b nearest to a's outline, vertex of a nearest to that]. StatusOk.
int FindClosestVertexPair(const CTndConvexHull& a, const CTndConvexHull& b, std::deque<AcGePoint2d>& out);
// Box area of the shapes' GetExtents.
bool EnvelopeAreaLess(const CTndConvexHull* a, const CTndConvexHull* b);

// Directions by AcGeVector2d::angle, an angle of exactly 2 pi counting as 0.
struct DirectionAngleLess {
  bool operator()(const AcGeVector2d& a, const AcGeVector2d& b) const;
};
// Bridges by ascending m_Length.
struct ElementParamLess {
  bool operator()(ElementPosition a, ElementPosition b) const { return (*a)->m_Length < (*b)->m_Length; }
};
