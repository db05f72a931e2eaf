#pragma once
// Filled and outlined shapes, drawn without anti-aliasing as GDI draws them:
// one-pixel outlines run through pixel centres and a rectangle (l, t, r, b)
// covers columns l to r - 1 and rows t to b - 1.

#include "platform/win/types.h"

// Fills with `brush` (a brush handle or (HBRUSH)(COLOR_x + 1)); 0 on failure.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// A one-pixel frame just inside the rectangle.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Outline with the selected pen, inside with the selected brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Closed polygon: filled (alternate rule) with the brush, outlined with the pen.
BOOL Polygon(HDC dc, const POINT* points, int count);
// A line with the selected pen from the current position, the end pixel left
// out; the end becomes the current position.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
