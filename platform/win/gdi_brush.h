#pragma once
// GDI solid brushes: a brush is a colour behind a handle until DeleteObject.
// Deleting an unknown or already deleted handle fails instead of crashing.

#include <cstddef>

#include "platform/win/types.h"

inline constexpr UINT BS_SOLID = 0;

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;
};

HBRUSH CreateSolidBrush(COLORREF color);
BOOL DeleteObject(HGDIOBJ object);
// Fills `out` with the brush's LOGBRUSH; returns the bytes written, 0 on failure.
int GetObjectW(HGDIOBJ object, int size, void* out);

namespace win {
// GDI objects created and not yet deleted, for leak checks.
std::size_t LiveGdiObjectCount();
}  // namespace win
