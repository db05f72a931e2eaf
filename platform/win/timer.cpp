/*
 * Keeps one process-wide list of timers behind a mutex and fires them when ElapseTimerPeriods is
 * called, not from a clock. Each round copies the calling thread's timers under the lock, then
 * looks each one up again by serial before its callback runs with the lock released. SetTimer
 * gives a new serial to a new timer and to a restarted one alike, so a stale copy can be told from
 * the live entry.
 */
#include "platform/win/timer.h"

#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT period;
  TIMERPROC procedure;
  std::thread::id owner;
  std::uint64_t serial;  // distinguishes a timer from a later one with the same id
};

struct TimerTable {
  std::mutex mutex;
  std::vector<Timer> timers;  // in the order they were set
  std::uint64_t nextSerial = 1;
  UINT_PTR nextFreeId = 0x7FFF0000;
  // Shared by all threads and advanced by the period of each timer that fires: from 0, periods of
  // 100 and 250 in one round give the times 100 and 350.
  DWORD clockMs = 0;
  win::TimerMessageHandler handler;
};

TimerTable& Table() {
  static TimerTable t;
  return t;
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC procedure) {
  TimerTable& t = Table();
  std::lock_guard lock(t.mutex);
  // Without a window each call makes a new timer under a fresh id; with a window, id 0 is refused.
  if (!window) id = t.nextFreeId++;
  else if (id == 0) return 0;
  for (Timer& timer : t.timers) {
    if (timer.window == window && timer.id == id && window) {
      timer.period = periodMs;
      timer.procedure = procedure;
      // A restart keeps the owner thread and the place in the order; the new serial stops a copy
      // already collected by a running round from firing.
      timer.serial = t.nextSerial++;
      return id;
    }
  }
  t.timers.push_back({window, id, periodMs, procedure, std::this_thread::get_id(), t.nextSerial++});
  return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  TimerTable& t = Table();
  std::lock_guard lock(t.mutex);
  for (auto it = t.timers.begin(); it != t.timers.end(); ++it) {
    if (it->window == window && it->id == id) {
      t.timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

namespace win {

void ElapseTimerPeriods(int periods) {
  TimerTable& t = Table();
  const std::thread::id self = std::this_thread::get_id();
  for (int round = 0; round < periods; ++round) {
    std::vector<Timer> due;
    {
      std::lock_guard lock(t.mutex);
      for (const Timer& timer : t.timers)
        if (timer.owner == self) due.push_back(timer);
    }
    for (const Timer& timer : due) {
      TIMERPROC procedure = nullptr;
      TimerMessageHandler handler;
      DWORD now = 0;
      {
        std::lock_guard lock(t.mutex);
        bool alive = false;
        for (const Timer& live : t.timers) alive = alive || live.serial == timer.serial;
        if (!alive) continue;
        t.clockMs += timer.period;
        now = t.clockMs;
        procedure = timer.procedure;
        // Copied, so replacing the handler during the call cannot destroy the function that is
        // running.
        handler = t.handler;
      }
      // Called without the lock: a procedure may set or kill timers.
      if (procedure) procedure(timer.window, WM_TIMER, timer.id, now);
      else if (handler) handler(timer.window, timer.id);
    }
  }
}

void KillWindowTimers(HWND window) {
  if (!window) return;
  TimerTable& t = Table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.timers, [&](const Timer& timer) { return timer.window == window; });
}

std::size_t TimerCount() {
  TimerTable& t = Table();
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard lock(t.mutex);
  std::size_t n = 0;
  for (const Timer& timer : t.timers) n += timer.owner == self;
  return n;
}

void SetTimerMessageHandler(TimerMessageHandler handler) {
  TimerTable& t = Table();
  std::lock_guard lock(t.mutex);
  t.handler = std::move(handler);
}

}  // namespace win
