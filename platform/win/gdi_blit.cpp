/*
 * Copies, scales, blends and fills rectangles between contexts. The three copying calls check
 * their arguments, take the source pixels through SourcePart and hand them to PaintScaled, which
 * differs per call only in filter, operator and alpha. Fills go through the brush code instead and
 * need no source. Each path flushes the destination surface after drawing, so code that reads the
 * pixels directly sees the result.
 */
#include "platform/win/gdi_blit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/gdi_internal.h"

namespace {

using win::gdi::As;

// Holds a source surface together with the corner to read from.
struct Source {
  cairo_surface_t* surface = nullptr;  // referenced; a copy when it is the destination's own
  double x = 0, y = 0;                 // the source rectangle's corner in surface pixels
};

int SurfaceWidth(cairo_surface_t* s) { return cairo_image_surface_get_width(s); }
int SurfaceHeight(cairo_surface_t* s) { return cairo_image_surface_get_height(s); }

// The part of the source context's surface at logical (x, y, w, h): a
// subsurface, or a copy of it when source and destination share a surface, so
// that overlapping copies read what was there before.
cairo_surface_t* SourcePart(const HDC__* dst, const HDC__* src, int x, int y, int w, int h) {
  // Finishes pending drawing on the source before its pixels are read.
  cairo_surface_flush(src->target);
  cairo_surface_t* part =
      cairo_surface_create_for_rectangle(src->target, src->DeviceX(x), src->DeviceY(y), w, h);
  // With different surfaces a view is enough, because painting the destination cannot change what
  // is being read. Either way the caller owns one reference and must destroy it.
  if (dst->target != src->target) return part;
  cairo_surface_t* copy = win::gdi::CopyImage(part, 0, 0, std::max(w, 1), std::max(h, 1));
  cairo_surface_destroy(part);
  return copy;
}

// Clips a copy at 1:1 to the part of the source rectangle inside its surface.
bool ClipToSource(const HDC__* src, int& x, int& y, int& w, int& h, int& sx, int& sy) {
  // Worked in surface pixels. With a source 100 wide, left = -10 and w = 50 give cutLeft = 10, so
  // x and sx move by 10 and w becomes 40; left = 80 and w = 50 give cutRight = 30 and w = 20.
  const int left = static_cast<int>(src->DeviceX(sx)), top = static_cast<int>(src->DeviceY(sy));
  const int cutLeft = std::max(0, -left), cutTop = std::max(0, -top);
  const int cutRight = std::max(0, left + w - SurfaceWidth(src->target));
  const int cutBottom = std::max(0, top + h - SurfaceHeight(src->target));
  // Destination and source corners move together, so the remaining pixels land where the uncut
  // copy would have put them.
  x += cutLeft;
  sx += cutLeft;
  y += cutTop;
  sy += cutTop;
  w -= cutLeft + cutRight;
  h -= cutTop + cutBottom;
  return w > 0 && h > 0;
}

// Paints `part` scaled from (sw, sh) onto the logical rectangle (x, y, w, h);
// negative sizes mirror.
void PaintScaled(HDC__* dst, cairo_surface_t* part, int x, int y, int w, int h, int sw, int sh,
                 cairo_filter_t filter, cairo_operator_t op, double alpha) {
  cairo_t* cr = dst->cr;
  cairo_save(cr);
  // The clip needs a positive rectangle: x = 100 with w = -40 covers 60 to 100. It also bounds the
  // paint, which would otherwise spread over the whole target because of the padded pattern.
  cairo_rectangle(cr, std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // The sign of w stays in the scale. With x = 100, w = -40 and sw = 20 the factor is -2, so
  // source column 0 lies at 100 and the far edge at 60. `sw` and `sh` must not be 0.
  cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h) / sh);
  cairo_set_source_surface(cr, part, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), filter);
  // Keeps the bilinear filter from mixing transparent pixels into the borders.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, op);
  if (alpha >= 1)
    cairo_paint(cr);
  else
    cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_flush(dst->target);
}

// Negative sizes extend left or up from the corner, as in PaintScaled. False means an operation
// that is not a fill, including SRCCOPY when it comes through PatBlt.
bool Fill(HDC__* d, int x, int y, int w, int h, DWORD rop) {
  if (rop == PATCOPY) {
    win::gdi::FillWithBrush(d, win::gdi::ResolveBrush(d->brush), std::min(x, x + w), std::min(y, y + h),
                            std::abs(w), std::abs(h));
  } else if (rop == BLACKNESS || rop == WHITENESS) {
    win::gdi::FillWithColor(d, rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255), std::min(x, x + w),
                            std::min(y, y + h), std::abs(w), std::abs(h));
  } else {
    return false;
  }
  cairo_surface_flush(d->target);
  return true;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  auto* d = As<HDC__>(dc);
  return d && d->cr && Fill(d, x, y, width, height, rop);
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  auto* d = As<HDC__>(dc);
  if (!d || !d->cr) return FALSE;
  // Decided before `source` is looked at, so fills work with a null source.
  if (rop != SRCCOPY) return Fill(d, x, y, width, height, rop);
  auto* s = As<HDC__>(source);
  if (!s || !s->target || width < 0 || height < 0) return FALSE;
  // A source rectangle wholly outside its surface leaves nothing to copy, which counts as success.
  if (!ClipToSource(s, x, y, width, height, sourceX, sourceY)) return TRUE;
  cairo_surface_t* part = SourcePart(d, s, sourceX, sourceY, width, height);
  if (!part) return FALSE;
  PaintScaled(d, part, x, y, width, height, width, height, CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_SOURCE, 1);
  cairo_surface_destroy(part);
  return TRUE;
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  auto* d = As<HDC__>(dc);
  auto* s = As<HDC__>(source);
  if (!d || !d->cr || !s || !s->target || rop != SRCCOPY) return FALSE;
  // Besides being empty, these sizes would give a division by zero or a scale that cannot be
  // inverted.
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
  // A negative source size mirrors like a negative destination size.
  auto unmirror = [](int& from, int& length, int& to, int& toLength) {
    if (length >= 0) return;
    // Turns the source length positive and flips the destination instead: from 20, length -10, to
    // 0, toLength 30 become 10, 10, 30 and -30. Two negative sizes cancel out.
    from += length;
    length = -length;
    to += toLength;
    toLength = -toLength;
  };
  unmirror(sourceX, sourceWidth, x, width);
  unmirror(sourceY, sourceHeight, y, height);
  cairo_surface_t* part = SourcePart(d, s, sourceX, sourceY, sourceWidth, sourceHeight);
  if (!part) return FALSE;
  PaintScaled(d, part, x, y, width, height, sourceWidth, sourceHeight,
              d->stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_SOURCE, 1);
  cairo_surface_destroy(part);
  return TRUE;
}

BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  auto* d = As<HDC__>(dc);
  auto* s = As<HDC__>(source);
  if (!d || !d->cr || !s || !s->target || blend.BlendOp != AC_SRC_OVER) return FALSE;
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return FALSE;
  const double left = s->DeviceX(sourceX), top = s->DeviceY(sourceY);
  // Tested before the empty case below, so an empty rectangle lying outside the source still
  // fails.
  if (left < 0 || top < 0 || left + sourceWidth > SurfaceWidth(s->target) ||
      top + sourceHeight > SurfaceHeight(s->target))
    return FALSE;
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
  cairo_surface_t* part = SourcePart(d, s, sourceX, sourceY, sourceWidth, sourceHeight);
  if (!part) return FALSE;
  if (!(blend.AlphaFormat & AC_SRC_ALPHA)) {
    // Without per-pixel alpha the source counts as opaque: read its colour only.
    cairo_surface_t* opaque = win::gdi::NewImage(sourceWidth, sourceHeight);
    if (opaque) {
      cairo_t* cr = cairo_create(opaque);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_paint(cr);
      cairo_set_source_surface(cr, part, 0, 0);
      // Adding to opaque black keeps the colour bytes and saturates alpha: blue 40 with alpha 128
      // becomes blue 40 with alpha 255.
      cairo_set_operator(cr, CAIRO_OPERATOR_ADD);  // colour of premultiplied pixels, alpha 255
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    cairo_surface_destroy(part);
    part = opaque;
    if (!part) return FALSE;
  }
  // A constant alpha of 255 gives exactly 1 and takes the plain paint; 128 gives about 0.5.
  PaintScaled(d, part, x, y, width, height, sourceWidth, sourceHeight, CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_OVER,
              blend.SourceConstantAlpha / 255.0);
  cairo_surface_destroy(part);
  return TRUE;
}
