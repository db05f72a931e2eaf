#include "ui/color_button.h"

namespace {

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void Offset(RECT& r, LONG dx, LONG dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

}  // namespace

const std::array<ColorPaletteEntry, PaletteColorCount> ColorPalette = {{
    {0x000000, L"Black"},          {0x002AA5, L"Brown"},        {0x404000, L"Dark Olive Green"},
    {0x005500, L"Dark Green"},     {0x5E0000, L"Dark Teal"},    {0x8B0000, L"Dark blue"},
    {0x82004B, L"Indigo"},         {0x282828, L"Dark grey"},    {0x00008B, L"Dark red"},
    {0x2068FF, L"Orange"},         {0x008B8B, L"Dark yellow"},  {0x009300, L"Green"},
    {0x8E8E38, L"Teal"},           {0xFF0000, L"Blue"},         {0xC07B7B, L"Blue-grey"},
    {0x666666, L"Grey - 40"},      {0x0000FF, L"Red"},          {0x5BADFF, L"Light orange"},
    {0x32CD32, L"Lime"},           {0x71B33C, L"Sea green"},    {0xD4FF7F, L"Aqua"},
    {0xC09E7D, L"Light blue"},     {0x800080, L"Violet"},       {0x7F7F7F, L"Grey - 50"},
    {0xCBC0FF, L"Pink"},           {0x00D7FF, L"Gold"},         {0x00FFFF, L"Yellow"},
    {0x00FF00, L"Bright green"},   {0xD0E040, L"Turquoise"},    {0xFFFFC0, L"Skyblue"},
    {0x480048, L"Plum"},           {0xC0C0C0, L"Light grey"},   {0xE1E4FF, L"Rose"},
    {0x8CB4D2, L"Tan"},            {0xE0FFFF, L"Light yellow"}, {0x98FB98, L"Pale green "},
    {0xEEEEAF, L"Pale turquoise"}, {0x8B8368, L"Pale blue"},    {0xFAE6E6, L"Lavender"},
    {0xFFFFFF, L"White"},
}};

COLORREF CustomColors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                             0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

PaletteRects LayOutPaletteRects(SIZE textSize, bool hasDefaultText, bool hasCustomText, SIZE border, SIZE& window) {
  constexpr LONG blockWidth = PaletteColumns * PaletteCellSize;
  constexpr LONG blockHeight = PaletteRows * PaletteCellSize;
  const LONG width = textSize.cx > blockWidth ? textSize.cx : blockWidth;
  PaletteRects r;
  r.defaultCell = {0, 0, width, hasDefaultText ? textSize.cy : 0};
  const LONG left = (width - blockWidth) / 2;
  r.block = {left, r.defaultCell.bottom, left + blockWidth, r.defaultCell.bottom + blockHeight};
  r.customCell = {0, r.block.bottom, width, r.block.bottom + (hasCustomText ? textSize.cy : 0)};
  window = {width + 2 * border.cx, r.customCell.bottom + 2 * border.cy};
  for (RECT* rect : {&r.defaultCell, &r.block, &r.customCell}) Offset(*rect, border.cx, border.cy);
  return r;
}

RECT PaletteCellRect(const PaletteRects& rects, int cell) {
  const LONG x = rects.block.left + (cell % PaletteColumns) * PaletteCellSize;
  const LONG y = rects.block.top + (cell / PaletteColumns) * PaletteCellSize;
  return {x, y, x + PaletteCellSize, y + PaletteCellSize};
}

int PaletteCellAt(const PaletteRects& rects, POINT point) {
  if (Contains(rects.customCell, point)) return CellCustom;
  if (Contains(rects.defaultCell, point)) return CellDefault;
  if (!Contains(rects.block, point)) return CellNone;
  const int row = (point.y - rects.block.top) / PaletteCellSize;
  const int column = (point.x - rects.block.left) / PaletteCellSize;
  const int cell = row * PaletteColumns + column;
  return row < PaletteRows && column < PaletteColumns && cell < PaletteColorCount ? cell : CellNone;
}

int StepPaletteCell(int hovered, int step, bool hasDefaultText, bool hasCustomText) {
  const bool backwards = step < 1;
  int next;
  if (hovered == CellNone) next = backwards ? CellCustom : CellDefault;
  else if (hovered == CellDefault) next = backwards ? CellCustom : 0;
  else if (hovered == CellCustom) next = backwards ? PaletteColorCount - 1 : CellDefault;
  else {
    next = hovered + step;
    if (next < 0) next = CellDefault;
    else if (next >= PaletteColorCount) next = CellCustom;
  }
  // Each pass leaves a text cell only for a colour cell or the other text
  // cell, so this ends within three passes.
  while (true) {
    if (next == CellDefault && !hasDefaultText) next = backwards ? CellCustom : 0;
    else if (next == CellCustom && !hasCustomText) next = backwards ? PaletteColorCount - 1 : CellDefault;
    else return next;
  }
}

int CurrentColorCell(COLORREF current, bool hasDefaultText, bool hasCustomText) {
  if (current == CLR_DEFAULT && hasDefaultText) return CellDefault;
  for (int i = 0; i < PaletteColorCount; ++i)
    if (ColorPalette[i].color == current) return i;
  return hasCustomText ? CellCustom : CellNone;
}

RECT PlacePalettePopup(RECT window, const RECT& workArea, int buttonHeight) {
  if (window.right > workArea.right) Offset(window, workArea.right - window.right, 0);
  if (window.left < workArea.left) Offset(window, workArea.left - window.left, 0);
  if (window.bottom > workArea.bottom) Offset(window, 0, -((window.bottom - window.top) + buttonHeight));
  return window;
}

COLORREF BlendMenuColors(COLORREF background, COLORREF frame) {
  const auto mix = [](BYTE b, BYTE f) { return static_cast<BYTE>((207 * b + 48 * f) >> 8); };
  return RGB(mix(GetRValue(background), GetRValue(frame)), mix(GetGValue(background), GetGValue(frame)),
             mix(GetBValue(background), GetBValue(frame)));
}
