/*
 * Draws filled and outlined rectangles, polygons and lines on a device context's cairo context.
 * Each call turns its handles into objects and gives up when one it needs is missing, then fills
 * with a brush or passes edges to PixelLine in the selected pen. With a one-pixel pen PixelLine
 * leaves out the end pixel, so edges joined end to end do not draw their corner twice. MoveToEx
 * and LineTo keep the current position in the device context, so the order of calls matters.
 */
#include "platform/win/gdi_shapes.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/gdi_internal.h"

namespace {

using win::gdi::As;

// Null both for a missing pen and for PS_NULL, so callers need one test for "no outline".
const HPEN__* PenOf(const HDC__* d) {
  const HPEN__* p = As<HPEN__>(d->pen);
  return p && p->log.lopnStyle != PS_NULL ? p : nullptr;
}

int PenWidth(const HPEN__* p) { return std::max(1, static_cast<int>(p->log.lopnWidth.x)); }

// Whether the n-th pixel of a line is drawn in the pen's style.
bool OnDash(UINT style, int n) {
  if (style == PS_DOT) return n % 2 == 0;
  // Six pixels on, two off: 0 to 5 are drawn, 6 and 7 skipped, and 8 starts the next dash.
  if (style == PS_DASH) return n % 8 < 6;
  return true;
}

// The pixels of a line from (x0, y0) to (x1, y1), the last one left out.
void PixelLine(HDC__* d, const HPEN__* pen, int x0, int y0, int x1, int y1) {
  cairo_t* cr = d->cr;
  const int width = PenWidth(pen);
  // Only one-pixel lines are walked pixel by pixel with the dash pattern; a wider line is stroked
  // solid.
  if (width > 1) {
    cairo_save(cr);
    win::gdi::SetSourceColor(cr, pen->log.lopnColor);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
    cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    return;
  }
  cairo_save(cr);
  win::gdi::SetSourceColor(cr, pen->log.lopnColor);
  // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1) error
  // starts at 3 - 1 = 2, the pixels drawn are (0, 0), (1, 0) and (2, 1), and the loop stops at (3,
  // 1) without drawing it.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy, n = 0;
  while (x0 != x1 || y0 != y1) {
    if (OnDash(pen->log.lopnStyle, n++)) cairo_rectangle(cr, x0, y0, 1, 1);
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto* d = As<HDC__>(dc);
  const HBRUSH__* b = win::gdi::ResolveBrush(brush);
  if (!d || !rect || !b) return 0;
  win::gdi::FillWithBrush(d, b, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  if (d->target) cairo_surface_flush(d->target);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto* d = As<HDC__>(dc);
  const HBRUSH__* b = win::gdi::ResolveBrush(brush);
  if (!d || !rect || !b) return 0;
  const int l = rect->left, t = rect->top, w = rect->right - rect->left, h = rect->bottom - rect->top;
  if (w <= 0 || h <= 0) return 1;
  win::gdi::FillWithBrush(d, b, l, t, w, 1);
  win::gdi::FillWithBrush(d, b, l, t + h - 1, w, 1);
  // The sides start below the top row and end above the bottom one: in a frame 5 high they are 3
  // high.
  win::gdi::FillWithBrush(d, b, l, t + 1, 1, h - 2);
  win::gdi::FillWithBrush(d, b, l + w - 1, t + 1, 1, h - 2);
  if (d->target) cairo_surface_flush(d->target);
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr) return FALSE;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const HPEN__* pen = PenOf(d);
  const HBRUSH__* brush = win::gdi::ResolveBrush(d->brush);
  if (!pen) {
    // Without an outline the shape is one pixel smaller on the right and bottom.
    win::gdi::FillWithBrush(d, brush, left, top, right - left - 1, bottom - top - 1);
  } else {
    // For (0, 0, 10, 5) the inside is 8 by 3 from (1, 1). The four edges then go round in one
    // direction, each starting on the corner the one before left out.
    win::gdi::FillWithBrush(d, brush, left + 1, top + 1, right - left - 2, bottom - top - 2);
    PixelLine(d, pen, left, top, right - 1, top);
    PixelLine(d, pen, right - 1, top, right - 1, bottom - 1);
    PixelLine(d, pen, right - 1, bottom - 1, left, bottom - 1);
    PixelLine(d, pen, left, bottom - 1, left, top);
  }
  cairo_surface_flush(d->target);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr || !points || count < 2) return FALSE;
  const HBRUSH__* brush = win::gdi::ResolveBrush(d->brush);
  cairo_t* cr = d->cr;
  if (brush) {
    cairo_save(cr);
    if (brush->SetSource(cr)) {
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      // With no current point cairo_line_to acts as cairo_move_to, so the first vertex starts the
      // path.
      for (int i = 0; i < count; ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  if (const HPEN__* pen = PenOf(d))
    for (int i = 0; i < count; ++i) {
      const POINT& a = points[i];
      // The modulo joins the last point back to the first.
      const POINT& b = points[(i + 1) % count];
      PixelLine(d, pen, a.x, a.y, b.x, b.y);
    }
  cairo_surface_flush(d->target);
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  auto* d = As<HDC__>(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->position;
  d->position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr) return FALSE;
  if (const HPEN__* pen = PenOf(d)) PixelLine(d, pen, d->position.x, d->position.y, x, y);
  // The position moves even when no pen draws the line.
  d->position = {x, y};
  cairo_surface_flush(d->target);
  return TRUE;
}
