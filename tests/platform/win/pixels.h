#pragma once
// Reading and writing the premultiplied pixels of bitmaps and images in tests.

#include <cairo.h>

#include <cstdint>

#include "platform/win/gdi.h"

namespace pixels {

// 0xAARRGGBB, premultiplied, as the pixel sits in memory.
inline std::uint32_t At(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

inline std::uint32_t At(HBITMAP b, int x, int y) { return At(win::BitmapSurface(b), x, y); }

inline void Put(cairo_surface_t* s, int x, int y, std::uint32_t argb) {
  cairo_surface_flush(s);
  unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  reinterpret_cast<std::uint32_t*>(row)[x] = argb;
  cairo_surface_mark_dirty(s);
}

inline void Put(HBITMAP b, int x, int y, std::uint32_t argb) { Put(win::BitmapSurface(b), x, y, argb); }

inline unsigned Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// Opaque 0xFFRRGGBB of a COLORREF.
inline std::uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A memory context with a new bitmap of that size selected; both deleted together.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  Canvas(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  std::uint32_t operator()(int x, int y) const { return At(bitmap, x, y); }
  void Fill(COLORREF c) const {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, cairo_image_surface_get_width(win::BitmapSurface(bitmap)),
           cairo_image_surface_get_height(win::BitmapSurface(bitmap))};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
};

}  // namespace pixels
