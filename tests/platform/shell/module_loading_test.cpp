#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/ed/command_stack.h"
#include "platform/rx/dynamic_linker.h"
#include "platform/rx/rx_dictionary.h"
#include "platform/rx/utf8.h"

namespace {

const std::wstring kModule = WideFromUtf8(ORVELLE_BINARY_DIR "/tests/orvelle_test_module.so");

std::set<std::string> ExportedSymbols(const std::wstring& path) {
  std::set<std::string> names;
  const std::string command = "nm -D --defined-only '" + Utf8FromWide(path) + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t blank = text.rfind(' ');
    names.insert(blank == std::string::npos ? text : text.substr(blank + 1));
  }
  pclose(pipe);
  return names;
}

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
