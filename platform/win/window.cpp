/*
 * Implements the Win32 window calls on a process-wide table of window records, with no system
 * window behind them. A handle points at its record, and destruction marks the record dead but
 * leaves it in the table, so that old handles can still be tested. Functions change the table
 * under its mutex and release it before they run a window procedure or send a message, since
 * handlers call back into these same functions. For this reason state is checked again after a
 * message wherever it is needed. A child's rectangle is relative to its parent's client area, a
 * top-level window's to the screen.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <cwctype>

#include "platform/win/dialog.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/kit/object_table.h"
#include "platform/win/system_metrics.h"
#include "platform/win/timer.h"
#include "platform/win/window_internal.h"

namespace win::detail {
namespace {

std::wstring Upper(std::wstring_view s) {
  std::wstring u(s);
  for (wchar_t& c : u) c = static_cast<wchar_t>(std::towupper(c));
  return u;
}

// Records are held by pointer, so handles stay valid when the vector grows. The table is passed in
// because Windows() calls this while still building it, when calling Windows() again would
// re-enter its own initialisation. Otherwise the caller holds the lock.
HWND NewWindow(Table& t) {
  t.windows.push_back(std::make_unique<HWND__>());
  HWND w = t.windows.back().get();
  t.known.insert(w);
  w->serial = t.nextSerial++;
  return w;
}

std::shared_ptr<WindowClass> SystemClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, UINT style = 0) {
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  c->procedure = procedure;
  c->background = background;
  c->style = style;
  return c;
}

// Looks in three steps, ignoring case: a class of the same module, then one without a module or
// marked CS_GLOBALCLASS, then, if no module was named, one of any module. Among several in the
// second step the last registered in the list is taken. Unregistered classes are passed over.
std::shared_ptr<WindowClass> FindClass(Table& t, const wchar_t* name, HINSTANCE instance) {
  if (!name) return nullptr;
  const std::wstring wanted = Upper(name);
  std::shared_ptr<WindowClass> system;
  for (const auto& c : t.classes) {
    if (!c->registered || Upper(c->name) != wanted) continue;
    if (c->instance == instance) return c;
    if (!c->instance || (c->style & CS_GLOBALCLASS)) system = c;
  }
  if (system) return system;
  // A class of another module: found when the caller names no module.
  if (!instance)
    for (const auto& c : t.classes)
      if (c->registered && Upper(c->name) == wanted) return c;
  return nullptr;
}

LRESULT DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(window, message, wParam, lParam);
}

}  // namespace

// The first call builds the desktop, the main window and the built-in classes; initialisation of a
// local static runs once even if threads race for it. The table is returned unlocked, so callers
// take the mutex themselves.
Table& Windows() {
  // Never destroyed: windows of modules unloaded at exit may still be asked about.
  static Table* table = [] {
    auto* t = new Table;
    t->desktop = NewWindow(*t);
    t->desktop->special = true;
    t->desktop->text = L"Desktop";
    t->desktop->rect = {0, 0, 1920, 1080};
    t->desktop->style = WS_VISIBLE;
    t->mainWindow = NewWindow(*t);
    t->mainWindow->special = true;
    t->mainWindow->text = L"Host main window";
    t->mainWindow->rect = {0, 0, 1600, 900};
    t->mainWindow->style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    // A class background may be a system colour index plus one in place of a real brush; the one
    // keeps index 0 apart from a null brush.
    const auto face = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    t->classes = {SystemClass(WC_BUTTONW, CALLBACK_ButtonProc, face, CS_DBLCLKS | CS_PARENTDC),
                  SystemClass(WC_STATICW, CALLBACK_StaticProc, nullptr, CS_PARENTDC),
                  SystemClass(WC_EDITW, CALLBACK_EditProc, nullptr, CS_DBLCLKS | CS_PARENTDC),
                  SystemClass(WC_DIALOG, DialogClassProc, face, CS_SAVEBITS | CS_DBLCLKS),
                  SystemClass(TOOLTIPS_CLASSW, CALLBACK_ToolTipProc, nullptr, CS_SAVEBITS)};
    return t;
  }();
  return *table;
}

// The set lookup comes before the dereference, so a pointer that never was a window is rejected
// without being read. Call it with the table locked.
bool Alive(HWND window) {
  return window && Windows().known.count(window) && window->alive;
}

// Climbs through parents, never owners; a top-level window gives itself and null gives null.
HWND TopLevelOf(HWND window) {
  while (window && (window->style & WS_CHILD) && window->parent) window = window->parent;
  return window;
}

// Widths of the non-client border on each side, the caption added to the top. A thick frame with a
// client edge gives 4 + 2 = 6 all round. Special windows have none, so their client area is their
// whole rectangle.
RECT FrameOf(HWND window) {
  RECT f{0, 0, 0, 0};
  if (!window || window->special) return f;
  int edge = 0;
  if (window->style & WS_THICKFRAME) edge = 4;
  else if ((window->style & WS_DLGFRAME) || (window->exStyle & WS_EX_DLGMODALFRAME)) edge = 3;
  else if (window->style & WS_BORDER) edge = 1;
  if (window->exStyle & WS_EX_CLIENTEDGE) edge += 2;
  else if (window->exStyle & WS_EX_STATICEDGE) edge += 1;
  f = {edge, edge, edge, edge};
  // WS_CAPTION is two bits, one of them WS_BORDER, so both must be present; a plain non-zero test
  // would give bordered windows a caption.
  if ((window->style & WS_CAPTION) == WS_CAPTION)
    f.top += (window->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
  return f;
}

// A 200 by 100 window with an edge of 3 and no caption has a client area of 194 by 94. A window
// smaller than its frame gets 0, not a negative size.
RECT ClientRectOf(HWND window) {
  const RECT f = FrameOf(window);
  const LONG w = std::max<LONG>(0, window->rect.right - window->rect.left - f.left - f.right);
  const LONG h = std::max<LONG>(0, window->rect.bottom - window->rect.top - f.top - f.bottom);
  return {0, 0, w, h};
}

// Adds up positions and frames along the parent chain. A top-level window at (100, 50) with an
// edge of 3 starts its client area at (103, 53); a frameless child at (10, 20) in it starts at
// (113, 73).
POINT ClientOriginOf(HWND window) {
  const RECT f = FrameOf(window);
  POINT p{window->rect.left + f.left, window->rect.top + f.top};
  if ((window->style & WS_CHILD) && window->parent) {
    const POINT o = ClientOriginOf(window->parent);
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

// Marks the whole client area of the window and its descendants, hidden ones included. The caller
// holds the lock.
void InvalidateTree(HWND window, bool erase) {
  if (!window || !window->alive) return;
  window->invalid = true;
  // An earlier request to erase is kept, even if this call does not ask for one.
  window->erase = window->erase || erase;
  window->update = ClientRectOf(window);
  for (HWND child : window->children) InvalidateTree(child, erase);
}

std::wstring ControlKind(HWND window) {
  const std::wstring cls = window->windowClass ? Upper(window->windowClass->name) : L"";
  if (cls == L"BUTTON") {
    // Button types are numbers in the low style bits, not separate flags, so the masked value is
    // compared as a whole.
    switch (window->style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE: return L"checkbox";
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return L"radio";
      case BS_GROUPBOX: return L"group";
      default: return L"button";
    }
  }
  if (cls == L"STATIC") {
    const DWORD kind = window->style & SS_TYPEMASK;
    if (kind == SS_ETCHEDFRAME || kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_BLACKFRAME ||
        kind == SS_GRAYFRAME || kind == SS_WHITEFRAME)
      return L"frame";
    return L"static";
  }
  if (cls == L"EDIT") return L"edit";
  // Other classes answer with their own name, in the case it was registered with.
  return window->windowClass ? window->windowClass->name : L"window";
}

}  // namespace win::detail

using namespace win::detail;

namespace {

// Sends a message to a window procedure on the calling thread.
LRESULT Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The procedure is copied under the lock and called after its release. A dead window gets no
  // message and gives 0, which callers cannot tell from a handler's 0.
  WNDPROC procedure;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return 0;
    procedure = window->procedure;
  }
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// The caller holds the lock. Erasing a child from the top-level list finds nothing and does no
// harm.
void Unlink(Table& t, HWND window) {
  if (window->parent && (window->style & WS_CHILD)) std::erase(window->parent->children, window);
  std::erase(t.topLevel, window);
}

// The window hears WM_DESTROY before its children go and WM_NCDESTROY after them. It stays alive
// until both are handled, because Call sends nothing to a dead window.
void DestroyTree(HWND window) {
  {
    Lock lock(Windows().mutex);
    if (!Alive(window) || window->destroying) return;
    // A handler that destroys the same window again comes back here and returns at once, so the
    // messages are not sent twice.
    window->destroying = true;
  }
  ForgetInput(window);
  Call(window, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    Lock lock(Windows().mutex);
    // Copied after WM_DESTROY, whose handler may have changed the list, and because each child
    // removes itself from it while the loop runs.
    children = window->children;
  }
  for (HWND child : children) DestroyTree(child);
  // Stops the window's timers before its handle goes dead.
  win::KillWindowTimers(window);
  Call(window, WM_NCDESTROY, 0, 0);
  ReleaseDialogData(window);
  Table& t = Windows();
  Lock lock(t.mutex);
  Unlink(t, window);
  if (window->windowClass && window->windowClass->windows) --window->windowClass->windows;
  window->alive = false;
  // Cleared after WM_NCDESTROY, so a procedure can still find its object while handling that last
  // message.
  window->kitObjects.clear();
  window->children.clear();
  window->dialog.reset();
  if (window->surface) cairo_surface_destroy(window->surface);
  window->surface = nullptr;
}

// A top-level window's surface follows its size; its content is painted anew.
void FitSurface(HWND window) {
  // Children and special windows get no surface here. If the size is unchanged the surface and its
  // pixels are kept and nothing is invalidated.
  if ((window->style & WS_CHILD) || window->special) return;
  const int w = std::max<int>(1, window->rect.right - window->rect.left);
  const int h = std::max<int>(1, window->rect.bottom - window->rect.top);
  if (window->surface && cairo_image_surface_get_width(window->surface) == w &&
      cairo_image_surface_get_height(window->surface) == h)
    return;
  if (window->surface) cairo_surface_destroy(window->surface);
  window->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  InvalidateTree(window, true);
}

}  // namespace

// Registers the record under the lock, then sends WM_NCCREATE and WM_CREATE without it; either can
// refuse, and the half-made window is then destroyed and null returned. The handle is therefore
// already valid and listed while the handlers run.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  Table& t = Windows();
  HWND window;
  WNDPROC procedure;
  CREATESTRUCTW create;
  {
    Lock lock(t.mutex);
    auto windowClass = FindClass(t, className, instance);
    // The second search names no module, so a class registered by another module is accepted as
    // well.
    if (!windowClass) windowClass = FindClass(t, className, nullptr);
    if (!windowClass) return nullptr;
    // Null is not alive, so a child always needs a parent, while a top-level window may do
    // without.
    if ((style & WS_CHILD) && !Alive(parent)) return nullptr;
    if (parent && !Alive(parent)) return nullptr;
    // A child belongs to its parent's thread: its procedure must run there.
    if ((style & WS_CHILD) && !parent->special && parent->thread != std::this_thread::get_id()) return nullptr;
    window = NewWindow(t);
    window->windowClass = windowClass;
    ++windowClass->windows;
    window->procedure = windowClass->procedure;
    window->text = windowName ? windowName : L"";
    window->style = style;
    window->exStyle = exStyle;
    // The default in x also replaces y, and the default in width also replaces height, whatever
    // was passed for them.
    if (x == CW_USEDEFAULT) x = 100, y = 100;
    if (width == CW_USEDEFAULT) width = 400, height = 300;
    window->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    window->instance = instance;
    window->thread = std::this_thread::get_id();
    if (style & WS_CHILD) {
      window->parent = parent;
      // For a child the menu argument carries the control id.
      window->id = reinterpret_cast<UINT_PTR>(menu);
      parent->children.push_back(window);
    } else {
      // A top-level window is owned by the top-level window of the one given.
      window->owner = parent ? TopLevelOf(parent) : nullptr;
      if (window->owner && window->owner->special && window->owner != t.mainWindow) window->owner = nullptr;
      t.topLevel.push_back(window);
      FitSurface(window);
    }
    procedure = window->procedure;
    // The structure lives on this stack frame, so handlers may use it during the two creation
    // messages but must not keep its address.
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
  }
  CurrentQueue();  // the thread that owns windows has a queue
  const LPARAM cs = reinterpret_cast<LPARAM>(&create);
  // Zero from WM_NCCREATE refuses the window; DefWindowProcW answers TRUE for this reason.
  if (!procedure || !procedure(window, WM_NCCREATE, 0, cs)) {
    DestroyTree(window);
    return nullptr;
  }
  // Only -1 refuses here. If the window died meanwhile, Call gives 0 and the liveness check below
  // catches it.
  if (Call(window, WM_CREATE, 0, cs) == -1) {
    DestroyTree(window);
    return nullptr;
  }
  {
    Lock lock(t.mutex);
    if (!Alive(window)) return nullptr;
    if (window->style & WS_VISIBLE) InvalidateTree(window, true);
  }
  if (style & WS_CHILD) {
    // The parent gets WM_CREATE in the low word and the control id, cut to 16 bits, in the high
    // word.
    if (!(exStyle & WS_EX_NOPARENTNOTIFY))
      SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(
                                                           reinterpret_cast<UINT_PTR>(menu))),
                   reinterpret_cast<LPARAM>(window));
  } else if (style & WS_VISIBLE) {
    SetActiveWindow(window);
  }
  return window;
}

// Works only on the thread that made the window and refuses special windows. The return value says
// that destruction was carried out, not how the handlers answered.
BOOL DestroyWindow(HWND window) {
  {
    Lock lock(Windows().mutex);
    if (!Alive(window) || window->special) return FALSE;
    if (window->thread != std::this_thread::get_id()) return FALSE;
  }
  // Owned windows go first, as the system does.
  std::vector<HWND> owned;
  {
    Table& t = Windows();
    Lock lock(t.mutex);
    // Collected first and destroyed after the lock is released, since each destruction sends
    // messages and alters this list. Windows owned by those are reached through the recursive
    // call.
    for (HWND w : t.topLevel)
      if (w->owner == window) owned.push_back(w);
  }
  for (HWND w : owned) DestroyWindow(w);
  bool wasActive;
  HWND owner;
  {
    Lock lock(Windows().mutex);
    // Noted before DestroyTree, because activation is decided only after the window is gone.
    wasActive = CurrentQueue().active == window;
    owner = window->owner;
  }
  DestroyTree(window);
  if (wasActive) {
    bool ownerTakesOver;
    {
      Lock lock(Windows().mutex);
      CurrentQueue().active = nullptr;
      // The owner's own handlers may have run in between, so it is checked again; a special owner
      // or one of another thread is not activated.
      ownerTakesOver = Alive(owner) && !owner->special && owner->thread == std::this_thread::get_id();
    }
    // The owner is active again, and hears of it.
    if (ownerTakesOver) SetActiveWindow(owner);
  }
  return TRUE;
}

// Runs the procedure given, not the window's current one, so a procedure that replaced another can
// pass messages on to it.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!procedure) return 0;
  return procedure(window, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return 0;
  if (window->dialog && index >= 0) {
    // For dialogs a non-negative index is a byte offset. With 8-byte results, 0, 8 and 16 are
    // slots 0, 1 and 2, and 24 falls outside and reads as 0.
    const std::size_t slot = static_cast<std::size_t>(index) / sizeof(LRESULT);
    return slot < 3 ? window->dialogLongs[slot] : 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(window->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    default: return 0;
  }
}

// Answers with the previous value, so 0 may mean a refusal or simply that the old value was 0.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Lock lock(Windows().mutex);
  if (!Alive(window) || window->special) return 0;
  LONG_PTR old = 0;
  if (window->dialog && index >= 0) {
    const std::size_t slot = static_cast<std::size_t>(index) / sizeof(LRESULT);
    if (slot >= 3) return 0;
    old = window->dialogLongs[slot];
    window->dialogLongs[slot] = value;
    return old;
  }
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(window->procedure);
      // A null procedure is ignored, though the current one is still returned.
      if (value) window->procedure = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_ID:
      old = static_cast<LONG_PTR>(window->id);
      window->id = static_cast<UINT_PTR>(value);
      return old;
    case GWL_STYLE: {
      old = static_cast<LONG_PTR>(window->style);
      const bool wasVisible = window->style & WS_VISIBLE;
      window->style = static_cast<DWORD>(value);
      // Only a change of visibility marks the window for painting; no message is sent for a style
      // written this way.
      if (wasVisible != bool(window->style & WS_VISIBLE)) InvalidateTree(window, true);
      return old;
    }
    case GWL_EXSTYLE:
      old = static_cast<LONG_PTR>(window->exStyle);
      window->exStyle = static_cast<DWORD>(value);
      return old;
    case GWLP_USERDATA:
      old = window->userData;
      window->userData = value;
      return old;
    case GWLP_HWNDPARENT:
      old = reinterpret_cast<LONG_PTR>(window->owner);
      if (!(window->style & WS_CHILD)) window->owner = reinterpret_cast<HWND>(value);
      return old;
    default: return 0;
  }
}

// Narrowed to 32 bits: enough for styles, while pointer-sized values need the Ptr form.
LONG GetWindowLongW(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrW(window, index)); }
LONG SetWindowLongW(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(window, index, value));
}

// Both handles are set while the table is built, so they are read without the lock.
HWND GetDesktopWindow() { return Windows().desktop; }
HWND adsw_acadMainWnd() { return Windows().mainWindow; }

BOOL IsWindow(HWND window) {
  Lock lock(Windows().mutex);
  return Alive(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return FALSE;
  // A visible button in a hidden dialog counts as not visible. The walk ends at the top-level
  // window, so a hidden owner makes no difference.
  for (HWND w = window; w; w = (w->style & WS_CHILD) ? w->parent : nullptr)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsWindowEnabled(HWND window) {
  Lock lock(Windows().mutex);
  // Looks at the window's own flag alone; a disabled parent does not count.
  return Alive(window) && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND window, BOOL enable) {
  bool wasDisabled, changed;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return FALSE;
    wasDisabled = window->style & WS_DISABLED;
    // The two flags have opposite senses, so equal means a change: disabled and asked to enable,
    // or enabled and asked to disable.
    changed = wasDisabled == bool(enable);
    if (enable) window->style &= ~WS_DISABLED;
    else window->style |= WS_DISABLED;
    if (changed && !window->special) InvalidateTree(window, true);
  }
  if (changed && !enable) {
    // A disabled window loses the focus and the capture.
    if (GetFocus() == window) SetFocus(nullptr);
    if (GetCapture() == window) ReleaseCapture();
  }
  if (changed) SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  bool wasVisible, show, topLevel;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return FALSE;
    wasVisible = window->style & WS_VISIBLE;
    show = command != SW_HIDE;
    topLevel = !(window->style & WS_CHILD);
    // With nothing to change there is no message and no activation, even for SW_SHOW on a visible
    // window.
    if (wasVisible == show) return wasVisible ? TRUE : FALSE;
    if (show) window->style |= WS_VISIBLE;
    else window->style &= ~WS_VISIBLE;
    if (show) InvalidateTree(window, true);
    // What lay under a hidden child shows again.
    else if (!topLevel && window->parent) InvalidateTree(window->parent, true);
  }
  SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (!show) {
    // The focus may sit on a control inside the hidden window, so descendants are tested as well.
    if (GetFocus() == window || IsChild(window, GetFocus())) SetFocus(nullptr);
    if (GetCapture() == window) ReleaseCapture();
  }
  if (topLevel && show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) SetActiveWindow(window);
  return wasVisible ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return nullptr;
  return (window->style & WS_CHILD) ? window->parent : window->owner;
}

// Moves a child between parents; top-level windows and a null parent are refused. The rectangle is
// not converted, so a child at (10, 20) stands at (10, 20) in the new parent's client area.
HWND SetParent(HWND window, HWND parent) {
  Table& t = Windows();
  Lock lock(t.mutex);
  if (!Alive(window) || (parent && !Alive(parent)) || !(window->style & WS_CHILD) || !parent) return nullptr;
  HWND old = window->parent;
  std::erase(old->children, window);
  window->parent = parent;
  parent->children.push_back(window);
  InvalidateTree(parent, true);
  return old;
}

HWND GetWindow(HWND window, UINT relation) {
  Table& t = Windows();
  Lock lock(t.mutex);
  if (!Alive(window)) return nullptr;
  if (relation == GW_OWNER) return (window->style & WS_CHILD) ? nullptr : window->owner;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  const std::vector<HWND>& siblings =
      (window->style & WS_CHILD) && window->parent ? window->parent->children : t.topLevel;
  // Neighbours are taken in list order. Special windows are not in the top-level list, so for them
  // the search fails and the answer is null.
  auto it = std::find(siblings.begin(), siblings.end(), window);
  if (it == siblings.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetAncestor(HWND window, UINT flags) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return nullptr;
  // A top-level window answers with the desktop here, not with its owner.
  if (flags == GA_PARENT) return (window->style & WS_CHILD) ? window->parent : Windows().desktop;
  HWND root = TopLevelOf(window);
  // The climb stops below a special owner, so a dialog owned by the main window is its own root
  // owner.
  if (flags == GA_ROOTOWNER)
    while (root->owner && !root->owner->special) root = root->owner;
  return root;
}

BOOL IsChild(HWND parent, HWND window) {
  Lock lock(Windows().mutex);
  if (!Alive(parent) || !Alive(window)) return FALSE;
  // Any depth counts, ownership does not, and a window is not its own child.
  for (HWND w = window; w && (w->style & WS_CHILD); w = w->parent)
    if (w->parent == parent) return TRUE;
  return FALSE;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  std::thread::id thread;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return 0;
    thread = window->thread;
  }
  // There is one process, with the fixed id 1. It is filled in even if the thread turns out to
  // have no queue and 0 is returned.
  if (processId) *processId = 1;
  if (auto queue = QueueOf(thread)) return queue->threadId;
  return 0;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Lock lock(Windows().mutex);
  if (!rect || !Alive(window)) return FALSE;
  *rect = window->rect;
  // Children are converted to screen coordinates; top-level rectangles are stored that way
  // already.
  if ((window->style & WS_CHILD) && window->parent) {
    const POINT o = ClientOriginOf(window->parent);
    rect->left += o.x;
    rect->right += o.x;
    rect->top += o.y;
    rect->bottom += o.y;
  }
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Lock lock(Windows().mutex);
  if (!rect || !Alive(window)) return FALSE;
  *rect = ClientRectOf(window);
  return TRUE;
}

// Changes the rectangle and order under the lock, then shows or hides, then sends WM_MOVE and
// WM_SIZE, each only if that value really changed.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  bool moved = false, sized = false, show = false, hide = false;
  {
    Table& t = Windows();
    Lock lock(t.mutex);
    // The desktop cannot be moved.
    if (!Alive(window) || window == t.desktop) return FALSE;
    RECT& r = window->rect;
    const RECT before = r;
    if (!(flags & SWP_NOMOVE)) {
      // The size is taken before the rectangle is overwritten: {10, 10, 110, 60} moved to (50, 20)
      // becomes {50, 20, 150, 70}.
      const LONG w = r.right - r.left, h = r.bottom - r.top;
      r = {x, y, x + w, y + h};
    }
    if (!(flags & SWP_NOSIZE)) {
      // Comes after the move, so the far edges are measured from the new corner.
      r.right = r.left + std::max(0, cx);
      r.bottom = r.top + std::max(0, cy);
    }
    moved = r.left != before.left || r.top != before.top;
    // Widths and heights are compared, not edges, because a plain move shifts right and bottom
    // too.
    sized = (r.right - r.left) != (before.right - before.left) || (r.bottom - r.top) != (before.bottom - before.top);
    if (!(flags & SWP_NOZORDER) && (window->style & WS_CHILD) && window->parent) {
      auto& siblings = window->parent->children;
      // Only children are reordered, and only to the front or the back; other values of
      // insertAfter leave the order alone. The front of the list is the top, as Under tests it
      // first.
      if (insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM) {
        std::erase(siblings, window);
        if (insertAfter == HWND_TOP) siblings.insert(siblings.begin(), window);
        else siblings.push_back(window);
      }
    }
    // The style bit is left as it is for ordinary windows, since ShowWindow would otherwise see no
    // change and return without its messages.
    show = (flags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE);
    hide = (flags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE);
    // Special windows take the new rectangle and visibility but get no surface, painting or
    // messages.
    if (window->special) {
      if (show) window->style |= WS_VISIBLE;
      if (hide) window->style &= ~WS_VISIBLE;
      return TRUE;
    }
    if (sized) FitSurface(window);
    if ((moved || sized) && !(flags & SWP_NOREDRAW)) {
      InvalidateTree(window, true);
      if ((window->style & WS_CHILD) && window->parent) InvalidateTree(window->parent, true);
    }
  }
  if (show) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (hide) ShowWindow(window, SW_HIDE);
  if (moved) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT p{r.left, r.top};
    // WM_MOVE gives a child's position in its parent's client area. Each coordinate is cut to 16
    // bits, so -5 travels as 65531 and must be read back as a signed word.
    if (HWND parent = GetAncestor(window, GA_PARENT); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
      ScreenToClient(parent, &p);
    SendMessageW(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }
  if (sized) {
    RECT c{};
    GetClientRect(window, &c);
    SendMessageW(window, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
  }
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // SWP_NOZORDER keeps a child's place among its siblings, which the null insertAfter is not meant
  // to change.
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Lock lock(Windows().mutex);
  if (!point || !Alive(window)) return FALSE;
  const POINT o = ClientOriginOf(window);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Lock lock(Windows().mutex);
  if (!point || !Alive(window)) return FALSE;
  const POINT o = ClientOriginOf(window);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// Null and the desktop both stand for screen coordinates. From an origin of (103, 53) to one of
// (100, 40) the shift is (3, 13), so (10, 10) becomes (13, 23). The result packs the shift, so 0
// can also mean equal origins and not just a dead window.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  Lock lock(Windows().mutex);
  POINT a{0, 0}, b{0, 0};
  if (from && from != Windows().desktop) {
    if (!Alive(from)) return 0;
    a = ClientOriginOf(from);
  }
  if (to && to != Windows().desktop) {
    if (!Alive(to)) return 0;
    b = ClientOriginOf(to);
  }
  const LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace {

// Right and bottom are excluded, so windows side by side never share a pixel: 0 to 10 contains 9
// but not 10.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The deepest visible window of the tree under the screen point (the table locked).
HWND Under(HWND window, POINT screen) {
  // The first match in list order wins where siblings overlap, and the search then goes down into
  // that child alone.
  for (HWND child : window->children) {
    if (!(child->style & WS_VISIBLE)) continue;
    RECT r = child->rect;
    const POINT o = ClientOriginOf(window);
    r.left += o.x;
    r.right += o.x;
    r.top += o.y;
    r.bottom += o.y;
    // A group box or frame lets the window behind it take the mouse, as the
    // system's hit test does for them.
    if (Contains(r, screen) && ControlKind(child) != L"frame" && ControlKind(child) != L"group")
      return Under(child, screen);
  }
  // No child took the point, so it belongs to this window.
  return window;
}

}  // namespace

HWND WindowFromPoint(POINT screenPoint) {
  Table& t = Windows();
  Lock lock(t.mutex);
  // Walked backwards, so of two overlapping windows the one created later is found. The main
  // window and the desktop are not in this list and serve as the fallback.
  for (auto it = t.topLevel.rbegin(); it != t.topLevel.rend(); ++it) {
    HWND w = *it;
    if ((w->style & WS_VISIBLE) && Contains(w->rect, screenPoint)) return Under(w, screenPoint);
  }
  return Contains(t.mainWindow->rect, screenPoint) ? t.mainWindow : t.desktop;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Lock lock(Windows().mutex);
  if (!Alive(parent)) return nullptr;
  const RECT client = ClientRectOf(parent);
  if (!Contains(client, clientPoint)) return nullptr;
  // Looks one level deep and, unlike WindowFromPoint, also finds hidden children and group boxes.
  // Child rectangles are already in the parent's client coordinates.
  for (HWND child : parent->children)
    if (Contains(child->rect, clientPoint)) return child;
  return parent;
}

BOOL SetWindowTextW(HWND window, const wchar_t* text) {
  // Sent as a message so that the window's own procedure can handle the text; null is passed on as
  // an empty string.
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, wchar_t* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Leaves an empty string if the procedure writes nothing.
  buffer[0] = 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) { return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)); }

// Default handling for messages a procedure passes on. Stored state is read and written under the
// lock, which is released before drawing, closing or sending.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return 0;  // a null window: the procedure machinery is there, nothing to do
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      Lock lock(Windows().mutex);
      if (Alive(window) && create && create->lpszName) window->text = create->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      Lock lock(Windows().mutex);
      if (!Alive(window)) return FALSE;
      window->text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      return TRUE;
    }
    case WM_GETTEXT: {
      Lock lock(Windows().mutex);
      auto* buffer = reinterpret_cast<wchar_t*>(lParam);
      if (!Alive(window) || !buffer || wParam == 0) return 0;
      // The size includes the terminator: 5 for "Desktop" copies "Desk" and returns 4. A size of 0
      // is refused above because the subtraction would wrap.
      const std::size_t n = std::min<std::size_t>(window->text.size(), wParam - 1);
      std::copy_n(window->text.begin(), n, buffer);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      Lock lock(Windows().mutex);
      return Alive(window) ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_SETFONT: {
      Lock lock(Windows().mutex);
      if (Alive(window)) window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    }
    case WM_GETFONT: {
      Lock lock(Windows().mutex);
      return Alive(window) ? reinterpret_cast<LRESULT>(window->font) : 0;
    }
    case WM_SETICON: {
      Lock lock(Windows().mutex);
      if (!Alive(window)) return 0;
      // Anything but ICON_BIG means the small icon. The previous handle is returned to the sender
      // and is not destroyed here.
      HICON& slot = wParam == ICON_BIG ? window->bigIcon : window->smallIcon;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: {
      Lock lock(Windows().mutex);
      if (!Alive(window)) return 0;
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->bigIcon : window->smallIcon);
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved for the system and masked off. Closing
      // goes through WM_CLOSE, so the window's procedure can still decline.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush;
      {
        Lock lock(Windows().mutex);
        if (!Alive(window) || !window->windowClass) return 0;
        brush = window->windowClass->background;
      }
      // Zero reports that the background was not erased.
      if (!brush) return 0;
      RECT r{};
      GetClientRect(window, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // By the Win32 contract this pair marks the window as painted even when nothing is drawn in
      // between.
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_SETCURSOR: {
      HCURSOR cursor;
      {
        Lock lock(Windows().mutex);
        if (!Alive(window) || !window->windowClass) return FALSE;
        cursor = window->windowClass->cursor;
      }
      // The low word holds the hit-test code; the class cursor applies to the client area alone.
      // FALSE tells the sender that no cursor was set.
      if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edit fields and lists use the window colours, the rest the button colours. The text
      // background and the returned brush share one colour, so text does not stand out in a box.
      const bool edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(edit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
      SetBkColor(dc, GetSysColor(edit ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(edit ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
      return 0;
    default:
      return 0;
  }
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx, rect->right += dx, rect->top += dy, rect->bottom += dy;
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Each side moves, so the width grows by twice dx: {10, 10, 20, 20} with 2 and 3 becomes {8, 7,
  // 22, 23}. Negative amounts shrink it.
  rect->left -= dx, rect->right += dx, rect->top -= dy, rect->bottom += dy;
  return TRUE;
}

// Null and inverted rectangles count as empty too.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // Built in a local first, so the output may be one of the inputs. Rectangles that merely touch
  // have no overlap, and the output is then zeroed.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *out = {};
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // An empty rectangle is ignored, so its position does not stretch the result. If both are empty
  // the output is a copy of b and the result is FALSE.
  if (IsRectEmpty(a)) *out = *b;
  else if (IsRectEmpty(b)) *out = *a;
  else
    *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  return !IsRectEmpty(out);
}

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b; }

BOOL CopyRect(RECT* out, const RECT* rect) {
  if (!out || !rect) return FALSE;
  *out = *rect;
  return TRUE;
}

namespace win {

void SetDesktopSize(int width, int height) {
  Lock lock(Windows().mutex);
  // Changes the stored size only; no window is moved or told.
  Windows().desktop->rect = {0, 0, width, height};
}

// Makes a record with no class that is not entered in the top-level list, so enumeration and
// WindowFromPoint do not find it.
HWND CreateStandInWindow(const std::wstring& name, const RECT& rect) {
  Table& t = Windows();
  Lock lock(t.mutex);
  HWND w = NewWindow(t);
  w->special = true;
  w->text = name;
  w->rect = rect;
  w->style = WS_POPUP;
  return w;
}

void DestroyStandInWindow(HWND window) {
  Table& t = Windows();
  Lock lock(t.mutex);
  // Ordinary windows are left alone, as they need the messages and clean-up of DestroyWindow, and
  // so are the two built-in ones.
  if (!Alive(window) || window == t.desktop || window == t.mainWindow || !window->special) return;
  window->alive = false;
}

std::wstring WindowName(HWND window) { return WindowText(window); }

std::wstring WindowText(HWND window) {
  Lock lock(Windows().mutex);
  return Alive(window) ? window->text : std::wstring();
}

std::wstring WindowClassName(HWND window) {
  Lock lock(Windows().mutex);
  return Alive(window) && window->windowClass ? window->windowClass->name : std::wstring();
}

std::vector<HWND> TopLevelWindows() {
  Lock lock(Windows().mutex);
  // A copy, so the caller can loop over it while windows come and go; a handle in it may be dead
  // by the time it is used.
  return Windows().topLevel;
}

std::vector<HWND> ChildWindows(HWND parent) {
  Lock lock(Windows().mutex);
  return Alive(parent) ? parent->children : std::vector<HWND>();
}

std::size_t LiveWindowCount() {
  Table& t = Windows();
  Lock lock(t.mutex);
  std::size_t n = 0;
  // Children are counted as well as top-level windows; special windows are not.
  for (const auto& w : t.windows) n += w->alive && !w->special;
  return n;
}

}  // namespace win

namespace win::kit {
namespace {
// One slot per thread, so windows being created on different threads do not pick up each other's
// objects.
thread_local void* g_creating = nullptr;
thread_local void* g_next = nullptr;
}

void SetNextObject(void* object) { g_next = object; }
// Taking empties the slot, so an object is handed over once and a second call gets null.
void* TakeNextObject() { return std::exchange(g_next, nullptr); }

// Holds one object per procedure, so several procedures layered on one window each keep their own.
// Attaching again replaces the pointer without deleting the old object.
void AttachObject(HWND window, WNDPROC procedure, void* object) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return;
  for (auto& entry : window->kitObjects)
    if (entry.first == procedure) {
      entry.second = object;
      return;
    }
  window->kitObjects.emplace_back(procedure, object);
}

void* FindObject(HWND window, WNDPROC procedure) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) {
    // A window in its last messages (WM_NCDESTROY runs before it is marked dead).
    return nullptr;
  }
  for (const auto& entry : window->kitObjects)
    if (entry.first == procedure) return entry.second;
  return nullptr;
}

void DetachObject(HWND window, WNDPROC procedure) {
  Lock lock(Windows().mutex);
  // Tests membership in the table, not liveness, so it can also be called for a window already
  // marked dead.
  if (window && Windows().known.count(window))
    std::erase_if(window->kitObjects, [&](const auto& e) { return e.first == procedure; });
}

void SetCreatingObject(void* object) { g_creating = object; }
void* TakeCreatingObject() { return std::exchange(g_creating, nullptr); }
// Leaves the object in place for a later TakeCreatingObject.
void* PeekCreatingObject() { return g_creating; }

}  // namespace win::kit
