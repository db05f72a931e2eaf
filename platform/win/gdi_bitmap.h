#pragma once
// GDI bitmaps: 32 bits per pixel, stored as the blue, green, red, alpha bytes of
// premultiplied colour that AlphaBlend reads (a cairo ARGB32 image surface on a
// little-endian machine). GDI drawing writes opaque pixels (alpha 255).

#include "platform/win/gdi_object.h"
#include "platform/win/types.h"

inline constexpr UINT BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  void* bmBits = nullptr;  // the pixels of a DIB section, else null
};

struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  LONG biHeight = 0;  // negative: rows top-down; positive: bottom-up
  WORD biPlanes = 1;
  WORD biBitCount = 32;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {0, 0, 0};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

// A bitmap for drawing in a memory context, its pixels transparent black
// (0, 0, 0, 0). A width or height of 0 gives a 1 x 1 bitmap; a negative or
// too large size gives null.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 32 bits per pixel, BI_RGB, 1 plane only (else null); the pixels start
// transparent black and `*bits` (when given) points at them, laid out as the
// header's height sign says. `section` and `offset` must be null and 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
