#pragma once
// Top-level windows as far as the plug-in asks about them: the desktop, the
// host's main window, the active window, and windows that other stand-ins open
// (the help viewer). Each is a handle with a screen rectangle and a visible
// flag; the dialog kit builds its windows on the same handles.

#include <string>

#include "platform/win/types.h"

inline const HWND HWND_TOP = nullptr;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

HWND GetDesktopWindow();
// The window that is active for the calling thread: the host's main window
// until the dialog kit opens windows of its own.
HWND GetActiveWindow();
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// The host's main window: the owner of the plug-in's boxes and dialogs.
HWND adsw_acadMainWnd();

namespace win {

// The desktop's size in pixels (1920 x 1080 until set); the main window keeps
// its own rectangle.
void SetDesktopSize(int width, int height);

// A hidden top-level window with a name, for the stand-ins that open one.
HWND CreateStandInWindow(const std::wstring& name, const RECT& rect);
void DestroyStandInWindow(HWND window);
std::wstring WindowName(HWND window);

}  // namespace win
