/*
 * Draws rectangles, lines and images through a cairo context that is shared with a device context
 * or created on an image. The public overloads convert their arguments and hand over to Fill,
 * Stroke or Draw, which work in double. Clear and these three refuse to run without a context, put
 * their changes between cairo_save and cairo_restore so that no clip, matrix or source stays
 * behind in a shared context, and flush the target after drawing. A Graphics whose construction
 * failed therefore answers InvalidParameter when asked to draw.
 */
#include "platform/win/gdiplus_graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/win/gdi_internal.h"

namespace Gdiplus {
namespace {

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// A copy of the part through the matrix: each pixel made straight, taken as
// the row (r, g, b, a, 1), multiplied, clamped and premultiplied again.
cairo_surface_t* Transformed(cairo_surface_t* part, int width, int height, const ColorMatrix& m) {
  // Works on a copy, so the source image keeps its pixels. The caller owns the result; null means
  // the copy failed.
  cairo_surface_t* out = win::gdi::CopyImage(part, 0, 0, width, height);
  if (!out) return nullptr;
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes, so the row is found before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      const double a = (p >> 24) / 255.0;
      double in[5] = {0, 0, 0, a, 1};
      // Guards the division by alpha. A fully transparent pixel enters as black, and the matrix's
      // last row can still give it colour and alpha.
      if (a > 0) {
        in[0] = ((p >> 16) & 0xFF) / 255.0 / a;
        in[1] = ((p >> 8) & 0xFF) / 255.0 / a;
        in[2] = (p & 0xFF) / 255.0 / a;
      }
      double o[4];
      // Only four columns are computed, as the fifth would not give a channel.
      for (int j = 0; j < 4; ++j) {
        double v = 0;
        for (int i = 0; i < 5; ++i) v += in[i] * m.m[i][j];
        o[j] = Clamp01(v);
      }
      // Clamping came first, so no colour exceeds alpha or spills into the next byte. With alpha
      // halved by the matrix, 0x80800000 is straight red 1 at alpha 128/255 and comes out as
      // 0x40400000.
      auto channel = [&](double c) { return static_cast<std::uint32_t>(std::lround(c * o[3] * 255)); };
      row[x] = (static_cast<std::uint32_t>(std::lround(o[3] * 255)) << 24) | (channel(o[0]) << 16) |
               (channel(o[1]) << 8) | channel(o[2]);
    }
  }
  // The pixels were written behind cairo's back, so it must be told before it draws from the
  // surface.
  cairo_surface_mark_dirty(out);
  return out;
}

bool Whole(double v) { return v == std::floor(v); }

}  // namespace

Graphics::Graphics(HDC dc) {
  // This is the device context's own cairo context. The extra reference keeps it alive for this
  // object, and state left changed here would show in later GDI drawing.
  cairo_t* cr = win::DcContext(dc);
  if (cr)
    m_cr = cairo_reference(cr);
  else
    m_status = InvalidParameter;
}

// Makes a separate context on the image's surface; a null image or one without a surface leaves
// m_cr null.
Graphics::Graphics(Image* image) {
  if (image && image->Surface())
    m_cr = cairo_create(image->Surface());
  else
    m_status = InvalidParameter;
}

Graphics::~Graphics() {
  // Drops one reference, which fits both constructors: a shared context lives on with its device
  // context, and one created for an image is freed.
  if (m_cr) cairo_destroy(m_cr);
}

// The caller owns the new object. Failure shows in its status, not as a null pointer.
Graphics* Graphics::FromHDC(HDC dc) { return new Graphics(dc); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return Done(InvalidParameter);
  // Only stored here; Fill and Stroke read it for each shape, so shapes already drawn do not
  // change.
  m_smoothing = mode;
  return Done(Ok);
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) return Done(InvalidParameter);
  m_textHint = hint;
  return Done(Ok);
}

Status Graphics::Clear(const Color& color) {
  if (!m_cr) return Done(InvalidParameter);
  cairo_save(m_cr);
  // SOURCE replaces the pixels, alpha included, where the default operator would blend. Clearing
  // with a transparent colour thus empties the target.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(m_cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                        color.GetA() / 255.0);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  cairo_surface_flush(cairo_get_target(m_cr));
  return Done(Ok);
}

Status Graphics::Fill(const Brush* brush, double x, double y, double width, double height) {
  if (!m_cr || !brush || brush->GetLastStatus() != Ok) return Done(InvalidParameter);
  // Negative sizes are turned round: x 10 with width -4 becomes x 6 with width 4.
  if (width < 0) x += width, width = -width;
  if (height < 0) y += height, height = -height;
  cairo_save(m_cr);
  const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
  cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_pattern_t* pattern = brush->MakePattern();
  cairo_set_source(m_cr, pattern);
  // cairo_set_source took its own reference, so the one from MakePattern can go at once.
  cairo_pattern_destroy(pattern);
  cairo_rectangle(m_cr, x, y, width, height);
  cairo_fill(m_cr);
  cairo_restore(m_cr);
  cairo_surface_flush(cairo_get_target(m_cr));
  return Done(Ok);
}

// For a rectangle x2 and y2 are the width and height, otherwise the end point of the line.
Status Graphics::Stroke(const Pen* pen, double x1, double y1, double x2, double y2, bool rectangle) {
  if (!m_cr || !pen) return Done(InvalidParameter);
  Color c;
  pen->GetColor(&c);
  cairo_save(m_cr);
  const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
  cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgba(m_cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
  // A pen thinner than 1, including width 0, still draws one unit wide.
  cairo_set_line_width(m_cr, std::max(pen->GetWidth(), 1.0f));
  // Coordinates name pixel centres; without smoothing both end pixels are drawn.
  if (rectangle) {
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    // The half pixel puts a one-wide stroke exactly on whole pixels. Width 10 from x = 0 runs from
    // 0.5 to 10.5 and covers columns 0 to 10, eleven in all.
    cairo_rectangle(m_cr, x1 + 0.5, y1 + 0.5, x2, y2);
  } else {
    // The square cap adds half the pen width at both ends: from x = 2 to 5 a one-wide line covers
    // 2.0 to 6.0, so pixels 2 to 5.
    cairo_set_line_cap(m_cr, smooth ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(m_cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(m_cr, x2 + 0.5, y2 + 0.5);
  }
  cairo_stroke(m_cr);
  cairo_restore(m_cr);
  cairo_surface_flush(cairo_get_target(m_cr));
  return Done(Ok);
}

Status Graphics::Draw(Image* image, double dx, double dy, double dw, double dh, double sx, double sy, double sw,
                      double sh, const ImageAttributes* attributes) {
  if (!m_cr || !image || !image->Surface()) return Done(InvalidParameter);
  // An empty source or destination succeeds without drawing, but a negative source size is an
  // error. A negative destination size is allowed and mirrors the image.
  if (sw <= 0 || sh <= 0 || dw == 0 || dh == 0) return Done(sw < 0 || sh < 0 ? InvalidParameter : Ok);
  cairo_surface_t* whole = image->Surface();
  cairo_surface_flush(whole);
  // The part has its own origin at (sx, sy) and ends at the source rectangle, so scaling cannot
  // blend in neighbouring pixels of the whole image.
  cairo_surface_t* part = cairo_surface_create_for_rectangle(whole, sx, sy, sw, sh);
  if (attributes && attributes->Matrix()) {
    // Rounded up so that a fractional last column or row is kept.
    cairo_surface_t* changed = Transformed(part, static_cast<int>(std::ceil(sw)), static_cast<int>(std::ceil(sh)),
                                           *attributes->Matrix());
    // The transformed copy stands on its own, so the part is released before the failure test and
    // does not leak on that return.
    cairo_surface_destroy(part);
    if (!changed) return Done(OutOfMemory);
    part = changed;
  }
  cairo_save(m_cr);
  // The clip is set in target coordinates, before the matrix changes. With dx = 100 and dw = -50
  // it covers 50 to 100.
  cairo_rectangle(m_cr, std::min(dx, dx + dw), std::min(dy, dy + dh), std::fabs(dw), std::fabs(dh));
  cairo_clip(m_cr);
  // Translate first, then scale, so that dx is not scaled itself. With dx = 10, dw = 40 and sw =
  // 20, source column 5 lands at 10 + 5 * 2 = 20.
  cairo_translate(m_cr, dx, dy);
  cairo_scale(m_cr, dw / sw, dh / sh);
  // cairo ties a source to the matrix in force when it is set, so this must follow the translate
  // and scale.
  cairo_set_source_surface(m_cr, part, 0, 0);
  // At original size and a whole position nearest copies pixels unblended; anything else is
  // interpolated.
  const bool exact = dw == sw && dh == sh && Whole(dx) && Whole(dy);
  cairo_pattern_set_filter(cairo_get_source(m_cr), exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  // Repeats the edge pixels outwards, so a scaled image does not fade at its border. The clip
  // stops them from covering the rest of the target.
  cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  cairo_surface_destroy(part);
  cairo_surface_flush(cairo_get_target(m_cr));
  return Done(Ok);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  return Fill(brush, x, y, width, height);
}
Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  return Fill(brush, x, y, width, height);
}
Status Graphics::FillRectangle(const Brush* brush, const Rect& r) { return Fill(brush, r.X, r.Y, r.Width, r.Height); }
Status Graphics::FillRectangle(const Brush* brush, const RectF& r) { return Fill(brush, r.X, r.Y, r.Width, r.Height); }

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
  return Stroke(pen, x, y, width, height, true);
}
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  return Stroke(pen, x, y, width, height, true);
}
Status Graphics::DrawRectangle(const Pen* pen, const Rect& r) { return Stroke(pen, r.X, r.Y, r.Width, r.Height, true); }
Status Graphics::DrawRectangle(const Pen* pen, const RectF& r) {
  return Stroke(pen, r.X, r.Y, r.Width, r.Height, true);
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) { return Stroke(pen, x1, y1, x2, y2, false); }
Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return Stroke(pen, x1, y1, x2, y2, false);
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return Done(InvalidParameter);
  // The casts choose the REAL overload; with INT arguments this would call itself.
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y));
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  // Needed before the size is read; the null test in Draw would come too late.
  if (!image) return Done(InvalidParameter);
  const double w = image->GetWidth(), h = image->GetHeight();
  return Draw(image, x, y, w, h, 0, 0, w, h, nullptr);
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                   static_cast<REAL>(height));
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (!image) return Done(InvalidParameter);
  return Draw(image, x, y, width, height, 0, 0, image->GetWidth(), image->GetHeight(), nullptr);
}
Status Graphics::DrawImage(Image* image, const Rect& d) { return DrawImage(image, d.X, d.Y, d.Width, d.Height); }
Status Graphics::DrawImage(Image* image, const RectF& d) { return DrawImage(image, d.X, d.Y, d.Width, d.Height); }
Status Graphics::DrawImage(Image* image, const Rect& d, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                           const ImageAttributes* attributes) {
  // Source coordinates are taken as pixels, so other units are refused rather than converted.
  if (unit != UnitPixel) return Done(NotImplemented);
  return Draw(image, d.X, d.Y, d.Width, d.Height, srcX, srcY, srcWidth, srcHeight, attributes);
}
Status Graphics::DrawImage(Image* image, const RectF& d, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit unit, const ImageAttributes* attributes) {
  if (unit != UnitPixel) return Done(NotImplemented);
  return Draw(image, d.X, d.Y, d.Width, d.Height, srcX, srcY, srcWidth, srcHeight, attributes);
}

}  // namespace Gdiplus
