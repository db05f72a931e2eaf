#pragma once
// Custom draw: a control's NM_CUSTOMDRAW notification split by drawing stage
// into OnPrePaint, OnPreErase and the others, which T overrides. Chain it
// from T's map: CHAIN_MSG_MAP(CCustomDraw<T>) in a parent, or
// CHAIN_MSG_MAP_ALT(CCustomDraw<T>, 1) in a control that gets the reflected
// OCM_NOTIFY.

#include "platform/win/controls.h"
#include "platform/win/kit/message_map.h"

template <class T>
class CCustomDraw {
 public:
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                            DWORD dwMsgMapID = 0) {
    (void)hWnd;
    const UINT wanted = dwMsgMapID == 1 ? OCM_NOTIFY : WM_NOTIFY;
    if (uMsg != wanted || !lParam || reinterpret_cast<NMHDR*>(lParam)->code != NM_CUSTOMDRAW) return FALSE;
    BOOL handled = TRUE;
    lResult = OnCustomDraw(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), handled);
    return handled;
  }

  LRESULT OnCustomDraw(int id, NMHDR* header, BOOL& handled) {
    T* self = static_cast<T*>(this);
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    handled = TRUE;
    switch (draw->dwDrawStage) {
      case CDDS_PREPAINT: return self->OnPrePaint(id, draw);
      case CDDS_POSTPAINT: return self->OnPostPaint(id, draw);
      case CDDS_PREERASE: return self->OnPreErase(id, draw);
      case CDDS_POSTERASE: return self->OnPostErase(id, draw);
      case CDDS_ITEMPREPAINT: return self->OnItemPrePaint(id, draw);
      case CDDS_ITEMPOSTPAINT: return self->OnItemPostPaint(id, draw);
      case CDDS_ITEMPREERASE: return self->OnItemPreErase(id, draw);
      case CDDS_ITEMPOSTERASE: return self->OnItemPostErase(id, draw);
      default: handled = FALSE; return CDRF_DODEFAULT;
    }
  }

  DWORD OnPrePaint(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnPostPaint(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnPreErase(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnPostErase(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnItemPrePaint(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnItemPostPaint(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnItemPreErase(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
  DWORD OnItemPostErase(int, NMCUSTOMDRAW*) { return CDRF_DODEFAULT; }
};
