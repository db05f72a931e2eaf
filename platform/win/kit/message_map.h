#pragma once
// Message maps: a class's ProcessWindowMessage written as a table of handlers.
// A handler clears bHandled to let the message go on to later entries and to
// default processing. ALT_MSG_MAP(n) starts the map a contained window uses.
//
//   BEGIN_MSG_MAP(CMyDialog)
//     MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)          // LRESULT (UINT, WPARAM, LPARAM, BOOL&)
//     COMMAND_ID_HANDLER(IDCANCEL, OnCancel)                // LRESULT (WORD code, WORD id, HWND, BOOL&)
//     NOTIFY_CODE_HANDLER(NM_CUSTOMDRAW, OnCustomDraw)      // LRESULT (int id, NMHDR*, BOOL&)
//     REFLECT_NOTIFICATIONS()
//   END_MSG_MAP()

#include "platform/win/controls.h"
#include "platform/win/window.h"

// Messages a parent reflects back to the child control they came from.
inline constexpr UINT OCM__BASE = WM_USER + 0x1C00;
inline constexpr UINT OCM_COMMAND = OCM__BASE + WM_COMMAND;
inline constexpr UINT OCM_CTLCOLORBTN = OCM__BASE + WM_CTLCOLORBTN;
inline constexpr UINT OCM_CTLCOLOREDIT = OCM__BASE + WM_CTLCOLOREDIT;
inline constexpr UINT OCM_CTLCOLORDLG = OCM__BASE + WM_CTLCOLORDLG;
inline constexpr UINT OCM_CTLCOLORLISTBOX = OCM__BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT OCM_CTLCOLORMSGBOX = OCM__BASE + WM_CTLCOLORMSGBOX;
inline constexpr UINT OCM_CTLCOLORSCROLLBAR = OCM__BASE + WM_CTLCOLORSCROLLBAR;
inline constexpr UINT OCM_CTLCOLORSTATIC = OCM__BASE + WM_CTLCOLORSTATIC;
inline constexpr UINT OCM_DRAWITEM = OCM__BASE + WM_DRAWITEM;
inline constexpr UINT OCM_MEASUREITEM = OCM__BASE + WM_MEASUREITEM;
inline constexpr UINT OCM_DELETEITEM = OCM__BASE + WM_DELETEITEM;
inline constexpr UINT OCM_VKEYTOITEM = OCM__BASE + WM_VKEYTOITEM;
inline constexpr UINT OCM_CHARTOITEM = OCM__BASE + WM_CHARTOITEM;
inline constexpr UINT OCM_COMPAREITEM = OCM__BASE + WM_COMPAREITEM;
inline constexpr UINT OCM_HSCROLL = OCM__BASE + WM_HSCROLL;
inline constexpr UINT OCM_VSCROLL = OCM__BASE + WM_VSCROLL;
inline constexpr UINT OCM_PARENTNOTIFY = OCM__BASE + WM_PARENTNOTIFY;
inline constexpr UINT OCM_NOTIFY = OCM__BASE + WM_NOTIFY;

// Whatever can take messages through a map.
class CMessageMap {
 public:
  virtual ~CMessageMap() = default;
  virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                    DWORD dwMsgMapID) = 0;
};

#define BEGIN_MSG_MAP(theClass)                                                                     \
 public:                                                                                            \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,   \
                            DWORD dwMsgMapID = 0) {                                                 \
    BOOL bHandled = TRUE;                                                                           \
    (void)hWnd;                                                                                     \
    (void)uMsg;                                                                                     \
    (void)wParam;                                                                                   \
    (void)lParam;                                                                                   \
    (void)lResult;                                                                                  \
    (void)bHandled;                                                                                 \
    switch (dwMsgMapID) {                                                                           \
      case 0:

#define ALT_MSG_MAP(msgMapID) \
  break;                      \
  case msgMapID:

#define END_MSG_MAP() \
  break;              \
  default:            \
    break;            \
    }                 \
    return FALSE;     \
    }

#define MESSAGE_HANDLER(msg, func)                       \
  if (uMsg == (msg)) {                                   \
    bHandled = TRUE;                                     \
    lResult = func(uMsg, wParam, lParam, bHandled);      \
    if (bHandled) return TRUE;                           \
  }

#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)   \
  if (uMsg >= (msgFirst) && uMsg <= (msgLast)) {         \
    bHandled = TRUE;                                     \
    lResult = func(uMsg, wParam, lParam, bHandled);      \
    if (bHandled) return TRUE;                           \
  }

#define COMMAND_HANDLER(id, code, func)                                                           \
  if (uMsg == WM_COMMAND && (id) == LOWORD(wParam) && (code) == HIWORD(wParam)) {                 \
    bHandled = TRUE;                                                                              \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);     \
    if (bHandled) return TRUE;                                                                    \
  }

#define COMMAND_ID_HANDLER(id, func)                                                              \
  if (uMsg == WM_COMMAND && (id) == LOWORD(wParam)) {                                             \
    bHandled = TRUE;                                                                              \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);     \
    if (bHandled) return TRUE;                                                                    \
  }

#define COMMAND_CODE_HANDLER(code, func)                                                          \
  if (uMsg == WM_COMMAND && (code) == HIWORD(wParam)) {                                           \
    bHandled = TRUE;                                                                              \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);     \
    if (bHandled) return TRUE;                                                                    \
  }

#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                              \
  if (uMsg == WM_COMMAND && LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast)) {          \
    bHandled = TRUE;                                                                              \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);     \
    if (bHandled) return TRUE;                                                                    \
  }

#define NOTIFY_HANDLER(id, cd, func)                                                              \
  if (uMsg == WM_NOTIFY && (id) == reinterpret_cast<NMHDR*>(lParam)->idFrom &&                    \
      (cd) == reinterpret_cast<NMHDR*>(lParam)->code) {                                           \
    bHandled = TRUE;                                                                              \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);         \
    if (bHandled) return TRUE;                                                                    \
  }

#define NOTIFY_ID_HANDLER(id, func)                                                               \
  if (uMsg == WM_NOTIFY && (id) == reinterpret_cast<NMHDR*>(lParam)->idFrom) {                    \
    bHandled = TRUE;                                                                              \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);         \
    if (bHandled) return TRUE;                                                                    \
  }

#define NOTIFY_CODE_HANDLER(cd, func)                                                             \
  if (uMsg == WM_NOTIFY && (cd) == reinterpret_cast<NMHDR*>(lParam)->code) {                      \
    bHandled = TRUE;                                                                              \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);         \
    if (bHandled) return TRUE;                                                                    \
  }

// Handlers of the reflected forms, in a control's own map.
#define REFLECTED_COMMAND_HANDLER(id, code, func)                                                 \
  if (uMsg == OCM_COMMAND && (id) == LOWORD(wParam) && (code) == HIWORD(wParam)) {                \
    bHandled = TRUE;                                                                              \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);     \
    if (bHandled) return TRUE;                                                                    \
  }

#define REFLECTED_COMMAND_CODE_HANDLER(code, func)                                                \
  if (uMsg == OCM_COMMAND && (code) == HIWORD(wParam)) {                                          \
    bHandled = TRUE;                                                                              \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);     \
    if (bHandled) return TRUE;                                                                    \
  }

#define REFLECTED_NOTIFY_CODE_HANDLER(cd, func)                                                   \
  if (uMsg == OCM_NOTIFY && (cd) == reinterpret_cast<NMHDR*>(lParam)->code) {                     \
    bHandled = TRUE;                                                                              \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled);         \
    if (bHandled) return TRUE;                                                                    \
  }

#define CHAIN_MSG_MAP(theChainClass)                                                              \
  {                                                                                               \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;    \
  }

#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                      \
  {                                                                                               \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;  \
  }

#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                                \
  {                                                                                               \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID))       \
      return TRUE;                                                                                \
  }

#define CHAIN_MSG_MAP_ALT_MEMBER(theChainMember, msgMapID)                                        \
  {                                                                                               \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID))     \
      return TRUE;                                                                                \
  }

// In a parent's map: WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR... from a
// child go back to that child as OCM_ messages.
#define REFLECT_NOTIFICATIONS()                                         \
  {                                                                     \
    bHandled = TRUE;                                                    \
    lResult = this->ReflectNotifications(uMsg, wParam, lParam, bHandled); \
    if (bHandled) return TRUE;                                          \
  }

// In a control's map: reflected messages it does not handle get the default
// processing of the message they were.
#define DEFAULT_REFLECTION_HANDLER()                                                   \
  if (this->DefaultReflectionHandler(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;
