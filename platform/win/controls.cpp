/*
 * Implements the window procedures of the button, static, edit and tooltip controls. A procedure
 * keeps its state in the window's ControlData, read as a copy through Snapshot and changed through
 * Update, both under the window table's lock; messages to the parent and repaint requests follow
 * after the lock is released. Input messages change the state and ask for a repaint, WM_PAINT and
 * WM_PRINTCLIENT draw from it, and the parent is consulted for brushes, custom drawing and owner
 * drawing. The functions at the end let other code read that state without sending messages.
 */
#include "platform/win/controls.h"

#include <algorithm>

#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_internal.h"

using namespace win::detail;

namespace {

std::atomic<DWORD> g_commonControls{0};

// Returns a copy, so the caller can send messages and draw without holding the lock. A dead window
// gives a default ControlData rather than an error.
ControlData Snapshot(HWND window) {
  Lock lock(Windows().mutex);
  return Alive(window) ? window->control : ControlData{};
}

// Runs change under the lock, so messages and repaints wait until it returns: callers note in
// locals what is needed and act on it afterwards. For a dead window change is not called and those
// locals keep their initial values.
template <class F>
void Update(HWND window, F&& change) {
  Lock lock(Windows().mutex);
  if (Alive(window)) change(window->control);
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
HWND ParentOf(HWND window) { return GetParent(window); }
WORD IdOf(HWND window) { return static_cast<WORD>(GetDlgCtrlID(window)); }

// The low word carries the control's id, the high word the code. SendMessageW returns only after
// the parent has handled it, so the control's state has to be final before this call.
void Notify(HWND window, WORD code) {
  SendMessageW(ParentOf(window), WM_COMMAND, MAKEWPARAM(IdOf(window), code), reinterpret_cast<LPARAM>(window));
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// point holds client coordinates. The signed GET_X_LPARAM matters while the mouse is captured,
// when the pointer may be left of or above the window. The right and bottom edges are outside: in
// a client area 50 wide, 49 is inside and 50 is not.
bool Inside(HWND window, LPARAM point) {
  RECT r{};
  GetClientRect(window, &r);
  const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Paints with the DC of WM_PRINTCLIENT, or between BeginPaint and EndPaint.
template <class F>
LRESULT PaintWith(HWND window, WPARAM dcParam, F&& paint) {
  if (dcParam) {
    paint(reinterpret_cast<HDC>(dcParam));
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc) paint(dc);
  EndPaint(window, &ps);
  return 0;
}

// The caller's DC gets its font and background mode back, since the same DC may be used for more
// drawing; the text colour is the caller's to set. Transparent mode keeps the background already
// filled behind the letters.
void DrawLabel(HDC dc, HWND window, RECT r, UINT format) {
  const std::wstring text = win::WindowText(window);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetBkMode(dc, oldMode);
  if (old) SelectObject(dc, old);
}

// ---- Buttons ---------------------------------------------------------------

DWORD ButtonType(HWND window) { return StyleOf(window) & BS_TYPEMASK; }
bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The one path for a click by mouse, by space bar or by BM_CLICK. The automatic types change their
// check first and BN_CLICKED goes last, so a parent that asks for BM_GETCHECK in its handler sees
// the new state. The non-automatic types only notify and leave the check to the parent.
void Clicked(HWND window) {
  if (!IsWindowEnabled(window)) return;
  const DWORD type = ButtonType(window);
  if (type == BS_AUTOCHECKBOX) {
    SendMessageW(window, BM_SETCHECK, Snapshot(window).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    // Unchecked 0, checked 1 and indeterminate 2 follow one another: (2 + 1) % 3 goes back to 0.
    SendMessageW(window, BM_SETCHECK, (Snapshot(window).check + 1) % 3, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    // The other automatic radio buttons of its group (split by WS_GROUP) clear.
    const std::vector<HWND> siblings = win::ChildWindows(ParentOf(window));
    auto at = std::find(siblings.begin(), siblings.end(), window);
    // A group begins at the nearest sibling at or before this one with WS_GROUP and ends before
    // the next one with it. With A and D marked in A B C D, a click on C walks back to A and stops
    // ahead of D, so A and B are cleared.
    auto begin = at;
    while (begin != siblings.begin() && !(StyleOf(*begin) & WS_GROUP)) --begin;
    auto end = at + 1;
    while (end != siblings.end() && !(StyleOf(*end) & WS_GROUP)) ++end;
    for (auto it = begin; it != end; ++it)
      if (*it != window && win::WindowClassName(*it) == WC_BUTTONW && ButtonType(*it) == BS_AUTORADIOBUTTON)
        SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
  }
  Notify(window, BN_CLICKED);
}

UINT ItemState(HWND window, const ControlData& c, bool custom) {
  UINT state = 0;
  if (c.pushed) state |= custom ? CDIS_SELECTED : ODS_SELECTED;
  if (!IsWindowEnabled(window)) state |= custom ? CDIS_DISABLED : ODS_DISABLED;
  if (GetFocus() == window) state |= custom ? CDIS_FOCUS : ODS_FOCUS;
  if (custom && c.hot) state |= CDIS_HOT;
  if (custom && ButtonType(window) == BS_DEFPUSHBUTTON) state |= CDIS_DEFAULT;
  return state;
}

// Lets the parent take over by NM_CUSTOMDRAW. The same record is sent before erasing and before
// painting; CDRF_SKIPDEFAULT in an answer drops that stage's own drawing and nothing else, so a
// parent that paints the whole button has to return it from the paint stage. CDDS_POSTPAINT is
// sent only when the paint answer asks for it, even if the default drawing was skipped.
void PaintPushButton(HWND window, HDC dc) {
  const ControlData c = Snapshot(window);
  RECT r{};
  GetClientRect(window, &r);
  NMCUSTOMDRAW draw;
  draw.hdr = {window, IdOf(window), NM_CUSTOMDRAW};
  draw.hdc = dc;
  draw.rc = r;
  draw.uItemState = ItemState(window, c, true);
  HWND parent = ParentOf(window);
  draw.dwDrawStage = CDDS_PREERASE;
  const LRESULT erase = SendMessageW(parent, WM_NOTIFY, IdOf(window), reinterpret_cast<LPARAM>(&draw));
  if (!(erase & CDRF_SKIPDEFAULT)) {
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  }
  draw.dwDrawStage = CDDS_PREPAINT;
  const LRESULT paint = SendMessageW(parent, WM_NOTIFY, IdOf(window), reinterpret_cast<LPARAM>(&draw));
  if (!(paint & CDRF_SKIPDEFAULT)) {
    RECT face = r;
    if (ButtonType(window) == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      face.left += 1, face.top += 1, face.right -= 1, face.bottom -= 1;
    }
    // DFCS_ADJUSTRECT shrinks face to the inside of the drawn edge, so the label and the focus
    // rectangle below stay within it. The label moves one pixel right and down while pushed.
    DrawFrameControl(dc, &face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (c.pushed ? DFCS_PUSHED : 0) |
                         (IsWindowEnabled(window) ? 0 : DFCS_INACTIVE));
    if (c.pushed) OffsetRect(&face, 1, 1);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawLabel(dc, window, face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == window) {
      RECT focus = face;
      InflateRect(&focus, -1, -1);
      DrawFocusRect(dc, &focus);
    }
  }
  if (paint & CDRF_NOTIFYPOSTPAINT) {
    draw.dwDrawStage = CDDS_POSTPAINT;
    SendMessageW(parent, WM_NOTIFY, IdOf(window), reinterpret_cast<LPARAM>(&draw));
  }
}

void PaintCheckOrRadio(HWND window, HDC dc, bool radio) {
  const ControlData c = Snapshot(window);
  RECT r{};
  GetClientRect(window, &r);
  // What the parent does not set stays as the system has it.
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(ParentOf(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(window)));
  if (brush) FillRect(dc, &r, brush);
  const int box = 13;
  const bool left = StyleOf(window) & BS_LEFTTEXT;
  // The mark is centred in height: in a client area 20 high, (0 + 20 - 13) / 2 puts it from 3 to
  // 16. With BS_LEFTTEXT it sits at the right edge; the text keeps 4 pixels of distance from it on
  // either side.
  RECT mark{left ? r.right - box : r.left, (r.top + r.bottom - box) / 2, 0, 0};
  mark.right = mark.left + box;
  mark.bottom = mark.top + box;
  DrawFrameControl(dc, &mark, DFC_BUTTON,
                   (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (c.check == BST_CHECKED ? DFCS_CHECKED : 0) |
                       (c.pushed ? DFCS_PUSHED : 0) | (IsWindowEnabled(window) ? 0 : DFCS_INACTIVE));
  RECT text = r;
  if (left) text.right -= box + 4;
  else text.left += box + 4;
  DrawLabel(dc, window, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void PaintOwnerDraw(HWND window, HDC dc) {
  const ControlData c = Snapshot(window);
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = IdOf(window);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = ItemState(window, c, false);
  item.hwndItem = window;
  item.hDC = dc;
  GetClientRect(window, &item.rcItem);
  SendMessageW(ParentOf(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void PaintGroupBox(HWND window, HDC dc) {
  RECT r{};
  GetClientRect(window, &r);
  RECT frame = r;
  // The frame starts 7 pixels down, about the middle of the 15-pixel caption strip that sits on
  // its upper line.
  frame.top += 7;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT text{r.left + 8, r.top, r.right - 8, r.top + 15};
  DrawLabel(dc, window, text, DT_LEFT | DT_SINGLELINE);
}

// A new text shows at once; a new font when the caller asks for a redraw.
LRESULT SetTextOrFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT r = DefWindowProcW(window, message, wParam, lParam);
  // Only for WM_SETFONT does the low word of lParam mean redraw; for WM_SETTEXT it is part of a
  // pointer, and the repaint is unconditional.
  if (message == WM_SETTEXT || LOWORD(static_cast<DWORD_PTR>(lParam))) Repaint(window);
  return message == WM_SETTEXT ? r : 0;
}

}  // namespace

namespace win::detail {

LRESULT CALLBACK_ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      const DWORD type = ButtonType(window);
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (IsCheck(type) || type == BS_GROUPBOX) return DLGC_BUTTON;
      return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case WM_SETTEXT:
    case WM_SETFONT: return SetTextOrFont(window, message, wParam, lParam);
    case BM_GETCHECK: return Snapshot(window).check;
    case BM_SETCHECK: {
      const DWORD type = ButtonType(window);
      if (!IsCheck(type) && !IsRadio(type)) return 0;
      bool changed = false;
      Update(window, [&](ControlData& c) {
        changed = c.check != static_cast<UINT>(wParam);
        c.check = static_cast<UINT>(wParam);
      });
      if (changed) Repaint(window);
      return 0;
    }
    case BM_GETSTATE: {
      const ControlData c = Snapshot(window);
      return c.check | (c.pushed ? BST_PUSHED : 0) | (GetFocus() == window ? BST_FOCUS : 0) | (c.hot ? BST_HOT : 0);
    }
    case BM_SETSTATE:
      Update(window, [&](ControlData& c) { c.pushed = wParam != 0; });
      Repaint(window);
      return 0;
    case BM_SETSTYLE:
      // The button styles live in the low 16 bits; the window styles above them, such as
      // WS_VISIBLE and WS_GROUP, must survive.
      SetWindowLongW(window, GWL_STYLE, static_cast<LONG>((StyleOf(window) & 0xFFFF0000u) | (wParam & 0xFFFF)));
      if (lParam) Repaint(window);
      return 0;
    case BM_CLICK:
      Clicked(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!IsWindowEnabled(window)) return 0;
      // tracking says that a mouse press is under way, pushed how the button looks now. Capture
      // brings the moves and the release here even when they happen outside the window.
      Update(window, [](ControlData& c) { c.pushed = c.tracking = true; });
      SetCapture(window);
      if (ButtonType(window) != BS_GROUPBOX) SetFocus(window);
      Repaint(window);
      return 0;
    case WM_MOUSEMOVE: {
      bool repaint = false;
      bool track = false;
      Update(window, [&](ControlData& c) {
        if (c.tracking) {
          const bool in = Inside(window, lParam);
          repaint = c.pushed != in;
          c.pushed = in;
        }
        // The first move over the button turns hot on and asks for one WM_MOUSELEAVE. That request
        // is used up when the message comes, which clears hot, so the next entry asks again.
        if (!c.hot) {
          c.hot = true;
          repaint = track = true;
        }
      });
      if (track) {
        TRACKMOUSEEVENT t;
        t.dwFlags = TME_LEAVE;
        t.hwndTrack = window;
        TrackMouseEvent(&t);
      }
      if (repaint) Repaint(window);
      return 0;
    }
    case WM_MOUSELEAVE:
      Update(window, [](ControlData& c) { c.hot = false; });
      Repaint(window);
      return 0;
    case WM_LBUTTONUP: {
      bool click = false, tracking = false;
      // A click needs a press that began here and a release over the button. The flags are read
      // and cleared before ReleaseCapture, so any WM_CAPTURECHANGED it causes finds no press to
      // cancel and does not repaint a second time.
      Update(window, [&](ControlData& c) {
        tracking = c.tracking;
        click = c.tracking && c.pushed && Inside(window, lParam);
        c.tracking = c.pushed = false;
      });
      if (!tracking) return 0;
      if (GetCapture() == window) ReleaseCapture();
      Repaint(window);
      if (click) Clicked(window);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != window) {
        bool was = false;
        Update(window, [&](ControlData& c) {
          was = c.tracking;
          c.tracking = c.pushed = false;
        });
        if (was) Repaint(window);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && IsWindowEnabled(window)) {
        // This does not turn tracking on, so mouse moves do not alter a press by the space bar;
        // key repeat just sets the same value again.
        Update(window, [](ControlData& c) { c.pushed = true; });
        Repaint(window);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        bool was = false;
        Update(window, [&](ControlData& c) {
          was = c.pushed;
          c.pushed = false;
        });
        // Without a push to end, the release does nothing. pushed is cleared before Clicked, so
        // the parent's handler sees the button up.
        if (was) {
          Repaint(window);
          Clicked(window);
        }
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      Repaint(window);
      return 0;
    case WM_ERASEBKGND:
      // Nothing is erased here; what background there is comes from the painters, which avoids
      // flicker between the two steps.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return PaintWith(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) {
        const DWORD type = ButtonType(window);
        if (type == BS_OWNERDRAW) PaintOwnerDraw(window, dc);
        else if (IsCheck(type)) PaintCheckOrRadio(window, dc, false);
        else if (IsRadio(type)) PaintCheckOrRadio(window, dc, true);
        else if (type == BS_GROUPBOX) PaintGroupBox(window, dc);
        else PaintPushButton(window, dc);
      });
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK_StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
    case WM_SETFONT: return SetTextOrFont(window, message, wParam, lParam);
    case WM_ENABLE:
      Repaint(window);
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Without SS_NOTIFY the label is transparent to the mouse, and the window beneath gets the
    // click.
    case WM_NCHITTEST: return (StyleOf(window) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return PaintWith(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) {
        RECT r{};
        GetClientRect(window, &r);
        const DWORD style = StyleOf(window);
        switch (style & SS_TYPEMASK) {
          case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); return;
          case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); return;
          case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); return;
          case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
          case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
          case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
          case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
          case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
          case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
          case SS_LEFT:
          case SS_CENTER:
          case SS_RIGHT:
          case SS_SIMPLE:
          case SS_LEFTNOWORDWRAP: break;
          default: return;  // icons and bitmaps: none here
        }
        // Set before WM_CTLCOLORSTATIC is sent, so that colours the parent sets on the DC in its
        // handler win.
        SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(ParentOf(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
        if (brush) FillRect(dc, &r, brush);
        UINT format = (style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER : (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        // SS_CENTERIMAGE is tested first, so it puts even a wrapping label on a single centred
        // line; DT_VCENTER works only together with DT_SINGLELINE.
        if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
        else if ((style & SS_TYPEMASK) == SS_SIMPLE || (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
        else format |= DT_WORDBREAK;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
        DrawLabel(dc, window, r, format);
      });
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK_EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcW(window, message, wParam, lParam);
      Update(window, [](ControlData& c) {
        c.selStart = c.selEnd = 0;
        c.caretScrolled = false;
      });
      Repaint(window);
      Notify(window, EN_CHANGE);
      return r;
    }
    case EM_SETSEL: {
      const DWORD length = static_cast<DWORD>(win::WindowText(window).size());
      // Narrowing to int makes 0xFFFFFFFF and a sign-extended -1 both read as -1.
      const auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
      const auto end = static_cast<int>(lParam);
      Update(window, [&](ControlData& c) {
        if (start == -1) {
          c.selStart = c.selEnd;  // no selection: the caret stays
        } else {
          // With five characters, 0 and -1 select 0 to 5, and 4 and 2 are stored as 2 to 4:
          // selStart is kept at or below selEnd, and neither passes the length. A negative start
          // other than -1 means the end of the text.
          DWORD s = std::min<DWORD>(static_cast<DWORD>(std::max(0, start)), length);
          DWORD e = end < 0 ? length : std::min<DWORD>(static_cast<DWORD>(end), length);
          if (static_cast<unsigned>(start) > 0x7FFFFFFF) s = length;
          c.selStart = std::min(s, e);
          c.selEnd = std::max(s, e);
        }
        c.caretScrolled = false;
      });
      Repaint(window);
      return 0;
    }
    case EM_GETSEL: {
      const ControlData c = Snapshot(window);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = c.selStart;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = c.selEnd;
      // The result has 16 bits for each position; longer texts need the pointers, either of which
      // may be null.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(c.selStart), static_cast<WORD>(c.selEnd)));
    }
    case EM_SCROLLCARET:
      Update(window, [](ControlData& c) { c.caretScrolled = true; });
      return TRUE;
    case EM_SETREADONLY:
      SetWindowLongW(window, GWL_STYLE,
                     static_cast<LONG>(wParam ? StyleOf(window) | ES_READONLY : StyleOf(window) & ~ES_READONLY));
      Repaint(window);
      return TRUE;
    case EM_LIMITTEXT:
    case EM_SETMODIFY:
      return 0;
    case EM_GETMODIFY:
      return 0;
    case WM_CHAR: {
      if (StyleOf(window) & ES_READONLY) return 0;
      const auto c = static_cast<wchar_t>(wParam);
      std::wstring text = win::WindowText(window);
      const ControlData d = Snapshot(window);
      const std::size_t s = std::min<std::size_t>(d.selStart, text.size());
      const std::size_t e = std::min<std::size_t>(d.selEnd, text.size());
      std::size_t caret;
      // Backspace. In abcd with 1 to 3 selected it gives ad with the caret at 1; typing x instead
      // gives axd with the caret at 2. With nothing selected it removes the character before the
      // caret, and at the start it does nothing, not even notify.
      if (c == 0x08) {
        if (s != e) text.erase(s, e - s), caret = s;
        else if (s > 0) text.erase(s - 1, 1), caret = s - 1;
        else return 0;
      } else if (c >= 0x20) {
        text.replace(s, e - s, 1, c);
        caret = s + 1;
      } else {
        return 0;
      }
      // Goes straight to DefWindowProcW: the WM_SETTEXT case above would send the caret to the
      // start and notify a second time.
      DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      Update(window, [&](ControlData& d2) { d2.selStart = d2.selEnd = static_cast<DWORD>(caret); });
      Repaint(window);
      Notify(window, EN_CHANGE);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
      Repaint(window);
      Notify(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Repaint(window);
      Notify(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    case WM_ENABLE:
      Repaint(window);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return PaintWith(window, message == WM_PRINTCLIENT ? wParam : 0, [&](HDC dc) {
        RECT r{};
        GetClientRect(window, &r);
        // A read-only or disabled edit looks like a label: grey text, and the static colour
        // message to the parent instead of WM_CTLCOLOREDIT.
        const bool plain = IsWindowEnabled(window) && !(StyleOf(window) & ES_READONLY);
        SetTextColor(dc, GetSysColor(plain ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(plain ? COLOR_WINDOW : COLOR_BTNFACE));
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(ParentOf(window), plain ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
        if (brush) FillRect(dc, &r, brush);
        const DWORD style = StyleOf(window);
        const UINT align = (style & 3) == ES_CENTER ? DT_CENTER : (style & 3) == ES_RIGHT ? DT_RIGHT : DT_LEFT;
        RECT text = r;
        InflateRect(&text, -1, 0);
        const std::wstring shown = (style & ES_PASSWORD) ? std::wstring(win::WindowText(window).size(), L'*')
                                                         : win::WindowText(window);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        const int mode = SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                  align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL);
        SetBkMode(dc, mode);
        if (old) SelectObject(dc, old);
      });
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK_ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TTM_ADDTOOLW: {
      const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
      if (!info || info->cbSize < TTTOOLINFOW_V2_SIZE) return FALSE;
      ToolRecord tool;
      tool.flags = info->uFlags;
      tool.window = info->hwnd;
      tool.id = info->uId;
      tool.rect = info->rect;
      // A text of -1 is asked for when shown; a resource id is not a text.
      const auto text = reinterpret_cast<ULONG_PTR>(info->lpszText);
      if (text > 0xFFFF && text != static_cast<ULONG_PTR>(-1)) tool.text = info->lpszText;
      Update(window, [&](ControlData& c) { c.tools.push_back(std::move(tool)); });
      return TRUE;
    }
    case TTM_DELTOOLW: {
      const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
      if (!info) return 0;
      Update(window, [&](ControlData& c) {
        // A tool is known by its window and id together. Adding does not look for duplicates, so
        // one deletion removes all entries with the same pair; finding none is no error.
        std::erase_if(c.tools, [&](const ToolRecord& t) { return t.window == info->hwnd && t.id == info->uId; });
      });
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(Snapshot(window).tools.size());
    case TTM_RELAYEVENT:
    case TTM_ACTIVATE: return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Draws nothing, but BeginPaint validates the window, or WM_PAINT would keep coming.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace win::detail

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes) {
  if (!classes || classes->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  g_commonControls |= classes->dwICC;
  return TRUE;
}

namespace win {

DWORD InitializedCommonControls() { return g_commonControls.load(); }

std::vector<ToolRecord> ToolTipTools(HWND tooltip) { return Snapshot(tooltip).tools; }

ControlState GetControlState(HWND control) {
  const ControlData c = Snapshot(control);
  ControlState s;
  s.checked = c.check == BST_CHECKED;
  s.pushed = c.pushed;
  s.hot = c.hot;
  {
    // The focus comes from the queue of the control's own thread, since GetFocus would answer for
    // the calling one. It is read under a second lock, so it may be a moment newer than the rest;
    // without a live window or a queue focused keeps its default.
    Lock lock(Windows().mutex);
    if (Alive(control))
      if (auto q = QueueOf(control->thread)) s.focused = q->focus == control;
  }
  s.selectionStart = c.selStart;
  s.selectionEnd = c.selEnd;
  s.caretScrolled = c.caretScrolled;
  return s;
}

}  // namespace win
