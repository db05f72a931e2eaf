/*
 * Creates brushes and paints rectangles with them. A brush turns itself into a cairo source, solid
 * or tiled, and the fill helpers wrap that in a save and restore so the context's own cairo state
 * survives. ResolveBrush comes first, as it turns small system colour values into real brushes.
 */
#include "platform/win/gdi_brush.h"

#include "platform/win/gdi_internal.h"

HBRUSH__::~HBRUSH__() {
  if (pattern) cairo_surface_destroy(pattern);
}

// False tells the caller to paint nothing, which is how a null brush works.
bool HBRUSH__::SetSource(cairo_t* cr) const {
  if (log.lbStyle == BS_NULL) return false;
  if (log.lbStyle == BS_PATTERN && pattern) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(pattern);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the pattern.
    cairo_pattern_destroy(p);
    return true;
  }
  win::gdi::SetSourceColor(cr, log.lbColor);
  return true;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = new HBRUSH__;
  b->log = {BS_SOLID, color & 0x00FFFFFFu, 0};
  win::gdi::Register(b);
  return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto* source = win::gdi::As<HBITMAP__>(bitmap);
  if (!source || !source->surface) return nullptr;
  cairo_surface_t* copy = win::gdi::CopyImage(source->surface, 0, 0, cairo_image_surface_get_width(source->surface),
                                              cairo_image_surface_get_height(source->surface));
  if (!copy) return nullptr;
  auto* b = new HBRUSH__;
  b->pattern = copy;
  b->log = {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(b->pattern)};
  win::gdi::Register(b);
  return b;
}

namespace win::gdi {

HBRUSH__* ResolveBrush(HBRUSH brush) {
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  // A handle may be a system colour index plus one: the value 16 stands for index 15. The offset
  // keeps index 0 distinct from a null handle.
  if (value >= 1 && value <= static_cast<ULONG_PTR>(COLOR_MENUBAR) + 1)
    return As<HBRUSH__>(GetSysColorBrush(static_cast<int>(value) - 1));
  return As<HBRUSH__>(brush);
}

void FillWithBrush(HDC__* dc, const HBRUSH__* brush, double x, double y, double w, double h) {
  if (!dc->cr || !brush || w <= 0 || h <= 0) return;
  cairo_t* cr = dc->cr;
  cairo_save(cr);
  if (brush->SetSource(cr)) {
    // Replaces the pixels, alpha included, so transparent parts of a pattern do not let the old
    // content through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void FillWithColor(HDC__* dc, COLORREF color, double x, double y, double w, double h) {
  if (!dc->cr || w <= 0 || h <= 0) return;
  cairo_t* cr = dc->cr;
  cairo_save(cr);
  SetSourceColor(cr, color);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace win::gdi
