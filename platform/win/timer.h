#pragma once
// Window timers. A timer belongs to the thread that set it and fires only
// while that thread waits for input (the editor's prompts, a dialog's modal
// loop): time is the script's, not the wall clock's, so runs repeat exactly.
// A timer with a procedure calls it; one without goes to the window's timer
// message handler (the dialog kit's WM_TIMER).

#include <functional>

#include "platform/win/types.h"

inline constexpr UINT WM_TIMER = 0x0113;

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// For a window, the id names the timer (setting it again restarts it) and is
// answered back; without a window a new id is made. 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC procedure);
// FALSE when no such timer exists.
BOOL KillTimer(HWND window, UINT_PTR id);

namespace win {

// N periods pass for the calling thread's timers: N rounds, and in each round
// every timer that exists when the round begins fires once, in the order the
// timers were set (one killed meanwhile does not fire).
void ElapseTimerPeriods(int periods);

// Kills every timer of the window (it is being destroyed).
void KillWindowTimers(HWND window);

// How many timers the calling thread has.
std::size_t TimerCount();

using TimerMessageHandler = std::function<void(HWND window, UINT_PTR id)>;
void SetTimerMessageHandler(TimerMessageHandler handler);

}  // namespace win
