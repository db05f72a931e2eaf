#include "host/processing_context.h"

#include "engine/cancellation.h"
#include "engine/status.h"
#include "host/collection.h"
#include "host/layers.h"
#include "host/run_mode.h"
#include "platform/ed/ads.h"
#include "platform/ed/selection_set.h"
#include "platform/win/heap.h"

CDivData* CurrentDivData = nullptr;

CDivData::CDivData() {
  EnsureTempBlock(TempBlockName);
  CurrentDivData = this;
  ClearAbort();
  RunState = RunStateNothing;
  if (acedSSGet(L"_I", nullptr, nullptr, nullptr, m_ImpliedSet) != RTNORM) m_ImpliedSet[0] = m_ImpliedSet[1] = 0;
  InitExtraExplodeClassNames();
  CollectLockedLayers(m_LockedLayers);
  SetLayersLocked(m_LockedLayers, false);
}

CDivData::~CDivData() {
  // A worker still running would outlive the record it works on: stop it.
  boost::thread* threads[] = {&m_CollectThread, &m_ComputeThread, &m_OutputThread};
  for (boost::thread* t : threads) {
    if (!t->joinable() || t->try_join_for(boost::chrono::milliseconds(0))) continue;
    RequestAbort();
    t->join();
  }
  m_Loops.clear();
  m_OuterLoops.clear();
  ClearTempBlock(true);
  m_ElementGroups.clear();
  m_Elements.clear();
  m_ClosedElements.clear();
  SetLayersLocked(m_LockedLayers, true);
  m_InputEntities.clear();
  // Selection sets are the editor's: hand back any the run still holds.
  std::int32_t length = 0;
  for (ads_name* set : {&m_ImpliedSet, &m_SelectionSet})
    if (acedSSLength(*set, &length) == RTNORM) acedSSFree(*set);
  if (CurrentDivData == this) CurrentDivData = nullptr;
  // The run's records are gone: the host keeps running, so the memory they
  // took goes back to the system rather than staying with the process.
  _heapmin();
}

int ResetInput(CDivData& context) {
  context.m_InputEntities.clear();
  return StatusOk;
}
