// Painting: each top-level window keeps one ARGB32 cairo image surface of its
// whole window; its children paint into it through contexts whose origin is
// their client origin and whose clip is their client area within every
// ancestor's. A window that needs painting gets WM_PAINT once its thread has
// nothing else to do (or at once with UpdateWindow / RDW_UPDATENOW); a parent
// is painted before its children, and since a parent paints over them,
// invalidating it invalidates them too.

#include <cmath>
#include <string>

#include "platform/rx/utf8.h"
#include "platform/win/dialog_driver.h"
#include "platform/win/gdi.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "platform/win/window_internal.h"

using namespace win::detail;

namespace {

struct Placement {
  cairo_surface_t* surface = nullptr;
  POINT origin;  // of the area on the surface
  RECT clip;     // surface pixels
  bool clipChildren = false;
  std::vector<RECT> children;  // surface pixels, to leave out with WS_CLIPCHILDREN
};

RECT Offset(RECT r, LONG dx, LONG dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

// Where the window's client area (or whole window) lies on its top-level
// window's surface (the table locked).
bool Place(HWND window, bool whole, Placement& p) {
  if (!Alive(window) || window->special) return false;
  HWND top = TopLevelOf(window);
  if (!top->surface) return false;
  const POINT topOrigin{top->rect.left, top->rect.top};
  const POINT client = ClientOriginOf(window);
  RECT area;
  if (whole) {
    RECT wr = window->rect;
    if ((window->style & WS_CHILD) && window->parent) {
      const POINT o = ClientOriginOf(window->parent);
      OffsetRect(&wr, o.x, o.y);
    }
    p.origin = {wr.left - topOrigin.x, wr.top - topOrigin.y};
    area = Offset(wr, -topOrigin.x, -topOrigin.y);
  } else {
    p.origin = {client.x - topOrigin.x, client.y - topOrigin.y};
    area = Offset(ClientRectOf(window), p.origin.x, p.origin.y);
  }
  for (HWND a = window; (a->style & WS_CHILD) && a->parent; a = a->parent) {
    HWND parent = a->parent;
    const POINT o = ClientOriginOf(parent);
    RECT parentClient = Offset(ClientRectOf(parent), o.x - topOrigin.x, o.y - topOrigin.y);
    IntersectRect(&area, &area, &parentClient);
  }
  p.clip = area;
  p.surface = top->surface;
  p.clipChildren = !whole && (window->style & WS_CLIPCHILDREN);
  if (p.clipChildren)
    for (HWND child : window->children)
      if (child->style & WS_VISIBLE) p.children.push_back(Offset(child->rect, p.origin.x, p.origin.y));
  return true;
}

HDC MakeDC(HWND window, bool whole) {
  Placement p;
  {
    Lock lock(Windows().mutex);
    if (!Place(window, whole, p)) return nullptr;
  }
  HDC dc = win::CreateSurfaceDC(p.surface, p.origin, p.clip);
  if (dc && p.clipChildren && !p.children.empty()) {
    if (cairo_t* cr = win::DcContext(dc)) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_rectangle(cr, p.clip.left - p.origin.x, p.clip.top - p.origin.y, p.clip.right - p.clip.left,
                      p.clip.bottom - p.clip.top);
      for (const RECT& c : p.children)
        cairo_rectangle(cr, c.left - p.origin.x, c.top - p.origin.y, c.right - c.left, c.bottom - c.top);
      cairo_clip(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
  }
  return dc;
}

// The frame of a child with a border, drawn after its client area.
void PaintChildBorder(HWND window) {
  DWORD style, exStyle;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window) || !(window->style & WS_CHILD)) return;
    style = window->style;
    exStyle = window->exStyle;
  }
  if (!(style & WS_BORDER) && !(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) return;
  HDC dc = MakeDC(window, true);
  if (!dc) return;
  RECT r{};
  GetWindowRect(window, &r);
  OffsetRect(&r, -r.left, -r.top);
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  else if (exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (style & WS_BORDER) FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  win::DeleteSurfaceDC(dc);
}

void CollectInvalid(HWND window, std::vector<HWND>& out) {
  if (!(window->style & WS_VISIBLE)) return;
  if (window->invalid) out.push_back(window);
  for (HWND child : window->children) CollectInvalid(child, out);
}

// The non-client part of a top-level window: its frame and caption.
void PaintFrame(HWND window, cairo_t* cr) {
  RECT frame, rect;
  DWORD style, exStyle;
  std::wstring caption;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return;
    frame = FrameOf(window);
    rect = window->rect;
    style = window->style;
    exStyle = window->exStyle;
    caption = window->text;
  }
  const double w = rect.right - rect.left, h = rect.bottom - rect.top;
  auto rgb = [&](int index) {
    const COLORREF c = GetSysColor(index);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  };
  const bool hasFrame = frame.left > 0 || frame.top > 0;
  if (!hasFrame) return;
  // The border: a dark outline around the face colour.
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_rectangle(cr, frame.left, frame.top, w - frame.left - frame.right, h - frame.top - frame.bottom);
  rgb(COLOR_BTNFACE);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1);
  rgb(COLOR_3DDKSHADOW);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  if ((style & WS_CAPTION) != WS_CAPTION) return;
  const int edge = frame.left;
  const double captionHeight = frame.top - edge;
  rgb(COLOR_ACTIVECAPTION);
  cairo_rectangle(cr, edge, edge, w - 2 * edge, captionHeight);
  cairo_fill(cr);
  rgb(COLOR_CAPTIONTEXT);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, (exStyle & WS_EX_TOOLWINDOW) ? 11 : 12);
  cairo_move_to(cr, edge + 6, edge + captionHeight / 2 + 4);
  cairo_show_text(cr, Utf8FromWide(caption).c_str());
  if (style & WS_SYSMENU) {
    // The close box.
    const double s = captionHeight - 8, x = w - edge - s - 4, y = edge + 4;
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x + 3, y + 3);
    cairo_line_to(cr, x + s - 3, y + s - 3);
    cairo_move_to(cr, x + s - 3, y + 3);
    cairo_line_to(cr, x + 3, y + s - 3);
    cairo_stroke(cr);
  }
}

}  // namespace

namespace win::detail {

void PaintTree(HWND window) {
  std::vector<HWND> order;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return;
    // A window is painted only while it shows: a dialog's controls get no
    // paint before the dialog itself is shown.
    for (HWND a = window; a; a = (a->style & WS_CHILD) ? a->parent : nullptr)
      if (!(a->style & WS_VISIBLE)) return;
    CollectInvalid(window, order);
  }
  for (HWND w : order) {
    {
      Lock lock(Windows().mutex);
      if (!Alive(w) || !w->invalid) continue;
    }
    SendMessageW(w, WM_PAINT, 0, 0);
    {
      Lock lock(Windows().mutex);
      if (Alive(w)) w->invalid = w->erase = false;
    }
    PaintChildBorder(w);
  }
}

void PaintPending() {
  std::vector<HWND> tops;
  {
    Lock lock(Windows().mutex);
    const std::thread::id self = std::this_thread::get_id();
    for (HWND top : Windows().topLevel)
      if (top->thread == self) tops.push_back(top);
  }
  for (HWND top : tops) PaintTree(top);
}

}  // namespace win::detail

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  Table& t = Windows();
  Lock lock(t.mutex);
  if (!window) {
    const std::thread::id self = std::this_thread::get_id();
    for (HWND top : t.topLevel)
      if (top->thread == self) InvalidateTree(top, erase);
    return TRUE;
  }
  if (!Alive(window) || window->special) return FALSE;
  InvalidateTree(window, erase);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return FALSE;
  window->invalid = window->erase = false;
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  if (!IsWindow(window)) return FALSE;
  PaintTree(window);
  return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, void*, UINT flags) {
  if (!window) window = nullptr;
  if (window && !IsWindow(window)) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(window, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  if (flags & RDW_VALIDATE) ValidateRect(window, rect);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    if (window) PaintTree(window);
    else PaintPending();
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  Lock lock(Windows().mutex);
  if (!Alive(window)) return FALSE;
  if (rect) *rect = window->invalid ? window->update : RECT{};
  return window->invalid ? TRUE : FALSE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  bool erase;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return nullptr;
    erase = window->erase;
    paint->rcPaint = window->invalid ? window->update : ClientRectOf(window);
    window->invalid = window->erase = false;
  }
  paint->hdc = MakeDC(window, false);
  paint->fErase = FALSE;
  if (erase && paint->hdc) {
    if (!SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0)) paint->fErase = TRUE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) win::DeleteSurfaceDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND window) { return MakeDC(window, false); }
HDC GetWindowDC(HWND window) { return MakeDC(window, true); }

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  win::DeleteSurfaceDC(dc);
  return 1;
}

namespace win {

bool SaveWindowPicture(HWND window, const std::wstring& path, std::wstring& error) {
  {
    Lock lock(Windows().mutex);
    if (!Alive(window) || window->special) {
      error = L"no such window";
      return false;
    }
    window = TopLevelOf(window);
  }
  PaintTree(window);
  std::vector<HWND> owned;
  cairo_surface_t* picture;
  {
    Lock lock(Windows().mutex);
    if (!window->surface) {
      error = L"the window has no surface";
      return false;
    }
    const int w = cairo_image_surface_get_width(window->surface), h = cairo_image_surface_get_height(window->surface);
    // A screen has no alpha: what a window holds shows as its colour
    // channels over black, as a 32-bit bitmap copied to the screen does.
    picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, window->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (HWND top : Windows().topLevel)
      if (top->owner == window && (top->style & WS_VISIBLE) && top->surface) owned.push_back(top);
  }
  cairo_t* cr = cairo_create(picture);
  PaintFrame(window, cr);
  // Windows it owns that lie over it (a popup) show in the picture too.
  for (HWND top : owned) {
    PaintTree(top);
    Lock lock(Windows().mutex);
    if (!Alive(top) || !top->surface) continue;
    cairo_set_source_surface(cr, top->surface, top->rect.left - window->rect.left, top->rect.top - window->rect.top);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(picture, Utf8FromWide(path).c_str());
  cairo_surface_destroy(picture);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = L"cannot write " + path + L": " + WideFromUtf8(cairo_status_to_string(status));
    return false;
  }
  return true;
}

}  // namespace win
