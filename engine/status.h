#pragma once
// Status codes returned by the engine's and the commands' functions.

inline constexpr int StatusOk = 100;
inline constexpr int StatusFailed = 700;       // nothing to do, or not possible
inline constexpr int StatusCollinear = 1000;   // all curves collinear: no plane
inline constexpr int StatusMissing = -111;     // no points, or a node missing from the graph
