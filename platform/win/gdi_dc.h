#pragma once
// Device contexts. A context draws on a cairo image surface: a window's (made
// by the dialog kit through win::CreateSurfaceDC, see gdi.h) or the bitmap
// selected into a memory context. Logical coordinates are pixels with (0, 0)
// at the context's origin (a window's client origin, a bitmap's top-left
// corner). A context holds its selected pen, brush, font, bitmap and palette
// and its text colour (black), background colour (white) and background mode
// (OPAQUE).

#include "platform/win/gdi_object.h"
#include "platform/win/types.h"

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// StretchBlt modes: COLORONCOLOR takes the nearest pixel, HALFTONE averages.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// GetDeviceCaps indexes and raster capabilities.
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_STRETCHBLT = 0x0800;

// A memory context with a 1 x 1 stock bitmap selected; `dc` may be null.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory context (or a surface context); what was selected into it
// is released, not deleted.
BOOL DeleteDC(HDC dc);
// Selects a pen, brush, font or bitmap (bitmaps into memory contexts only; a
// bitmap already selected into another context is refused) and returns the
// object it replaces; null on failure. Palettes go through SelectPalette.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The selected object of kind OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP or OBJ_PAL.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);

// Each returns the previous value (CLR_INVALID or 0 for a bad context).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// A display of the desktop's size, 32 bits per pixel, 96 pixels per inch.
int GetDeviceCaps(HDC dc, int index);
