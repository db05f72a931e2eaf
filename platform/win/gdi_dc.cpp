/*
 * Creates device contexts and keeps their state: the selected objects, colours, modes and the
 * cairo context they draw with. A memory context draws on its selected bitmap and gets a new cairo
 * context whenever that changes, while a surface context stays on the surface it was made for.
 * Selections are counted on the objects and a bitmap also records its context, so SelectObject and
 * DeleteDC must keep both in step with the handles stored here.
 */
#include "platform/win/gdi_dc.h"

#include "platform/win/gdi_internal.h"
#include "platform/win/window.h"

namespace {

using win::gdi::As;

// Moves a selection from `previous` to `next`.
void Reselect(HGDIOBJ previous, HGDIOBJ next) {
  // Counting up before down means that selecting the current object again never drops its count to
  // zero in between. Either side may be null.
  if (auto* n = win::gdi::Find(next)) ++n->selections;
  if (auto* p = win::gdi::Find(previous)) --p->selections;
}

HDC__* NewContext(UINT kind) {
  auto* dc = new HDC__(kind);
  dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  // The defaults are counted like later selections, which lets DeleteDC release whatever is
  // selected without telling them apart.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(dc->brush), static_cast<HGDIOBJ>(dc->pen), static_cast<HGDIOBJ>(dc->font),
                    static_cast<HGDIOBJ>(dc->palette)})
    Reselect(nullptr, o);
  return dc;
}

}  // namespace

HDC__::~HDC__() {
  if (cr) cairo_destroy(cr);
  if (target) cairo_surface_destroy(target);
}

namespace win::gdi {

// The caller must hold its own reference to `surface`, because the old target is released before
// the new one is taken. All state set on the old cairo context is lost.
void AttachTarget(HDC__* dc, cairo_surface_t* surface, POINT origin, const RECT* clip) {
  if (dc->cr) cairo_destroy(dc->cr);
  if (dc->target) cairo_surface_destroy(dc->target);
  dc->target = cairo_surface_reference(surface);
  dc->cr = cairo_create(surface);
  dc->origin = origin;
  if (clip) {
    // Set before the translation, since `clip` is in surface pixels. With origin (10, 20), logical
    // (0, 0) then lands on pixel (10, 20) while the clip stays where it was.
    cairo_rectangle(dc->cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(dc->cr);
  }
  cairo_translate(dc->cr, origin.x, origin.y);
}

}  // namespace win::gdi

HDC CreateCompatibleDC(HDC) {
  HDC__* dc = NewContext(OBJ_MEMDC);
  // A memory context starts on the shared stock bitmap, so it can be drawn on before a bitmap is
  // selected.
  dc->bitmap = win::gdi::StockBitmap();
  win::gdi::AttachTarget(dc, win::BitmapSurface(dc->bitmap), {0, 0}, nullptr);
  win::gdi::Register(dc);
  return dc;
}

BOOL DeleteDC(HDC dc) {
  auto* d = As<HDC__>(dc);
  // Nothing is released unless the context could be unregistered, so a failed call leaves it
  // usable.
  if (!d || !win::gdi::Unregister(d)) return FALSE;
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(d->brush), static_cast<HGDIOBJ>(d->pen), static_cast<HGDIOBJ>(d->font),
                    static_cast<HGDIOBJ>(d->palette)})
    Reselect(o, nullptr);
  // Frees the bitmap to be selected into another context.
  if (auto* b = As<HBITMAP__>(d->bitmap); b && b->selectedInto == dc) b->selectedInto = nullptr;
  delete d;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto* d = As<HDC__>(dc);
  win::gdi::Object* o = win::gdi::Find(object);
  if (!d || !o) return nullptr;
  HGDIOBJ previous = nullptr;
  switch (o->kind) {
    case OBJ_BRUSH:
      previous = d->brush;
      d->brush = static_cast<HBRUSH>(object);
      break;
    case OBJ_PEN:
      previous = d->pen;
      d->pen = static_cast<HPEN>(object);
      break;
    case OBJ_FONT:
      previous = d->font;
      d->font = static_cast<HFONT>(object);
      break;
    case OBJ_BITMAP: {
      auto* b = static_cast<HBITMAP__*>(o);
      if (!d->memory()) return nullptr;
      // A bitmap belongs to one context at a time, though selecting it again into the same one is
      // fine. The stock bitmap is exempt because new memory contexts share it.
      if (!b->stock && b->selectedInto && b->selectedInto != dc) return nullptr;
      previous = d->bitmap;
      // The old claim is cleared before the new one is set; the other order would leave a
      // reselected bitmap unclaimed.
      if (auto* old = As<HBITMAP__>(previous); old && old->selectedInto == dc) old->selectedInto = nullptr;
      if (!b->stock) b->selectedInto = dc;
      d->bitmap = static_cast<HBITMAP>(object);
      win::gdi::AttachTarget(d, b->surface, {0, 0}, nullptr);
      break;
    }
    default:
      return nullptr;  // palettes go through SelectPalette; contexts cannot be selected
  }
  // Reached only after a successful switch, so refused selections leave the counts alone.
  Reselect(previous, object);
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  auto* d = As<HDC__>(dc);
  if (!d) return nullptr;
  switch (kind) {
    case OBJ_BRUSH: return d->brush;
    case OBJ_PEN: return d->pen;
    case OBJ_FONT: return d->font;
    case OBJ_BITMAP: return d->bitmap;
    case OBJ_PAL: return d->palette;
    default: return nullptr;
  }
}

namespace {

// Sets one member of the context's state and answers the previous value;
// `bad` for a bad context.
template <class T>
T Exchange(HDC dc, T HDC__::*member, T value, T bad) {
  auto* d = As<HDC__>(dc);
  if (!d) return bad;
  T previous = d->*member;
  d->*member = value;
  return previous;
}

template <class T>
T Read(HDC dc, T HDC__::*member, T bad) {
  auto* d = As<HDC__>(dc);
  return d ? d->*member : bad;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  // Keeping the low 24 bits also means that a stored colour can never equal CLR_INVALID, the
  // failure answer.
  return Exchange(dc, &HDC__::textColor, color & 0x00FFFFFFu, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Read(dc, &HDC__::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return Exchange(dc, &HDC__::bkColor, color & 0x00FFFFFFu, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &HDC__::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  // Unknown modes are refused before the state changes, and 0 is no valid mode, so it can signal
  // failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(dc, &HDC__::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read(dc, &HDC__::bkMode, 0); }

int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(dc, &HDC__::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC dc) { return Read(dc, &HDC__::stretchMode, 0); }

int GetDeviceCaps(HDC dc, int index) {
  if (!As<HDC__>(dc)) return 0;
  RECT desktop;
  // The size is that of the desktop window for every context, memory contexts included.
  GetWindowRect(GetDesktopWindow(), &desktop);
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return desktop.right - desktop.left;
    case VERTRES: return desktop.bottom - desktop.top;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | (win::IsPaletteDevice() ? RC_PALETTE : 0);
    // Follows the same test as SIZEPALETTE below, so the two answers agree.
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return win::IsPaletteDevice() ? 256 : 0;
    default: return 0;
  }
}

namespace win {

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip) {
  // Cairo reports failed creation through a non-null surface in an error state, so the null test
  // alone would not catch it.
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  HDC__* dc = NewContext(OBJ_DC);
  gdi::AttachTarget(dc, surface, origin, &clip);
  gdi::Register(dc);
  return dc;
}

void DeleteSurfaceDC(HDC dc) { DeleteDC(dc); }

cairo_t* DcContext(HDC dc) {
  auto* d = gdi::As<HDC__>(dc);
  return d ? d->cr : nullptr;
}

}  // namespace win
