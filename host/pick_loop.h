#pragma once
// The pick loop: after a compute found loops the user picks internal points
// and each pick creates the boundary of the area under the cursor, exactly as
// the output worker would, and reports it on the command line. While the
// prompt waits, an input point monitor shows the area under the cursor as
// transients (a translucent hatch and a wide outline, kept about 2.4 pixels
// wide by a 50 ms timer while the view changes) over faint hatches of the
// drawing's outer areas. The builds for host V14 and V15 have no preview and
// find the area from the picked point itself. Everything runs on the host's
// command thread.

#include <vector>

#include <boost/geometry/index/rtree.hpp>

#include "engine/closed_loop.h"
#include "engine/geometry_types.h"
#include "platform/ed/input_point.h"
#include "platform/ge/plane.h"
#include "platform/win/types.h"

class AcDbEntity;
class AcDbViewTableRecord;
class CDivData;

// Whether this build shows the pick preview.
#ifndef ORVELLE_HAS_PREVIEW
#define ORVELLE_HAS_PREVIEW 1
#endif
inline constexpr bool PickPreviewBuilt = ORVELLE_HAS_PREVIEW != 0;

// Boxes of the run's loops with their place in the loop list.
using LoopIndexEntry = std::pair<BgBox, LoopRef>;
using LoopIndex = boost::geometry::index::rtree<LoopIndexEntry, boost::geometry::index::quadratic<16, 4>>;

class AsdkInputPointMonitor : public AcEdInputPointMonitor {
 public:
  AsdkInputPointMonitor(const LoopIndex& index, const AcGePlane& plane, CDivData& context);
  ~AsdkInputPointMonitor() override;
  // Finds the smallest area strictly around the cursor and shows it.
  Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input) override;

  const LoopIndex& m_Index;
  AcGePlane m_Plane;
  LoopRef m_None;         // the loop list's end: no loop
  LoopRef m_CurrentLoop;  // under the cursor
  LoopRef m_ShownLoop;    // shown as the preview
  std::vector<int>& m_Viewports;
  std::list<AcDbEntity*>& m_PreviewOutlines;
  double& m_PreviewWidth;
  double& m_AppliedPreviewWidth;
};

// Asks for internal points until the user ends the prompt; object snaps are
// off meanwhile. StatusOk.
int PickInternalPoints(CDivData& context);
// The same with the preview chosen by the caller (the tests run both variants).
int PickInternalPoints(CDivData& context, bool preview);

// The preview of a loop: its hatch and outlines as transients. StatusOk.
int ShowLoopPreview(AsdkInputPointMonitor& monitor, LoopRef loop);
// Takes every preview transient away and deletes it.
void ClearLoopPreview(AsdkInputPointMonitor& monitor);
// Moves an entity from XY into the plane's coordinate system. StatusOk.
int AlignEntityToPlane(AcDbEntity* entity, const AcGePlane& plane);
// The current view as the view system variables describe it.
void ViewFromSystemVariables(AcDbViewTableRecord& view);
// Timer of the host's main window: keeps the preview outline's width on screen.
void OnPreviewTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
// A's area is smaller than b's.
bool LoopAreaLess(LoopRef a, LoopRef b);

// The timer id of the preview.
inline constexpr UINT_PTR PreviewTimerId = 25;
