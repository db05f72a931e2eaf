#include "platform/win/window.h"

#include <memory>
#include <mutex>
#include <set>

struct HWND__ {
  std::wstring name;
  RECT rect;
  bool visible = false;
};

namespace {

struct WindowTable {
  std::mutex mutex;
  HWND__ desktop{L"Desktop", {0, 0, 1920, 1080}, true};
  HWND__ mainWindow{L"Host main window", {0, 0, 1600, 900}, true};
  std::set<HWND> live{&desktop, &mainWindow};
};

WindowTable& Table() {
  static WindowTable t;
  return t;
}

}  // namespace

HWND GetDesktopWindow() { return &Table().desktop; }
HWND adsw_acadMainWnd() { return &Table().mainWindow; }
HWND GetActiveWindow() { return adsw_acadMainWnd(); }

BOOL IsWindow(HWND window) {
  std::lock_guard lock(Table().mutex);
  return Table().live.count(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  std::lock_guard lock(Table().mutex);
  return Table().live.count(window) && window->visible ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  std::lock_guard lock(Table().mutex);
  if (!rect || !Table().live.count(window)) return FALSE;
  *rect = window->rect;
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND /*insertAfter*/, int x, int y, int cx, int cy, UINT flags) {
  std::lock_guard lock(Table().mutex);
  WindowTable& t = Table();
  // The desktop cannot be moved; a stand-in has no z-order to speak of.
  if (!t.live.count(window) || window == &t.desktop) return FALSE;
  RECT& r = window->rect;
  if (!(flags & SWP_NOMOVE)) {
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    r = {x, y, x + w, y + h};
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  if (flags & SWP_SHOWWINDOW) window->visible = true;
  if (flags & SWP_HIDEWINDOW) window->visible = false;
  return TRUE;
}

namespace win {

void SetDesktopSize(int width, int height) {
  std::lock_guard lock(Table().mutex);
  Table().desktop.rect = {0, 0, width, height};
}

HWND CreateStandInWindow(const std::wstring& name, const RECT& rect) {
  auto w = std::make_unique<HWND__>(HWND__{name, rect, false});
  std::lock_guard lock(Table().mutex);
  HWND h = w.release();
  Table().live.insert(h);
  return h;
}

void DestroyStandInWindow(HWND window) {
  std::lock_guard lock(Table().mutex);
  WindowTable& t = Table();
  if (window == &t.desktop || window == &t.mainWindow || !t.live.erase(window)) return;
  delete window;
}

std::wstring WindowName(HWND window) {
  std::lock_guard lock(Table().mutex);
  return Table().live.count(window) ? window->name : std::wstring();
}

}  // namespace win
