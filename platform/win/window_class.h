#pragma once
// Window classes: a name, a window procedure, class styles, a cursor and a
// background brush. Classes are registered per module instance; the built-in
// control classes (controls.h) and the dialog class exist from the start.
// Names compare without regard to case, as the system does.

#include "platform/win/window.h"

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;
inline constexpr UINT CS_DROPSHADOW = 0x00020000;

struct WNDCLASSEXW {
  UINT cbSize = sizeof(WNDCLASSEXW);
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  // A brush, or a system colour index plus one (COLOR_MENU + 1).
  HBRUSH hbrBackground = nullptr;
  const wchar_t* lpszMenuName = nullptr;
  const wchar_t* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

struct WNDCLASSW {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const wchar_t* lpszMenuName = nullptr;
  const wchar_t* lpszClassName = nullptr;
};

// 0 when the name is taken for that instance or the description is incomplete.
ATOM RegisterClassExW(const WNDCLASSEXW* description);
ATOM RegisterClassW(const WNDCLASSW* description);
// FALSE while windows of the class exist, or when there is no such class.
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, const wchar_t* className, WNDCLASSEXW* description);
int GetClassNameW(HWND window, wchar_t* buffer, int size);

// Icons and cursors from module resources or the system's.
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_SHARED = 0x8000;

// An icon of the module's RT_ICON / RT_GROUP_ICON resources (a PNG image
// filed under that id) at the size asked (0: the image's own size). Null
// when the module has no such icon.
HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);

namespace win {
// The size an icon was loaded at; false for an unknown handle.
bool IconSize(HICON icon, SIZE& size);
// Live icons, for leak checks.
std::size_t LiveIconCount();
}  // namespace win
