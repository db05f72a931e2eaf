// The dialog manager and the kit classes, driven the way the plug-in's
// dialogs are: templates from the module's resources, modal loops, message
// maps with reflection, subclassed controls.

#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>
#include <string>
#include <vector>

#include "platform/ed/command_line.h"
#include "platform/ed/input_source.h"
#include "platform/win/dialog_template.h"
#include "platform/win/dialog_driver.h"
#include "platform/win/kit/kit.h"
#include "platform/win/terminal.h"

namespace {

enum : WORD { kOk = 1, kCancel = 2, kApply = 1022, kNested = 1023, kEdit = 1015, kLabel = 1029 };
enum : WORD { kRadioA1 = 1051, kRadioA2 = 1052, kGroupTitle = 1037, kRadioB1 = 1067, kRadioB2 = 1085 };

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr win::DialogItem kItems[] = {
    {kOk, win::kButtonClass, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {120, 70, 50, 14}, L"OK"},
    {kApply, win::kButtonClass, kChild | WS_TABSTOP, 0, {120, 10, 50, 14}, L"&APPLY"},
    {kNested, win::kButtonClass, kChild | WS_TABSTOP, 0, {120, 30, 50, 14}, L"NESTED"},
    {kEdit, win::kEditClass, kChild | WS_TABSTOP | ES_AUTOHSCROLL, 0, {10, 40, 60, 12}, L""},
    {kLabel, win::kStaticClass, kChild | WS_GROUP, 0, {10, 2, 100, 8}, L"Tolerance Settings"},
    {kRadioA1, win::kButtonClass, kChild | BS_AUTORADIOBUTTON, 0, {10, 12, 100, 8}, L"Automatic"},
    {kRadioA2, win::kButtonClass, kChild | BS_AUTORADIOBUTTON, 0, {10, 22, 100, 8}, L"Custom"},
    {kGroupTitle, win::kStaticClass, kChild | WS_GROUP, 0, {10, 56, 100, 8}, L"Boundary Settings"},
    {kRadioB1, win::kButtonClass, kChild | BS_AUTORADIOBUTTON, 0, {10, 66, 100, 8}, L"Polyline"},
    {kRadioB2, win::kButtonClass, kChild | BS_AUTORADIOBUTTON, 0, {10, 76, 100, 8}, L"Hatch"},
};
constexpr win::DialogTemplate kDialog{
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    .rect = {0, 0, 180, 100},
    .caption = L"Kit test",
    .font = {L"MS Shell Dlg", 8},
    .items = kItems};
ORVELLE_DIALOG_RESOURCE(301, LANG_ENGLISH_US, kDialog);

// A button subclassed by a kit class: it hears its own clicks back from the
// dialog as OCM_COMMAND, and lets the control's own procedure do the rest.
class CReflectedButton : public CWindowImpl<CReflectedButton, CButton> {
 public:
  int clicks = 0;
  int finals = 0;
  BEGIN_MSG_MAP(CReflectedButton)
    REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
    DEFAULT_REFLECTION_HANDLER()
  END_MSG_MAP()
  LRESULT OnClicked(WORD, WORD, HWND, BOOL&) {
    ++clicks;
    return 0;
  }
  void OnFinalMessage(HWND) override { ++finals; }
};

class CTestDialog : public CDialogImpl<CTestDialog> {
 public:
  enum { IDD = 301 };
  std::vector<std::wstring> log;
  CReflectedButton apply;
  bool endInNested = false;
  bool aliveAfterEnd = false;
  std::function<void(CTestDialog&)> onInit;
  std::function<void(CTestDialog&)> onTimer;
  std::function<void(CTestDialog&)> onApply;

  BEGIN_MSG_MAP(CTestDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_APP, OnApp)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
    COMMAND_ID_HANDLER(kOk, OnOk)
    COMMAND_ID_HANDLER(kCancel, OnCancel)
    COMMAND_ID_HANDLER(kNested, OnNested)
    COMMAND_ID_HANDLER(kApply, OnApply)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    log.push_back(L"init");
    EXPECT_TRUE(apply.SubclassWindow(GetDlgItem(kApply)));
    if (onInit) onInit(*this);
    return TRUE;
  }
  LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
    log.push_back(L"close");
    handled = FALSE;  // the dialog manager turns it into IDCANCEL
    return 0;
  }
  LRESULT OnApply(WORD, WORD, HWND, BOOL& handled) {
    if (onApply) onApply(*this);
    handled = FALSE;  // the button hears of it too, by reflection
    return 0;
  }
  LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&) {
    if (onTimer) onTimer(*this);
    return 0;
  }
  LRESULT OnOk(WORD, WORD, HWND, BOOL&) {
    log.push_back(L"ok");
    EndDialog(kOk);
    return 0;
  }
  LRESULT OnCancel(WORD, WORD, HWND, BOOL&) {
    log.push_back(L"cancel");
    EndDialog(kCancel);
    return 0;
  }
  // EndDialog from a handler two levels down; the dialog lives on until the
  // outer handler returns.
  LRESULT OnNested(WORD, WORD, HWND, BOOL&) {
    SendMessage(WM_APP);
    aliveAfterEnd = IsWindow();
    log.push_back(L"nested done");
    return 0;
  }
  LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL&) {
    EndDialog(77);
    return 0;
  }
};

class DialogKit : public ::testing::Test {
 protected:
  void SetUp() override {
    ed::ClearScriptFailure();
    win::SetDialogWaitTimes(5, 3000);
  }
  void TearDown() override {
    ed::SetInputSource(nullptr);
    ed::ClearScriptFailure();
    win::SetDialogWaitTimes(100, 10000);
  }
  void Script(std::vector<std::wstring> lines) { ed::SetInputSource(ed::ScriptFromLines(std::move(lines), L"kit")); }
};

TEST_F(DialogKit, ScriptClicksEndTheDialogAndTheOwnerIsDisabledMeanwhile) {
  HWND owner = adsw_acadMainWnd();
  CTestDialog dialog;
  bool ownerDisabled = false;
  dialog.onInit = [&](CTestDialog&) { ownerDisabled = !IsWindowEnabled(owner); };
  Script({L"!click APPLY", L"!click apply", L"!click OK", L"after"});
  EXPECT_EQ(dialog.DoModal(owner), kOk);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(dialog.apply.clicks, 2);  // reflected back to the subclassed button, by text without '&', any case
  EXPECT_EQ(dialog.apply.finals, 1);  // released with the dialog
  EXPECT_EQ(dialog.log, (std::vector<std::wstring>{L"init", L"ok"}));
  EXPECT_EQ(ed::ScriptFailure(), L"");
  // The line that was not for the dialog stays for the next prompt.
  EXPECT_EQ(ed::TakeLineIf([](std::wstring_view) { return true; }), std::optional<std::wstring>(L"after"));
}

TEST_F(DialogKit, KeysCloseBoxAndEnter) {
  struct Case {
    const wchar_t* line;
    INT_PTR result;
    std::vector<std::wstring> log;
  };
  const Case cases[] = {
      {L"!key ESCAPE", kCancel, {L"init", L"cancel"}},
      {L"!key ENTER", kOk, {L"init", L"ok"}},  // the default button
  };
  for (const Case& c : cases) {
    CTestDialog dialog;
    Script({c.line});
    EXPECT_EQ(dialog.DoModal(), c.result) << c.line;
    EXPECT_EQ(dialog.log, c.log) << c.line;
  }
  // The close box: WM_CLOSE, which the dialog manager turns into IDCANCEL.
  CTestDialog dialog;
  dialog.onInit = [](CTestDialog& d) { d.PostMessage(WM_CLOSE); };
  Script({});
  EXPECT_EQ(dialog.DoModal(), kCancel);
  EXPECT_EQ(dialog.log, (std::vector<std::wstring>{L"init", L"close", L"cancel"}));
}

TEST_F(DialogKit, EndDialogFromANestedHandlerEndsAfterTheHandler) {
  CTestDialog dialog;
  Script({L"!click NESTED"});
  EXPECT_EQ(dialog.DoModal(), 77);
  EXPECT_TRUE(dialog.aliveAfterEnd);
  EXPECT_EQ(dialog.log.back(), L"nested done");
  EXPECT_FALSE(dialog.IsWindow());
}

// Automatic radio buttons clear the others of their group only; groups are
// split by the controls with WS_GROUP (here the section titles).
TEST_F(DialogKit, AutoRadioGroupsSplitByWsGroup) {
  CTestDialog dialog;
  std::vector<std::vector<UINT>> seen;
  dialog.onInit = [&](CTestDialog& d) {
    auto states = [&] {
      seen.push_back({d.IsDlgButtonChecked(kRadioA1), d.IsDlgButtonChecked(kRadioA2), d.IsDlgButtonChecked(kRadioB1),
                      d.IsDlgButtonChecked(kRadioB2)});
    };
    d.CheckDlgButton(kRadioA1, BST_CHECKED);
    d.CheckDlgButton(kRadioB1, BST_CHECKED);
    states();
    ::SendMessageW(d.GetDlgItem(kRadioA2), BM_CLICK, 0, 0);
    states();
    ::SendMessageW(d.GetDlgItem(kRadioB2), BM_CLICK, 0, 0);
    states();
    d.EndDialog(kOk);
  };
  Script({});
  EXPECT_EQ(dialog.DoModal(), kOk);
  EXPECT_EQ(seen, (std::vector<std::vector<UINT>>{{1, 0, 1, 0}, {0, 1, 1, 0}, {0, 1, 0, 1}}));
}

TEST_F(DialogKit, TemplateUnitsFontAndTyping) {
  CTestDialog dialog;
  RECT button{}, mapped{0, 0, 4, 8};
  HFONT font = nullptr, controlFont = nullptr;
  dialog.onInit = [&](CTestDialog& d) {
    font = d.GetFont();
    controlFont = CWindow(d.GetDlgItem(kOk)).GetFont();
    ::GetWindowRect(d.GetDlgItem(kOk), &button);
    d.ScreenToClient(&button);
    d.MapDialogRect(&mapped);  // one base unit each way
  };
  Script({L"!type 1015 12.5", L"; a comment", L"!click OK"});
  EXPECT_EQ(dialog.DoModal(), kOk);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(controlFont, font);
  // Dialog units are quarters and eighths of the base units.
  EXPECT_EQ(button.left, (120 * mapped.right + 2) / 4);
  EXPECT_EQ(button.bottom - button.top, (14 * mapped.bottom + 4) / 8);
  EXPECT_GT(mapped.right, 3);
  EXPECT_GT(mapped.bottom, mapped.right);
}

TEST_F(DialogKit, TypedTextAndCaretReachTheEdit) {
  CTestDialog dialog;
  std::wstring text;
  win::ControlState state;
  dialog.onInit = [&](CTestDialog& d) { d.SetTimer(1, 50); };
  // The timer tick reads the edit as the settings dialog does.
  dialog.onTimer = [&](CTestDialog& d) {
    wchar_t buffer[260];
    d.GetDlgItemText(kEdit, buffer, 260);
    text = buffer;
    state = win::GetControlState(d.GetDlgItem(kEdit));
  };
  Script({L"!type 1015 abc", L"!tick 1", L"!click OK"});
  EXPECT_EQ(dialog.DoModal(), kOk);
  EXPECT_EQ(text, L"abc");
  EXPECT_TRUE(state.focused);
  EXPECT_EQ(state.selectionStart, 3u);
  EXPECT_EQ(state.selectionEnd, 3u);
  EXPECT_EQ(win::TimerCount(), 0u);  // the dialog's timer went with it
}

// A dialog opened from a dialog takes the keyboard; when it closes, the
// first one is active again with the focus where it was.
TEST_F(DialogKit, NestedModalDialogTakesTheKeysAndGivesThemBack) {
  CTestDialog outer;
  INT_PTR innerResult = 0;
  HWND focusAfter = nullptr, applyButton = nullptr;
  bool outerDisabled = false;
  outer.onApply = [&](CTestDialog& d) {
    CTestDialog inner;
    inner.onInit = [&](CTestDialog&) { outerDisabled = !d.IsWindowEnabled(); };
    innerResult = inner.DoModal(d);
    focusAfter = GetFocus();
    applyButton = d.GetDlgItem(kApply);
  };
  Script({L"!click APPLY", L"!key ESCAPE", L"!key ESCAPE"});
  EXPECT_EQ(outer.DoModal(), kCancel);
  EXPECT_EQ(innerResult, kCancel);
  EXPECT_TRUE(outerDisabled);
  EXPECT_EQ(focusAfter, applyButton);
  EXPECT_EQ(ed::ScriptFailure(), L"");
}

// A dialog whose script has no answer for it, with nothing else to end it,
// fails the script and is cancelled instead of hanging.
TEST_F(DialogKit, ADialogTheScriptLeavesAloneFailsTheScript) {
  win::SetDialogWaitTimes(5, 150);
  CTestDialog dialog;
  Script({L"ORVL_ALL"});
  EXPECT_EQ(dialog.DoModal(), kCancel);
  EXPECT_EQ(dialog.log.back(), L"cancel");  // the handler ran, so it could clean up
  EXPECT_NE(ed::ScriptFailure().find(L"Kit test"), std::wstring::npos) << ed::ScriptFailure();
}

TEST_F(DialogKit, ClickingAControlThatStaysDisabledFails) {
  win::SetDialogWaitTimes(5, 150);
  CTestDialog dialog;
  dialog.onInit = [](CTestDialog& d) { ::EnableWindow(d.GetDlgItem(kApply), FALSE); };
  Script({L"!click APPLY"});
  EXPECT_EQ(dialog.DoModal(), kCancel);
  EXPECT_NE(ed::ScriptFailure().find(L"disabled"), std::wstring::npos) << ed::ScriptFailure();
  EXPECT_EQ(dialog.apply.clicks, 0);
}

// A control enabled later by a worker is clicked once it is enabled.
TEST_F(DialogKit, ClickWaitsForAWorkerToEnableTheControl) {
  CTestDialog dialog;
  boost::thread worker;
  dialog.onInit = [&](CTestDialog& d) {
    HWND apply = d.GetDlgItem(kApply);
    ::EnableWindow(apply, FALSE);
    worker = boost::thread([apply] {
      boost::this_thread::sleep_for(boost::chrono::milliseconds(30));
      ::EnableWindow(apply, TRUE);
      ::PostMessageW(::GetParent(apply), WM_NULL, 0, 0);
    });
  };
  Script({L"!click APPLY", L"!click OK"});
  EXPECT_EQ(dialog.DoModal(), kOk);
  worker.join();
  EXPECT_EQ(dialog.apply.clicks, 1);
}

// A person at the terminal: the dialog is printed with its controls, and
// the screen's lines are typed with or without '!'.
TEST_F(DialogKit, AtTheTerminalTheDialogIsShownAndAnswered) {
  struct Person : ed::InputSource {
    std::vector<std::wstring> lines{L"", L"type 1015 0.5", L"click OK"};
    std::size_t next = 0;
    std::optional<std::wstring> readLine() override {
      if (next >= lines.size()) return std::nullopt;
      return lines[next++];
    }
    bool interactive() const override { return true; }
    std::wstring where() const override { return L"input"; }
  };
  std::string shown;
  auto previous = win::SetTerminalSink([&](std::string_view text) { shown += text; });
  ed::SetInputSource(std::make_unique<Person>());
  CTestDialog dialog;
  dialog.onInit = [](CTestDialog& d) {
    d.CheckDlgButton(kRadioA2, BST_CHECKED);
    ::EnableWindow(d.GetDlgItem(kNested), FALSE);
  };
  EXPECT_EQ(dialog.DoModal(), kOk);
  win::SetTerminalSink(previous);
  for (const char* expected : {"[Kit test]", "1 button \"OK\"", "1022 button \"&APPLY\"",
                               "1023 button \"NESTED\" (disabled)", "1052 radio \"Custom\" [x]",
                               "1051 radio \"Automatic\" [ ]", "1015 edit \"0.5\" (focus)"})
    EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
  EXPECT_EQ(ed::ScriptFailure(), L"");
}

// Tooltips keep the tools they are given, with the record of either size.
TEST_F(DialogKit, TooltipsRecordTheirTools) {
  HWND popup = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, popup, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(tips);
  wchar_t red[] = L"Red", blue[] = L"Blue";
  TOOLINFOW a;
  a.hwnd = popup;
  a.uId = 1;
  a.rect = {0, 0, 18, 18};
  a.lpszText = red;
  TOOLINFOW b = a;
  b.cbSize = TTTOOLINFOW_V2_SIZE;
  b.rect = {18, 0, 36, 18};
  b.lpszText = blue;
  TOOLINFOW tooSmall = a;
  tooSmall.cbSize = 8;
  EXPECT_TRUE(SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&a)));
  EXPECT_TRUE(SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&b)));
  EXPECT_FALSE(SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tooSmall)));
  red[0] = L'X';  // the tool keeps its own copy
  const auto tools = win::ToolTipTools(tips);
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].text, L"Red");
  EXPECT_EQ(tools[1].text, L"Blue");
  EXPECT_EQ(tools[1].rect, (RECT{18, 0, 36, 18}));
  EXPECT_EQ(GetWindow(tips, GW_OWNER), popup);
  // The tooltip goes with the window that owns it.
  DestroyWindow(popup);
  EXPECT_FALSE(IsWindow(tips));
}

// A class is refused a second registration, and cannot go while it has windows.
TEST_F(DialogKit, WindowClassesLiveWhileTheirWindowsDo) {
  WNDCLASSEXW c;
  c.lpfnWndProc = DefWindowProcW;
  c.lpszClassName = L"ColorPicker";
  c.hInstance = _Module.GetModuleInstance();
  c.style = CS_CLASSDC | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
  ASSERT_NE(RegisterClassExW(&c), 0);
  EXPECT_EQ(RegisterClassExW(&c), 0);
  HWND w = CreateWindowExW(0, L"colorpicker", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
  ASSERT_TRUE(w);
  EXPECT_FALSE(UnregisterClassW(L"ColorPicker", c.hInstance));
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassW(L"ColorPicker", c.hInstance));
  EXPECT_NE(RegisterClassExW(&c), 0);  // registered again for the next opening
  EXPECT_TRUE(UnregisterClassW(L"ColorPicker", c.hInstance));
}

// Two kit objects on one window: the later one sees messages first and
// passes what it leaves to the earlier one; undoing restores the chain.
TEST_F(DialogKit, SubclassingChainsAndUnwinds) {
  struct Counter : CWindowImpl<Counter, CStatic> {
    std::vector<int>* order = nullptr;
    int tag = 0;
    BEGIN_MSG_MAP(Counter)
      MESSAGE_HANDLER(WM_APP, OnApp)
    END_MSG_MAP()
    LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL& handled) {
      order->push_back(tag);
      handled = FALSE;
      return 0;
    }
  };
  struct Outer : CWindowImpl<Outer, CStatic> {
    std::vector<int>* order = nullptr;
    BEGIN_MSG_MAP(Outer)
      MESSAGE_HANDLER(WM_APP, OnApp)
    END_MSG_MAP()
    LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL& handled) {
      order->push_back(2);
      handled = FALSE;
      return 0;
    }
  };
  HWND label = CreateWindowExW(0, WC_STATICW, L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(label, GWLP_WNDPROC));
  std::vector<int> order;
  Counter inner;
  inner.order = &order;
  inner.tag = 1;
  Outer outer;
  outer.order = &order;
  ASSERT_TRUE(inner.SubclassWindow(label));
  ASSERT_TRUE(outer.SubclassWindow(label));
  EXPECT_FALSE(inner.SubclassWindow(label));  // already attached
  SendMessageW(label, WM_APP, 0, 0);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  EXPECT_EQ(inner.UnsubclassWindow(), nullptr);  // not on top: refused without force
  EXPECT_EQ(outer.UnsubclassWindow(), label);
  EXPECT_EQ(inner.UnsubclassWindow(), label);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(label, GWLP_WNDPROC)), original);
  order.clear();
  SendMessageW(label, WM_APP, 0, 0);
  EXPECT_TRUE(order.empty());
  DestroyWindow(label);
}

// A window made by a kit class and destroyed in its own handler is let go
// once, after the outermost of its messages returns.
TEST_F(DialogKit, FinalMessageComesAfterTheOutermostHandler) {
  struct Self : CWindowImpl<Self> {
    std::vector<std::wstring> log;
    BEGIN_MSG_MAP(Self)
      MESSAGE_HANDLER(WM_APP, OnApp)
      MESSAGE_HANDLER(WM_APP + 1, OnInner)
    END_MSG_MAP()
    LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL&) {
      SendMessage(WM_APP + 1);
      log.push_back(m_hWnd ? L"outer: still attached" : L"outer: detached");
      return 5;
    }
    LRESULT OnInner(UINT, WPARAM, LPARAM, BOOL&) {
      DestroyWindow();
      log.push_back(L"inner: destroyed");
      return 0;
    }
    void OnFinalMessage(HWND) override { log.push_back(L"final"); }
  };
  Self self;
  ASSERT_TRUE(self.Create(nullptr, RECT{0, 0, 50, 50}, L"self", WS_POPUP));
  HWND window = self.m_hWnd;
  EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 5);
  EXPECT_EQ(self.log, (std::vector<std::wstring>{L"inner: destroyed", L"outer: still attached", L"final"}));
  EXPECT_EQ(self.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(window));
}

// A contained window sends its messages to the alternate map of its owner.
TEST_F(DialogKit, ContainedWindowUsesTheAlternateMap) {
  struct Owner : CMessageMap {
    int paints = 0, others = 0;
    CContainedWindow popup{this, 1};
    BEGIN_MSG_MAP(Owner)
      MESSAGE_HANDLER(WM_APP, OnOther)
    ALT_MSG_MAP(1)
      MESSAGE_HANDLER(WM_APP, OnPopup)
    END_MSG_MAP()
    LRESULT OnOther(UINT, WPARAM, LPARAM, BOOL&) { return ++others; }
    LRESULT OnPopup(UINT, WPARAM, LPARAM, BOOL&) { return 100 + ++paints; }
  };
  Owner owner;
  ASSERT_TRUE(owner.popup.Create(nullptr, RECT{0, 0, 100, 100}, nullptr, WS_POPUP));
  EXPECT_EQ(owner.popup.SendMessage(WM_APP), 101);
  EXPECT_EQ(owner.others, 0);
  owner.popup.SetWindowText(L"falls back to DefWindowProcW");
  EXPECT_EQ(win::WindowText(owner.popup), L"falls back to DefWindowProcW");
  HWND window = owner.popup.m_hWnd;
  owner.popup.DestroyWindow();
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
