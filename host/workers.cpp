/*
 * Runs the stages of one boundary run on a shared context and asks for the objects they work on.
 * SelectObjects wipes the old results and fills the selection slot, CollectThreadProc turns that
 * set into input entities and frees it, ComputeThreadProc makes loops from the input and
 * OutputThreadProc draws them. The stages pass their data on through the context alone, so they
 * must run in this order and not overlap. The compute and output stages report their end through
 * its busy flag and run status.
 */
#include "host/workers.h"

#include <exception>
#include <string>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/thread/thread.hpp>

#include "engine/compute.h"
#include "engine/element_list.h"
#include "engine/status.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/messages.h"
#include "host/output.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/text_constants.h"
#include "platform/db/entity.h"
#include "platform/db/open_object.h"
#include "platform/ed/ads.h"
#include "platform/ed/selection_set.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/thread_priority.h"
#include "platform/win/window.h"
#include "ui/about_box.h"
#include "ui/settings_dialog.h"

namespace {

// Nothing may leave a worker thread (it would end the host process): a fault
// is reported and the run ends as it stands.
template <class Body>
void GuardWorker(Body body) {
  try {
    body();
  } catch (const std::exception& e) {
    ShowWarningBox(L"Internal Error: " + WideFromUtf8(e.what()));
  } catch (...) {
    ShowWarningBox(L"Internal Error");
  }
}

// A failed length query counts as an empty set.
bool SetHasObjects(const ads_name set) {
  std::int32_t length = 0;
  return acedSSLength(set, &length) == RTNORM && length > 0;
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again and the loop ends. The key must not be empty.
void ReplaceAll(std::wstring& text, const std::wstring& key, const std::wstring& value) {
  for (std::size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

// Raises the new worker's priority; a refusal is traced and the worker runs as it is.
void RaisePriority(boost::thread& thread, const wchar_t* trace) {
  if (!SetThreadPriority(thread.native_handle(), THREAD_PRIORITY_HIGHEST)) OutputDebugStringW(trace);
}

}  // namespace

void CollectThreadProc(CDivData* context) {
  GuardWorker([context] {
    CDivData& c = *context;
    if (SetHasObjects(c.m_ImpliedSet)) {
      // The name moves: the implied slot no longer names the set.
      c.m_SelectionSet[0] = c.m_ImpliedSet[0];
      c.m_SelectionSet[1] = c.m_ImpliedSet[1];
      // Only one slot may name the set. It is freed below, and a name left here would make
      // HasImpliedSelection ask about a freed set.
      c.m_ImpliedSet[0] = c.m_ImpliedSet[1] = 0;
    }
    ads_name first{0, 0};
    AcDbObjectId firstId;
    // Only the first object is looked at. If it cannot be opened or is no entity, the owner block
    // stays as it was.
    if (acedSSName(c.m_SelectionSet, 0, first) == RTNORM && acdbGetObjectId(firstId, first) == Acad::eOk) {
      AcDbObject* object = nullptr;
      if (acdbOpenAcDbObject(object, firstId, AcDb::kForRead) == Acad::eOk) {
        if (const AcDbEntity* entity = AcDbEntity::cast(object)) c.m_OwnerBlockId = entity->blockId();
        // Closed whether or not the cast succeeded; an object left open could block later opens
        // for writing.
        object->close();
      }
    }
    CollectSelectedEntities(c, c.m_SelectionSet, c.m_InputEntities);
    acedSSFree(c.m_SelectionSet);
    // A freed name may be handed out again: the slot must not keep it.
    c.m_SelectionSet[0] = c.m_SelectionSet[1] = 0;
    if (!c.m_InputEntities.empty()) RunState = RunStateCollected;
  });
}

void ComputeThreadProc(CDivData* context) {
  // GuardWorker swallows a fault, so the lines below run after a failed computation too, and the
  // context does not stay busy.
  GuardWorker([context] { ComputeBoundaries(*context); });
  boost::this_thread::sleep_for(boost::chrono::milliseconds(100));
  context->m_Busy = false;
  // The loops decide the status, not the success of the call: loops found before a fault still
  // give 2, none give 0.
  context->m_RunStatus = context->m_Loops.empty() ? 0 : 2;
}

void OutputThreadProc(CDivData* context) {
  GuardWorker([context] { CreateOutputEntities(*context); });
  boost::this_thread::sleep_for(boost::chrono::milliseconds(100));
  context->m_Busy = false;
  context->m_RunStatus = 0;
}

int StartComputeThread() {
  // The thread receives this bare pointer, so the context must be set before the call and must
  // outlive the worker.
  CDivData* context = CurrentDivData;
  context->m_ComputeThread = boost::thread(ComputeThreadProc, context);
  // The thread is already running at this point and may do its first work at normal priority.
  RaisePriority(context->m_ComputeThread, L"\nTHREAD_ERROR 1");
  return StatusOk;
}

int StartOutputThread() {
  CDivData* context = CurrentDivData;
  context->m_OutputThread = boost::thread(OutputThreadProc, context);
  RaisePriority(context->m_OutputThread, L"\nTHREAD_ERROR 2");
  return StatusOk;
}

bool HasImpliedSelection(const CDivData& context) { return SetHasObjects(context.m_ImpliedSet); }

int SelectObjects(CDivData& context) {
  // The wipe comes before the prompt, so a cancelled selection leaves an empty run and not the
  // results of the previous one.
  DeleteAllElements(context.m_Elements);
  DeleteAllElements(context.m_ClosedElements);
  ResetInput(context);
  context.m_Loops.clear();
  context.m_OuterLoops.clear();
  // A set of an earlier selection that was never collected is handed back
  // before the slot takes the new one.
  if (SetHasObjects(context.m_SelectionSet)) acedSSFree(context.m_SelectionSet);
  context.m_SelectionSet[0] = context.m_SelectionSet[1] = 0;

  int result = RTERROR;
  if (RunMode.m_InterfaceMode == InterfaceDialog) {
    const std::wstring prompt = GetMessageText(0);
    const wchar_t* prompts[2] = {prompt.c_str(), L""};
    result = acedSSGet(L"_:$", prompts, nullptr, nullptr, context.m_SelectionSet);
  } else if (RunMode.m_InterfaceMode == InterfaceCommandLine) {
    // The callback belongs to the whole editor. The previous one is put back on the normal path
    // and on an exception, or later prompts would still call OnSelectionKeyword.
    AcEdSSGetKwordCallback previous = nullptr;
    acedSSGetKwordCallbackPtr(&previous);
    acedSSSetKwordCallbackPtr(OnSelectionKeyword);
    std::wstring prompt = GetMessageText(1);
    ReplaceAll(prompt, L"$d1", GetMessageText(200));
    ReplaceAll(prompt, L"$d2", GetMessageText(205));
    const std::wstring keywords = GetMessageText(250);
    // Taken after the replacements, since those may move the string's buffer and leave an earlier
    // pointer dangling.
    const wchar_t* prompts[2] = {prompt.c_str(), L""};
    try {
      result = acedSSGet(L"_:$:K", prompts, keywords.c_str(), nullptr, context.m_SelectionSet);
    } catch (...) {
      acedSSSetKwordCallbackPtr(previous);
      throw;
    }
    acedSSSetKwordCallbackPtr(previous);
  } else {
    // With any other interface mode nothing is asked, though the earlier results are already gone.
    return StatusFailed;
  }
  if (result != RTNORM) {
    context.m_SelectionSet[0] = context.m_SelectionSet[1] = 0;
    return StatusFailed;
  }
  // A prompt that ends normally but with no objects is a failure as well.
  return SetHasObjects(context.m_SelectionSet) ? StatusOk : StatusFailed;
}

resbuf* OnSelectionKeyword(const wchar_t* keyword) {
  // A null keyword becomes an empty string, which matches neither command. Case is ignored, so
  // "settings" matches "SEttings".
  const std::wstring answer = keyword ? keyword : L"";
  if (boost::algorithm::iequals(answer, GlobalKeywordSettings)) {
    CSettingsDlg dialog;
    dialog.DoModal(adsw_acadMainWnd());
  } else if (boost::algorithm::iequals(answer, GlobalKeywordAbout)) {
    ShowAboutBox(adsw_acadMainWnd());
  }
  return nullptr;
}
