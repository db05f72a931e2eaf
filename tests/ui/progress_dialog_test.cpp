// The progress dialog around real runs: its end codes, a cancel tripped in the
// compute and one from the close box, the elapsed-time colours, and where it
// opens.

#include <gtest/gtest.h>

#include "engine/cancellation.h"
#include "host/processing_context.h"
#include "held_box.h"
#include "modal_runner.h"
#include "ui/progress_dialog.h"
#include "ui_fixture.h"

namespace {

constexpr COLORREF TimeRunningColor = 0xFFFF7F;
constexpr COLORREF TimeDoneColor = 0x7FFFFF;

class ProgressDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RunMode.m_InterfaceMode = InterfaceCommandLine;
    RunMode.m_Variant = VariantBuildAll;
  }
  void TearDown() override {
    SetAbortAtPoll(-1);
    UiTest::TearDown();
  }
};

TEST_F(ProgressDialogTest, BuildAllRunsToTheEndAndClosesWithTwo) {
  AddSquares(2);
  SelectAll();
  const std::size_t before = ModelSpaceCount();
  {
    CDivData context;
    CDataDialog dialog;
    ModalRunner runner(dialog);
    EXPECT_EQ(runner.Result(), 2);
    EXPECT_EQ(dialog.m_TimeLabel.m_TextColor, TimeDoneColor);
    EXPECT_FALSE(dialog.m_Running);
    EXPECT_EQ(RunState, RunStateLoopsFound);
  }
  EXPECT_EQ(ModelSpaceCount() - before, 2u);
  // It closed: its rectangle is what the next dialog opens at.
  ASSERT_TRUE(m_app->m_DialogRect.has_value());
  EXPECT_GT(m_app->m_DialogRect->right, m_app->m_DialogRect->left);
}

TEST_F(ProgressDialogTest, CancelInsideTheComputeEndsWith333AndDrawsNothing) {
  AddSquares(3);
  // The polls of the collect alone, counted on the same selection, so that the
  // real run trips the flag at the compute's first poll.
  long collectPolls = 0;
  {
    SelectAll();
    RunMode.m_InterfaceMode = InterfaceDialog;
    CDivData context;
    SetAbortAtPoll(0);
    CDataDialog dialog;
    ModalRunner runner(dialog);
    EXPECT_EQ(runner.Result(), 2);
    collectPolls = PollCount();
    RunMode.m_InterfaceMode = InterfaceCommandLine;
  }
  SelectAll();
  const std::size_t before = ModelSpaceCount();
  {
    CDivData context;
    SetAbortAtPoll(collectPolls + 1);
    CDataDialog dialog;
    ModalRunner runner(dialog);
    EXPECT_EQ(runner.Result(), RunCancelledResult);
    // The elapsed time stops with its running colour.
    EXPECT_EQ(dialog.m_TimeLabel.m_TextColor, TimeRunningColor);
    EXPECT_EQ(RunState, RunStateCollected);
    EXPECT_TRUE(context.m_Loops.empty());
  }
  EXPECT_EQ(ModelSpaceCount(), before);
}

TEST_F(ProgressDialogTest, TheCloseBoxDuringTheComputeCancelsTheRun) {
  AddSquares(2);
  SelectAll();
  // An unusable favourite layer raises a box at the start of the compute:
  // the compute waits there while the dialog is closed.
  GlobalSettings->m_layer_mode = LayerModeFavorite;
  GlobalSettings->m_favorite_layer_name = L"no<good>";
  const std::size_t before = ModelSpaceCount();
  HeldBox box;
  {
    CDivData context;
    CDataDialog dialog;
    ModalRunner runner(dialog);
    const HWND window = runner.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(box.WaitShown().find(L"no<good>"), std::wstring::npos);
    EXPECT_TRUE(WaitUntil([&] { return ItemText(window, IDC_PROGRESS_STATUS) == GetMessageText(120); }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([] { return IsAbortRequested(); }));
    // The dialog waits for the run, which ends as soon as it goes on.
    EXPECT_FALSE(runner.Done());
    box.Release();
    EXPECT_EQ(runner.Result(), RunCancelledResult);
  }
  EXPECT_EQ(ModelSpaceCount(), before);
}

TEST_F(ProgressDialogTest, OpensWhereTheLastDialogClosed) {
  const RECT last{300, 200, 500, 260};
  m_app->m_DialogRect = last;
  {
    CDivData context;  // nothing selected: the controller collects nothing and closes
    CDataDialog dialog;
    ModalRunner runner(dialog);
    EXPECT_EQ(runner.Result(), 2);
  }
  // It stood at the remembered corner, and its own rectangle replaced the
  // remembered one when it closed.
  ASSERT_TRUE(m_app->m_DialogRect.has_value());
  const RECT closed = *m_app->m_DialogRect;
  EXPECT_EQ(closed.left, last.left);
  EXPECT_EQ(closed.top, last.top);
  EXPECT_NE(closed.right, last.right);
}

}  // namespace
