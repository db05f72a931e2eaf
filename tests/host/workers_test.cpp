/*
 * Runs the worker procedures against a scripted editor and a test drawing. SelectObjects prompts
 * and fills m_SelectionSet, while CollectThreadProc takes a pick-first set, fills m_InputEntities
 * and moves RunState on to collected. ComputeThreadProc then finds the loops, and the output
 * thread adds the results to the drawing and empties m_Loops. The stages build on each other in
 * that order, whether called directly or run on threads, which the tests join before reading
 * results.
 */
#include "host/workers.h"

#include <gtest/gtest.h>
#include "engine/status.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "command_fixture.h"
#include "platform/db/block_table_record.h"
#include "platform/db/line.h"
#include "platform/ed/editor_fixture.h"
#include "platform/ed/selection_set.h"
#include "platform/rx/utf8.h"
#include "platform/win/task_dialog.h"
#include "platform/win/thread_priority.h"

namespace {

// Only its address matters: it stands for a callback that was installed before the prompt.
resbuf* HostsOwnCallback(const wchar_t*) { return nullptr; }

class WorkersTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Drops the dialogs recorded earlier, so that a test can count its own.
    win::TakeTaskDialogs();
  }
};

TEST_F(WorkersTest, TheCommandLinePromptOffersItsKeywordsAndKeepsTheHostsCallback) {
  AddSquare(0, 0, 1);
  acedSSSetKwordCallbackPtr(HostsOwnCallback);
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  CDivData context;
  // ABout is matched by its full name in lower case and by its capitals alone.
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
  // Whatever callback the prompt uses for its keywords, the earlier one must be back afterwards.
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
  // The window from 10,10 to 20,20 misses the square, so answering the prompt is not enough. The
  // configuration mode fails without showing a prompt.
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
    // Called to discard the text so far, so that the later call returns what SelectObjects
    // printed.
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
  // Collecting uses the set up: a second collect would find no implied selection.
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
  AddLine(0, 0, 2, 2);
  AddLine(0, 2, 2, 0);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  CDivData second;
  CollectThreadProc(&second);
  EXPECT_EQ(RunState, RunStateCollected);
  // Set by hand to look like a run in progress; the procedure must clear both even when it finds
  // no loops, or the context would stay busy.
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
  // The worker fills m_Loops, so the results may be read only after the join.
  context.m_ComputeThread.join();
  EXPECT_EQ(RunState, RunStateLoopsFound);
  EXPECT_EQ(context.m_RunStatus, 2);
  EXPECT_EQ(context.m_Loops.size(), 2u);

  ASSERT_EQ(StartOutputThread(), StatusOk);
  EXPECT_EQ(GetThreadPriority(context.m_OutputThread.native_handle()), THREAD_PRIORITY_HIGHEST);
  context.m_OutputThread.join();
  EXPECT_EQ(context.m_RunStatus, 0);
  EXPECT_TRUE(context.m_Loops.empty());
  // Two squares make 8 input lines, and the 2 loops found in them add 2 entities.
  EXPECT_EQ(ModelSpaceIds().size(), 8u + 2u);
}

TEST_F(WorkersTest, ANewSelectionWipesTheRunBefore) {
  AddSquare(0, 0, 1);
  ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
  RunMode.m_InterfaceMode = InterfaceDialog;
  CDivData context;
  CollectThreadProc(&context);
  ComputeThreadProc(&context);
  // Without loops from the first run the checks below would pass for nothing.
  ASSERT_FALSE(context.m_Loops.empty());
  script({L"^C"});
  // The old run is wiped even though the new selection is cancelled.
  EXPECT_EQ(SelectObjects(context), StatusFailed);
  EXPECT_TRUE(context.m_Loops.empty());
  EXPECT_TRUE(context.m_OuterLoops.empty());
  EXPECT_TRUE(context.m_InputEntities.empty());
  EXPECT_TRUE(context.m_Elements.empty());
}

}  // namespace
