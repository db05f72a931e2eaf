/*
 * Runs whole commands through RunBoundaryCommand with scripted answers and checks the drawing, the
 * command line output and the settings file. Each command makes its own contexts and must have
 * dropped them on return. RunState and RunMode stay readable afterwards, and the tests use them to
 * see how far a command got. Script lines of the form "!verb" let a test look at the state while a
 * prompt is waiting.
 */
#include "host/command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_fixture.h"
#include "engine/cancellation.h"
#include "host/processing_context.h"
#include "platform/db/layer_table.h"
#include "platform/db/polyline.h"
#include "platform/ed/system_variables.h"

namespace {

// The command body as the command callbacks run it, each command with a
// context of its own.
class CommandBodyTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The command makes its own application context.
    m_app.reset();
    // The base fixture's context has already loaded a record; without it the command has to load
    // its own.
    GlobalSettings.reset();
    RunMode = CRunMode();
  }
  // Runs the command with the script lines; what the command line showed.
  std::wstring Run(int command, std::vector<std::wstring> lines) {
    script(std::move(lines));
    // Discards output shown before the command, so the returned text is the command's alone.
    shown();
    RunBoundaryCommand(command);
    EXPECT_TRUE(ed::ScriptFailure().empty()) << Utf8FromWide(ed::ScriptFailure());
    EXPECT_EQ(CurrentDivData, nullptr);
    EXPECT_EQ(CurrentAppContext, nullptr);
    return shown();
  }
  std::size_t Polylines() {
    std::size_t n = 0;
    for (const AcDbObjectId& id : ModelSpaceIds()) {
      AcDbEntity* e = nullptr;
      EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
      // The cast gives null for other classes, so each polyline adds one and anything else zero.
      n += AcDbPolyline::cast(e) != nullptr;
      e->close();
    }
    return n;
  }
  void SetVariable(const wchar_t* name, int value) {
    resbuf rb;
    rb.restype = RTSHORT;
    // A resbuf of type RTSHORT carries a short, so the value has to fit one.
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
};

TEST_F(CommandBodyTest, BuildAllDrawsEveryAreaClearsThePickFirstSetAndSavesTheSettings) {
  AddSquare(0, 0, 10);
  AddSquare(20, 0, 5);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  // With the file gone beforehand, finding it after the run proves that the command wrote it.
  std::filesystem::remove(m_dir / "settings.bin");
  // The pick-first set is taken without a prompt.
  const std::wstring text = Run(CommandBuildAll, {});
  EXPECT_EQ(text.find(L"Select objects"), std::wstring::npos) << Utf8FromWide(text);
  EXPECT_EQ(Polylines(), 2u);
  EXPECT_TRUE(ed::PickFirstSet().empty());
  EXPECT_TRUE(std::filesystem::exists(m_dir / "settings.bin"));
  EXPECT_EQ(RunMode.m_Variant, VariantBuildAll);
  EXPECT_EQ(RunMode.m_InterfaceMode, InterfaceCommandLine);
}

TEST_F(CommandBodyTest, PickRunsThePickLoopOnlyWhenLoopsWereFound) {
  AddSquare(0, 0, 10);
  // "ALL" and the empty line finish the selection, "5,5" lies inside the square, and the last
  // empty line ends the pick loop.
  std::wstring text = Run(CommandPick, {L"ALL", L"", L"5,5", L""});
  EXPECT_NE(text.find(L"Pick internal point:"), std::wstring::npos) << Utf8FromWide(text);
  EXPECT_NE(text.find(L"The polyline has been successfully created"), std::wstring::npos);
  EXPECT_EQ(Polylines(), 1u);

  // Two crossing lines: input, but no area, so no pick prompt.
  EraseModelSpace();
  AddLine(0, 0, 2, 2);
  AddLine(0, 2, 2, 0);
  text = Run(CommandPick, {L"ALL", L""});
  EXPECT_EQ(text.find(L"Pick internal point:"), std::wstring::npos) << Utf8FromWide(text);
  // The state stops at collected: the lines were read, but no closed area followed.
  EXPECT_EQ(RunState, RunStateCollected);
}

TEST_F(CommandBodyTest, ACancelledSelectionEndsTheCommandQuietly) {
  AddSquare(0, 0, 10);
  const std::wstring text = Run(CommandBuildAll, {L"^C"});
  EXPECT_EQ(Polylines(), 0u);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(std::filesystem::exists(m_dir / "settings.bin"));
  EXPECT_EQ(RunState, RunStateNothing);
  (void)text;
}

TEST_F(CommandBodyTest, TheBannerFollowsCmdecho) {
  for (int echo : {1, 0}) {
    SCOPED_TRACE(echo);
    SetVariable(L"CMDECHO", echo);
    const std::wstring text = Run(CommandConfig, {L"^C"});
    const bool banner = text.find(L"Orvelle v. ") != std::wstring::npos &&
                        text.find(L" started...") != std::wstring::npos;
    EXPECT_EQ(banner, echo == 1) << Utf8FromWide(text);
  }
}

TEST_F(CommandBodyTest, ConfigurationKeepsTheVariantAndUnlocksTheLayersForItsRun) {
  const AcDbObjectId locked = AddLayer(L"Locked", /*locked=*/true);
  // Set beforehand to something recognisable, so a configuration command that touched the variant
  // would be noticed.
  RunMode.m_Variant = VariantBuildAll;
  bool unlockedMeanwhile = false;
  // The action runs in the middle of the command, the only moment at which the layer can be seen
  // unlocked; after the run it is locked again.
  OnScriptLine(L"look", [&](std::wstring_view) {
    unlockedMeanwhile = !Flags(locked).locked;
    return std::wstring();
  });
  std::filesystem::remove(m_dir / "settings.bin");
  Run(CommandConfig, {L"!look", L"^C"});
  EXPECT_TRUE(unlockedMeanwhile);
  EXPECT_TRUE(Flags(locked).locked);
  EXPECT_EQ(RunMode.m_Variant, VariantBuildAll);
  EXPECT_EQ(RunMode.m_InterfaceMode, InterfaceConfiguration);
  EXPECT_TRUE(std::filesystem::exists(m_dir / "settings.bin"));
}

TEST_F(CommandBodyTest, AnImportIsMadePermanentByTheCommandsEnd) {
  {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // import reads it.
    std::ofstream(m_dir / "in.ini") << "[boundary_settings]\nm_polyline_width = 2.5\n";
  }
  Run(CommandConfig, {L"IM", Path("in.ini")});
  BoundarySettings saved;
  // Reads the file into a fresh record, because values in memory would not show that the import
  // was saved.
  ReadSettingsFile(saved, Path("settings.bin"));
  EXPECT_EQ(saved.m_polyline_width, 2.5);
}

TEST_F(CommandBodyTest, TwoCommandsInARowStartClean) {
  AddSquare(0, 0, 10);
  Run(CommandPick, {L"ALL", L"", L""});
  EXPECT_EQ(RunState, RunStateLoopsFound);
  // Together with the state left by the pick command, this gives the next command stale values it
  // must clear before its first prompt.
  RequestAbort();
  // Both start with values the checks reject, so the test also fails if the action never runs.
  int stateSeen = -1;
  bool abortSeen = true;
  OnScriptLine(L"look", [&](std::wstring_view) {
    stateSeen = RunState;
    abortSeen = IsAbortRequested();
    return std::wstring();
  });
  Run(CommandBuildAll, {L"!look", L"^C"});
  EXPECT_EQ(stateSeen, RunStateNothing);
  EXPECT_FALSE(abortSeen);
}

}  // namespace
