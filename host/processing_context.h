#pragma once
// CDivData: the processing context of one command run. It holds the run's
// input entities, the element and loop containers of the boundary engine, the
// worker threads and the state the dialogs show. The command body makes one per
// command run and destroys it at the end; while it lives CurrentDivData names
// it and every worker gets it as its one argument.
//
// The members are used without locks: only one worker runs at a time and each
// is joined before the next starts. The two flags the dialog threads read while
// a worker writes them are atomics.

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <vector>

#include <boost/thread/thread.hpp>

#include "engine/closed_loop.h"
#include "engine/element_list.h"
#include "engine/grouping.h"
#include "engine/tolerance.h"
#include "host/input_entity_map.h"
#include "platform/db/ads_name.h"
#include "platform/db/object_id.h"
#include "platform/ge/plane.h"

class AcDbEntity;

class CDivData {
 public:
  // Finds or makes the temporary block, names itself CurrentDivData, clears
  // the cancel flag and the run state, takes the pick-first set, and unlocks
  // every locked layer of the working drawing.
  CDivData();
  // Frees the loops and elements, empties and erases the temporary block, and
  // locks again exactly the layers it unlocked. A worker still running is
  // asked to stop and joined first.
  ~CDivData();
  CDivData(const CDivData&) = delete;
  CDivData& operator=(const CDivData&) = delete;

  std::atomic<std::int16_t> m_RunStatus{0};  // 0 nothing, 1 input collected, 2 loops found
  LoopList m_Loops;                          // closed-element loops and faces of the run
  LoopList m_OuterLoops;                     // outer loops for the pick preview
  std::list<AcDbEntity*> m_PreviewOutlines;  // transients of the hovered area; owned by the pick loop
  boost::thread m_ComputeThread;
  boost::thread m_OutputThread;
  boost::thread m_CollectThread;
  std::atomic<bool> m_Busy{false};  // a worker of the main dialog is running
  InputEntityMap m_InputEntities;   // the collected input curves, owned
  ads_name m_SelectionSet{0, 0};    // the set chosen at the prompt
  ads_name m_ImpliedSet{0, 0};      // the pick-first set taken at construction
  std::int32_t m_InputCount = 0;    // selected objects collected
  double m_PreviewWidth = 0.0;
  double m_AppliedPreviewWidth = 0.0;
  std::vector<int> m_Viewports;
  std::list<AcDbEntity*> m_OuterLoopHatches;
  CTndTolerance m_Tolerance;
  ElementGroupList m_ElementGroups;  // empty outside the element stage
  AcDbObjectId m_OwnerBlockId;              // the block that receives the output
  AcDbObjectId m_LayerId;                   // the output layer
  AcGePlane m_WorkPlane;
  ElementList m_Elements;        // open elements
  ElementList m_ClosedElements;  // closed elements
  std::deque<AcDbObjectId> m_LockedLayers;  // locked when the context was made
};

// The living context, or null.
extern CDivData* CurrentDivData;

// Deletes every input entity and empties the input map. StatusOk.
int ResetInput(CDivData& context);
