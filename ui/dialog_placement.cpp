#include "ui/dialog_placement.h"

#include "host/app_context.h"
#include "platform/win/kit/window.h"

void PlaceDialog(HWND dialog) {
  if (CurrentAppContext && CurrentAppContext->m_DialogRect) {
    const RECT& last = *CurrentAppContext->m_DialogRect;
    SetWindowPos(dialog, nullptr, last.left, last.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    CWindow(dialog).CenterWindow(adsw_acadMainWnd());
  }
}

void RememberDialogRect(HWND dialog) {
  RECT rect{};
  if (CurrentAppContext && GetWindowRect(dialog, &rect)) CurrentAppContext->m_DialogRect = rect;
}

RECT ChildRectInClient(HWND parent, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}
