#pragma once
// Input: the keyboard focus, the active window, mouse capture, the cursor
// position and shape, and mouse-leave tracking. The mouse and the keyboard
// are the script's (dialog_driver.h): "!mouse X,Y" moves the cursor, "!click"
// and "!key" press buttons and keys; the messages they make go to the window
// under the cursor (or the capture) and to the focus.

#include <cstdint>

#include "platform/win/window.h"

using SHORT = std::int16_t;

// Virtual keys.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;

// Mouse message key flags (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;

HWND SetFocus(HWND window);  // returns the previous focus
HWND GetFocus();             // of the calling thread
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// System cursors.
inline const wchar_t* const IDC_ARROW = reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(32512));
inline const wchar_t* const IDC_IBEAM = reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(32513));
inline const wchar_t* const IDC_WAIT = reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(32514));
inline const wchar_t* const IDC_HAND = reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(32649));
// A system cursor (null instance); the same handle every time.
HCURSOR LoadCursorW(HINSTANCE instance, const wchar_t* name);
// Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;
struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
// TME_LEAVE: WM_MOUSELEAVE is posted once the cursor leaves the window.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

namespace win {

// What a user does with the mouse and keyboard, as messages posted to the
// calling thread's windows (the driver's "!mouse", "!click" and "!key").
// The cursor moves to the screen point: WM_MOUSEMOVE to the window under it
// (or the capture), WM_MOUSELEAVE to a tracked window it left.
void MoveMouse(POINT screenPoint);
// Left button down and up at the screen point.
void ClickMouse(POINT screenPoint);
// Key down and up to the focus (the active window when nothing has it).
void PressKey(UINT virtualKey);
// The cursor shape last set (SetCursor).
HCURSOR CurrentCursor();

}  // namespace win
