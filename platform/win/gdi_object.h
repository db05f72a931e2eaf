#pragma once
// GDI objects: pens, brushes, fonts, bitmaps, palettes and device contexts are
// handles into one table until DeleteObject (DeleteDC for contexts). A handle
// that is unknown or already deleted is refused, never followed; an object
// still selected into a context cannot be deleted (DeleteObject fails and the
// object stays usable), as on the real system. Stock objects are never deleted.

#include <cstddef>

#include "platform/win/types.h"

// Object kinds (GetObjectType, GetCurrentObject).
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_PAL = 5;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_MEMDC = 10;

// Stock objects (GetStockObject).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Null for an unknown index.
HGDIOBJ GetStockObject(int index);
// FALSE for null, unknown or deleted handles and for objects selected into a
// context; TRUE (and nothing done) for stock objects.
BOOL DeleteObject(HGDIOBJ object);
// Copies the object's description (LOGPEN, LOGBRUSH, LOGFONTW, BITMAP or
// DIBSECTION, a palette's WORD entry count) into `out`; with a null `out`
// returns the size needed. 0 on failure or when `size` is too small (a
// bitmap's BITMAP is written when `size` is smaller than a DIBSECTION).
int GetObjectW(HGDIOBJ object, int size, void* out);
// One of the OBJ_ kinds, 0 for a handle that is not a live object.
DWORD GetObjectType(HGDIOBJ object);

namespace win {
// GDI objects (contexts included) created and not yet deleted, for leak checks.
std::size_t LiveGdiObjectCount();
}  // namespace win
