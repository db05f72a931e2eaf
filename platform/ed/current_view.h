#pragma once
// Makes a view record the view of a viewport: its centre, size, target,
// direction, twist, lens and clipping become the current view (view.h), and
// the view system variables follow. vpnum is the viewport's number or null
// for the current one; the host program has one viewport (CVPORT 2).

#include "platform/ed/ads.h"

class AcDbViewTableRecord;

int acedSetCurrentView(const AcDbViewTableRecord* view, const int* vpnum);

namespace ed {

// How many times a view was set: a test sees the pick loop refresh the view.
unsigned ViewChangeCount();

}  // namespace ed
