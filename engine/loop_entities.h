#pragma once
// A loop as host entities in the working XY coordinates: a closed polyline for
// its outline and one per island outline, and/or one solid hatch with the
// island outlines as its holes. The caller owns the entities made.

#include <list>

#include "engine/closed_loop.h"
#include "engine/element.h"
#include "engine/node_graph.h"

class AcDbEntity;
using EntityList = std::list<AcDbEntity*>;

inline constexpr int LoopEntitiesHatchAndPolylines = 0;
inline constexpr int LoopEntitiesPolylines = 1;
inline constexpr int LoopEntitiesHatch = 3;

// Appends the vertices of a traced loop in walk order, arcs as bulges.
// StatusOk, or StatusFailed when an edge could not be converted (it then adds
// no vertex and the rest go on).
int LoopToVertices(const EdgeChain& chain, VertexList& vertices);
