#include "host/messages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "platform/db/host_services.h"
#include "host/module_instance.h"
#include "host/settings_file.h"
#include "platform/win/debug_output.h"
#include "platform/win/html_help.h"
#include "platform/win/message_box.h"
#include "platform/win/module.h"
#include "platform/win/shell_execute.h"
#include "platform/win/task_dialog.h"
#include "platform/win/terminal.h"
#include "platform/rx/utf8.h"
#include "platform/win/window.h"

namespace {

namespace fs = std::filesystem;

struct MessagesTest : ::testing::Test {
  void SetUp() override {
    win::SetTerminalSink([](std::string_view) {});
    dir = fs::temp_directory_path() / ("orvelle_msg_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SetSettingsFilePath(WideFromUtf8((dir / "settings.bin").string()));
    acdbHostApplicationServices()->setProductLanguage(1033);
    win::TakeMessageBoxes();
    win::TakeShellCalls();
    win::TakeHelpCalls();
    win::TakeTraces();
  }
  void TearDown() override {
    win::SetTerminalSink(nullptr);
    SetSettingsFilePath(L"");
    acdbHostApplicationServices()->setProductLanguage(1033);
    GlobalSettings.reset();
    ModuleInstance = nullptr;
    win::SetDesktopSize(1920, 1080);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(MessagesTest, BoxesCarryTheProductCaptionInTheContextsLanguage) {
  struct Case {
    int language;
    const wchar_t* caption;
  };
  for (const Case c : {Case{1033, L"Orvelle Message"}, Case{1049, L"Orvelle Сообщение"}}) {
    acdbHostApplicationServices()->setProductLanguage(c.language);
    CAppContext ctx;
    ShowWarningBox(L"Error 222-13");
    ShowWarningById(1500);
    ShowInfoBox(ctx.GetText(1501));
    const auto boxes = win::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& b : boxes) {
      EXPECT_EQ(b.caption, c.caption);
      EXPECT_EQ(b.owner, adsw_acadMainWnd());
      EXPECT_EQ(b.type & 0xF, MB_OK);
    }
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxes[0].text, L"Error 222-13");
    EXPECT_EQ(boxes[1].text, ctx.GetText(1500));
    EXPECT_EQ(boxes[2].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(boxes[2].text, ctx.GetText(1501));
  }
  // Outside a command the caption is still whole.
  ShowWarningBox(L"Internal Error #107");
  const auto late = win::TakeMessageBoxes();
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].caption, L"Orvelle Message");
}

TEST_F(MessagesTest, WorkerThreadsRaiseWarningsThatWaitForTheUser) {
  CAppContext ctx;
  std::atomic<int> answered{0};
  win::SetMessageBoxAnswerSource([&](const win::MessageBoxRecord&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the user reads the box
    ++answered;
    return IDOK;
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      for (int i = 0; i < 5; ++i) ShowWarningBox(L"Error 19.00" + std::to_wstring(t));
    });
  for (auto& w : workers) w.join();
  win::SetMessageBoxAnswerSource(nullptr);
  EXPECT_EQ(answered.load(), 20) << "every box returned only after it was answered";
  const auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 20u);
  for (const auto& b : boxes) EXPECT_EQ(b.caption, L"Orvelle Message");
}

TEST_F(MessagesTest, HelpOpensBesideTheModuleSizedToTheDesktop) {
  CAppContext ctx;
  const fs::path chm = GetModuleDirectory() / "Orvelle-EN.chm";
  fs::remove(chm);
  EXPECT_EQ(ShowHelpTopic(L"help_index.htm"), 100);
  auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Help file was not found!");
  EXPECT_TRUE(win::TakeHelpCalls().empty());

  std::ofstream(chm) << "help";
  struct Case {
    int W, H;
    RECT window;
  };
  const Case cases[] = {
      {1920, 1080, {320, 180, 1600, 900}},
      {1024, 768, {0, 0, 1024, 768}},  // 683 x 512 is below the minimums
      {1200, 880, {200, 0, 1000, 880}},  // 800 wide is enough; 587 high is not
      {1200, 900, {200, 150, 1000, 750}},  // both exactly at the minimums
      {2560, 1440, {426, 240, 2133, 1200}},
  };
  for (const Case& c : cases) {
    win::SetDesktopSize(c.W, c.H);
    EXPECT_EQ(ShowHelpTopic(L"help_index.htm"), 100);
    const auto calls = win::TakeHelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(fs::path(Utf8FromWide(calls[0].file)), chm);
    EXPECT_EQ(calls[0].topic, L"help_index.htm");
    // The help window is the one stand-in viewer; find it through a second open.
    HWND help = HtmlHelpW(nullptr, (calls[0].file + L"::/x.htm").c_str(), HH_DISPLAY_TOPIC, 0);
    win::TakeHelpCalls();
    RECT r;
    ASSERT_TRUE(GetWindowRect(help, &r));
    EXPECT_EQ(r, c.window) << c.W << " x " << c.H;
    EXPECT_TRUE(IsWindowVisible(help));
  }
  EXPECT_TRUE(win::TakeMessageBoxes().empty());
  fs::remove(chm);
}

TEST_F(MessagesTest, LinksOpenTheirAddressWithTheShell) {
  struct Case {
    UINT notification;
    const wchar_t* href;
    const wchar_t* opened;  // null: nothing opened
    bool traced;
  };
  const Case cases[] = {
      {TDN_HYPERLINK_CLICKED, L"101*https://www.orvelle.example/index.html", L"https://www.orvelle.example/index.html", false},
      // The address keeps its own stars.
      {TDN_HYPERLINK_CLICKED, L"101*https://a.example/find?q=*.dxf&x=*", L"https://a.example/find?q=*.dxf&x=*", false},
      {TDN_HYPERLINK_CLICKED, L"https://a.example/no-star", nullptr, false},
      {TDN_HYPERLINK_CLICKED, L"7*https://a.example", nullptr, true},
      {TDN_HYPERLINK_CLICKED, L"1o1*https://a.example", nullptr, true},
      {TDN_HYPERLINK_CLICKED, L"*https://a.example", nullptr, true},
      {TDN_HYPERLINK_CLICKED, L"101 *x", nullptr, true},
      {TDN_HYPERLINK_CLICKED, L"+101*C:/docs/a.pdf", L"C:/docs/a.pdf", false},
      {TDN_HYPERLINK_CLICKED, L"101*", nullptr, false},  // nothing to open: the shell refuses
      {TDN_BUTTON_CLICKED, L"101*https://a.example", nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TaskDialogLinkCallback(nullptr, c.notification, 0, reinterpret_cast<LPARAM>(c.href), 0), S_OK);
    const auto calls = win::TakeShellCalls();
    const std::wstring traces = win::TakeTraces();
    if (c.opened) {
      ASSERT_EQ(calls.size(), 1u) << Utf8FromWide(c.href);
      EXPECT_EQ(calls[0].file, c.opened);
      EXPECT_EQ(calls[0].verb, L"open");
      EXPECT_EQ(calls[0].show, SW_SHOWMAXIMIZED);
    } else {
      EXPECT_TRUE(calls.empty()) << Utf8FromWide(c.href);
    }
    EXPECT_EQ(traces, c.traced ? L"\nString: <" + std::wstring(c.href) + L">" : L"") << Utf8FromWide(c.href);
  }
  EXPECT_EQ(TaskDialogLinkCallback(nullptr, TDN_HYPERLINK_CLICKED, 0, 0, 0), S_OK);
}

TEST_F(MessagesTest, TheModuleVersionAndFolderComeFromTheModuleFile) {
  EXPECT_EQ(GetModuleFileVersion(), L"4.3.2.1") << "the record compiled into this program";
  EXPECT_EQ(GetModuleDirectory(), fs::read_symlink("/proc/self/exe").parent_path());

  HMODULE platform = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<const wchar_t*>(&MessageBoxW), &platform));
  ModuleInstance = platform;
  EXPECT_EQ(GetModuleFileVersion(), L"") << "a module without a record";
  EXPECT_EQ(GetModuleDirectory().filename(), "bin");
  ModuleInstance = reinterpret_cast<HINSTANCE>(16);
  EXPECT_EQ(GetModuleFileVersion(), L"");
  EXPECT_EQ(GetModuleDirectory(), fs::path());
}

TEST_F(MessagesTest, NumbersAreWrittenWithNineDecimalsAtMost) {
  struct Case {
    double value;
    const wchar_t* text;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.001, L"0.001"}, {2, L"2"}, {123.45, L"123.45"}, {-1.5, L"-1.5"}, {0.0001, L"0.0001"},
      {0.1, L"0.1"}, {100000, L"100000"}, {0, L"0"}, {1e-10, L"0"}, {-1e-10, L"-0"},
      {0.123456789, L"0.123456789"}, {0.1234567899, L"0.123456789"},  // the tenth decimal is cut, not rounded
      {0.99999999999, L"1"},  // but "%.10f" itself rounds first
      {4278190080.0, L"4278190080"}, {1e21, L"1000000000000000000000"},
      {nan, L"nan"}, {-nan, L"nan"}, {inf, L"inf"}, {-inf, L"-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;

  // Any value reads back within the nine decimals kept, with no trailing zero or point.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> mag(-9, 6);
  for (int i = 0; i < 5000; ++i) {
    const double v = (rng() & 1 ? -1 : 1) * std::pow(10.0, mag(rng));
    const std::string t = Utf8FromWide(FormatDouble(v));
    ASSERT_FALSE(t.empty());
    if (t.find('.') != std::string::npos) {
      ASSERT_NE(t.back(), '0') << t;
    }
    ASSERT_NE(t.back(), '.') << t;
    ASSERT_NEAR(std::strtod(t.c_str(), nullptr), v, 1.0001e-9 + std::abs(v) * 1e-15) << t;
  }
}

TEST_F(MessagesTest, OpenWithShellAsksForAMaximisedWindow) {
  EXPECT_EQ(OpenWithShell(L"/home/user/My Drawings/a.pdf"), 100);
  EXPECT_EQ(OpenWithShell(L""), 100) << "a refused open still reports done";
  const auto calls = win::TakeShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, L"/home/user/My Drawings/a.pdf");
  EXPECT_EQ(calls[0].show, SW_SHOWMAXIMIZED);
}

}  // namespace
