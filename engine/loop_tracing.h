#pragma once
// Loop tracing: one walk of the node graph from its leftmost point that turns
// as far left (direction 1) or as far right (direction 2) as it can at every
// node, so that it runs around exactly one face: in direction 1 the outer
// boundary of the connected part it starts on, clockwise; in direction 2 the
// bounded face just below the topmost edge at the start, clockwise as well.
//
// Edges at a node are ranked by the tangent with which they leave it, and
// edges that leave along one tangent by how they bend, so an arc that leaves
// almost along another edge is ranked where it really runs.

#include <cstdint>

#include "engine/element.h"
#include "engine/node_graph.h"

inline constexpr int OuterDirection = 1;  // leftmost turns
inline constexpr int FaceDirection = 2;   // rightmost turns

// Fills the chain with one walk. lasso: the walk closed on a node other than
// its start; closing is then the entry walked twice (the chain keeps the loop
// after it). StatusOk, or StatusFailed with an empty chain when no start edge
// could be chosen.
int TraceClosedLoop(NodeMap& map, EdgeChain& chain, const int& direction, bool& lasso, CTndBoundaryNode& closing);
// The edge by which the walk leaves its first node and the one by which it
// comes back. The start is the leftmost node, or the leftmost point of an edge
// that reaches farther left than every node. StatusOk when both were set,
// otherwise StatusFailed and the outputs as they were.
int ChooseStartEdge(const NodeMap& map, int direction, CTndBoundaryNode& arrival, CTndBoundaryNode& departure);
// The edge after current: StatusOk, or StatusMissing when the node current
// reaches is not in the map (next is then unchanged).
int ChooseNextEdge(const NodeMap& map, const CTndBoundaryNode& current, int direction, CTndBoundaryNode& next);
// Takes every edge at every node of the walk out of the map, then prunes.
int RemoveLoopEdges(NodeMap& map, const EdgeChain& chain);
// Even-odd crossing test over the points in key order.
bool IsPointInLoop(const IndexedPointMap& points, const AcGePoint3d& point);
// Erases the connected part that holds the smallest node id; true when the map
// lost nodes.
bool ExtractConnectedNodes(NodeMap& map);
