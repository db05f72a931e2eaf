#include "platform/win/message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <boost/thread/thread.hpp>
#include <random>
#include <vector>

#include "platform/ed/command_line.h"
#include "platform/win/controls.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

namespace {

constexpr UINT kRecord = WM_APP + 1;
constexpr UINT kStop = WM_APP + 2;
constexpr UINT kDestroySelf = WM_APP + 3;

// Windows of two threads can record at the same moment (crossed sends).
std::mutex g_receivedMutex;
std::vector<WPARAM> g_received;
std::vector<UINT> g_trace;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRecord: {
      const std::lock_guard<std::mutex> lock(g_receivedMutex);
      g_received.push_back(wParam);
      return static_cast<LRESULT>(wParam * 2);
    }
    case kDestroySelf:
      g_trace.push_back(kDestroySelf);
      DestroyWindow(window);
      // The handler goes on after its window has gone.
      g_trace.push_back(IsWindow(window) ? 1 : 0);
      return 7;
    case WM_DESTROY:
    case WM_NCDESTROY:
      g_trace.push_back(message);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND MakeWindow(HWND parent = nullptr) {
  static const ATOM atom = [] {
    WNDCLASSEXW c;
    c.lpfnWndProc = RecordingProc;
    c.lpszClassName = L"QueueTestWindow";
    return RegisterClassExW(&c);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, L"QueueTestWindow", L"test", parent ? WS_CHILD : WS_POPUP, 0, 0, 100, 50, parent,
                         nullptr, nullptr, nullptr);
}

class Queues : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    g_trace.clear();
    ed::SetInputSource(nullptr);
    ed::ClearScriptFailure();
    win::SetDialogWaitTimes(10, 2000);
  }
  void TearDown() override {
    ed::ClearScriptFailure();
    win::SetDialogWaitTimes(100, 10000);
  }
};

// Messages posted from several threads reach the window in the order each
// thread posted them (the system's guarantee: per sender, first in first out).
TEST_F(Queues, PostsFromWorkersArriveInTheirOrder) {
  HWND window = MakeWindow();
  ASSERT_TRUE(window);
  constexpr int kThreads = 4, kEach = 500;
  std::vector<boost::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([=] {
      std::mt19937 random(static_cast<unsigned>(t + 1));
      for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE(PostMessageW(window, kRecord, static_cast<WPARAM>(t * 100000 + i), 0));
        if (random() % 16 == 0) boost::this_thread::yield();
      }
    });
  for (auto& w : workers) w.join();
  PostMessageW(window, kStop, 0, 0);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != kStop) DispatchMessageW(&msg);
  ASSERT_EQ(g_received.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  for (WPARAM v : g_received) {
    const int t = static_cast<int>(v / 100000), i = static_cast<int>(v % 100000);
    ASSERT_EQ(i, next[t]) << "thread " << t;
    ++next[t];
  }
  DestroyWindow(window);
}

// Workers that mix posts and sends at random (fixed seeds): every send gets
// its own answer and every message arrives once; each worker's posts keep
// their order. (A send is carried out before the posts waiting in the queue,
// as on the system, so it may overtake its sender's earlier posts.)
TEST_F(Queues, MixedPostsAndSendsAreEachAnsweredAndPostsKeepTheirOrder) {
  HWND window = MakeWindow();
  constexpr int kThreads = 3, kEach = 300;
  std::atomic<int> wrongAnswers{0};
  std::atomic<int> running{kThreads};
  std::vector<std::vector<bool>> posted(kThreads, std::vector<bool>(kEach, false));
  std::vector<boost::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      std::mt19937 random(static_cast<unsigned>(100 + t));
      for (int i = 0; i < kEach; ++i) {
        const WPARAM value = static_cast<WPARAM>(t * 100000 + i);
        if (random() % 2) {
          if (SendMessageW(window, kRecord, value, 0) != static_cast<LRESULT>(value * 2)) ++wrongAnswers;
        } else {
          posted[t][i] = true;
          PostMessageW(window, kRecord, value, 0);
        }
      }
      if (--running == 0) PostMessageW(window, kStop, 0, 0);
    });
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != kStop) DispatchMessageW(&msg);
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrongAnswers.load(), 0);
  ASSERT_EQ(g_received.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<int> lastPost(kThreads, -1);
  std::vector<std::vector<int>> seen(kThreads, std::vector<int>(kEach, 0));
  for (WPARAM v : g_received) {
    const int t = static_cast<int>(v / 100000), i = static_cast<int>(v % 100000);
    ++seen[t][i];
    if (!posted[t][i]) continue;
    ASSERT_GT(i, lastPost[t]) << "thread " << t;
    lastPost[t] = i;
  }
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], 1) << t << " " << i;
  DestroyWindow(window);
}

// A filtered wait passes over messages of other windows and waits for one of
// its own; the others stay in the queue in order.
TEST_F(Queues, FilteredWaitLeavesOtherMessages) {
  HWND a = MakeWindow(), b = MakeWindow();
  PostMessageW(a, kRecord, 1, 0);
  PostMessageW(a, kRecord, 2, 0);
  boost::thread worker([b] {
    boost::this_thread::sleep_for(boost::chrono::milliseconds(30));
    PostMessageW(b, kRecord, 3, 0);
  });
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, b, 0, 0));
  EXPECT_EQ(msg.hwnd, b);
  EXPECT_EQ(msg.wParam, 3u);
  worker.join();
  EXPECT_EQ(win::PendingMessageCount(), 2u);
  PostQuitMessage(4);
  EXPECT_FALSE(GetMessageW(&msg, b, kRecord, kRecord));  // the quit passes any filter
  EXPECT_EQ(msg.wParam, 4u);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  DestroyWindow(a);
  DestroyWindow(b);
  EXPECT_EQ(win::PendingMessageCount(), 0u);  // what was posted to a window goes with it
}

// A worker that sends to a window of a thread which is joining it: the join
// carries out the send, so both finish (a plain join would wait for ever).
TEST_F(Queues, SendToAThreadThatJoinsTheSenderIsServed) {
  HWND label = CreateWindowExW(0, WC_STATICW, L"before", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(label);
  std::atomic<LRESULT> answer{0};
  boost::thread worker([&] {
    for (int i = 0; i < 50; ++i) SetWindowTextW(label, (L"tick " + std::to_wstring(i)).c_str());
    answer = SendMessageW(label, WM_GETTEXTLENGTH, 0, 0);
  });
  win::JoinServingMessages(worker);
  EXPECT_FALSE(worker.joinable());
  EXPECT_EQ(win::WindowText(label), L"tick 49");
  EXPECT_EQ(answer.load(), 7);
  DestroyWindow(label);
}

// Two threads that send to each other's windows at the same time both get
// their answers: a sender carries out what is sent to it while it waits.
TEST_F(Queues, CrossedSendsBothComplete) {
  HWND mine = MakeWindow();
  std::atomic<HWND> theirs{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<LRESULT> theirAnswer{0};
  boost::thread other([&] {
    theirs = MakeWindow();
    while (!stop) {
      MSG msg;
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (theirAnswer == 0) theirAnswer = SendMessageW(mine, kRecord, 21, 0);
      boost::this_thread::yield();
    }
    DestroyWindow(theirs);
  });
  while (!theirs) boost::this_thread::yield();
  const LRESULT myAnswer = SendMessageW(theirs, kRecord, 5, 0);
  win::WaitServingMessages([&] { return theirAnswer != 0; });
  stop = true;
  win::JoinServingMessages(other);
  EXPECT_EQ(myAnswer, 10);
  EXPECT_EQ(theirAnswer.load(), 42);
  DestroyWindow(mine);
}

// A window destroyed inside its own handler: WM_DESTROY and WM_NCDESTROY come
// at once, the handler finishes, and the handle is dead after.
TEST_F(Queues, AWindowDestroyedInItsOwnHandler) {
  HWND window = MakeWindow();
  HWND child = MakeWindow(window);
  ASSERT_TRUE(child);
  const std::size_t before = win::LiveWindowCount();
  EXPECT_EQ(SendMessageW(window, kDestroySelf, 0, 0), 7);
  // Parent WM_DESTROY, the child's pair, then the parent's WM_NCDESTROY.
  EXPECT_EQ(g_trace, (std::vector<UINT>{kDestroySelf, WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY, 0}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(win::LiveWindowCount(), before - 2);
  // A dead handle is answered, never followed.
  EXPECT_EQ(SendMessageW(window, kRecord, 1, 0), 0);
  EXPECT_FALSE(PostMessageW(window, kRecord, 1, 0));
  EXPECT_FALSE(SetWindowTextW(window, L"x"));
}

// A message sent to a thread that ends without serving it is answered 0
// instead of leaving the sender waiting.
TEST_F(Queues, SendToAThreadThatEndsIsAnswered) {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> go{false};
  boost::thread owner([&] {
    window = MakeWindow();
    while (!go) boost::this_thread::yield();
    boost::this_thread::sleep_for(boost::chrono::milliseconds(20));
  });
  while (!window) boost::this_thread::yield();
  go = true;
  EXPECT_EQ(SendMessageW(window, kRecord, 3, 0), 0);
  owner.join();
}

// A thread that waits for messages no one will send, while no script drives
// it, gives up after the wait limit with WM_QUIT and a script failure.
TEST_F(Queues, AnEndlessWaitEndsWithQuitAndAFailure) {
  HWND window = MakeWindow();
  win::SetDialogWaitTimes(5, 100);
  MSG msg;
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_NE(ed::ScriptFailure(), L"");
  DestroyWindow(window);
}

}  // namespace
