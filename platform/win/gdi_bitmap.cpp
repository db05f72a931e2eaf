/*
 * Makes bitmaps whose pixels live in a cairo image surface. A compatible bitmap leaves its pixels
 * to cairo, while a DIB section allocates its own block and wraps a surface around it, so the
 * caller's pointer and GDI drawing reach the same memory. Both are registered as GDI objects
 * before their handle goes out, and BitmapSurface lends the surface to the other drawing code.
 */
#include "platform/win/gdi_bitmap.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/gdi_internal.h"

namespace {

// Larger sizes than the image surfaces hold are refused.
constexpr int kMaxSide = 32767;

HBITMAP Filed(HBITMAP__* b) {
  win::gdi::Register(b);
  return b;
}

}  // namespace

// The surface goes first because, for a DIB section, it still points into `memory`.
HBITMAP__::~HBITMAP__() {
  if (surface) cairo_surface_destroy(surface);
  std::free(memory);
}

int HBITMAP__::Describe(int size, void* out) const {
  BITMAP bm;
  bm.bmWidth = cairo_image_surface_get_width(surface);
  bm.bmHeight = cairo_image_surface_get_height(surface);
  bm.bmWidthBytes = bm.bmWidth * 4;
  bm.bmBits = memory;
  // Only a DIB section has `memory`. It answers with a DIBSECTION when the buffer has room or when
  // `out` is null, and with the plain BITMAP for a smaller buffer.
  if (!memory || (out && size < static_cast<int>(sizeof(DIBSECTION)))) return win::gdi::DescribeAs(bm, size, out);
  DIBSECTION ds;
  ds.dsBm = bm;
  ds.dsBmih.biWidth = bm.bmWidth;
  ds.dsBmih.biHeight = headerHeight;
  ds.dsBmih.biSizeImage = static_cast<DWORD>(bm.bmWidthBytes) * static_cast<DWORD>(bm.bmHeight);
  return win::gdi::DescribeAs(ds, size, out);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  // One zero side resets both, so 0 x 50 becomes 1 x 1 and not 1 x 50.
  if (width == 0 || height == 0) width = height = 1;
  cairo_surface_t* s = win::gdi::NewImage(width, height);
  if (!s) return nullptr;
  auto* b = new HBITMAP__;
  b->surface = s;
  return Filed(b);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || offset) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 || h.biPlanes != 1 || h.biCompression != BI_RGB)
    return nullptr;
  // Widened before negating, since the smallest LONG has no positive counterpart.
  const long long width = h.biWidth, height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  const int stride = static_cast<int>(width) * 4;
  auto* memory = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(height), stride));
  if (!memory) return nullptr;
  // Bottom-up rows: the surface's first row is the block's last.
  const bool bottomUp = h.biHeight > 0;
  // The negative stride walks backwards through the block: at 2 x 3 pixels the stride is 8, so
  // surface row 0 starts at byte 16, row 1 at 8 and row 2 at 0.
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      bottomUp ? memory + (height - 1) * stride : memory, CAIRO_FORMAT_ARGB32, static_cast<int>(width),
      static_cast<int>(height), bottomUp ? -stride : stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    std::free(memory);
    return nullptr;
  }
  auto* b = new HBITMAP__;
  b->surface = s;
  b->memory = memory;
  b->headerHeight = h.biHeight;
  if (bits) *bits = memory;
  return Filed(b);
}

namespace win {
cairo_surface_t* BitmapSurface(HBITMAP bitmap) {
  auto* b = gdi::As<HBITMAP__>(bitmap);
  return b ? b->surface : nullptr;
}
}  // namespace win
