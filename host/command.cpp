#include "host/command.h"

#include <exception>
#include <memory>
#include <optional>

#include <boost/thread/thread.hpp>

#include "engine/status.h"
#include "host/app_context.h"
#include "host/messages.h"
#include "host/pick_loop.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "host/workers.h"
#include "platform/ed/ads.h"
#include "platform/ed/printf.h"
#include "platform/ed/selection_set.h"
#include "platform/ed/system_variables.h"
#include "platform/rx/utf8.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "ui/main_dialog.h"
#include "ui/progress_dialog.h"

namespace {

// A pass of the dialog loop in which the dialog was not shown: the pick-first
// set is collected.
constexpr INT_PTR CollectPickFirstPass = 100;

void SleepMs(int ms) { boost::this_thread::sleep_for(boost::chrono::milliseconds(ms)); }

void PrintBanner() {
  resbuf rb;
  if (acedGetVar(L"CMDECHO", &rb) != RTNORM || rb.resval.rint <= 0) return;
  acutPrintf(L"\n%s v. %s started...", GetMessageText(1050).c_str(), GetModuleFileVersion().c_str());
  acutPrintf(L"\n%s", GetMessageText(1057).c_str());
}

void UpdateRunStatus(CDivData& context) { context.m_RunStatus = context.m_InputEntities.empty() ? 0 : 1; }

// Shows a progress dialog over the active window; its end code.
INT_PTR RunProgressDialog() {
  CDataDialog progress;
  return progress.DoModal(GetActiveWindow());
}

bool HasObjects(const ads_name set) {
  std::int32_t length = 0;
  return acedSSLength(set, &length) == RTNORM && length > 0;
}

void DialogLoop(CDivData& context, std::optional<CMainDlg>& dialog, bool& selectionUsed) {
  dialog.emplace();
  for (bool leave = false; !leave;) {
    INT_PTR result = 0;
    if (HasObjects(context.m_ImpliedSet)) {
      result = CollectPickFirstPass;
      selectionUsed = true;
    } else {
      result = dialog->DoModal(GetActiveWindow());
    }
    switch (result) {
      case IDOK:
      case IDCANCEL: leave = true; break;
      case CollectPickFirstPass:
        RunProgressDialog();
        SleepMs(150);
        // A run cancelled before its collection started leaves the set where
        // it was: it is let go, or every pass would collect it again.
        if (HasObjects(context.m_ImpliedSet)) acedSSFree(context.m_ImpliedSet);
        context.m_ImpliedSet[0] = context.m_ImpliedSet[1] = 0;
        UpdateRunStatus(context);
        break;
      case SelectObjectsResult: {
        bool cancelled = false;
        if (SelectObjects(context) == StatusOk) {
          cancelled = RunProgressDialog() == RunCancelledResult;
          if (!cancelled) SleepMs(150);
          selectionUsed = true;
        }
        UpdateRunStatus(context);
        leave = cancelled;
        break;
      }
      case PickPointsResult: PickInternalPoints(context); break;
      default:
        // A dialog that could not be shown at all would be asked for again
        // and again: the command ends instead.
        leave = result <= 0;
        break;
    }
  }
}

void CommandLineFlow(CDivData& context, bool& selectionUsed) {
  if (!HasImpliedSelection(context) && SelectObjects(context) != StatusOk) return;
  selectionUsed = true;
  const INT_PTR result = RunProgressDialog();
  if (result == RunCancelledResult) return;
  SleepMs(150);
  if (RunState == RunStateLoopsFound && RunMode.m_Variant == VariantPickPoints) PickInternalPoints(context);
}

}  // namespace

void RunBoundaryCommand(int commandMode) {
  auto app = std::make_unique<CAppContext>();
  std::unique_ptr<CDivData> context;
  std::optional<CMainDlg> dialog;
  bool selectionUsed = false;
  try {
    PrintBanner();
    context = std::make_unique<CDivData>();
    switch (commandMode) {
      case CommandMainDialog:
        RunMode.m_InterfaceMode = InterfaceDialog;
        DialogLoop(*context, dialog, selectionUsed);
        break;
      case CommandPick:
      case CommandBuildAll:
        RunMode.m_InterfaceMode = InterfaceCommandLine;
        RunMode.m_Variant = commandMode == CommandPick ? VariantPickPoints : VariantBuildAll;
        CommandLineFlow(*context, selectionUsed);
        break;
      case CommandConfig:
        RunMode.m_InterfaceMode = InterfaceConfiguration;
        app->RunConfigCommand();
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    // Nothing may leave a command: report, then end as on every other path.
    ShowWarningBox(L"Internal Error: " + WideFromUtf8(e.what()));
  } catch (...) {
    ShowWarningBox(L"Internal Error");
  }
  if (selectionUsed) acedSSSetFirst(nullptr, nullptr);
  if (GlobalSettings) SaveSettingsStore(*GlobalSettings);
  dialog.reset();
  context.reset();
  app.reset();
}
