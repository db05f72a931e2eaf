#pragma once
// GDI+ on cairo: start-up, images, brushes, pens and graphics, and the one flat
// call the dialogs use.

#include "platform/win/gdiplus_brush.h"
#include "platform/win/gdiplus_graphics.h"
#include "platform/win/gdiplus_image.h"
#include "platform/win/gdiplus_types.h"

using Gdiplus::GpBitmap;
using Gdiplus::GpStatus;

// As Bitmap::GetHBITMAP with the background colour `background` (ARGB); takes
// the Gdiplus::Bitmap itself.
GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* result, Gdiplus::ARGB background);
