#pragma once
// The dialogs' painted backgrounds: the gradient with its top band and bevel
// frame that the progress dialog and the main dialog's lower band share, and
// the brush that copies a dialog's rendered background under a control.

#include "platform/win/gdiplus.h"
#include "platform/win/types.h"

// A new pattern brush (owned by the caller) holding `background`'s rendered
// background under `control`: painting with it at the control's client origin
// reproduces the background exactly. Null when either window is gone.
HBRUSH CreateParentBackgroundBrush(HWND control, HWND background);

// A one-pixel black frame with a light inner top-left and a dark inner
// bottom-right edge, drawn without smoothing; (x, y, width, height) in pixels.
void DrawBevelFrame(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, Gdiplus::ARGB light,
                    Gdiplus::ARGB dark);

// The gradient background: a three-stop horizontal blend over the whole
// rectangle, a 25-pixel band fading out at its top, and the bevel frame.
void PaintGradientBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);

// A 32-bit bitmap of that size holding the gradient background (owned).
Gdiplus::Bitmap* RenderGradientBackground(int width, int height);

// The part of `source` at (x, y) of that size, as a new bitmap (owned).
Gdiplus::Bitmap* CopyBitmapPart(Gdiplus::Bitmap& source, int x, int y, int width, int height);
