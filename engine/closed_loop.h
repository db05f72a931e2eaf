#pragma once
// CTndClosedLoop: one closed area the engine found, either a walk of the node
// graph (a face or an outer boundary) or one closed element. It keeps the walk,
// the boundary sampled into a counter-clockwise polygon, the polygon's area and
// box, a point inside it, its islands and their outlines, the elements that
// boundary optimisation merged away, and the output flag.

#include <list>
#include <vector>

#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include "engine/element.h"
#include "engine/geometry_types.h"
#include "engine/node_graph.h"

// Counter-clockwise, closed (the first point repeated at the end). Vectors:
// an empty deque costs over 500 bytes of heap, and a run keeps one loop per face.
using LoopRing = boost::geometry::model::ring<AcGePoint2d, false, true, std::vector>;
using LoopPolygon = boost::geometry::model::polygon<AcGePoint2d, false, true, std::vector, std::vector>;

class CTndClosedLoop;
// Loops by value; iterators stay valid while other loops come and go.
using LoopList = std::list<CTndClosedLoop>;
using LoopRef = LoopList::iterator;

class CTndClosedLoop {
 public:
  // From a traced walk: takes the chain's content over, leaving it empty
  // (its storage kept for the next walk).
  explicit CTndClosedLoop(EdgeChain& chain);
  // From one closed element (circle, closed spline or ellipse); the element
  // stays its list's.
  explicit CTndClosedLoop(CTndElement* element);
  // Copies everything but the islands, which name loops of the source's list.
  CTndClosedLoop(const CTndClosedLoop& other);
  CTndClosedLoop& operator=(const CTndClosedLoop& other);
  CTndClosedLoop(CTndClosedLoop&&) = default;
  CTndClosedLoop& operator=(CTndClosedLoop&&) = default;
  ~CTndClosedLoop() = default;

  double Area() const { return m_Area; }
  const LoopRing& OuterRing() const { return m_Polygon.outer(); }

  std::vector<LoopRef> m_Islands;
  LoopChain m_Chain;
  LoopPolygon m_Polygon;
  std::vector<VertexList> m_IslandOutlines;
  CTndElement* m_SourceElement = nullptr;  // single-element loops only; never owned
  double m_Area = 0.0;
  AcGePoint2d m_InnerPoint;
  BgBox m_Box{AcGePoint2d(0, 0), AcGePoint2d(0, 0)};
  std::vector<ElementRef> m_MergedElements;
  bool m_Output = false;
  // An island outline lost an edge that could not be converted: the loop's
  // holes are not whole, so it makes no entities.
  bool m_IslandOutlineFault = false;

 private:
  void FinishChainLoop();
};

// The loop's boundary as points in walk order under 0, 1, 2, ...
int LoopToPoints(const EdgeChain& chain, IndexedPointMap& points);
// Appends the points in key order (or reversed) and the first point again.
int CopyOrderedPoints(const IndexedPointMap& points, LoopRing& ring, const bool& inKeyOrder);
// Collapses runs of codirectional lines and of arcs of one circle into their
// first edge; the elements of the entries taken out go to merged.
void OptimizeLoopEdges(EdgeChain& chain, std::vector<ElementRef>& merged);
// A point strictly inside the ring (the middle of the first inside stretch of
// the horizontal through the box's middle), else its centroid, else its first
// point.
AcGePoint2d RingInnerPoint(const LoopRing& ring, const BgBox& box);
