/*
 * Sets timers and makes them fire by counting periods instead of waiting, so no test depends on
 * the clock. The procedures add the ids they receive to a shared list, which the tests compare
 * with the expected order. Timers belong to the calling thread, so a test that elapses periods
 * must do it on the thread that set them.
 */
#include "platform/win/timer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win/window.h"

namespace {

std::vector<UINT_PTR> g_fired;
HWND g_window = nullptr;

void Record(HWND window, UINT, UINT_PTR id, DWORD) {
  EXPECT_EQ(window, g_window);
  g_fired.push_back(id);
}

// Kills timer 2 from inside another timer's procedure, to change the set of timers while a round
// is under way.
void KillTwo(HWND window, UINT, UINT_PTR id, DWORD) {
  g_fired.push_back(id);
  KillTimer(window, 2);
}

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fired.clear();
    g_window = adsw_acadMainWnd();
  }
  void TearDown() override {
    // Covers only ids 1 to 3 of the main window. Timers set without a window must be killed by
    // their own test, or the count below is not zero.
    for (UINT_PTR id : {1, 2, 3}) KillTimer(adsw_acadMainWnd(), id);
    EXPECT_EQ(win::TimerCount(), 0u);
  }
};

TEST_F(Timers, FireInOrderOncePerPeriodUntilKilled) {
  SetTimer(g_window, 1, 50, Record);
  SetTimer(g_window, 2, 25, Record);
  win::ElapseTimerPeriods(2);
  // Each round fires every timer once whatever its period, so the 25 ms timer does not fire twice
  // as often as the 50 ms one.
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{1, 2, 1, 2}));

  // One killed by another's procedure fires no more, even in the same round.
  g_fired.clear();
  SetTimer(g_window, 1, 50, KillTwo);  // the same id replaces the timer
  win::ElapseTimerPeriods(2);
  // The replaced timer keeps its place ahead of timer 2 and kills it before its turn in the first
  // round, so no 2 appears.
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{1, 1}));
  EXPECT_EQ(win::TimerCount(), 1u);
  EXPECT_EQ(KillTimer(g_window, 2), FALSE);
}

TEST_F(Timers, BelongToTheThreadThatSetThem) {
  SetTimer(g_window, 3, 50, Record);
  std::thread other([] {
    EXPECT_EQ(win::TimerCount(), 0u);
    win::ElapseTimerPeriods(3);
  });
  other.join();
  EXPECT_TRUE(g_fired.empty());
  win::ElapseTimerPeriods(1);
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{3}));
}

TEST_F(Timers, WithoutAWindowEachTimerGetsAnIdAndWithoutAProcedureGoesToTheHandler) {
  // Record compares the window it is given with g_window, and these timers have none.
  g_window = nullptr;
  // Without a window the id asked for is not used: both calls pass 7 and get different ids.
  const UINT_PTR a = SetTimer(nullptr, 7, 10, Record);
  const UINT_PTR b = SetTimer(nullptr, 7, 10, Record);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // Zero is the failure value of SetTimer, so it is refused as an id for a window's timer.
  EXPECT_EQ(SetTimer(adsw_acadMainWnd(), 0, 10, Record), 0u);
  std::vector<UINT_PTR> messages;
  win::SetTimerMessageHandler([&](HWND, UINT_PTR id) { messages.push_back(id); });
  SetTimer(adsw_acadMainWnd(), 1, 50, nullptr);
  win::ElapseTimerPeriods(1);
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{a, b}));
  EXPECT_EQ(messages, (std::vector<UINT_PTR>{1}));
  win::SetTimerMessageHandler(nullptr);
  KillTimer(nullptr, a);
  KillTimer(nullptr, b);
}

}  // namespace
