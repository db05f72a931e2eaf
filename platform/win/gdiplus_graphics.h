#pragma once
// GDI+ drawing on a device context or on an image. Fills cover the pixels of
// [x, x + width) by [y, y + height); pen lines run through pixel centres, so a
// one-pixel line from (x1, y) to (x2, y) without smoothing covers pixels x1 to
// x2 of row y, and DrawRectangle(x, y, w, h) the ring of pixels from x to
// x + w and from y to y + h. Smoothing is off unless set to AntiAlias or
// HighQuality. Drawing composes over what is there.

#include <cairo.h>

#include "platform/win/gdiplus_brush.h"
#include "platform/win/gdiplus_image.h"
#include "platform/win/gdiplus_types.h"

namespace Gdiplus {

class Graphics {
 public:
  // Draws into the context as its GDI calls do (its origin and clip).
  explicit Graphics(HDC dc);
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* FromHDC(HDC dc);
  static Graphics* FromImage(Image* image);

  Status GetLastStatus() const { return m_status; }

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return m_textHint; }

  Status Clear(const Color& color);

  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, const Rect& rect);
  Status FillRectangle(const Brush* brush, const RectF& rect);

  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, const Rect& rect);
  Status DrawRectangle(const Pen* pen, const RectF& rect);

  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);

  // At its own size, or scaled to the rectangle (bilinear).
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const Rect& dest);
  Status DrawImage(Image* image, const RectF& dest);
  // The source rectangle (pixels) scaled onto `dest`, through the attributes'
  // colour matrix when one is set.
  Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                   const ImageAttributes* attributes = nullptr);
  Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                   Unit unit, const ImageAttributes* attributes = nullptr);

 private:
  Status Done(Status status) { return m_status = status; }
  Status Fill(const Brush* brush, double x, double y, double width, double height);
  Status Stroke(const Pen* pen, double x1, double y1, double x2, double y2, bool rectangle);
  Status Draw(Image* image, double dx, double dy, double dw, double dh, double sx, double sy, double sw,
              double sh, const ImageAttributes* attributes);

  cairo_t* m_cr = nullptr;
  SmoothingMode m_smoothing = SmoothingModeDefault;
  TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
  Status m_status = Ok;
};

}  // namespace Gdiplus
