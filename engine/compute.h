#pragma once
// The per-run driver: from the collected input curves of a processing context
// to its closed loops. It picks the working plane, projects the curves of other
// planes onto it, computes the run's tolerances, makes and cleans the elements
// group by group, traces the outer loops and the faces of the node graph,
// nests islands, and leaves the results in the context for the output and the
// pick loop. The input map is empty afterwards.

class CDivData;
class InputEntityMap;

// Curves shorter than this take no part in a run.
inline constexpr double MinCurveLength = 1e-5;

// Drops (and deletes) the entries whose curve is not finite, not planar or
// shorter than MinCurveLength. StatusOk.
int FilterInputCurves(InputEntityMap& map);

// StatusOk when the run went through (also when it was cancelled or abandoned;
// RunState and the context's loops tell the outcome); StatusFailed when no
// curve gave a plane.
int ComputeBoundaries(CDivData& context);
