#pragma once
// Block transfers between contexts. Rectangles are in each context's logical
// pixels; a source context is a memory context or a window's surface context.
// BitBlt and StretchBlt copy pixels as they are (alpha included); AlphaBlend
// composes premultiplied colour over the destination.

#include "platform/win/types.h"

// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;  // AC_SRC_ALPHA: the source has per-pixel (premultiplied) alpha
};

// SRCCOPY copies from `source`; PATCOPY fills with the selected brush,
// BLACKNESS and WHITENESS with black or white (`source` is not read). Other
// operations fail.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Scales the source rectangle onto the destination rectangle (SRCCOPY only),
// nearest pixel unless the stretch mode is HALFTONE.
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop);
// Scales by the nearest pixel. FALSE when a size is negative, the source
// rectangle does not lie inside the source's bitmap, or the blend is not
// AC_SRC_OVER.
BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
