/*
 * Builds images from PNG streams, blank sizes or GDI bitmaps, and reads, writes, copies and
 * exports their pixels. A constructor cannot return an error, so it leaves m_surface null and
 * records the reason in m_status; methods that touch pixels test the surface first. Stored pixels
 * are premultiplied while Color is not, so GetPixel and SetPixel convert between the two. They
 * also flush cairo before touching its memory directly, and SetPixel marks the surface dirty
 * afterwards so that cairo drops anything it cached.
 */
#include "platform/win/gdiplus_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/win/gdi_internal.h"
#include "platform/win/gdiplus.h"

namespace Gdiplus {
namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Reader {
  const std::vector<unsigned char>* bytes;
  std::size_t at = 0;
};

// Cairo wants all `length` bytes or an error, so a truncated PNG ends in a read error. `at` never
// passes the size, which keeps the subtraction from wrapping: with 10 bytes and `at` 8, a request
// for 4 fails because 2 < 4.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The stride counts bytes and may exceed width * 4, so the row offset is added before the cast and
// x after it. Callers check the range.
std::uint32_t* Pixel(cairo_surface_t* s, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s)) + x;
}

}  // namespace

Image::~Image() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

UINT Image::GetWidth() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }
UINT Image::GetHeight() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

Status Image::GetBounds(RectF* bounds, Unit* unit) const {
  if (!bounds || !unit) return InvalidParameter;
  if (!m_surface) return m_status;
  *bounds = RectF(0, 0, static_cast<REAL>(GetWidth()), static_cast<REAL>(GetHeight()));
  *unit = UnitPixel;
  return Ok;
}

Bitmap::Bitmap(IStream* stream, BOOL) {
  m_status = InvalidParameter;
  if (!stream) return;
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> chunk(65536);
  ULONG read = 0;
  // Only a full chunk asks for another read: 100000 bytes arrive as 65536 and 34464, and the short
  // one ends the loop. Its S_FALSE is not negative, so it does not count as a failure.
  do {
    if (stream->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &read) < 0) return;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
  } while (read == chunk.size());
  // Tested before decoding so that other data gives UnknownImageFormat; a PNG that cairo then
  // fails to decode keeps the InvalidParameter set at the top. The size comes first, since
  // std::equal would read past a shorter buffer.
  if (bytes.size() < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    m_status = UnknownImageFormat;
    return;
  }
  Reader reader{&bytes};
  cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
  if (cairo_surface_status(decoded) == CAIRO_STATUS_SUCCESS) {
    m_surface = win::gdi::CopyImage(decoded, 0, 0, cairo_image_surface_get_width(decoded), cairo_image_surface_get_height(decoded));
    m_status = m_surface ? Ok : OutOfMemory;
  }
  cairo_surface_destroy(decoded);
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  m_format = format;
  m_surface = width > 0 && height > 0 ? win::gdi::NewImage(width, height) : nullptr;
  m_status = m_surface ? Ok : InvalidParameter;
}

Bitmap::Bitmap(HBITMAP bitmap, HPALETTE) {
  cairo_surface_t* s = win::BitmapSurface(bitmap);
  if (s) {
    cairo_surface_flush(s);
    m_surface = win::gdi::CopyImage(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  }
  m_status = m_surface ? Ok : InvalidParameter;
}

Bitmap* Bitmap::FromStream(IStream* stream, BOOL useEmbeddedColorManagement) {
  return new Bitmap(stream, useEmbeddedColorManagement);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE palette) { return new Bitmap(bitmap, palette); }

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) const {
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  if (!m_surface) return m_status == Ok ? InvalidParameter : m_status;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = static_cast<LONG>(GetWidth());
  info.bmiHeader.biHeight = -static_cast<LONG>(GetHeight());
  void* bits = nullptr;
  HBITMAP result = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  cairo_surface_t* target = win::BitmapSurface(result);
  if (!target) return OutOfMemory;
  cairo_t* cr = cairo_create(target);
  // SOURCE overwrites the new pixels with the background, alpha included; OVER then blends the
  // image on top.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.GetR() / 255.0, background.GetG() / 255.0, background.GetB() / 255.0,
                        background.GetA() / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, m_surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  *bitmap = result;
  return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  if (!color || !m_surface || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight()))
    return InvalidParameter;
  cairo_surface_flush(m_surface);
  const std::uint32_t p = *Pixel(m_surface, x, y);
  const unsigned a = p >> 24;
  // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives (16320 +
  // 64) / 128 = 128. Alpha 0 keeps no colour and must not be divided by.
  auto straight = [a](unsigned c) { return static_cast<BYTE>(a ? (c * 255 + a / 2) / a : 0); };
  *color = Color(static_cast<BYTE>(a), straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!m_surface || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight()))
    return InvalidParameter;
  cairo_surface_flush(m_surface);
  const unsigned a = color.GetA();
  // Rounds to nearest: 200 at alpha 128 is stored as 25727 / 255 = 100. GetPixel turns that into
  // 199, so translucent colours may come back slightly changed.
  auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
  *Pixel(m_surface, x, y) = (a << 24) | (pre(color.GetR()) << 16) | (pre(color.GetG()) << 8) | pre(color.GetB());
  cairo_surface_mark_dirty(m_surface);
  return Ok;
}

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) const {
  if (!m_surface || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > static_cast<INT>(GetWidth()) ||
      y + height > static_cast<INT>(GetHeight()))
    return nullptr;
  cairo_surface_t* part = win::gdi::CopyImage(m_surface, x, y, width, height);
  if (!part) return nullptr;
  auto* b = new Bitmap;
  b->m_surface = part;
  b->m_format = format;
  return b;
}

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags, ColorAdjustType type) {
  if (!matrix) return InvalidParameter;
  // Refused before anything is written, so a matrix set earlier stays in effect.
  if (flags != ColorMatrixFlagsDefault || (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap))
    return NotImplemented;
  m_matrix = *matrix;
  m_hasMatrix = true;
  return Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType) {
  m_hasMatrix = false;
  return Ok;
}

}  // namespace Gdiplus

GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, Gdiplus::ARGB background) {
  if (!bitmap) return Gdiplus::InvalidParameter;
  return bitmap->GetHBITMAP(Gdiplus::Color(background), result);
}
