/*
 * Answers metric, parameter and monitor queries from the desktop window's rectangle and a set of
 * fixed numbers. The rectangle is read anew for each query, so a resized desktop shows in the next
 * answer. Wherever a work area is reported, kTaskBar is taken off the bottom. The monitor
 * functions hand out one handle, and GetMonitorInfoW accepts no other.
 */
#include "platform/win/system_metrics.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "platform/win/window_internal.h"

using namespace win::detail;

namespace {

constexpr int kTaskBar = 40;

// Returns a copy, so the window lock is released before the caller computes with it.
RECT Desktop() {
  Lock lock(Windows().mutex);
  return Windows().desktop->rect;
}

// The one monitor's handle: a fixed address, never dereferenced.
HMONITOR TheMonitor() {
  static char monitor;
  return reinterpret_cast<HMONITOR>(&monitor);
}

LOGFONTW MessageFont() {
  LOGFONTW f;
  f.lfHeight = -12;  // 9 points at 96 dots per inch
  f.lfWeight = FW_NORMAL;
  std::wcsncpy(f.lfFaceName, L"Segoe UI", LF_FACESIZE - 1);
  return f;
}

}  // namespace

int GetSystemMetrics(int index) {
  const RECT d = Desktop();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXFULLSCREEN: return d.right - d.left;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return d.bottom - d.top;
    // On a desktop 1080 pixels high this gives 1040, while the full width above loses nothing.
    case SM_CYFULLSCREEN: return d.bottom - d.top - kTaskBar;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CYSMCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    // SM_CXFIXEDFRAME and SM_CYFIXEDFRAME have these same values, 7 and 8, so they are answered
    // here and cannot be added as cases of their own.
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT) {
  if (!pvParam) return FALSE;
  switch (action) {
    case SPI_GETWORKAREA: {
      RECT d = Desktop();
      d.bottom -= kTaskBar;
      *static_cast<RECT*>(pvParam) = d;
      return TRUE;
    }
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
      *static_cast<BOOL*>(pvParam) = TRUE;
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICSW*>(pvParam);
      const UINT size = m->cbSize;
      // The record is accepted whole or ending just before iPaddedBorderWidth; any other size is
      // refused before a byte is written.
      if (size != sizeof(NONCLIENTMETRICSW) && size != offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth)) return FALSE;
      NONCLIENTMETRICSW filled;
      filled.cbSize = size;
      filled.iBorderWidth = 1;
      filled.iScrollWidth = filled.iScrollHeight = 17;
      filled.iCaptionWidth = filled.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
      filled.iSmCaptionWidth = filled.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
      filled.iMenuWidth = filled.iMenuHeight = GetSystemMetrics(SM_CYMENU);
      filled.lfCaptionFont = filled.lfSmCaptionFont = filled.lfMenuFont = filled.lfStatusFont =
          filled.lfMessageFont = MessageFont();
      // Copies just the size the caller declared, so a shorter record is not written past its end;
      // filled.cbSize was set to that size, so the caller's value survives.
      std::memcpy(m, &filled, size);
      return TRUE;
    }
    default: return FALSE;
  }
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  // The window matters only when the caller asks for null as the fallback; with other flags even
  // an invalid one gets the monitor.
  if (flags == MONITOR_DEFAULTTONULL && !IsWindow(window)) return nullptr;
  return TheMonitor();
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const RECT d = Desktop();
  // Right and bottom are exclusive: on a desktop from 0 to 1920, x = 1919 is inside and x = 1920
  // is not.
  const bool inside = point.x >= d.left && point.x < d.right && point.y >= d.top && point.y < d.bottom;
  return inside || flags != MONITOR_DEFAULTTONULL ? TheMonitor() : nullptr;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  return MonitorFromPoint({(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2}, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  // A larger cbSize passes, and only the fields of MONITORINFO are written.
  if (monitor != TheMonitor() || !info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  info->rcMonitor = Desktop();
  info->rcWork = info->rcMonitor;
  info->rcWork.bottom -= kTaskBar;
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}

// MONITORINFO holds no text, so both variants can share one body.
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) { return GetMonitorInfoW(monitor, info); }
