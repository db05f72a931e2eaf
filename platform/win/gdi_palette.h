#pragma once
// Logical palettes. The display here has true colour, so selecting and
// realising a palette changes no colour; GetDeviceCaps reports RC_PALETTE only
// while a test has asked for a palette device (win::SetPaletteDevice), so that
// code taking the palette path can be driven too.

#include "platform/win/gdi_object.h"
#include "platform/win/types.h"

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

// Allocated with room for palNumEntries entries.
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};

// Null for a null description, a version other than 0x300 or no entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Returns the context's previous palette (DEFAULT_PALETTE at first); null on failure.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The number of entries mapped: the selected palette's size on a palette
// device, 0 otherwise; GDI_ERROR for a bad context.
UINT RealizePalette(HDC dc);

inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

namespace win {
// Whether GetDeviceCaps(RASTERCAPS) reports RC_PALETTE (off at start).
void SetPaletteDevice(bool palette);
}  // namespace win
