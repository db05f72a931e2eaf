// Help, shell, traces, brushes, windows and thread priorities.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win/debug_output.h"
#include "platform/win/gdi_brush.h"
#include "platform/win/html_help.h"
#include "platform/win/shell_execute.h"
#include "platform/win/terminal.h"
#include "platform/rx/utf8.h"
#include "platform/win/thread_priority.h"
#include "platform/win/window.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty record of help calls, shell calls and traces, its own text of what went
// to the terminal, and a directory for its files. The process id in the directory name keeps test
// programs that run at the same time apart.
struct ServicesTest : ::testing::Test {
  void SetUp() override {
    win::SetTerminalSink([this](std::string_view s) { terminal += s; });
    dir = fs::temp_directory_path() / ("orvelle_win_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The results are dropped: taking the records empties them, so calls left by an earlier test
    // are not counted in this one.
    win::TakeHelpCalls();
    win::TakeShellCalls();
    win::TakeTraces();
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    win::SetTerminalSink(nullptr);
    win::SetTraceFile(L"");
    fs::remove_all(dir);
  }
  std::string terminal;
  fs::path dir;
};

TEST_F(ServicesTest, HelpOpensAnExistingFileOnlyAndSaysWhat) {
  const fs::path chm = dir / "Orvelle-EN.chm";
  const std::wstring missing = WideFromUtf8(chm.string()) + L"::/help_index.htm";
  // The part before "::/" names the help file, which does not exist yet, so the call returns null
  // and records nothing. The same string succeeds below once the file has been written.
  EXPECT_EQ(HtmlHelpW(nullptr, missing.c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
  EXPECT_TRUE(win::TakeHelpCalls().empty());

  std::ofstream(chm) << "help";
  HWND help = HtmlHelpW(nullptr, missing.c_str(), HH_DISPLAY_TOPIC, 0);
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(IsWindowVisible(help));
  EXPECT_EQ(HtmlHelpW(nullptr, missing.c_str(), 0x12, 0), nullptr) << "unknown command";
  const auto calls = win::TakeHelpCalls();
  // Three calls were made, but the one before the file existed and the one with the unknown
  // command left no record.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, WideFromUtf8(chm.string()));
  EXPECT_EQ(calls[0].topic, L"help_index.htm");
  EXPECT_NE(terminal.find("help_index.htm"), std::string::npos);
}

TEST_F(ServicesTest, ShellRecordsInsteadOfLaunching) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"open";
  info.lpFile = L"https://www.orvelle.example/index.html";
  info.nShow = SW_SHOWMAXIMIZED;
  EXPECT_TRUE(ShellExecuteExW(&info));
  // By the Win32 convention an hInstApp above 32 means success, and values up to 32 are error
  // codes. ShellExecuteW returns its result in the same way.
  EXPECT_GT(reinterpret_cast<UINT_PTR>(info.hInstApp), 32u);

  SHELLEXECUTEINFOW badSize = info;
  badSize.cbSize = 4;
  EXPECT_FALSE(ShellExecuteExW(&badSize));
  SHELLEXECUTEINFOW empty = info;
  empty.lpFile = L"";
  EXPECT_FALSE(ShellExecuteExW(&empty));
  EXPECT_LE(reinterpret_cast<UINT_PTR>(ShellExecuteW(nullptr, nullptr, nullptr, nullptr, nullptr, 1)), 32u);
  EXPECT_GT(reinterpret_cast<UINT_PTR>(ShellExecuteW(nullptr, nullptr, L"a b.txt", nullptr, nullptr, 1)), 32u);

  const auto calls = win::TakeShellCalls();
  // Of the five calls above only the first and the one for "a b.txt" succeed. A wrong structure
  // size, an empty file name and a null file name are refused without being recorded.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].verb, L"open");
  EXPECT_EQ(calls[0].file, L"https://www.orvelle.example/index.html");
  EXPECT_EQ(calls[0].show, SW_SHOWMAXIMIZED);
  EXPECT_EQ(calls[1].verb, L"open") << "a missing verb is the default verb";
  EXPECT_NE(terminal.find("https://www.orvelle.example/index.html"), std::string::npos);
}

TEST_F(ServicesTest, TracesGoToMemoryOrToTheTraceFile) {
  // The narrow and the wide call add to the same text in the order of the calls, and a null string
  // adds nothing.
  OutputDebugStringA("\nNum Threads: 8");
  OutputDebugStringW(L"\nString: <Ошибка>");
  OutputDebugStringW(nullptr);
  EXPECT_EQ(win::TakeTraces(), L"\nNum Threads: 8\nString: <Ошибка>");
  // The take before this one emptied the buffer.
  EXPECT_EQ(win::TakeTraces(), L"");

  const fs::path file = dir / "trace.txt";
  ASSERT_TRUE(win::SetTraceFile(WideFromUtf8(file.string())));
  OutputDebugStringW(L"\nÉtape 1");
  OutputDebugStringA("\nTHROW 2\n");
  // Flushed at once: readable while the file is still open.
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The file holds UTF-8: the wide É, U+00C9, is written as the two bytes C3 89. No carriage
  // return is added before the line feeds.
  EXPECT_EQ(text, "\n\xC3\x89tape 1\nTHROW 2\n");
  // What went to the file is not kept in memory as well.
  EXPECT_EQ(win::TakeTraces(), L"");

  // The parent directories do not exist, so the file cannot be opened. Traces then go back to
  // memory instead of being lost.
  EXPECT_FALSE(win::SetTraceFile(WideFromUtf8((dir / "no" / "such" / "dir.txt").string())));
  OutputDebugStringA("kept");
  EXPECT_EQ(win::TakeTraces(), L"kept");
}

TEST_F(ServicesTest, BufferedTracesStayBounded) {
  const std::wstring line(1000, L'x');
  // Writes 5,000,000 characters, well past the limit of 1,048,576 checked below. The newest text
  // has to survive, so room is made at the expense of older text.
  for (int i = 0; i < 5000; ++i) OutputDebugStringW(line.c_str());
  OutputDebugStringW(L"last");
  const std::wstring kept = win::TakeTraces();
  EXPECT_LE(kept.size(), std::size_t(1) << 20);
  EXPECT_EQ(kept.substr(kept.size() - 4), L"last");
}

TEST_F(ServicesTest, SolidBrushesLiveUntilDeletedOnce) {
  const std::size_t before = win::LiveGdiObjectCount();
  HBRUSH left = CreateSolidBrush(RGB(220, 231, 231));
  HBRUSH right = CreateSolidBrush(0xDDDDD2);
  EXPECT_EQ(win::LiveGdiObjectCount(), before + 2);
  LOGBRUSH lb;
  ASSERT_EQ(GetObjectW(left, sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  // A COLORREF keeps red in the lowest byte: 220 is 0xDC and 231 is 0xE7, which gives 0x00E7E7DC.
  EXPECT_EQ(lb.lbColor, 0xE7E7DCu);
  // A buffer smaller than the LOGBRUSH gets nothing, not a part of it.
  EXPECT_EQ(GetObjectW(left, 2, &lb), 0);
  EXPECT_TRUE(DeleteObject(left));
  EXPECT_FALSE(DeleteObject(left)) << "a second delete fails instead of freeing twice";
  EXPECT_EQ(GetObjectW(left, sizeof lb, &lb), 0);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_TRUE(DeleteObject(right));
  EXPECT_EQ(win::LiveGdiObjectCount(), before);
}

TEST_F(ServicesTest, WindowsMoveResizeAndShow) {
  win::SetDesktopSize(1024, 768);
  RECT r;
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &r));
  EXPECT_EQ(r, (RECT{0, 0, 1024, 768}));
  // The desktop window refuses to be moved or resized, so its rectangle changes only through
  // SetDesktopSize.
  EXPECT_FALSE(SetWindowPos(GetDesktopWindow(), HWND_TOP, 5, 5, 5, 5, 0));
  EXPECT_EQ(GetActiveWindow(), adsw_acadMainWnd());
  EXPECT_TRUE(IsWindow(adsw_acadMainWnd()));

  // The rectangle gives left, top, right and bottom, so this window is 100 wide and 200 high. It
  // starts hidden.
  HWND w = win::CreateStandInWindow(L"probe", {10, 20, 110, 220});
  EXPECT_FALSE(IsWindowVisible(w));
  // With both SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored. Without the flags they would
  // move the window to the corner and shrink it to nothing.
  EXPECT_TRUE(SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
  EXPECT_TRUE(IsWindowVisible(w));
  ASSERT_TRUE(GetWindowRect(w, &r));
  EXPECT_EQ(r, (RECT{10, 20, 110, 220}));
  EXPECT_TRUE(SetWindowPos(w, HWND_TOP, 30, 40, 0, 0, SWP_NOSIZE));
  ASSERT_TRUE(GetWindowRect(w, &r));
  // Only the position changed: 30 + 100 is 130 and 40 + 200 is 240.
  EXPECT_EQ(r, (RECT{30, 40, 130, 240}));
  EXPECT_TRUE(SetWindowPos(w, HWND_TOP, 1, 2, 300, 400, 0));
  ASSERT_TRUE(GetWindowRect(w, &r));
  // SetWindowPos takes a width and a height while the rectangle holds edges, hence 1 + 300 and 2 +
  // 400.
  EXPECT_EQ(r, (RECT{1, 2, 301, 402}));
  EXPECT_EQ(win::WindowName(w), L"probe");
  win::DestroyStandInWindow(w);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(GetWindowRect(w, &r));
  // The desktop size is not part of the fixture and TearDown leaves it alone, so the test sets it
  // again for those that follow.
  win::SetDesktopSize(1920, 1080);
}

TEST_F(ServicesTest, ThreadPrioritiesAreKeptPerThread) {
  std::thread worker([] {
    // A new thread starts at the normal level, and the change it makes to itself must not show in
    // the main thread, which is checked after the join.
    EXPECT_EQ(GetThreadPriority(pthread_self()), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(pthread_self(), THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetThreadPriority(pthread_self()), THREAD_PRIORITY_HIGHEST);
  });
  worker.join();
  EXPECT_EQ(GetThreadPriority(pthread_self()), THREAD_PRIORITY_NORMAL);
  EXPECT_FALSE(SetThreadPriority(pthread_self(), 7)) << "not a priority level";
  EXPECT_FALSE(SetThreadPriority(pthread_t{}, THREAD_PRIORITY_HIGHEST));
  EXPECT_TRUE(SetThreadPriority(pthread_self(), THREAD_PRIORITY_LOWEST));
  EXPECT_EQ(GetThreadPriority(pthread_self()), THREAD_PRIORITY_LOWEST);
}

}  // namespace
