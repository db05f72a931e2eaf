/*
 * Drives TaskDialogIndirect without a user: an answer source hands the box one step at a time, and
 * a callback logs the notifications that result. Tests compare that log, the record of each box
 * shown, the text sent to the terminal and the button returned. The callback is a plain function,
 * so the log and its next answer are static and shared by all the tests. A test installs its steps
 * before it opens the box, since the call returns only when the box has closed.
 */
#include "platform/win/task_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "platform/win/terminal.h"
#include "platform/win/window.h"

namespace {

struct TaskDialogTest : ::testing::Test {
  void SetUp() override {
    win::SetTerminalSink([this](std::string_view s) { terminal += s; });
    win::SetTaskDialogAnswerSource(nullptr);
    win::TakeTaskDialogs();
    events.clear();
  }
  void TearDown() override {
    win::SetTerminalSink(nullptr);
    win::SetTaskDialogAnswerSource(nullptr);
  }

  // Answers with the steps given, then closes with the default button.
  void Steps(std::deque<win::TaskDialogStep> steps) {
    // The lambda owns a copy of the queue and is mutable because each call takes one step off the
    // front. Once the queue is empty it returns a default step, which presses the default button.
    win::SetTaskDialogAnswerSource([steps](const win::TaskDialogRecord&) mutable {
      if (steps.empty()) return win::TaskDialogStep{};
      const win::TaskDialogStep step = steps.front();
      steps.pop_front();
      return step;
    });
  }

  struct Event {
    UINT code;
    WPARAM wParam;
    std::wstring href;
    bool operator==(const Event&) const = default;
  };
  // Static because the callback has no fixture pointer to reach it by. SetUp clears it, as it
  // would otherwise carry over from test to test.
  static inline std::vector<Event> events;
  // What the callback returns for the next button press. S_FALSE keeps the box open, and the value
  // goes back to S_OK after one use.
  static inline HRESULT buttonAnswer = S_OK;
  static HRESULT Callback(HWND window, UINT code, WPARAM wParam, LPARAM lParam, LONG_PTR data) {
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(data, 42);
    // The wParam is kept only for button presses, and lParam is read as a string only for link
    // clicks, where it points to the href. Other notifications are logged as 0 and an empty text,
    // so expected lists stay simple.
    events.push_back({code, code == TDN_BUTTON_CLICKED ? wParam : 0,
                      code == TDN_HYPERLINK_CLICKED ? reinterpret_cast<const wchar_t*>(lParam) : L""});
    // Exchanging the value makes a refusal last for a single press. A lasting S_FALSE would refuse
    // every later button too.
    if (code == TDN_BUTTON_CLICKED) return std::exchange(buttonAnswer, S_OK);
    return S_OK;
  }

  // Builds a valid box with OK and Close buttons, from which each test changes only what it is
  // about. The 42 in lpCallbackData must come back as the callback's data argument.
  static TASKDIALOGCONFIG Config(const wchar_t* content, int flags = TDF_ENABLE_HYPERLINKS) {
    TASKDIALOGCONFIG c{};
    c.cbSize = sizeof c;
    c.hwndParent = adsw_acadMainWnd();
    c.dwFlags = flags;
    c.dwCommonButtons = TDCBF_OK_BUTTON | TDCBF_CLOSE_BUTTON;
    c.pszWindowTitle = L"Title";
    c.pszMainInstruction = L"Instruction";
    c.pszContent = content;
    c.pfCallback = Callback;
    c.lpCallbackData = 42;
    return c;
  }
  std::string terminal;
};

TEST_F(TaskDialogTest, ABadConfigurationShowsNothing) {
  TASKDIALOGCONFIG wrongSize = Config(L"x");
  wrongSize.cbSize = 96;
  TASKDIALOGCONFIG noButtons = Config(L"x");
  // Two custom buttons are announced while pButtons is still null from the zeroed structure.
  noButtons.cButtons = 2;
  int button = -1;
  EXPECT_EQ(TaskDialogIndirect(nullptr, &button, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(TaskDialogIndirect(&wrongSize, &button, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(TaskDialogIndirect(&noButtons, &button, nullptr, nullptr), E_INVALIDARG);
  // A refused call leaves the output alone, so the -1 set beforehand is still there.
  EXPECT_EQ(button, -1);
  EXPECT_TRUE(win::TakeTaskDialogs().empty());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(terminal.empty());
}

TEST_F(TaskDialogTest, LinksAreTakenOnlyFromWholeAnchorsAndOnlyWhenEnabled) {
  struct Case {
    const wchar_t* content;
    int flags;
    const wchar_t* shown;
    std::vector<std::wstring> hrefs;
  };
  // A whole anchor gives its inner text and its href. One that is unclosed, lacks an href or has
  // an unfinished quote stays in the content as plain text, as does every anchor when links are
  // not enabled.
  const Case cases[] = {
      {L"A <a href=\"1*x\">one</a>, <a href=\"2\">two</a>.", TDF_ENABLE_HYPERLINKS, L"A one, two.", {L"1*x", L"2"}},
      {L"A <a href=\"1*x\">one</a>", 0, L"A <a href=\"1*x\">one</a>", {}},
      {L"<a href=\"x\">open", TDF_ENABLE_HYPERLINKS, L"<a href=\"x\">open", {}},
      {L"<a>no target</a> <a href=\"t\">t</a>", TDF_ENABLE_HYPERLINKS, L"<a>no target</a> t", {L"t"}},
      {L"<a href=\"t>x", TDF_ENABLE_HYPERLINKS, L"<a href=\"t>x", {}},
      {L"", TDF_ENABLE_HYPERLINKS, L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown);
    TASKDIALOGCONFIG config = Config(c.content, c.flags);
    // No answer source is set here, so the box closes by itself, and a null button pointer is
    // accepted.
    ASSERT_EQ(TaskDialogIndirect(&config, nullptr, nullptr, nullptr), S_OK);
    const auto boxes = win::TakeTaskDialogs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].content, c.shown);
    std::vector<std::wstring> hrefs;
    for (const auto& link : boxes[0].links) hrefs.push_back(link.href);
    EXPECT_EQ(hrefs, c.hrefs);
  }
}

TEST_F(TaskDialogTest, StepsReachTheCallbackInOrderAndEndWithAButton) {
  using K = win::TaskDialogStep::Kind;
  TASKDIALOGCONFIG config = Config(L"<a href=\"h1\">1</a> <a href=\"h2\">2</a>");
  // Link 2, a link that is not there, a cancel the box does not allow, a
  // button the callback refuses, then the Close button.
  Steps({{K::Link, 2}, {K::Link, 3}, {K::Cancel, 0}, {K::Button, IDOK}, {K::Button, IDCLOSE}});
  // Refuses the first press, OK, so the box stays open for the Close step that follows.
  buttonAnswer = S_FALSE;
  int button = 0;
  ASSERT_EQ(TaskDialogIndirect(&config, &button, nullptr, nullptr), S_OK);
  EXPECT_EQ(button, IDCLOSE);
  // Five steps give only three click events: link 3 does not exist, and the cancel has neither the
  // flag nor a Cancel button, so neither reaches the callback. The refused OK is still reported.
  const std::vector<Event> expected = {{TDN_CREATED, 0, L""},
                                       {TDN_HYPERLINK_CLICKED, 0, L"h2"},
                                       {TDN_BUTTON_CLICKED, IDOK, L""},
                                       {TDN_BUTTON_CLICKED, IDCLOSE, L""},
                                       {TDN_DESTROYED, 0, L""}};
  EXPECT_EQ(events, expected);
  const auto boxes = win::TakeTaskDialogs();
  ASSERT_EQ(boxes.size(), 1u);
  // Links are numbered from 1, so 2 is the anchor with href h2.
  EXPECT_EQ(boxes[0].linksClicked, std::vector<int>{2});
  EXPECT_FALSE(IsWindow(boxes[0].window)) << "the box's window is gone when it has closed";
  EXPECT_NE(terminal.find("[Title] (task dialog)\nInstruction\n1 2\n"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("[OK] [Close]\n"), std::string::npos);
  EXPECT_NE(terminal.find("-> Close"), std::string::npos);
}

TEST_F(TaskDialogTest, CancellingNeedsTheFlagOrACancelButton) {
  using K = win::TaskDialogStep::Kind;
  struct Case {
    int flags;
    int buttons;
    int answer;
  };
  // The flag alone or a Cancel button alone is enough for IDCANCEL. In the last two cases the
  // cancel is ignored, the steps run out and the default button closes the box: Close where it is
  // the only button, OK where none was asked for.
  for (const Case c : {Case{TDF_ALLOW_DIALOG_CANCELLATION, TDCBF_CLOSE_BUTTON, IDCANCEL},
                       Case{0, TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDCANCEL},
                       Case{0, TDCBF_CLOSE_BUTTON, IDCLOSE}, Case{0, 0, IDOK}}) {
    TASKDIALOGCONFIG config = Config(L"", c.flags);
    config.dwCommonButtons = c.buttons;
    Steps({{K::Cancel, 0}});
    int button = 0;
    ASSERT_EQ(TaskDialogIndirect(&config, &button, nullptr, nullptr), S_OK);
    EXPECT_EQ(button, c.answer) << c.flags << " " << c.buttons;
  }
}

TEST_F(TaskDialogTest, ASourceThatNeverTakesAValidStepCannotHoldTheBoxOpen) {
  // The source returns link 9 for ever though the box has no links. The call must still come back,
  // with the default button, or this test would hang.
  win::SetTaskDialogAnswerSource(
      [](const win::TaskDialogRecord&) { return win::TaskDialogStep{win::TaskDialogStep::Kind::Link, 9}; });
  TASKDIALOGCONFIG config = Config(L"no links");
  int button = 0;
  ASSERT_EQ(TaskDialogIndirect(&config, &button, nullptr, nullptr), S_OK);
  EXPECT_EQ(button, IDOK);
}

}  // namespace
