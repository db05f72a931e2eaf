#pragma once
// GDI brushes: solid colours and bitmap patterns. A pattern brush keeps its own
// copy of the bitmap (the bitmap may be deleted at once) and tiles it from the
// context's origin, so a brush made from the background under a control paints
// that background exactly when filled at the control's client origin.

#include "platform/win/gdi_object.h"
#include "platform/win/types.h"

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_PATTERN = 3;

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;  // the pattern's bitmap copy for BS_PATTERN
};

HBRUSH CreateSolidBrush(COLORREF color);
// Null when the bitmap is not a live bitmap.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
