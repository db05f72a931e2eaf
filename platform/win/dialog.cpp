/*
 * Builds dialogs from RT_DIALOG templates and carries them from creation to their result.
 * MakeDialog does the common work for modal and modeless dialogs: it measures the font, makes the
 * window and its controls, sends WM_INITDIALOG and shows the dialog. DialogBoxParamW then pumps
 * messages through IsDialogMessageW until EndDialog has marked the DialogData as ended.
 * DefDlgProcW offers each message to the dialog procedure before it applies its defaults. The
 * state of a dialog hangs on its window and is read under the window table's mutex, which is
 * released before messages are sent, because handlers may end or destroy the dialog.
 */
#include "platform/win/dialog.h"

#include <algorithm>
#include <cwchar>

#include "platform/win/controls.h"
#include "platform/win/dialog_template.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/resources.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_internal.h"

using namespace win::detail;

namespace {

// Rounds to the nearest pixel by adding half the divisor first: 50 units at base 7 over 4 give
// (350 + 2) / 4 = 88, where plain division would give 87.
int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }


// Null for a dead handle and for a window that is no dialog. Callers hold the window table's mutex
// for as long as they use the pointer, since the data goes with the window.
DialogData* Data(HWND dialog) { return Alive(dialog) ? dialog->dialog.get() : nullptr; }

// The base units of a font: the average width of the letters and the height,
// as the dialog manager measures them; a fixed estimate when it cannot.
void BaseUnits(HFONT font, WORD pointSize, int& baseX, int& baseY) {
  // The estimate, in whole numbers: 8 points give 92928 / 72 = 1290, then 1340 / 100 = 13 pixels
  // of height, and a width of (78 + 6) / 13 = 6.
  baseY = (pointSize * 96 * 121 / 72 + 50) / 100;
  baseX = (baseY * 6 + 6) / 13;
  if (!font) return;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics;
  SIZE extent{};
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The estimate stays in place unless both measurements succeed with sizes above zero, so a base
  // unit from here is not zero.
  if (GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 && GetTextExtentPoint32W(dc, kLetters, 52, &extent) &&
      extent.cx > 0) {
    baseY = metrics.tmHeight;
    // The width of 52 letters over 52, rounded to nearest: an extent of 338 gives 338 / 26 = 13,
    // then 14 / 2 = 7 for a true average of 6.5.
    baseX = static_cast<int>((extent.cx / 26 + 1) / 2);
  }
  // The font leaves the DC before the DC is deleted, because it lives on as the font of the dialog
  // and its controls.
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
}

// Null when the resource is absent or is not a template. The result points into the resource
// itself, so nobody frees it.
const win::DialogTemplate* FindTemplate(HINSTANCE instance, const wchar_t* name) {
  HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
  if (!resource) return nullptr;
  // The size is checked before the signature is read, so a short resource is not read past its
  // end.
  if (SizeofResource(instance, resource) < sizeof(win::DialogTemplate)) return nullptr;
  const auto* t = static_cast<const win::DialogTemplate*>(LockResource(LoadResource(instance, resource)));
  if (!t || t->signature != win::kDialogTemplateSignature) return nullptr;
  return t;
}

// Check boxes and radio buttons share the button class, so the type bits are needed too.
// Owner-drawn buttons count as push buttons: Enter presses them when they have the focus.
bool IsPushButton(HWND control) {
  const DWORD type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
  return win::WindowClassName(control) == WC_BUTTONW &&
         (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
}

// Its own visibility: during WM_INITDIALOG the dialog itself is not shown yet.
bool TakesFocus(HWND control) {
  return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(control);
}

// Goes by the order of the child windows, which is also the Tab order. Null when no tab stop is
// visible and enabled.
HWND FirstTabStop(HWND dialog) {
  for (HWND child : win::ChildWindows(dialog))
    if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && TakesFocus(child)) return child;
  return nullptr;
}

// Sends what a click on the button would send. The control handle is null when no control has the
// id, so Escape reaches a dialog without a cancel button as well. The handler runs before this
// returns and may have ended or destroyed the dialog.
void Command(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Null when the template, the window or a required control fails, or when the dialog is destroyed
// while it is being set up. A dialog that was only ended in WM_INITDIALOG is returned, but not
// shown.
HWND MakeDialog(HINSTANCE instance, const wchar_t* name, HWND owner, DLGPROC procedure, LPARAM init, bool modal) {
  const win::DialogTemplate* t = FindTemplate(instance, name);
  if (!t) return nullptr;
  if (owner) {
    Lock lock(Windows().mutex);
    // A control passed as owner is replaced by its top-level window, and a dead handle by none.
    owner = Alive(owner) ? TopLevelOf(owner) : nullptr;
  }
  HFONT font = nullptr;
  if ((t->style & DS_SETFONT) && t->font.face) {
    LOGFONTW lf;
    // Points to pixels at 96 to the inch, rounded: 8 points give (768 + 36) / 72 = 11. The minus
    // sign asks for character height rather than cell height.
    lf.lfHeight = -((t->font.pointSize * 96 + 36) / 72);
    lf.lfWeight = t->font.weight;
    lf.lfItalic = t->font.italic;
    lf.lfCharSet = t->font.charset;
    std::wcsncpy(lf.lfFaceName, t->font.face, LF_FACESIZE - 1);
    font = CreateFontIndirectW(&lf);
  }
  int baseX, baseY;
  BaseUnits(font, (t->style & DS_SETFONT) ? t->font.pointSize : 8, baseX, baseY);

  // The window starts hidden so that WM_INITDIALOG can fill the controls before anything is seen.
  // The template's own flag is looked at again when it is time to show the dialog.
  DWORD style = t->style & ~WS_VISIBLE;
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_POPUP;
  DWORD exStyle = t->exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // The template gives the client area; the window adds its frame.
  const int cw = Scale(t->rect.cx, baseX, 4), ch = Scale(t->rect.cy, baseY, 8);
  RECT frame;
  {
    // The frame's size is needed before the window exists, so a temporary record carries the two
    // styles FrameOf is to judge by.
    HWND__ probe;
    probe.style = style;
    probe.exStyle = exStyle;
    frame = FrameOf(&probe);
  }
  // Template positions count from the owner's client area, or from the screen's origin without an
  // owner.
  POINT origin{0, 0};
  if (owner) ClientToScreen(owner, &origin);
  int x = origin.x + Scale(t->rect.x, baseX, 4), y = origin.y + Scale(t->rect.y, baseY, 8);
  const int w = cw + frame.left + frame.right, h = ch + frame.top + frame.bottom;
  // Centring replaces the template's position. It goes by the owner when that is visible, else by
  // the monitor's work area: 300 pixels of width over 0 to 800 start at (800 - 300) / 2 = 250.
  if (style & (DS_CENTER | DS_CENTERMOUSE)) {
    MONITORINFO info;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info);
    RECT over = info.rcWork;
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &over);
    x = (over.left + over.right - w) / 2;
    y = (over.top + over.bottom - h) / 2;
  }
  HWND dialog = CreateWindowExW(exStyle, WC_DIALOG, t->caption, style, x, y, w, h, owner, nullptr, instance, nullptr);
  if (!dialog) {
    // Until the DialogData takes the font over, this function has to delete it.
    if (font) DeleteObject(font);
    return nullptr;
  }
  {
    Lock lock(Windows().mutex);
    // The data exists by now, because DefDlgProcW makes it on WM_NCCREATE during the creation
    // above. From here on ReleaseDialogData deletes the font.
    DialogData* d = Data(dialog);
    d->modal = modal;
    d->font = font;
    d->ownsFont = font != nullptr;
    d->baseX = baseX;
    d->baseY = baseY;
    // This is the DWLP_DLGPROC slot. It is filled after the window is made, so the dialog
    // procedure gets none of the creation messages.
    dialog->dialogLongs[1] = reinterpret_cast<LONG_PTR>(procedure);
  }
  if (font) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Enter means IDOK unless the template has a default push button; the first one wins.
  WORD defaultId = IDOK;
  bool defaultFound = false;
  for (const win::DialogItem& item : t->items) {
    // Controls are made in template order, which becomes their Tab and group order. Widths scale
    // by a quarter of the horizontal base unit and heights by an eighth of the vertical one.
    HWND control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className, item.text,
                                   item.style | WS_CHILD, Scale(item.rect.x, baseX, 4), Scale(item.rect.y, baseY, 8),
                                   Scale(item.rect.cx, baseX, 4), Scale(item.rect.cy, baseY, 8), dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, nullptr);
    if (!control) {
      // With DS_NOFAILCREATE a control that cannot be made is left out; without it the whole
      // dialog is given up.
      if (t->style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      return nullptr;
    }
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!defaultFound && win::WindowClassName(control) == WC_BUTTONW && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      defaultId = item.id;
      defaultFound = true;
    }
  }
  {
    Lock lock(Windows().mutex);
    // Looked up afresh, since making the controls and sending them messages ran window procedures
    // that may have destroyed the dialog.
    if (DialogData* d = Data(dialog)) d->defaultId = defaultId;
  }
  HWND first = FirstTabStop(dialog);
  // A TRUE answer asks for the default focus; FALSE means the procedure has set the focus itself.
  // The first tab stop is searched for again because the handler may have hidden or disabled the
  // one it was told of.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) && IsWindow(dialog)) {
    if (HWND focus = FirstTabStop(dialog)) SetFocus(focus);
  }
  if (!IsWindow(dialog)) return nullptr;
  bool ended;
  {
    Lock lock(Windows().mutex);
    DialogData* d = Data(dialog);
    // When the handler has already called EndDialog the dialog stays hidden, and the modal loop
    // finds its result at once.
    ended = !d || d->ended;
  }
  // A modal dialog is shown whatever its template says, a modeless one only with WS_VISIBLE.
  if (!ended && (modal || (t->style & WS_VISIBLE))) {
    ShowWindow(dialog, SW_SHOW);
    // The keyboard goes to the dialog now shown, whatever had it before.
    HWND focus = GetFocus();
    if (focus != dialog && !IsChild(dialog, focus)) {
      HWND first = FirstTabStop(dialog);
      SetFocus(first ? first : dialog);
    }
  }
  return dialog;
}

// A destroyed dialog counts as ended too, and then `result` keeps the value it had before the
// call.
bool Ended(HWND dialog, INT_PTR& result) {
  Lock lock(Windows().mutex);
  DialogData* d = Data(dialog);
  if (!d) return true;
  result = d->result;
  return d->ended;
}

// The next control of the dialog after `from` (cyclic) that passes `accept`.
HWND NextChild(HWND dialog, HWND from, bool previous, const std::function<bool(HWND)>& accept) {
  std::vector<HWND> children = win::ChildWindows(dialog);
  if (children.empty()) return nullptr;
  // Going backwards is going forwards through the reversed list.
  if (previous) std::reverse(children.begin(), children.end());
  auto at = std::find(children.begin(), children.end(), from);
  const std::size_t n = children.size();
  // An unknown or null `from` counts as the last child, so the search begins at the first one.
  const std::size_t start = at == children.end() ? n - 1 : static_cast<std::size_t>(at - children.begin());
  // With four children and `from` at index 2 the order is 3, 0, 1, 2: `from` itself comes last and
  // is returned when nothing else passes.
  for (std::size_t k = 1; k <= n; ++k) {
    HWND c = children[(start + k) % n];
    if (accept(c)) return c;
  }
  return nullptr;
}

// The controls of the group `control` belongs to: from the item with
// WS_GROUP at or before it to the item before the next WS_GROUP.
std::vector<HWND> GroupOf(HWND dialog, HWND control) {
  const std::vector<HWND> children = win::ChildWindows(dialog);
  auto at = std::find(children.begin(), children.end(), control);
  if (at == children.end()) return {};
  // Without a WS_GROUP before the control, the group begins at the first child. With A (WS_GROUP),
  // B, C (WS_GROUP), D, the group of B is A and B, and that of C is C and D.
  auto begin = at;
  while (begin != children.begin() && !(GetWindowLongW(*begin, GWL_STYLE) & WS_GROUP)) --begin;
  // The search starts behind the control, because a control that opens a group would otherwise end
  // it at once.
  auto end = at + 1;
  while (end != children.end() && !(GetWindowLongW(*end, GWL_STYLE) & WS_GROUP)) ++end;
  return {begin, end};
}

}  // namespace

namespace win::detail {

// Takes the font out under the lock and deletes it outside. A second call finds `ownsFont` false
// and does nothing.
void ReleaseDialogData(HWND window) {
  HFONT font = nullptr;
  {
    Lock lock(Windows().mutex);
    DialogData* d = Data(window);
    if (!d || !d->ownsFont) return;
    font = d->font;
    d->font = nullptr;
    d->ownsFont = false;
  }
  DeleteObject(font);
}

}  // namespace win::detail

INT_PTR DialogBoxParamW(HINSTANCE instance, const wchar_t* templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
  HWND topOwner = nullptr;
  {
    Lock lock(Windows().mutex);
    if (Alive(owner)) topOwner = TopLevelOf(owner);
  }
  // Checked before the owner is disabled, so a missing template leaves the owner as it was.
  if (!FindTemplate(instance, templateName)) return -1;
  // The owner takes no input while the dialog is up.
  const bool ownerWasEnabled = topOwner && IsWindowEnabled(topOwner);
  if (ownerWasEnabled) EnableWindow(topOwner, FALSE);
  HWND dialog = MakeDialog(instance, templateName, topOwner, procedure, initParam, true);
  INT_PTR result = -1;
  if (dialog) {
    // The filter is null, so other windows of the thread go on getting their messages while the
    // dialog is up.
    while (!Ended(dialog, result)) {
      MSG msg;
      if (!GetMessageW(&msg, nullptr, 0, 0)) {
        // No answer will come (the script has failed or a quit was posted):
        // the dialog is cancelled as Escape would, so its handlers clean up.
        if (!Ended(dialog, result)) Command(dialog, IDCANCEL);
        // A handler may ignore IDCANCEL. Ending the dialog here makes sure the loop is left.
        if (!Ended(dialog, result)) EndDialog(dialog, IDCANCEL);
        Ended(dialog, result);
        break;
      }
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  // The owner is enabled before the dialog is destroyed, so that it can take the activation when
  // the dialog goes.
  if (ownerWasEnabled) EnableWindow(topOwner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (topOwner && IsWindow(topOwner)) SetActiveWindow(topOwner);
  return result;
}

HWND CreateDialogParamW(HINSTANCE instance, const wchar_t* templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam) {
  return MakeDialog(instance, templateName, owner, procedure, initParam, false);
}

// Only marks the dialog. DialogBoxParamW destroys a modal one after its loop; a modeless one stays
// until somebody destroys it. A later call overwrites the result of an earlier one.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  HWND owner = nullptr;
  bool modal;
  {
    Lock lock(Windows().mutex);
    DialogData* d = Data(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    modal = d->modal;
    owner = dialog->owner;
  }
  if (modal && owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  // Wakes the modal loop when the dialog was ended from elsewhere.
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The data has to exist before any later message needs it; the second condition keeps data that
  // is already there.
  if (message == WM_NCCREATE) {
    Lock lock(Windows().mutex);
    if (Alive(dialog) && !dialog->dialog) dialog->dialog = std::make_unique<DialogData>();
  }
  DLGPROC procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (procedure) {
    const INT_PTR answer = procedure(dialog, message, wParam, lParam);
    // Nonzero means handled. A brush for WM_CTLCOLORDLG is itself the result, while for WM_CLOSE
    // the result is read from DWLP_MSGRESULT. Zero goes on to the defaults below.
    if (answer) return win::IsDialogResultMessage(message) ? answer : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
  }
  switch (message) {
    case WM_CLOSE:
      // Closing is only a request to cancel; the window goes when the handler ends or destroys it.
      Command(dialog, IDCANCEL);
      return 0;
    case WM_GETFONT: {
      Lock lock(Windows().mutex);
      DialogData* d = Data(dialog);
      return reinterpret_cast<LRESULT>(d && d->font ? d->font : (Alive(dialog) ? dialog->font : nullptr));
    }
    case DM_GETDEFID: {
      Lock lock(Windows().mutex);
      DialogData* d = Data(dialog);
      // The low word holds the id and the high word DC_HASDEFID, which tells a real answer from 0.
      return d ? static_cast<LRESULT>(MAKELONG(d->defaultId, DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID: {
      {
        Lock lock(Windows().mutex);
        DialogData* d = Data(dialog);
        if (!d) return FALSE;
        d->defaultId = static_cast<WORD>(wParam);
      }
      for (HWND child : win::ChildWindows(dialog)) {
        if (!IsPushButton(child)) continue;
        const DWORD type = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)) & BS_TYPEMASK;
        // The owner-draw type sits in the same bits as the default mark, so setting the mark would
        // stop the button from being owner-drawn.
        if (type == BS_OWNERDRAW) continue;
        const DWORD wanted = GetDlgCtrlID(child) == static_cast<int>(wParam) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (type != wanted) SendMessageW(child, BM_SETSTYLE, wanted, TRUE);
      }
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      // With `lParam` set, `wParam` is the control itself; otherwise it gives the direction, and
      // nonzero means back.
      HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (next) SetFocus(next);
      return 0;
    }
    case WM_SETFOCUS: {
      // The dialog window passes the keyboard on to a control and keeps it only when there is no
      // tab stop.
      if (HWND first = FirstTabStop(dialog)) SetFocus(first);
      return 0;
    }
    case WM_ACTIVATE: {
      // The control that had the keyboard gets it back when the dialog is
      // active again (after a dialog it opened has closed).
      HWND focus = GetFocus();
      HWND saved = nullptr;
      {
        Lock lock(Windows().mutex);
        DialogData* d = Data(dialog);
        if (!d) return 0;
        if (LOWORD(wParam) == WA_INACTIVE) {
          // Remembered only when a control of this dialog has the focus, so an earlier memory is
          // not overwritten by a foreign window.
          if (focus && IsChild(dialog, focus)) d->focusOnActivate = focus;
          return 0;
        }
        saved = d->focusOnActivate;
      }
      if (focus && (focus == dialog || IsChild(dialog, focus))) return 0;
      // The remembered control may have been destroyed, hidden or disabled meanwhile; then the
      // first tab stop takes its place.
      if (saved && IsWindow(saved) && IsChild(dialog, saved) && TakesFocus(saved)) SetFocus(saved);
      else if (HWND first = FirstTabStop(dialog)) SetFocus(first);
      return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_INITDIALOG:
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

// TRUE also covers ordinary messages, which are dispatched at the end, so the caller must not
// dispatch them again. Messages without a window, or for a window outside the dialog, give FALSE.
BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog) || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    // The focused control is asked first: one that wants all keys, such as a multi-line edit, gets
    // Enter and Escape itself.
    const LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
      switch (msg->wParam) {
        case VK_ESCAPE:
          Command(dialog, IDCANCEL);
          return TRUE;
        case VK_RETURN: {
          HWND focus = GetFocus();
          int id;
          // A focused push button takes Enter ahead of the default button.
          if (focus && IsChild(dialog, focus) && IsPushButton(focus)) id = GetDlgCtrlID(focus);
          else id = LOWORD(static_cast<DWORD_PTR>(SendMessageW(dialog, DM_GETDEFID, 0, 0)));
          HWND control = GetDlgItem(dialog, id);
          // A disabled button swallows the key. An id without a control is still sent, since the
          // handler may act on it.
          if (!control || IsWindowEnabled(control)) Command(dialog, id);
          return TRUE;
        }
        case VK_TAB:
          // Leaves the switch, so the key is dispatched to the control like an ordinary one.
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), FALSE)) SetFocus(next);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, GetFocus(), previous ? TRUE : FALSE);
          if (next) {
            SetFocus(next);
            // Moving onto an automatic radio button chooses it.
            const DWORD style = static_cast<DWORD>(GetWindowLongW(next, GWL_STYLE));
            // The class is checked as well, because the same style bits mean something else in
            // other kinds of control.
            if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && win::WindowClassName(next) == WC_BUTTONW)
              SendMessageW(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        default:
          break;
      }
    }
  } else if (msg->message == WM_CHAR) {
    const LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    const wchar_t c = static_cast<wchar_t>(msg->wParam);
    // Enter, Escape and Tab are dropped as characters unless the control asks for characters, so
    // they do not end up as input in it.
    if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && (c == L'\r' || c == 0x1B || c == L'\t')) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

// Looks at direct children only. When several share an id, the first one is found.
HWND GetDlgItem(HWND dialog, int id) {
  Lock lock(Windows().mutex);
  if (!Alive(dialog)) return nullptr;
  for (HWND child : dialog->children)
    if (static_cast<int>(child->id) == id) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  Lock lock(Windows().mutex);
  return Alive(window) && (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, const wchar_t* text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

// A missing control empties the buffer, so a caller that ignores the count still reads a
// terminated string.
UINT GetDlgItemTextW(HWND dialog, int id, wchar_t* buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(control, buffer, size));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

// A missing control gives 0, the same answer as an unchecked one.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends count: 101 to 103 with 102 checks 102 and clears the other two. Ids without a control
// are skipped, and a `checkId` outside the range clears them all.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (HWND control = GetDlgItem(dialog, id)) SendMessageW(control, BM_SETCHECK, id == checkId ? BST_CHECKED : 0, 0);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  return NextChild(dialog, control, previous, [](HWND c) {
    return (GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) && TakesFocus(c);
  });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> group = GroupOf(dialog, control);
  if (group.empty()) return nullptr;
  if (previous) std::reverse(group.begin(), group.end());
  auto at = std::find(group.begin(), group.end(), control);
  const std::size_t n = group.size();
  const std::size_t start = static_cast<std::size_t>(at - group.begin());
  for (std::size_t k = 1; k <= n; ++k) {
    HWND c = group[(start + k) % n];
    // Group boxes and labels are passed over, though they sit among the group's children.
    if (TakesFocus(c) && win::detail::ControlKind(c) != L"frame" && win::WindowClassName(c) != WC_STATICW) return c;
  }
  // Nothing in the group can take the focus, so the caller stays where it is.
  return control;
}

// With base units of 6 by 13, a left edge of 50 becomes (300 + 2) / 4 = 75 and a top edge of 14
// becomes (182 + 4) / 8 = 23.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return FALSE;
  Lock lock(Windows().mutex);
  DialogData* d = Data(dialog);
  if (!d) return FALSE;
  rect->left = Scale(rect->left, d->baseX, 4);
  rect->right = Scale(rect->right, d->baseX, 4);
  rect->top = Scale(rect->top, d->baseY, 8);
  rect->bottom = Scale(rect->bottom, d->baseY, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(8, 16)); }

namespace win {

std::vector<HWND> OpenDialogs() {
  Table& t = Windows();
  Lock lock(t.mutex);
  std::vector<HWND> dialogs;
  for (HWND w : t.topLevel)
    if (w->dialog && (w->style & WS_VISIBLE) && !w->dialog->ended) dialogs.push_back(w);
  return dialogs;
}

HWND ActiveDialog() {
  Table& t = Windows();
  Lock lock(t.mutex);
  const std::thread::id self = std::this_thread::get_id();
  // Searched from the end, so the latest dialog wins. An owner disabled by its modal dialog is
  // skipped.
  for (auto it = t.topLevel.rbegin(); it != t.topLevel.rend(); ++it) {
    HWND w = *it;
    if (w->thread == self && w->dialog && !w->dialog->ended && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
      return w;
  }
  return nullptr;
}

bool IsDialogResultMessage(UINT message) {
  switch (message) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    // Its answer is the dialog procedure's own return value, which MakeDialog reads to decide
    // about the default focus.
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return true;
    default: return false;
  }
}

}  // namespace win
