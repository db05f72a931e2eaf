// The palette popup's arithmetic: layout, hit test, keyboard stepping, the
// current-colour cell and the placement on the work area.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "ui/color_button.h"

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

TEST(ColorPalette, HoldsFortyDistinctNamedColours) {
  std::set<COLORREF> colors;
  for (const auto& entry : ColorPalette) {
    colors.insert(entry.color);
    EXPECT_NE(entry.name[0], L'\0');
  }
  EXPECT_EQ(colors.size(), 40u);
  EXPECT_EQ(ColorPalette[17].color, 0x5BADFFu);
  EXPECT_STREQ(ColorPalette[35].name, L"Pale green ");
  for (COLORREF c : CustomColors) EXPECT_EQ(c, 0xFFFFFFu);
}

TEST(ColorPalette, LayoutCentresTheBlockBetweenTheTextCells) {
  struct Case {
    SIZE text;
    bool hasDefault, hasCustom;
    RECT defaultCell, block, customCell;
    SIZE window;
  };
  const SIZE border{2, 2};
  const Case cases[] = {
      // Texts narrower than the block: the block sets the width.
      {{90, 23}, true, true, {2, 2, 146, 25}, {2, 25, 146, 115}, {2, 115, 146, 138}, {148, 140}},
      // A wide text: the block is centred under it.
      {{201, 23}, true, true, {2, 2, 203, 25}, {30, 25, 174, 115}, {2, 115, 203, 138}, {205, 140}},
      // Without the "Automatic" text its cell has no height.
      {{90, 23}, false, true, {2, 2, 146, 2}, {2, 2, 146, 92}, {2, 92, 146, 115}, {148, 117}},
      {{0, 0}, false, false, {2, 2, 146, 2}, {2, 2, 146, 92}, {2, 92, 146, 92}, {148, 94}},
  };
  for (const Case& c : cases) {
    SIZE window{};
    const PaletteRects r = LayOutPaletteRects(c.text, c.hasDefault, c.hasCustom, border, window);
    EXPECT_EQ(r.defaultCell, c.defaultCell) << c.text.cx;
    EXPECT_EQ(r.block, c.block) << c.text.cx;
    EXPECT_EQ(r.customCell, c.customCell) << c.text.cx;
    EXPECT_EQ(window.cx, c.window.cx);
    EXPECT_EQ(window.cy, c.window.cy);
  }
}

// Against a brute-force referee: the cell whose rectangle holds the point.
TEST(ColorPalette, HitTestAgreesWithTheCellRectangles) {
  std::mt19937 random(7);
  for (int layout = 0; layout < 20; ++layout) {
    const bool hasDefault = layout % 2, hasCustom = layout % 3 != 0;
    const SIZE text{std::uniform_int_distribution<LONG>(0, 260)(random),
                    std::uniform_int_distribution<LONG>(10, 30)(random)};
    SIZE window{};
    const PaletteRects r = LayOutPaletteRects(text, hasDefault, hasCustom, {2, 2}, window);
    std::uniform_int_distribution<LONG> x(-5, window.cx + 5), y(-5, window.cy + 5);
    for (int i = 0; i < 2000; ++i) {
      const POINT p{x(random), y(random)};
      int expected = CellNone;
      if (Inside(r.customCell, p)) expected = CellCustom;
      else if (Inside(r.defaultCell, p)) expected = CellDefault;
      else
        for (int cell = 0; cell < PaletteColorCount; ++cell)
          if (Inside(PaletteCellRect(r, cell), p)) expected = cell;
      ASSERT_EQ(PaletteCellAt(r, p), expected) << p.x << "," << p.y << " layout " << layout;
    }
  }
}

TEST(ColorPalette, KeyboardSteppingPassesOverAbsentTextCells) {
  struct Case {
    int from, step;
    bool hasDefault, hasCustom;
    int to;
  };
  const Case cases[] = {
      {CellCustom, +1, true, true, CellDefault},  // Right from "More Colors..."
      {CellDefault, -1, true, true, CellCustom},  // Left from "Automatic"
      {35, +8, true, true, CellCustom},           // Down from the last row
      {3, -8, true, true, CellDefault},           // Up from the first row
      {CellNone, -1, true, true, CellCustom},
      {CellNone, +8, true, true, CellDefault},
      {CellDefault, +1, true, true, 0},
      {CellCustom, -8, true, true, 39},
      {0, -1, true, true, CellDefault},
      {39, +1, true, true, CellCustom},
      {12, +1, true, true, 13},
      {12, -8, true, true, 4},
      {31, +8, true, true, 39},
      // Absent cells.
      {CellNone, +1, false, true, 0},
      {CellNone, -1, true, false, 39},
      {0, -1, false, true, CellCustom},
      {39, +1, true, false, CellDefault},
      {0, -1, false, false, 39},
      {39, +1, false, false, 0},
      {CellNone, -1, false, false, 39},
      {CellNone, +1, false, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepPaletteCell(c.from, c.step, c.hasDefault, c.hasCustom), c.to)
        << c.from << " step " << c.step << " texts " << c.hasDefault << c.hasCustom;
}

TEST(ColorPalette, TheCurrentColourCell) {
  struct Case {
    COLORREF color;
    bool hasDefault, hasCustom;
    int cell;
  };
  for (const Case c : {Case{0x123456, true, true, CellCustom}, Case{0x5BADFF, true, true, 17},
                       Case{0x000000, true, true, 0}, Case{0xFFFFFF, true, true, 39},
                       Case{CLR_DEFAULT, true, true, CellDefault}, Case{CLR_DEFAULT, false, true, CellCustom},
                       Case{0x123456, true, false, CellNone}, Case{0x5BADFF, false, false, 17}}) {
    EXPECT_EQ(CurrentColorCell(c.color, c.hasDefault, c.hasCustom), c.cell) << std::hex << c.color;
  }
}

TEST(ColorPalette, ThePopupStaysOnTheWorkArea) {
  const RECT work{0, 0, 1920, 1040};
  struct Case {
    RECT window;
    RECT placed;
  };
  // Windows of 148 x 140 opened below buttons 20 pixels high.
  const Case cases[] = {
      {{100, 100, 248, 240}, {100, 100, 248, 240}},        // room enough
      {{1850, 100, 1998, 240}, {1772, 100, 1920, 240}},    // past the right edge: shifted left
      {{-30, 100, 118, 240}, {0, 100, 148, 240}},          // left of the left edge: shifted right
      {{100, 950, 248, 1090}, {100, 790, 248, 930}},       // past the bottom: above the button
      {{1850, 950, 1998, 1090}, {1772, 790, 1920, 930}},   // the corner
  };
  for (const Case& c : cases) EXPECT_EQ(PlacePalettePopup(c.window, work, 20), c.placed) << c.window.left;
}

TEST(ColorPalette, TheBlendOfBackgroundAndFrame) {
  // (207 * 240 + 48 * 0) >> 8 = 194; (207 * 240 + 48 * 120) >> 8 = 216; (207 * 240 + 48 * 255) >> 8 = 241.
  EXPECT_EQ(BlendMenuColors(RGB(240, 240, 240), RGB(0, 120, 255)), RGB(194, 216, 241));
  EXPECT_EQ(BlendMenuColors(RGB(255, 255, 255), RGB(255, 255, 255)), RGB(254, 254, 254));
}

}  // namespace
