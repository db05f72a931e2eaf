#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/db/database.h"
#include "platform/db/host_services.h"
#include "platform/db/polyline.h"
#include "platform/ed/command_line.h"
#include "platform/ed/command_loop.h"
#include "platform/ed/command_stack.h"
#include "platform/ed/transient_manager.h"
#include "platform/rx/dynamic_linker.h"
#include "platform/rx/rx_dictionary.h"
#include "platform/rx/utf8.h"
#include "platform/win/terminal.h"
#include "support/exported_symbols.h"

namespace {

const std::wstring kModule = WideFromUtf8(ORVELLE_BINARY_DIR "/tests/orvelle_test_module.so");

std::set<std::string> ExportedSymbols(const std::wstring& path) { return ::ExportedSymbols(Utf8FromWide(path)); }

// The module is built and loaded as the real one is: it exports the four
// entry points and nothing else; loading it registers its commands, which
// run by local name and by global name with or without the underscore, in
// any case; after the unload message none of the names is known.
TEST(ModuleLoading, CommandsLiveFromTheLoadMessageToTheUnloadMessage) {
  EXPECT_EQ(ExportedSymbols(kModule),
            (std::set<std::string>{"acrxEntryPoint", "acrxGetApiVersion", "odrxGetAPIVersion", "odrxCreateModuleObject"}));

  AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
  ASSERT_NE(linker, nullptr);
  AcEdCommandStack* stack = acedRegCmds();
  ASSERT_NE(stack, nullptr);
  const wchar_t* const names[] = {L"ПРИВЕТ", L"привет", L"_GREET", L"_greet", L"Greet",
                                  L"СЧЁТ",   L"счёт",   L"_COUNT", L"count",  L"LEAVEOPEN"};
  for (const wchar_t* name : names) ASSERT_EQ(stack->lookupCmd(name), nullptr) << Utf8FromWide(name);

  ASSERT_TRUE(linker->loadModule(kModule.c_str())) << Utf8FromWide(linker->lastError());
  EXPECT_TRUE(linker->isModuleLoaded(kModule.c_str()));
  for (const wchar_t* name : names) EXPECT_NE(stack->lookupCmd(name), nullptr) << Utf8FromWide(name);
  EXPECT_EQ(stack->lookupCmd(L"привет"), stack->lookupCmd(L"_greet"));
  EXPECT_EQ(stack->lookupCmd(L"_greet")->commandFlags(), ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW);
  EXPECT_STREQ(stack->lookupCmd(L"count")->groupName(), L"ORVELLE_TEST");
  int version[4] = {};
  ASSERT_TRUE(linker->moduleApiVersion(kModule.c_str(), version));
  EXPECT_EQ(version[0], ORVELLE_API_VERSION_MAJOR);
  EXPECT_EQ(version[1], ORVELLE_API_VERSION_MINOR);
  // Loading it again changes nothing.
  EXPECT_TRUE(linker->loadModule(kModule.c_str()));

  // The module unlocked itself in its load message, so it may be unloaded.
  ASSERT_TRUE(linker->unloadModule(kModule.c_str())) << Utf8FromWide(linker->lastError());
  EXPECT_FALSE(linker->isModuleLoaded(kModule.c_str()));
  for (const wchar_t* name : names) EXPECT_EQ(stack->lookupCmd(name), nullptr) << Utf8FromWide(name);
  EXPECT_FALSE(linker->unloadModule(kModule.c_str()));

  // And loaded again, it registers again.
  ASSERT_TRUE(linker->loadModule(kModule.c_str()));
  EXPECT_NE(stack->lookupCmd(L"_GREET"), nullptr);
  ASSERT_TRUE(linker->unloadModule(kModule.c_str()));
  EXPECT_EQ(stack->lookupCmd(L"_GREET"), nullptr);
}

}  // namespace

namespace {

// A pick-loop-like command inside the loaded module: its monitor follows the
// cursor lines with a transient, its timer counts the ticks, and when it
// ends nothing is left shown.
TEST(ModuleLoading, AModulesMonitorTransientAndTimerWorkThroughTheEditor) {
  AcDbDatabase db;
  acdbHostApplicationServices()->setWorkingDatabase(&db);
  std::string terminal;
  win::SetTerminalSink([&](std::string_view s) { terminal += s; });
  AcRxDynamicLinker* linker = AcRxDynamicLinker::instance();
  ASSERT_TRUE(linker->loadModule(kModule.c_str()));

  struct Seen {
    std::size_t transients;
    AcGePoint2d corner;
  };
  std::vector<Seen> seen;
  ed::SetScriptAction(L"look", [&](std::wstring_view) {
    Seen s{ed::TransientCount(), {}};
    const auto shown = ed::TransientsInViewport(2);
    if (!shown.empty()) {
      const auto* square = AcDbPolyline::cast(shown.front().drawable);
      if (square) square->getPointAt(0, s.corner);
    }
    seen.push_back(s);
    return std::wstring();
  });
  ed::ClearScriptFailure();
  ed::SetInputSource(ed::ScriptFromLines(
      {L"метка", L"!look", L"!hover 1,1", L"!look", L"!tick 3", L"!hover 4,5", L"!look", L"4,5", L"6,7", L"!look", L"",
       L"!look"}));
  ed::RunCommandLine();
  EXPECT_EQ(ed::ScriptFailure(), L"");
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].transients, 0u);
  EXPECT_EQ(seen[1].transients, 1u);
  EXPECT_EQ(seen[1].corner, AcGePoint2d(0.5, 0.5));
  EXPECT_EQ(seen[2].corner, AcGePoint2d(3.5, 4.5));
  EXPECT_EQ(seen[3].corner, AcGePoint2d(5.5, 6.5));  // the click at 6,7 moved the cursor first
  EXPECT_EQ(seen[4].transients, 0u);
  const std::wstring text = WideFromUtf8(terminal);
  EXPECT_NE(text.find(L"Marked 4.00,5.00 after 3 tick(s)."), std::wstring::npos) << terminal;
  EXPECT_NE(text.find(L"MARK: 2 mark(s), 3 tick(s)."), std::wstring::npos) << terminal;
  EXPECT_EQ(ed::CommandFaults(), L"");

  ASSERT_TRUE(linker->unloadModule(kModule.c_str()));
  ed::SetInputSource(nullptr);
  win::SetTerminalSink(nullptr);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace
