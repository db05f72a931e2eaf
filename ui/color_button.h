#pragma once
// The colour button: a push button whose face shows the current colour, and
// the palette popup it opens (40 named colours in 8 columns, an "Automatic"
// cell above them and a "More Colors..." cell below, which opens the system
// colour dialog).
//
// Cells: 0 to 39 the palette colours row by row, CellDefault the "Automatic"
// cell, CellCustom the "More Colors..." cell, CellNone no cell.

#include <array>

#include "platform/win/types.h"

struct ColorPaletteEntry {
  COLORREF color;
  const wchar_t* name;
};

inline constexpr int PaletteColorCount = 40;
inline constexpr int PaletteColumns = 8;
inline constexpr int PaletteRows = (PaletteColorCount + PaletteColumns - 1) / PaletteColumns;
inline constexpr int PaletteCellSize = 18;

inline constexpr int CellNone = -1;
inline constexpr int CellCustom = -2;
inline constexpr int CellDefault = -3;

// The palette; the names are the cells' tooltips.
extern const std::array<ColorPaletteEntry, PaletteColorCount> ColorPalette;
// The colour dialog's custom colours, kept for the rest of the process.
extern COLORREF CustomColors[16];

// The three areas of the popup, in its client coordinates.
struct PaletteRects {
  RECT defaultCell{};
  RECT block{};
  RECT customCell{};
};

// The popup's areas for cell texts of that size (the larger extent of the
// present texts, each plus 10; 0 x 0 without texts) and the window's border
// sizes; `window` receives the window's size.
PaletteRects LayOutPaletteRects(SIZE textSize, bool hasDefaultText, bool hasCustomText, SIZE border, SIZE& window);

// The rectangle of colour cell `cell` (0 to 39).
RECT PaletteCellRect(const PaletteRects& rects, int cell);

// The cell under a point of the popup's client area.
int PaletteCellAt(const PaletteRects& rects, POINT point);

// The cell the keys Left (-1), Right (+1), Up (-8) and Down (+8) step to from
// `hovered`, passing over absent text cells.
int StepPaletteCell(int hovered, int step, bool hasDefaultText, bool hasCustomText);

// The cell framed as the current colour.
int CurrentColorCell(COLORREF current, bool hasDefaultText, bool hasCustomText);

// Moves the popup's window rectangle into the work area: left to end at its
// right edge, right to start at its left edge, and above the button (up by
// its own height and the button's) when it would pass the bottom.
RECT PlacePalettePopup(RECT window, const RECT& workArea, int buttonHeight);

// The current-colour cell's fill: per channel (207 x background + 48 x frame) >> 8.
COLORREF BlendMenuColors(COLORREF background, COLORREF frame);
