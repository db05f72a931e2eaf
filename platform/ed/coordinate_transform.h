#pragma once
// Converts a point or a displacement between coordinate systems. Each system
// is a result buffer: RTSHORT 0 world, 1 user (the world's here: the host
// program has no user coordinate systems), 2 display (DCS, view.h); or
// RT3DPOINT, the object coordinate system of that normal (arbitrary-axis
// rule). With disp non-zero, pt is a displacement: only the rotation applies.
// RTERROR for any other system.

#include "platform/ed/result_buffer.h"

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);

// A point (or, with vec non-zero, a displacement) from the user coordinate
// system to the world's: the same here. Always true.
bool acdbUcs2Wcs(const ads_point p, ads_point q, int vec);
