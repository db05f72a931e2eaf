#pragma once
// Drawing: GDI on cairo. This header brings every GDI call together and holds
// the seam with the dialog kit, which keeps one ARGB32 image surface per
// top-level window and paints its windows through contexts made here.

#include <cairo.h>

#include "platform/win/gdi_bitmap.h"
#include "platform/win/gdi_blit.h"
#include "platform/win/gdi_brush.h"
#include "platform/win/gdi_dc.h"
#include "platform/win/gdi_edges.h"
#include "platform/win/gdi_font.h"
#include "platform/win/gdi_object.h"
#include "platform/win/gdi_palette.h"
#include "platform/win/gdi_pen.h"
#include "platform/win/gdi_shapes.h"
#include "platform/win/gdi_text.h"
#include "platform/win/system_colors.h"
#include "platform/win/types.h"

namespace win {

// A context drawing on `surface` (referenced until the context is deleted):
// logical (0, 0) lies at `origin` on the surface, and nothing is drawn outside
// `clip` (in surface pixels). Null for a null or failed surface.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, RECT clip);
// Deletes a context made by CreateSurfaceDC (DeleteDC does the same).
void DeleteSurfaceDC(HDC dc);
// The context's cairo context, for drawing GDI has no call for. Its user space
// is the context's logical space; restore what you change (cairo_save and
// cairo_restore). Null for a bad context or a memory context without a bitmap.
cairo_t* DcContext(HDC dc);
// The image surface of a bitmap (owned by the bitmap), null for a bad handle.
cairo_surface_t* BitmapSurface(HBITMAP bitmap);

}  // namespace win
