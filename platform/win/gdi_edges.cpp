/*
 * Draws classic edges, buttons and focus frames on a context's cairo surface. The public functions
 * turn the handle into a live context, refuse one without a cairo context, draw, and then flush
 * the target so that its pixels can be read directly. Edges are one-pixel rings that shrink a
 * working rectangle, copied back to the caller only on request. Check marks, radio buttons and
 * focus dots are cairo paths, drawn between save and restore so that colour, line width and
 * operator do not leak into later drawing.
 */
#include "platform/win/gdi_edges.h"

#include <algorithm>
#include <cmath>

#include "platform/win/gdi_internal.h"

namespace {

using win::gdi::As;

// One ring of an edge: the top and left sides in one colour, the bottom and
// right in another; the rectangle shrinks past the sides drawn.
void Ring(HDC__* d, RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight) {
  // The full width and height serve for each side, so with all sides on the corners overlap and
  // the later fills win: top-right and bottom-left take the bottomRight colour.
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  if (flags & BF_LEFT) win::gdi::FillWithColor(d, topLeft, r.left, r.top, 1, h);
  if (flags & BF_TOP) win::gdi::FillWithColor(d, topLeft, r.left, r.top, w, 1);
  if (flags & BF_RIGHT) win::gdi::FillWithColor(d, bottomRight, r.right - 1, r.top, 1, h);
  if (flags & BF_BOTTOM) win::gdi::FillWithColor(d, bottomRight, r.left, r.bottom - 1, w, 1);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// Draws the outer ring first; it shrinks r, so the inner one lands inside it. In each pair the
// raised bit wins when both are set. On return r is the interior: 13 x 13 with EDGE_SUNKEN and
// BF_RECT leaves 9 x 9.
void Edge(HDC__* d, RECT& r, UINT edge, UINT flags) {
  if (edge & BDR_RAISEDOUTER)
    Ring(d, r, flags, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  else if (edge & BDR_SUNKENOUTER)
    Ring(d, r, flags, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  if (edge & BDR_RAISEDINNER)
    Ring(d, r, flags, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  else if (edge & BDR_SUNKENINNER)
    Ring(d, r, flags, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  if (flags & BF_MIDDLE)
    win::gdi::FillWithColor(d, GetSysColor(COLOR_BTNFACE), r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CheckBox(HDC__* d, const RECT& rect, UINT state) {
  const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  if (side <= 0) return;
  // The square sits at the left, centred vertically: a 13 x 20 rectangle gives side 13 and a top
  // offset of (20 - 13) / 2 = 3.
  RECT box{rect.left, rect.top + (rect.bottom - rect.top - side) / 2, 0, 0};
  box.right = box.left + side;
  box.bottom = box.top + side;
  const bool inactive = state & (DFCS_INACTIVE | DFCS_PUSHED);
  Edge(d, box, EDGE_SUNKEN, BF_RECT);
  win::gdi::FillWithColor(d, GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW), box.left, box.top,
                          box.right - box.left, box.bottom - box.top);
  if (!(state & DFCS_CHECKED)) return;
  cairo_t* cr = d->cr;
  const double l = box.left, t = box.top, s = box.right - box.left;
  cairo_save(cr);
  win::gdi::SetSourceColor(cr, GetSysColor(state & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  cairo_set_line_width(cr, std::max(1.5, s / 6));
  cairo_move_to(cr, l + s * 0.2, t + s * 0.5);
  cairo_line_to(cr, l + s * 0.42, t + s * 0.72);
  cairo_line_to(cr, l + s * 0.8, t + s * 0.28);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void RadioButton(HDC__* d, const RECT& rect, UINT state) {
  const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  if (side <= 0) return;
  const double cx = rect.left + side / 2.0, cy = rect.top + (rect.bottom - rect.top) / 2.0, r = side / 2.0;
  cairo_t* cr = d->cr;
  cairo_save(cr);
  // The path runs half a pixel inside the radius, so the one-pixel outline stays within the
  // square; the fill keeps the path for that stroke.
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
  win::gdi::SetSourceColor(cr, GetSysColor(state & (DFCS_INACTIVE | DFCS_PUSHED) ? COLOR_BTNFACE : COLOR_WINDOW));
  cairo_fill_preserve(cr);
  win::gdi::SetSourceColor(cr, GetSysColor(COLOR_BTNSHADOW));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (state & DFCS_CHECKED) {
    cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
    win::gdi::SetSourceColor(cr, GetSysColor(state & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr || !rect) return FALSE;
  RECT r = *rect;
  Edge(d, r, edge, flags);
  if (flags & BF_ADJUST) *rect = r;
  cairo_surface_flush(d->target);
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr || !rect || type != DFC_BUTTON) return FALSE;
  // DFCS_BUTTONCHECK is 0 and cannot be tested for, so a check box is what remains when neither
  // the push nor the radio bit is set.
  if (state & DFCS_BUTTONPUSH) {
    RECT r = *rect;
    if (state & DFCS_FLAT) {
      Ring(d, r, BF_RECT, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
      win::gdi::FillWithColor(d, GetSysColor(COLOR_BTNFACE), r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else {
      Edge(d, r, state & DFCS_PUSHED ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    if (state & DFCS_ADJUSTRECT) *rect = r;
  } else if (state & DFCS_BUTTONRADIO) {
    RadioButton(d, *rect, state);
  } else {
    CheckBox(d, *rect, state);
  }
  cairo_surface_flush(d->target);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr || !rect) return FALSE;
  const int l = rect->left, t = rect->top, r = rect->right - 1, b = rect->bottom - 1;
  if (r < l || b < t) return TRUE;
  cairo_t* cr = d->cr;
  cairo_save(cr);
  // Every other pixel of the frame, inverted, so that drawing it again restores it.
  auto dot = [&](int x, int y) {
    if ((x + y) % 2 == 0) cairo_rectangle(cr, x, y, 1, 1);
  };
  for (int x = l; x <= r; ++x) {
    dot(x, t);
    if (b != t) dot(x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    dot(l, y);
    if (r != l) dot(r, y);
  }
  // The difference with white is the inverse: a channel of 200 becomes 55, and 200 again the next
  // time.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_flush(d->target);
  return TRUE;
}
