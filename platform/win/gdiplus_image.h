#pragma once
// GDI+ images: bitmaps decoded from PNG streams or made blank, held as
// premultiplied 32-bit colour with alpha, and the colour matrix that DrawImage
// may apply.

#include <cairo.h>

#include "platform/win/global_memory.h"
#include "platform/win/gdiplus_types.h"

namespace Gdiplus {

class Image {
 public:
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  UINT GetWidth() const;
  UINT GetHeight() const;
  // (0, 0, width, height) in pixels.
  Status GetBounds(RectF* bounds, Unit* unit) const;
  PixelFormat GetPixelFormat() const { return m_format; }
  // Why the image could not be made; Ok for a usable image.
  Status GetLastStatus() const { return m_status; }

  // The pixels (null when the image could not be made).
  cairo_surface_t* Surface() const { return m_surface; }

 protected:
  Image() = default;
  cairo_surface_t* m_surface = nullptr;  // ARGB32, owned
  PixelFormat m_format = PixelFormat32bppARGB;
  Status m_status = Ok;
};

class Bitmap : public Image {
 public:
  // Decodes the PNG image from the stream's position to its end; the stream is
  // not kept. A stream that holds no PNG image gives UnknownImageFormat, a
  // damaged one InvalidParameter.
  explicit Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  // Transparent black pixels; a size below 1 gives InvalidParameter.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // A copy of a GDI bitmap's pixels (palette unused).
  Bitmap(HBITMAP bitmap, HPALETTE palette);

  static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);

  // A new 32-bit GDI bitmap (a top-down DIB section) of the image composed
  // over `background`; a transparent background keeps the image's alpha.
  Status GetHBITMAP(const Color& background, HBITMAP* bitmap) const;
  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);
  // A new bitmap of that part (null when it does not lie inside the image).
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const;
  Bitmap* Clone(const Rect& rect, PixelFormat format) const { return Clone(rect.X, rect.Y, rect.Width, rect.Height, format); }

 private:
  Bitmap() = default;
};

using GpBitmap = Bitmap;

// Applied to a row vector (r, g, b, a, 1) of colour channels in 0 to 1, not
// premultiplied: out[j] = sum over i of in[i] * m[i][j]; results clamp to 0 to 1.
struct ColorMatrix {
  REAL m[5][5] = {};
};

class ImageAttributes {
 public:
  ImageAttributes() = default;
  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);

  // The matrix in effect for images, null when none.
  const ColorMatrix* Matrix() const { return m_hasMatrix ? &m_matrix : nullptr; }

 private:
  ColorMatrix m_matrix;
  bool m_hasMatrix = false;
};

}  // namespace Gdiplus
