// The plug-in module as the host loads it: what it exports, the version it
// reports, and its four commands from the load message to the unload message.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/ed/command_stack.h"
#include "platform/rx/dynamic_linker.h"
#include "platform/rx/rx_dictionary.h"
#include "platform/rx/utf8.h"
#include "support/exported_symbols.h"

namespace {

// Loads the built plug-in through the dynamic linker from the system registry and watches the
// command stack before, during and after. The names must be absent at first, present with the
// right group and flags while the module is loaded, and gone once it is unloaded. The version is
// asked for between loading and unloading.
const std::wstring ModulePath = WideFromUtf8(ORVELLE_BINARY_DIR "/bin/") + ORVELLE_DELIVERABLE + L".so";

// The leading :: reaches the support helper of the same name. Without it the call would find only
// this wrapper, which takes a wide path.
std::set<std::string> ExportedSymbols(const std::wstring& path) { return ::ExportedSymbols(Utf8FromWide(path)); }

TEST(PluginModule, ExportsOnlyTheFourEntryPoints) {
  // Sets are compared whole, so an extra export fails just as a missing one does.
  EXPECT_EQ(ExportedSymbols(ModulePath),
            (std::set<std::string>{"acrxEntryPoint", "acrxGetApiVersion", "odrxGetAPIVersion", "odrxCreateModuleObject"}));
}

TEST(PluginModule, RegistersItsFourCommandsUntilItIsUnloaded) {
  AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
  AcEdCommandStack* stack = acedRegCmds();
  ASSERT_NE(linker, nullptr);
  const wchar_t* const names[] = {L"ORVL", L"_ORVL", L"ORVL_PICK", L"_ORVL_PICK",
                                  L"ORVL_ALL", L"_ORVL_ALL", L"ORVL_CONFIG", L"_ORVL_CONFIG"};
  // Shows that the commands found later come from this module.
  for (const wchar_t* name : names) ASSERT_EQ(stack->lookupCmd(name), nullptr) << Utf8FromWide(name);

  ASSERT_TRUE(linker->loadModule(ModulePath.c_str())) << Utf8FromWide(linker->lastError());
  for (const wchar_t* name : names) {
    const AcEdCommand* command = stack->lookupCmd(name);
    // Fatal, because the next checks use the pointer.
    ASSERT_NE(command, nullptr) << Utf8FromWide(name);
    EXPECT_STREQ(command->groupName(), L"TNDR_ORVELLE");
    EXPECT_EQ(command->commandFlags(), ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW);
  }
  // The global name with its underscore names the same command as the local one.
  EXPECT_EQ(stack->lookupCmd(L"_orvl_all"), stack->lookupCmd(L"ORVL_ALL"));
  // A name that merely begins like another must not find it.
  EXPECT_NE(stack->lookupCmd(L"ORVL"), stack->lookupCmd(L"ORVL_ALL"));

  // The version each deliverable reports to its host.
  const std::map<std::wstring, std::array<int, 4>> versions = {
      {L"Orvelle14BX64", {3, 9, 0, 0}},  {L"Orvelle14BX86", {3, 9, 0, 0}},  {L"Orvelle15BX86", {4, 0, 0, 0}},
      {L"Orvelle18BX86", {4, 3, 1, 0}},  {L"Orvelle19BX64", {19, 5, 0, 0}}, {L"Orvelle19BX86", {19, 5, 0, 0}},
      {L"Orvelle20BX64", {20, 6, 0, 0}}, {L"Orvelle20BX86", {20, 6, 0, 0}}, {L"Orvelle21BX64", {21, 4, 0, 0}},
      {L"Orvelle22BX64", {22, 4, 0, 0}}};
  std::array<int, 4> version{};
  ASSERT_TRUE(linker->moduleApiVersion(ModulePath.c_str(), version.data()));
  // A deliverable without a row makes at() throw, so a new one needs its version in the table.
  EXPECT_EQ(version, versions.at(ORVELLE_DELIVERABLE));

  ASSERT_TRUE(linker->unloadModule(ModulePath.c_str())) << Utf8FromWide(linker->lastError());
  // The earlier command pointers are not touched here; each name is looked up afresh.
  for (const wchar_t* name : names) EXPECT_EQ(stack->lookupCmd(name), nullptr) << Utf8FromWide(name);
}

}  // namespace
