#include "host/workers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/status.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "host_fixture.h"
#include "platform/db/block_table_record.h"
#include "platform/db/line.h"
#include "platform/ed/editor_fixture.h"
#include "platform/ed/selection_set.h"
#include "platform/rx/utf8.h"
#include "platform/win/task_dialog.h"
#include "platform/win/thread_priority.h"

namespace {

namespace fs = std::filesystem;

resbuf* HostsOwnCallback(const wchar_t*) { return nullptr; }

class WorkersTest : public EditorFixture<HostTest> {
 protected:
  void SetUp() override {
    EditorFixture<HostTest>::SetUp();
    m_dir = fs::temp_directory_path() / ("orvelle_workers_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
    SetSettingsFilePath(WideFromUtf8((m_dir / "settings.bin").string()));
    m_app = std::make_unique<CAppContext>();
    win::TakeTaskDialogs();
  }
  void TearDown() override {
    ed::SelectAtCommandPrompt(L"");
    m_app.reset();
    GlobalSettings.reset();
    RunMode = CRunMode();
    SetSettingsFilePath(L"");
    fs::remove_all(m_dir);
    EditorFixture<HostTest>::TearDown();
  }

  AcDbObjectId AddLine(AcDbObjectId block, double x1, double y1, double x2, double y2) {
    return AppendToBlock(block, new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  void AddSquare(double x, double y, double side) {
    const AcDbObjectId ms = m_db.modelSpaceId();
    AddLine(ms, x, y, x + side, y);
    AddLine(ms, x + side, y, x + side, y + side);
    AddLine(ms, x + side, y + side, x, y + side);
    AddLine(ms, x, y + side, x, y);
  }

  fs::path m_dir;
  std::unique_ptr<CAppContext> m_app;
};

TEST_F(WorkersTest, TheCommandLinePromptOffersItsKeywordsAndKeepsTheHostsCallback) {
  AddSquare(0, 0, 1);
  acedSSSetKwordCallbackPtr(HostsOwnCallback);
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  CDivData context;
  script({L"about", L"AB", L"ALL", L""});
  EXPECT_EQ(SelectObjects(context), StatusOk);
  EXPECT_TRUE(ed::ScriptFailure().empty()) << Utf8FromWide(ed::ScriptFailure());
  EXPECT_NE(shown().find(L"Select objects or [SEttings/ABout]:"), std::wstring::npos);
  // Each keyword opened the About box and the prompt went on.
  EXPECT_EQ(win::TakeTaskDialogs().size(), 2u);
  std::int32_t length = 0;
  EXPECT_EQ(acedSSLength(context.m_SelectionSet, &length), RTNORM);
  EXPECT_EQ(length, 4);
  AcEdSSGetKwordCallback now = nullptr;
  acedSSGetKwordCallbackPtr(&now);
  EXPECT_EQ(now, &HostsOwnCallback);
  acedSSSetKwordCallbackPtr(nullptr);
}

TEST_F(WorkersTest, ASelectionEndsOkOnlyWithObjects) {
  AddSquare(0, 0, 1);
  struct Case {
    std::int32_t mode;
    std::vector<std::wstring> lines;
    int status;
    const wchar_t* prompt;
  };
  const Case cases[] = {
      {InterfaceDialog, {L"ALL", L""}, StatusOk, L"Select objects:"},
      {InterfaceDialog, {L"^C"}, StatusFailed, L"Select objects:"},
      {InterfaceCommandLine, {L""}, StatusFailed, L"Select objects or"},
      {InterfaceCommandLine, {L"W 10,10 20,20", L""}, StatusFailed, L"Select objects or"},
      {InterfaceConfiguration, {}, StatusFailed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    RunMode.m_InterfaceMode = c.mode;
    CDivData context;
    script(c.lines);
    shown();
    EXPECT_EQ(SelectObjects(context), c.status);
    const std::wstring text = shown();
    if (c.prompt) EXPECT_NE(text.find(c.prompt), std::wstring::npos) << Utf8FromWide(text);
    else EXPECT_EQ(text, L"");
  }
  EXPECT_EQ(ed::LiveSelectionSets(), 0u);
}

TEST_F(WorkersTest, ThePickFirstSetIsCollectedWithoutAPrompt) {
  AddSquare(0, 0, 1);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  CDivData context;
  EXPECT_TRUE(HasImpliedSelection(context));
  CollectThreadProc(&context);
  EXPECT_FALSE(HasImpliedSelection(context));
  EXPECT_EQ(RunState, RunStateCollected);
  EXPECT_EQ(context.m_InputEntities.size(), 4u);
  EXPECT_EQ(context.m_OwnerBlockId, m_db.modelSpaceId());
  // The set was handed back; the name is in neither slot any more.
  EXPECT_EQ(ed::LiveSelectionSets(), 0u);
  EXPECT_EQ(context.m_SelectionSet[0], 0);
}

TEST_F(WorkersTest, NothingCollectedLeavesTheRunStateAndAComputeWithoutLoopsShowsNothing) {
  CDivData context;
  EXPECT_FALSE(HasImpliedSelection(context));
  CollectThreadProc(&context);
  EXPECT_EQ(RunState, RunStateNothing);

  // Input was collected, but two crossing lines enclose nothing.
  const AcDbObjectId ms = m_db.modelSpaceId();
  AddLine(ms, 0, 0, 2, 2);
  AddLine(ms, 0, 2, 2, 0);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  CDivData second;
  CollectThreadProc(&second);
  EXPECT_EQ(RunState, RunStateCollected);
  second.m_RunStatus = 1;
  second.m_Busy = true;
  ComputeThreadProc(&second);
  EXPECT_EQ(second.m_RunStatus, 0);
  EXPECT_FALSE(second.m_Busy);
  EXPECT_EQ(RunState, RunStateCollected);
  Boxes();
}

TEST_F(WorkersTest, ComputeAndOutputRunOnHighPriorityThreadsOfTheContext) {
  AddSquare(0, 0, 1);
  AddSquare(5, 0, 2);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  RunMode.m_Variant = VariantBuildAll;
  CDivData context;
  CollectThreadProc(&context);
  ASSERT_EQ(StartComputeThread(), StatusOk);
  ASSERT_TRUE(context.m_ComputeThread.joinable());
  // The priority is set right after the thread starts; it is read while the
  // worker still sleeps before it ends.
  EXPECT_EQ(GetThreadPriority(context.m_ComputeThread.native_handle()), THREAD_PRIORITY_HIGHEST);
  context.m_ComputeThread.join();
  EXPECT_EQ(RunState, RunStateLoopsFound);
  EXPECT_EQ(context.m_RunStatus, 2);
  EXPECT_EQ(context.m_Loops.size(), 2u);

  ASSERT_EQ(StartOutputThread(), StatusOk);
  EXPECT_EQ(GetThreadPriority(context.m_OutputThread.native_handle()), THREAD_PRIORITY_HIGHEST);
  context.m_OutputThread.join();
  EXPECT_EQ(context.m_RunStatus, 0);
  EXPECT_TRUE(context.m_Loops.empty());
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  int entities = 0;
  for (; !it->done(); it->step()) ++entities;
  delete it;
  ms->close();
  EXPECT_EQ(entities, 8 + 2);
}

TEST_F(WorkersTest, ANewSelectionWipesTheRunBefore) {
  AddSquare(0, 0, 1);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  RunMode.m_InterfaceMode = InterfaceDialog;
  CDivData context;
  CollectThreadProc(&context);
  ComputeThreadProc(&context);
  ASSERT_FALSE(context.m_Loops.empty());
  script({L"^C"});
  EXPECT_EQ(SelectObjects(context), StatusFailed);
  EXPECT_TRUE(context.m_Loops.empty());
  EXPECT_TRUE(context.m_OuterLoops.empty());
  EXPECT_TRUE(context.m_InputEntities.empty());
  EXPECT_TRUE(context.m_Elements.empty());
}

}  // namespace
