#pragma once
// Nine-patch stretching of a skin frame: the frame is cut by its margins into
// corners (drawn 1:1), edges (stretched along their length) and a centre
// (stretched both ways), so a skin of any size keeps its borders crisp.

#include <array>

#include "platform/win/types.h"

struct NinePatchPiece {
  RECT source;
  RECT destination;
};

// The nine pieces, row by row from the top, left to right.
std::array<NinePatchPiece, 9> NinePatchPieces(const RECT& source, const RECT& destination, const RECT& margins);

// Draws the nine pieces of `source` (in the DC holding the skin) into
// `destination`, each by AlphaBlend with the skin's own alpha.
void DrawNinePatch(HDC destinationDc, const RECT& destination, HDC sourceDc, const RECT& source,
                   const RECT& margins);
