#pragma once
// CTndConvexHull: the outline laid around a cluster of loose end points that
// lie close together: a closed ring about the cluster's centre, or an open
// chain when the points lie almost on one line. A new ring that shares points
// with earlier rings absorbs those whose area it overlaps. Hulls live in a
// per-thread registry while one clean-up pass runs.
//
// The points of a cluster carry tags (the caller's tag table, a deque of
// boost::any): empty (in no hull yet), bool true (swallowed inside a ring), or
// a CTndConvexHull* (a vertex of that ring or a point of that chain).

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <boost/any.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/ptr_container/ptr_map.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/element_list.h"
#include "engine/geometry_types.h"
#include "platform/win/types.h"

class CTndConvexHull;

// A loose end and its tag in the caller's tag table.
using HullPointValue = std::pair<AcGePoint2d, boost::any*>;
using HullCluster = std::vector<HullPointValue>;

// Counter-clockwise, closed rings.
using HullRing = boost::geometry::model::ring<AcGePoint2d, false, true, std::deque>;
using HullPolygon = boost::geometry::model::polygon<AcGePoint2d, false, true, std::deque, std::deque>;

struct HullIdLess {
  bool operator()(const CTndConvexHull* a, const CTndConvexHull* b) const;
};
using HullSet = std::set<CTndConvexHull*, HullIdLess>;

struct QueryPointLessX {
  bool operator()(const HullPointValue& a, const HullPointValue& b) const { return a.first.x < b.first.x; }
};
struct QueryPointLessY {
  bool operator()(const HullPointValue& a, const HullPointValue& b) const { return a.first.y < b.first.y; }
};

inline constexpr std::int32_t HullChain = 0;
inline constexpr std::int32_t HullRingKind = 1;

// kind: HullRingKind when some point lies farther than 5% of the cluster's
// extent from the segment between the extreme points of its longer axis,
// centre the centroid of the points' convex hull; otherwise HullChain from the
// low extreme point.
void ComputeHullCentre(std::int32_t& kind, const HullCluster& cluster, AcGePoint2d& centre);

class CTndConvexHull {
 public:
  // Registers the hull under the calling thread, builds the ring or chain,
  // writes the tags and absorbs the rings it overlaps.
  explicit CTndConvexHull(const HullCluster& cluster);
  CTndConvexHull(const CTndConvexHull&) = delete;
  CTndConvexHull& operator=(const CTndConvexHull&) = delete;
  ~CTndConvexHull();

  int AddPoint(const HullPointValue& value);
  // Destroys this hull and removes it from the calling thread's table.
  void Unregister();
  // Ring: the polygon's envelope. Chain: the box of its points (an empty
  // chain gives the inverted box of the largest doubles).
  BgBox& GetExtents(BgBox& box) const;
  // Rings only: the parameters on the element's curve where it crosses outer
  // ring edges are appended to params, and the crossings farther than
  // m_ElementalFuzz from the edge's ends become vertices.
  int CutByElement(const CTndElement& element, ParamList& params);
  // Rings only: removes the holes whose points all lie within threshold of
  // their centroid.
  int RemoveSmallHoles(double threshold);
  // Appends one two-point line per edge (rings: outer ring, then the holes).
  int ToElements(ElementList& out) const;
  // As ToElements, less the longest edge of the outer ring (rings without
  // holes): the edges still join all the ring's points but enclose no face.
  int ToOpenElements(ElementList& out) const;

  std::int32_t Id() const { return m_Id; }
  bool IsRing() const { return m_Kind == HullRingKind; }
  bool IsAbsorbed() const { return m_IsAbsorbed; }
  CTndConvexHull* AbsorbingHull() const { return m_AbsorbingHull; }

  // ---- fields, in record order
  HullSet m_Absorbed;
  bool m_IsAbsorbed = false;
  HullPolygon m_Polygon;
  std::deque<AcGePoint2d> m_Chain;
  AcGePoint2d m_Centre;
  std::multimap<std::pair<double, double>, HullPointValue> m_RingIndex;
  std::multimap<double, HullPointValue> m_ChainIndex;
  std::int32_t m_Id = 0;
  DWORD m_Thread = 0;
  CTndConvexHull* m_AbsorbingHull = nullptr;
  std::int32_t m_Kind = HullChain;
  HullSet m_Candidates;

 private:
  void BuildChain();
  void BuildRing();
  void Absorb();
};

inline bool HullIdLess::operator()(const CTndConvexHull* a, const CTndConvexHull* b) const { return a->m_Id < b->m_Id; }

// Per-thread tables of hulls, owned by the table, keyed by hull id.
using HullTable = boost::ptr_map<std::int32_t, CTndConvexHull>;
extern std::map<DWORD, HullTable> HullRegistry;
extern boost::mutex HullRegistryMutex;
extern std::int32_t HullIdCounter;

// Deletes every hull of the calling thread and drops its table.
void ClearThreadHulls();
// The number of hulls registered for the calling thread.
std::size_t ThreadHullCount();

// ---- Boost.Geometry overlay (engine/hull_overlay.cpp: heavy to compile)

// The union of two polygons (rings corrected first): true with the result when
// it is exactly one polygon. An invalid-input error goes to the debugger trace
// and gives false.
bool UniteHullPolygons(const HullPolygon& a, const HullPolygon& b, HullPolygon& united);
// The DE-9IM touches test of two hull shapes (ring polygons, chain lines, and
// chains of fewer than two distinct points as points).
bool HullShapesTouch(const CTndConvexHull& a, const CTndConvexHull& b);
