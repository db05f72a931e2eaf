#include "platform/shell/host_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/entity.h"
#include "platform/db/host_services.h"
#include "platform/db/open_object.h"
#include "platform/db/protocol_check.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/ed/command_line.h"
#include "platform/ed/command_loop.h"
#include "platform/ed/entity_extents.h"
#include "platform/ed/picture.h"
#include "platform/ed/task_dialog_input.h"
#include "platform/ed/text_case.h"
#include "platform/ed/view.h"
#include "platform/rx/dynamic_linker.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/task_dialog.h"

namespace {

void Say(const std::wstring& text) { std::fprintf(stderr, "orvelle-host: %s\n", Utf8FromWide(text).c_str()); }

// The module built beside the program.
std::wstring DefaultModule() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (self.parent_path() / (std::wstring(ORVELLE_DELIVERABLE) + L".so")).wstring();
}

// A plan view of everything in model space, as a drawing opens.
void FitView(AcDbDatabase& db) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcGePoint3d lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      AcGePoint3d a, b;
      if (ed::EntityExtents(entity, a, b)) {
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(lo[k], a[k]);
          hi[k] = std::max(hi[k], b[k]);
        }
      }
      entity->close();
    }
    delete it;
  }
  space->close();
  if (lo.x <= hi.x) ed::ZoomToBox(lo, hi);
}

// A box on the terminal waits for its answer: Enter takes the default
// button, or the button is named.
int AnswerBoxFromTerminal(const win::MessageBoxRecord&) {
  const ed::Answer answer = ed::ReadAnswer(L"Answer the box (Enter for the default button): ");
  const wchar_t* const names[] = {L"OK", L"CANCEL", L"YES", L"NO"};
  const int ids[] = {IDOK, IDCANCEL, IDYES, IDNO};
  for (int i = 0; i < 4; ++i)
    if (answer.kind == ed::AnswerKind::Line && ed::EqualsNoCase(answer.text, names[i])) return ids[i];
  if (answer.kind == ed::AnswerKind::Cancel) return IDCANCEL;
  return 0;
}

// The platform's checks after the run. Protocol faults were shown on the
// standard error as they happened; the command faults are listed here.
// True when there were none.
bool RunChecks() {
  ReportObjectsOutsideDatabase(L"at the end of the session");
  const std::size_t protocol = ProtocolViolations().size();
  bool clean = protocol == 0;
  if (protocol > 0) Say(std::to_wstring(protocol) + L" fault(s) of the open/close protocol (shown above)");
  const std::wstring faults = ed::CommandFaults();
  std::size_t start = 0;
  while (start < faults.size()) {
    const std::size_t end = faults.find(L'\n', start);
    Say(L"command: " + faults.substr(start, end - start));
    clean = false;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return clean;
}

}  // namespace

int RunHost(const HostOptions& options) {
  if (!options.trace.empty() && !win::SetTraceFile(options.trace)) {
    Say(L"cannot write the trace file " + options.trace);
    return kHostCannotStart;
  }
  acdbHostApplicationServices()->setProductLanguage(options.language);
  // The plug-in's own code reads the settings path from its environment:
  // its symbols are its own, so this is the one door into it.
  if (!options.settings.empty()) setenv("ORVELLE_SETTINGS", Utf8FromWide(options.settings).c_str(), 1);

  DxfReport report;
  std::unique_ptr<AcDbDatabase> db = ReadDxfFile(Utf8FromWide(options.drawing), report);
  if (!db) {
    Say(L"cannot open " + options.drawing + L": " + WideFromUtf8(report.error));
    return kHostCannotStart;
  }
  for (const std::string& message : report.messages) Say(options.drawing + L": " + WideFromUtf8(message));
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  FitView(*db);

  if (!options.script.empty()) {
    std::wstring error;
    auto script = ed::OpenScriptFile(options.script, error);
    if (!script) {
      Say(error);
      return kHostCannotStart;
    }
    ed::SetInputSource(std::move(script));
  } else {
    ed::SetInputSource(ed::TerminalInput());
  }
  // A script answers every box at once with its default button; at the
  // terminal the user does.
  if (ed::IsInteractive()) win::SetMessageBoxAnswerSource(AnswerBoxFromTerminal);
  win::SetTaskDialogAnswerSource(ed::AnswerTaskDialog);

  const std::wstring module = options.module.empty() ? DefaultModule() : options.module;
  AcRxDynamicLinker* linker = AcRxDynamicLinker::instance();
  if (!linker->loadModule(module.c_str())) {
    Say(L"cannot load the module " + module + L": " + linker->lastError());
    return kHostCannotStart;
  }
  if (ed::IsInteractive())
    ed::Print(L"Orvelle host: " + options.drawing + L". Type a command; Ctrl-D ends the session.\n");

  ed::RunCommandLine();

  bool failed = false;
  const std::wstring failure = ed::ScriptFailure();
  if (!failure.empty()) {
    Say(L"the script failed: " + failure);
    failed = true;
  }
  if (!options.png.empty()) {
    std::wstring error;
    if (!ed::SaveModelSpacePicture(options.png, error)) {
      Say(L"no picture: " + error);
      failed = true;
    }
  }
  // Unload and check before saving: a run that went wrong saves nothing.
  linker->unloadModule(module.c_str(), true);
  if (!RunChecks()) failed = true;
  if (!options.save.empty()) {
    if (failed) {
      Say(L"the drawing was not saved to " + options.save + L": the run failed");
    } else {
      DxfReport saved;
      if (!WriteDxfFile(*db, Utf8FromWide(options.save), saved)) {
        Say(L"cannot save " + options.save + L": " + WideFromUtf8(saved.error));
        failed = true;
      }
      for (const std::string& message : saved.messages) Say(options.save + L": " + WideFromUtf8(message));
    }
  }
  ed::SetInputSource(nullptr);
  win::SetMessageBoxAnswerSource(nullptr);
  win::SetTaskDialogAnswerSource(nullptr);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  db.reset();
  return failed ? kHostRunFailed : kHostOk;
}
