#include "platform/win/input.h"

#include "platform/win/dialog.h"
#include "platform/win/message_queue.h"
#include "platform/win/window_internal.h"

using namespace win::detail;

namespace {

// The system cursors are fixed addresses: their handles are never freed.
HCURSOR SystemCursorHandle(ULONG_PTR id) {
  static char cursors[4];
  switch (id) {
    case 32512: return reinterpret_cast<HCURSOR>(&cursors[0]);
    case 32513: return reinterpret_cast<HCURSOR>(&cursors[1]);
    case 32514: return reinterpret_cast<HCURSOR>(&cursors[2]);
    case 32649: return reinterpret_cast<HCURSOR>(&cursors[3]);
    default: return nullptr;
  }
}

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Where the mouse goes: the capture, else the window under the cursor.
HWND MouseTarget(POINT screen) {
  HWND capture = GetCapture();
  if (capture) return capture;
  return WindowFromPoint(screen);
}

bool Owned(HWND window) {
  Lock lock(Windows().mutex);
  return Alive(window) && !window->special && window->thread == std::this_thread::get_id();
}

}  // namespace

namespace win::detail {

void ForgetInput(HWND window) {
  Table& t = Windows();
  Lock lock(t.mutex);
  if (t.capture == window) t.capture = nullptr;
  if (t.tracked == window) t.tracked = nullptr;
  if (t.underCursor == window) t.underCursor = nullptr;
  if (auto q = QueueOf(window->thread)) {
    if (q->focus == window) q->focus = nullptr;
  }
}

}  // namespace win::detail

HWND GetActiveWindow() {
  ThreadQueue& q = CurrentQueue();
  Lock lock(Windows().mutex);
  if (Alive(q.active) && (q.active->style & WS_VISIBLE)) return q.active;
  return Windows().mainWindow;
}

HWND SetActiveWindow(HWND window) {
  ThreadQueue& q = CurrentQueue();
  HWND old;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return nullptr;
    window = TopLevelOf(window);
    old = q.active;
    if (window->special) {
      q.active = nullptr;
      return old;
    }
    q.active = window;
  }
  if (old != window) {
    if (IsWindow(old)) SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  return old;
}

HWND SetFocus(HWND window) {
  ThreadQueue& q = CurrentQueue();
  HWND top = nullptr;
  {
    Lock lock(Windows().mutex);
    if (window && (!Alive(window) || window->special || (window->style & WS_DISABLED))) return nullptr;
    if (window) top = TopLevelOf(window);
    if (top == q.active) top = nullptr;
  }
  // The keyboard moves to another top-level window: that one becomes active
  // first (a dialog keeps its focus for when it is active again).
  if (top) SetActiveWindow(top);
  HWND old;
  {
    Lock lock(Windows().mutex);
    if (window && !Alive(window)) return nullptr;
    old = Alive(q.focus) ? q.focus : nullptr;
    if (old == window) return old;
    q.focus = window;
  }
  if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  ThreadQueue& q = CurrentQueue();
  Lock lock(Windows().mutex);
  return Alive(q.focus) ? q.focus : nullptr;
}

HWND SetCapture(HWND window) {
  HWND old;
  {
    Table& t = Windows();
    Lock lock(t.mutex);
    if (!Alive(window)) return nullptr;
    old = Alive(t.capture) ? t.capture : nullptr;
    t.capture = window;
  }
  if (old && old != window) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    Table& t = Windows();
    Lock lock(t.mutex);
    old = Alive(t.capture) ? t.capture : nullptr;
    t.capture = nullptr;
  }
  if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  Table& t = Windows();
  Lock lock(t.mutex);
  return Alive(t.capture) ? t.capture : nullptr;
}

SHORT GetKeyState(int) { return 0; }
SHORT GetAsyncKeyState(int) { return 0; }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  Lock lock(Windows().mutex);
  *point = Windows().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Lock lock(Windows().mutex);
  const RECT d = Windows().desktop->rect;
  Windows().cursor = {std::clamp<LONG>(x, d.left, d.right - 1), std::clamp<LONG>(y, d.top, d.bottom - 1)};
  return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name) {
  if (instance) return nullptr;  // modules hold no cursors here
  return SystemCursorHandle(reinterpret_cast<ULONG_PTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
  Lock lock(Windows().mutex);
  return std::exchange(Windows().cursorShape, cursor);
}

HCURSOR GetCursor() {
  Lock lock(Windows().mutex);
  return Windows().cursorShape;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  Table& t = Windows();
  Lock lock(t.mutex);
  if (track->dwFlags & TME_CANCEL) {
    if (t.tracked == track->hwndTrack) t.tracked = nullptr;
    return TRUE;
  }
  if (!(track->dwFlags & TME_LEAVE) || !Alive(track->hwndTrack)) return FALSE;
  t.tracked = track->hwndTrack;
  return TRUE;
}

namespace win {

void MoveMouse(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  GetCursorPos(&screen);
  HWND target = MouseTarget(screen);
  HWND tracked;
  {
    Table& t = Windows();
    Lock lock(t.mutex);
    tracked = t.tracked;
    t.underCursor = target;
    // The cursor left the tracked window: it hears of it once.
    if (tracked && tracked != target && !IsChild(tracked, target)) t.tracked = nullptr;
    else tracked = nullptr;
  }
  if (tracked) PostMessageW(tracked, WM_MOUSELEAVE, 0, 0);
  if (!Owned(target)) return;
  POINT client = screen;
  ScreenToClient(target, &client);
  SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  PostMessageW(target, WM_MOUSEMOVE, 0, PointParam(client));
}

void ClickMouse(POINT screen) {
  MoveMouse(screen);
  GetCursorPos(&screen);
  HWND down = MouseTarget(screen);
  if (!Owned(down)) return;
  POINT client = screen;
  ScreenToClient(down, &client);
  PostMessageW(down, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(client));
  // The button goes up where the cursor is; the press may have taken the capture,
  // which only shows once the down message is handled, so the up goes to the
  // same window the down went to.
  PostMessageW(down, WM_LBUTTONUP, 0, PointParam(client));
}

void PressKey(UINT virtualKey) {
  HWND target = GetFocus();
  // The keys go to the dialog that takes input, even when the focus was left
  // in a window it disabled.
  HWND dialog = ActiveDialog();
  if (dialog && target != dialog && !IsChild(dialog, target)) target = dialog;
  if (!target) target = GetCapture();
  if (!target) {
    HWND active = GetActiveWindow();
    if (Owned(active)) target = active;
  }
  if (!target) return;
  PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
  PostMessageW(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

HCURSOR CurrentCursor() { return GetCursor(); }

}  // namespace win
