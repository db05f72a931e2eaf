#pragma once
// The two walks of the loop stage over a run's graph. Each pass takes at least
// one edge out of the graph, so both end; a walk that names no edge to take
// out (no start edge, an empty lasso) takes its start node out instead. Each
// coded error box of a pass is shown once; repeats go to the trace (open a
// CGraphReportScope around both passes to make that once per run).

#include "engine/closed_loop.h"
#include "engine/node_graph.h"

// Outer boundaries, clockwise walks with the outside on their left: one loop
// per connected part that no earlier outer loop holds. Consumes the graph (a
// copy of the run's); appends the loops of positive area.
int TraceOuterLoops(NodeMap& graph, LoopList& outerLoops);
// Faces: one loop per bounded face. Consumes the graph; appends the loops of
// positive area (the unbounded face of a part has a negative one).
int TraceFaceLoops(NodeMap& graph, LoopList& loops);
