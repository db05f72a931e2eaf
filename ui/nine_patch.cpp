/*
 * Cuts source and destination by the same margins and alpha-blends each matching pair of pieces.
 */
#include "ui/nine_patch.h"

#include "platform/win/gdi.h"

std::array<NinePatchPiece, 9> NinePatchPieces(const RECT& s, const RECT& d, const RECT& m) {
  // Four cuts per axis bound three spans. With source 0 to 30, destination 0 to 100 and margins of
  // 5, sx is 0, 5, 25, 30 and dx is 0, 5, 95, 100: corners stay 5 wide while the middle grows from
  // 20 to 90.
  const LONG sx[4] = {s.left, s.left + m.left, s.right - m.right, s.right};
  const LONG sy[4] = {s.top, s.top + m.top, s.bottom - m.bottom, s.bottom};
  const LONG dx[4] = {d.left, d.left + m.left, d.right - m.right, d.right};
  const LONG dy[4] = {d.top, d.top + m.top, d.bottom - m.bottom, d.bottom};
  std::array<NinePatchPiece, 9> pieces;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      pieces[row * 3 + col] = {{sx[col], sy[row], sx[col + 1], sy[row + 1]},
                               {dx[col], dy[row], dx[col + 1], dy[row + 1]}};
  return pieces;
}

void DrawNinePatch(HDC destinationDc, const RECT& destination, HDC sourceDc, const RECT& source,
                   const RECT& margins) {
  // AC_SRC_ALPHA expects a 32-bit source with premultiplied colours; the constant 255 adds no
  // further transparency.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (const NinePatchPiece& p : NinePatchPieces(source, destination, margins)) {
    const RECT& s = p.source;
    const RECT& d = p.destination;
    // A piece squeezed to nothing (a button narrower than its margins) draws nothing.
    if (s.right <= s.left || s.bottom <= s.top || d.right <= d.left || d.bottom <= d.top) continue;
    AlphaBlend(destinationDc, d.left, d.top, d.right - d.left, d.bottom - d.top, sourceDc, s.left, s.top,
               s.right - s.left, s.bottom - s.top, blend);
  }
}
