#include "host/processing_context.h"

#include "engine/cancellation.h"
#include "engine/status.h"
#include "host/collection.h"
#include "host/layers.h"
#include "host/run_mode.h"

CDivData* CurrentDivData = nullptr;

CDivData::CDivData() {
  EnsureTempBlock(TempBlockName);
  CurrentDivData = this;
  ClearAbort();
  RunState = RunStateNothing;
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
  ClearTempBlock(true);
  m_Elements.clear();
  m_ClosedElements.clear();
  SetLayersLocked(m_LockedLayers, true);
  m_InputEntities.clear();
  if (CurrentDivData == this) CurrentDivData = nullptr;
}

int ResetInput(CDivData& context) {
  context.m_InputEntities.clear();
  return StatusOk;
}
