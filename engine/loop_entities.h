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
int LoopToVertices(const LoopChain& chain, VertexList& vertices);

// The loop's entities, by mode: 0 the hatch, the outline polyline and one
// polyline per island outline; 1 the polylines only; 3 the hatch only; any
// other mode nothing. StatusOk, or StatusFailed when the outline or an island
// outline is not whole (an edge that could not be converted, or too few
// vertices to enclose anything): the loop then makes no entity at all.
int CreateLoopEntities(const CTndClosedLoop& loop, const int& mode, EntityList& entities);
// One solid hatch: the outline as its outer boundary, the island outlines as
// holes. Nothing for an empty outline.
void CreateSolidHatch(const CTndClosedLoop& loop, const VertexList& outline, EntityList& entities);
// One closed polyline through the vertices; nothing for an empty list. StatusOk.
int CreateClosedPolyline(const VertexList& vertices, EntityList& entities);
