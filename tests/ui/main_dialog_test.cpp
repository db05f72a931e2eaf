// The main dialog over a processing context: what each run status shows, the
// button changes after START and BUILD ALL, leaving with SELECT and PICK
// POINT, a cancel during START, the logo's link, and where it opens.

#include <gtest/gtest.h>

#include "engine/cancellation.h"
#include "host/processing_context.h"
#include "held_box.h"
#include "modal_runner.h"
#include <cairo.h>

#include "platform/ed/command_line.h"
#include "platform/win/input.h"
#include "platform/win/shell_execute.h"
#include "ui/main_dialog.h"
#include "ui/run_controller.h"
#include "ui_fixture.h"

namespace {

// COLORREF keeps red in the low byte, so this is red 255, green 255, blue 127. The START test
// takes this colour on the time label as the sign that the clock has stopped.
constexpr COLORREF TimeDoneColor = 0x7FFFFF;

// The tests share the global RunMode. A test that wants loops before the dialog opens switches to
// InterfaceCommandLine for one RunCalculationSteps call, then switches back before showing the
// dialog.
class MainDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RunMode.m_InterfaceMode = InterfaceDialog;
    // Drops calls recorded earlier, so that the logo test can count exactly one of its own.
    win::TakeShellCalls();
  }

  // What the command body does after SELECT: the progress dialog's collect,
  // then the run status from the input map.
  void Collect(CDivData& context) {
    // In InterfaceDialog mode the run stops after collecting, which leaves the compute to the
    // START button. The empty callback discards the progress messages.
    RunCalculationSteps(context, [](MessageId) {});
    context.m_RunStatus = context.m_InputEntities.empty() ? 0 : 1;
  }

  // One snapshot of the controls a run changes, compared as a whole so that a failure prints every
  // field. The tables fill it by position: the order here, in Read and in each braced list must
  // stay the same.
  struct Shown {
    std::wstring status, line;
    bool settingsEnabled, startShown, startEnabled, pickShown, pickEnabled, buildShown, buildEnabled;
    bool operator==(const Shown&) const = default;
    // googletest finds this by argument-dependent lookup. Each enabled flag is printed right after
    // its shown flag, so "pick 10" means visible but disabled.
    friend void PrintTo(const Shown& s, std::ostream* os) {
      *os << "{" << Utf8FromWide(s.status) << " | " << Utf8FromWide(s.line) << " | settings " << s.settingsEnabled
          << ", start " << s.startShown << s.startEnabled << ", pick " << s.pickShown << s.pickEnabled << ", build "
          << s.buildShown << s.buildEnabled << "}";
    }
  };
  // The controls are read one after another while a worker may still be changing them. After a
  // click, first wait for the last change that worker makes, or the result can mix two states.
  static Shown Read(HWND d) {
    return {ItemText(d, IDC_MAIN_STATUS),      ItemText(d, IDC_MAIN_RESULT),
            ItemEnabled(d, IDC_MAIN_SETTINGS), ItemVisible(d, IDC_MAIN_START),
            ItemEnabled(d, IDC_MAIN_START),    ItemVisible(d, IDC_MAIN_PICK),
            ItemEnabled(d, IDC_MAIN_PICK),     ItemVisible(d, IDC_MAIN_BUILD_ALL),
            ItemEnabled(d, IDC_MAIN_BUILD_ALL)};
  }
  static std::wstring Text(MessageId id) { return GetMessageText(id); }
  // GetWindowRect answers in screen coordinates. Mapping from the null window to the dialog turns
  // them into client coordinates, with the RECT passed as its two corner points.
  static RECT ChildRect(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
};

TEST_F(MainDialogTest, EachRunStatusOpensWithItsState) {
  AddSquares(5);
  SelectAll();
  RunMode.m_InterfaceMode = InterfaceCommandLine;  // a compute that leaves its loops
  CDivData context;
  RunCalculationSteps(context, [](MessageId) {});
  ASSERT_EQ(context.m_Loops.size(), 5u);
  RunMode.m_InterfaceMode = InterfaceDialog;

  // The number in the result line has two sources. Status 1 shows m_InputCount, here 12, while
  // status 2 shows the size of m_Loops: 5, although the input count of that row is 0.
  const struct {
    std::int16_t status;
    std::int32_t inputCount;
    Shown shown;
  } cases[] = {
      {0, 0, {Text(100), Text(1000), true, true, false, false, false, false, false}},
      {1, 12, {Text(110), L"12 " + Text(1006), true, true, true, false, false, false, false}},
      {2, 0, {Text(130), L"5 " + Text(1008), false, false, false, true, true, true, true}},
  };
  CMainDlg dialog;  // one object for every showing
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    context.m_RunStatus = c.status;
    context.m_InputCount = c.inputCount;
    ModalRunner runner(dialog);
    const HWND window = runner.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Read(window), c.shown);
    EXPECT_EQ(ItemText(window, IDC_MAIN_STATUS_TITLE), Text(20));
    EXPECT_FALSE(ItemVisible(window, IDC_MAIN_HELP));
    PostClick(window, IDC_MAIN_EXIT);
    // Result joins the dialog's thread, so the next pass can change the context and show the same
    // object again without two threads using them.
    EXPECT_EQ(runner.Result(), 2);
  }
}

// Follows one context from status 1 through START to BUILD ALL and back to 0. Each click is
// posted, so it returns at once, and the test then waits for the control the worker changes last.
TEST_F(MainDialogTest, StartThenBuildAllChangeTheButtons) {
  AddSquares(5);
  SelectAll();
  const std::size_t before = ModelSpaceCount();
  CDivData context;
  Collect(context);
  ASSERT_EQ(context.m_RunStatus, 1);
  CMainDlg dialog;
  {
    ModalRunner runner(dialog);
    const HWND window = runner.Window();
    ASSERT_NE(window, nullptr);
    PostClick(window, IDC_MAIN_START);
    // The worker shows PICK POINT and BUILD ALL last.
    ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(window, IDC_MAIN_BUILD_ALL); }));
    EXPECT_EQ(Read(window), (Shown{Text(130), L"5 " + Text(1008), false, false, false, true, true, true, true}));
    // The elapsed time stops once the run has.
    EXPECT_TRUE(WaitUntil([&] { return dialog.m_TimeLabel.m_TextColor == TimeDoneColor; }));

    PostClick(window, IDC_MAIN_BUILD_ALL);
    // ... and hides them last after BUILD ALL.
    ASSERT_TRUE(WaitUntil([&] { return !ItemVisible(window, IDC_MAIN_BUILD_ALL); }));
    EXPECT_EQ(Read(window), (Shown{Text(130), Text(700), true, true, false, false, false, false, false}));
    // One new entity for each of the five squares.
    EXPECT_EQ(ModelSpaceCount() - before, 5u);
    EXPECT_EQ(context.m_RunStatus, 0);
    PostClick(window, IDC_MAIN_EXIT);
    EXPECT_EQ(runner.Result(), 2);
  }
}

// A single open line is valid input, so Collect gives status 1 and START is offered, but it
// encloses no area. START then stays visible and disabled, and nothing can be picked or built.
TEST_F(MainDialogTest, StartWithoutLoopsLeavesOnlySelectAboutAndExit) {
  AddLine(0, 0, 5, 0);
  SelectAll();
  CDivData context;
  Collect(context);
  CMainDlg dialog;
  ModalRunner runner(dialog);
  const HWND window = runner.Window();
  ASSERT_NE(window, nullptr);
  PostClick(window, IDC_MAIN_START);
  // The worker writes the status last.
  ASSERT_TRUE(WaitUntil([&] { return ItemText(window, IDC_MAIN_STATUS) == Text(130); }));
  EXPECT_EQ(Read(window), (Shown{Text(130), Text(700), false, true, false, false, false, false, false}));
  EXPECT_TRUE(ItemEnabled(window, IDC_MAIN_ABOUT));
  EXPECT_TRUE(ItemEnabled(window, IDC_MAIN_EXIT));
  PostClick(window, IDC_MAIN_EXIT);
  EXPECT_EQ(runner.Result(), 2);
}

TEST_F(MainDialogTest, SelectAndPickPointEndTheDialogWithTheirCodes) {
  AddSquares(1);
  SelectAll();
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  CDivData context;
  RunCalculationSteps(context, [](MessageId) {});
  RunMode.m_InterfaceMode = InterfaceDialog;
  ASSERT_EQ(context.m_RunStatus, 2);
  CMainDlg dialog;
  // Both passes use the same context, still at status 2, because PICK POINT is only visible and
  // enabled in that state.
  for (const auto& [button, code] : {std::pair{IDC_MAIN_SELECT, SelectObjectsResult},
                                     std::pair{IDC_MAIN_PICK, PickPointsResult}}) {
    ModalRunner runner(dialog);
    const HWND window = runner.Window();
    ASSERT_NE(window, nullptr);
    PostClick(window, button);
    EXPECT_EQ(runner.Result(), code);
    // Leaving through these buttons is no cancel: the abort flag stays clear, unlike after Escape.
    EXPECT_FALSE(IsAbortRequested());
  }
}

TEST_F(MainDialogTest, EscapeDuringStartEndsWithTwoOnceTheRunHasStopped) {
  AddLine(0, 0, 5, 0);  // no closed area: the compute raises its box and waits there
  SelectAll();
  CDivData context;
  Collect(context);
  // Has to be in place before START is clicked, since it installs the answer source that holds the
  // worker inside its message box.
  HeldBox box;
  CMainDlg dialog;
  ModalRunner runner(dialog);
  const HWND window = runner.Window();
  ASSERT_NE(window, nullptr);
  PostClick(window, IDC_MAIN_START);
  box.WaitShown();
  // The dialog manager turns the Escape key into this same command.
  PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  // Waiting for the flag shows that the dialog has handled the cancel; without it the Done check
  // below could pass merely because the message was still queued.
  ASSERT_TRUE(WaitUntil([] { return IsAbortRequested(); }));
  EXPECT_FALSE(runner.Done());  // it waits for the START worker
  box.Release();
  EXPECT_EQ(runner.Result(), 2);
  EXPECT_TRUE(context.m_Loops.empty());
}

TEST_F(MainDialogTest, TheLogoLinksToTheWebPageOnce) {
  CDivData context;
  CMainDlg dialog;
  ModalRunner runner(dialog);
  const HWND window = runner.Window();
  ASSERT_NE(window, nullptr);
  // The rectangle is in client coordinates while SetCursorPos takes screen coordinates, hence the
  // mapping before the centre is computed.
  RECT logo = dialog.m_AnimRect;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&logo), 2);
  SetCursorPos((logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2);
  ASSERT_TRUE(WaitUntil([&] { return dialog.m_LogoHover.load(); }));
  // The position sent is 0,0, so the link depends on the hover flag and not on the message's
  // coordinates. SendMessageW returns once the dialog has handled the message, so the recorded
  // calls can be read straight afterwards.
  SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
  SendMessageW(window, WM_LBUTTONUP, 0, 0);
  SendMessageW(window, WM_LBUTTONUP, 0, 0);  // a second release without a press opens nothing
  const auto calls = win::TakeShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, Text(2010));
  EXPECT_EQ(calls[0].verb, L"open");
  // Away from the logo, the same press and release must open nothing. The wait is needed because
  // the hover flag follows the cursor with a delay.
  SetCursorPos(0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !dialog.m_LogoHover.load(); }));
  SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
  SendMessageW(window, WM_LBUTTONUP, 0, 0);
  EXPECT_TRUE(win::TakeShellCalls().empty());
  PostClick(window, IDC_MAIN_EXIT);
  EXPECT_EQ(runner.Result(), 2);
}

TEST_F(MainDialogTest, OpensCentredFirstAndThenWhereTheLastDialogClosed) {
  CDivData context;
  CMainDlg dialog;
  RECT first{};
  {
    ModalRunner runner(dialog);
    const HWND window = runner.Window();
    ASSERT_NE(window, nullptr);
    GetWindowRect(window, &first);
    PostClick(window, IDC_MAIN_SELECT);
    EXPECT_EQ(runner.Result(), SelectObjectsResult);
  }
  RECT host{};
  GetWindowRect(adsw_acadMainWnd(), &host);
  // Dividing by 2.0 keeps half pixels. A dialog and a host window whose widths differ by an odd
  // number cannot share an exact centre, so one pixel is allowed.
  EXPECT_NEAR((first.left + first.right) / 2.0, (host.left + host.right) / 2.0, 1.0);
  EXPECT_NEAR((first.top + first.bottom) / 2.0, (host.top + host.bottom) / 2.0, 1.0);
  ASSERT_TRUE(m_app->m_DialogRect.has_value());
  EXPECT_EQ(*m_app->m_DialogRect, first);

  // A progress dialog closed elsewhere since: the next showing opens there.
  m_app->m_DialogRect = RECT{40, 30, 200, 100};
  ModalRunner runner(dialog);
  const HWND window = runner.Window();
  ASSERT_NE(window, nullptr);
  RECT second{};
  GetWindowRect(window, &second);
  // Only the corner is checked: the remembered rectangle is 160 by 70, the size of another dialog.
  EXPECT_EQ(second.left, 40);
  EXPECT_EQ(second.top, 30);
  PostClick(window, IDC_MAIN_EXIT);
  EXPECT_EQ(runner.Result(), 2);
}

TEST_F(MainDialogTest, LabelsShowTheBandUnderThem) {
  CDivData context;
  CMainDlg dialog;
  const std::string picture = (m_dir / "main.png").string();
  // The picture is taken by the dialog's own thread once it has painted.
  ed::SetInputSource(ed::ScriptFromLines({L"!png " + WideFromUtf8(picture), L"!click EXIT"}));
  RECT title{};
  POINT origin{};
  {
    ModalRunner runner(dialog);
    const HWND window = runner.Window();
    ASSERT_NE(window, nullptr);
    title = ChildRect(window, IDC_MAIN_STATUS_TITLE);
    RECT frame{};
    GetWindowRect(window, &frame);
    // Starting from 0,0 this gives the client area's screen position. Less the window's corner, it
    // becomes the offset of the client area within the picture, which includes the frame.
    ClientToScreen(window, &origin);
    origin.x -= frame.left;
    origin.y -= frame.top;
    // No click is posted here: the script's own EXIT ends the dialog after the picture is written,
    // so the file is complete once this returns.
    EXPECT_EQ(runner.Result(), 2);
  }
  ed::SetInputSource(nullptr);
  cairo_surface_t* image = cairo_image_surface_create_from_png(picture.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // Takes client coordinates. Rows are stride bytes apart and a pixel has four bytes, stored blue
  // first on a little-endian machine, so the indices 2, 1, 0 give red, green, blue.
  auto pixel = [&](int x, int y) {
    const unsigned char* p = cairo_image_surface_get_data(image) + (origin.y + y) * cairo_image_surface_get_stride(image) +
                             (origin.x + x) * 4;
    return std::array<int, 3>{p[2], p[1], p[0]};
  };
  // The right end of the "Status:" label holds no text: it must be the band,
  // as the band just beside the label is.
  const int y = (title.top + title.bottom) / 2;
  // The right edge is exclusive, so this point lies just inside the label and the next one just
  // outside it, four pixels apart on the same row.
  const auto inside = pixel(title.right - 2, y);
  const auto beside = pixel(title.right + 2, y);
  // Each channel may differ by up to 6, which leaves room for a slight change of the band's colour
  // between the two points.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(inside[c], beside[c], 6) << c;
  cairo_surface_destroy(image);
}

}  // namespace
