#pragma once
// GDI pens: outlines of Rectangle, Polygon and LineTo. A width of 0 or 1 draws
// one pixel wide; PS_NULL draws nothing.

#include "platform/win/gdi_object.h"
#include "platform/win/types.h"

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;  // x holds the width
  COLORREF lopnColor = 0;
};

// Null for a negative width or an unknown style.
HPEN CreatePen(int style, int width, COLORREF color);
