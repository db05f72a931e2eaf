// Fonts and text: metrics, measuring, DrawTextW's layout flags and where the
// ink lands.
#include <gtest/gtest.h>

#include <cwchar>
#include <random>
#include <string>

#include "platform/win/gdi.h"
#include "tests/platform/win/pixels.h"

namespace {

using pixels::Canvas;

// Checks text through font metrics, measured sizes and the box of pixels that are no longer paper,
// without comparing glyph shapes. TextTest supplies a white 200 x 60 canvas with a font selected
// and a transparent background, so whatever Ink finds was drawn by the text call. DT_CALCRECT
// calls measure without drawing, and Extent serves as the independent width to compare with. A
// test that draws twice must fill the canvas again before it calls Ink, since old ink cannot be
// told from new.
constexpr std::uint32_t kPaper = 0xFFFFFFFFu;

// A negative height asks for the height of the characters, a positive one for that of the whole
// cell. The caller owns the font and must select another before deleting it.
HFONT Font(LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::wcscpy(lf.lfFaceName, L"MS Shell Dlg");
  return CreateFontIndirectW(&lf);
}

// The box of pixels that differ from the paper; empty (left > right) when none.
RECT Ink(const Canvas& c, int width, int height) {
  // The box starts inside out, so the first ink pixel sets all four sides, and right stays -1 when
  // there is none. Right and bottom are inclusive here, unlike in a usual RECT: a single pixel at
  // 5, 7 gives 5, 7, 5, 7.
  RECT box{width, height, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (c(x, y) != kPaper) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
  return box;
}

// The canvas is still there when TearDown runs, so the old font can be selected back and the
// fixture's font then deleted.
struct TextTest : ::testing::Test {
  Canvas canvas{200, 60};
  HFONT font = Font(-13);
  HGDIOBJ oldFont = nullptr;
  void SetUp() override {
    canvas.Fill(RGB(255, 255, 255));
    oldFont = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
  }
  void TearDown() override {
    SelectObject(canvas.dc, oldFont);
    DeleteObject(font);
  }
  // Measures the characters literally: an ampersand counts as a character and line feeds do not
  // break the text.
  int Extent(const wchar_t* text) {
    SIZE s;
    GetTextExtentPoint32W(canvas.dc, text, static_cast<int>(std::wcslen(text)), &s);
    return s.cx;
  }
};

TEST(GdiFonts, HeightsWeightsAndMetricsFollowTheDescription) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (LONG height : {-13, -18, 16, 24}) {
    HFONT f = Font(height);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRICW m;
    ASSERT_TRUE(GetTextMetricsW(dc, &m));
    EXPECT_EQ(m.tmAscent + m.tmDescent, m.tmHeight);
    if (height < 0) {
      EXPECT_GE(m.tmHeight, -height) << "a character height fits in the cell";
      // For -13 the cell may be 13 to 20 pixels high, as 13 * 3 / 2 + 1 is 20 in whole numbers.
      EXPECT_LE(m.tmHeight, -height * 3 / 2 + 1);
    } else {
      EXPECT_NEAR(m.tmHeight, height, 1) << "a cell height is the cell";
    }
    EXPECT_GT(m.tmAveCharWidth, 0);
    EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
    SelectObject(dc, old);
    DeleteObject(f);
  }
  // The dialogs' bold font: weight raised by 700.
  HFONT normal = Font(-13), bold = Font(-13, FW_NORMAL + 700);
  SIZE a, b;
  SelectObject(dc, normal);
  GetTextExtentPoint32W(dc, L"Processing", 10, &a);
  SelectObject(dc, bold);
  GetTextExtentPoint32W(dc, L"Processing", 10, &b);
  EXPECT_GT(b.cx, a.cx);
  EXPECT_EQ(a.cy, b.cy);
  // Selecting the bold font already released the normal one; this releases the bold one, so both
  // can be deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(bold);
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
  EXPECT_FALSE(GetTextMetricsW(nullptr, nullptr));
  DeleteDC(dc);
}

TEST_F(TextTest, MeasuringAgreesWithTheExtentAndPrefixesAreNotMeasured) {
  TEXTMETRICW m;
  GetTextMetricsW(canvas.dc, &m);
  struct Case {
    const wchar_t* text;
    UINT format;
    const wchar_t* measured;
  };
  // A single ampersand marks the next letter and takes no width, a double one shows one ampersand,
  // and DT_NOPREFIX keeps the text as written.
  for (Case c : {Case{L"Elapsed time:", DT_SINGLELINE, L"Elapsed time:"}, Case{L"&Apply", DT_SINGLELINE, L"Apply"},
                 Case{L"A&&B", DT_SINGLELINE, L"A&B"}, Case{L"&Apply", DT_SINGLELINE | DT_NOPREFIX, L"&Apply"}}) {
    // The box starts at 1 x 1, so the measured size cannot come from what was passed in.
    RECT r{10, 10, 11, 11};
    const int height = DrawTextW(canvas.dc, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, m.tmHeight) << c.text;
    EXPECT_EQ(r.right - r.left, Extent(c.measured)) << c.text;
    EXPECT_EQ(r.bottom - r.top, m.tmHeight);
  }
  EXPECT_EQ(Ink(canvas, 200, 60).right, -1) << "measuring draws nothing";
  EXPECT_EQ(Extent(L"Status:"), Extent(L"Sta") + Extent(L"tus:")) << "whole-pixel advances add up";
}

TEST_F(TextTest, WordsBreakIntoLinesThatFitAndLineFeedsBreakThem) {
  TEXTMETRICW m;
  GetTextMetricsW(canvas.dc, &m);
  const wchar_t* text = L"Remember that excessively high values can reduce the performance";
  RECT r{0, 0, 90, 0};
  const int height = DrawTextW(canvas.dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(height, m.tmHeight * 2);
  EXPECT_EQ(height % m.tmHeight, 0);
  EXPECT_LE(r.right, 90) << "every line fits (no word is wider than the box)";
  RECT lines{0, 0, 200, 0};
  // The pair \r\n counts as one break, which makes three lines and not four. With DT_SINGLELINE
  // the line feed does not break at all.
  EXPECT_EQ(DrawTextW(canvas.dc, L"one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * m.tmHeight);
  EXPECT_EQ(DrawTextW(canvas.dc, L"one\ntwo", -1, &lines, DT_CALCRECT | DT_SINGLELINE), m.tmHeight);
}

TEST_F(TextTest, CentredTextSitsInTheMiddleInTheTextColour) {
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  RECT r{20, 10, 180, 50};
  const int offset = DrawTextW(canvas.dc, L"HIT", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const RECT ink = Ink(canvas, 200, 60);
  ASSERT_GE(ink.right, ink.left);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 2);
  // The line's cell is centred, not its ink. Capitals leave the space below the baseline empty, so
  // the vertical tolerance is wider.
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 4);
  TEXTMETRICW m;
  GetTextMetricsW(canvas.dc, &m);
  // The box is 40 high. If the text were 16 high, it would start 12 below the top and the result
  // would be 28.
  EXPECT_EQ(offset, (40 - m.tmHeight) / 2 + m.tmHeight) << "from the top to the bottom of the text";
  bool full = false;  // the stems of H, I and T cover whole pixels
  for (int y = ink.top; y <= ink.bottom; ++y)
    for (int x = ink.left; x <= ink.right; ++x) full |= canvas(x, y) == 0xFFFF0000u;
  EXPECT_TRUE(full);
}

TEST_F(TextTest, TextIsClippedToItsBoxUnlessToldNot) {
  RECT r{10, 10, 30, 30};
  DrawTextW(canvas.dc, L"A long line of text", -1, &r, DT_SINGLELINE);
  RECT ink = Ink(canvas, 200, 60);
  EXPECT_GE(ink.left, 10);
  // The box ends before column 30, so 29 is the last column that may hold ink.
  EXPECT_LE(ink.right, 29);
  canvas.Fill(RGB(255, 255, 255));
  DrawTextW(canvas.dc, L"A long line of text", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  ink = Ink(canvas, 200, 60);
  EXPECT_GT(ink.right, 60);
}

TEST_F(TextTest, OpaqueModeFillsTheTextBoxAndExtTextOutFillsItsRectangle) {
  SetBkMode(canvas.dc, OPAQUE);
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  RECT r{0, 0, 200, 60};
  DrawTextW(canvas.dc, L"x", -1, &r, DT_SINGLELINE);
  EXPECT_EQ(canvas(0, 0), 0xFF0000FFu) << "the cell behind the text";
  // This point lies inside the rectangle passed in but away from the single letter: only the
  // text's own cell gets the background colour.
  EXPECT_EQ(canvas(100, 40), kPaper);

  SetBkColor(canvas.dc, RGB(0, 128, 0));
  const RECT cell{50, 20, 68, 38};
  // With an empty string, ETO_OPAQUE still fills the rectangle in the background colour, which
  // makes this a plain way to paint a box.
  ASSERT_TRUE(ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE, &cell, L"", 0, nullptr));
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) ASSERT_EQ(canvas(x, y), 0xFF008000u) << x << "," << y;
  EXPECT_EQ(canvas(68, 20), kPaper);
  EXPECT_FALSE(ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
  EXPECT_EQ(DrawTextW(canvas.dc, L"x", -1, nullptr, 0), 0);
}

TEST_F(TextTest, RandomTextsLayOutInWholeLinesAndInkStaysInItsBox) {
  TEXTMETRICW m;
  GetTextMetricsW(canvas.dc, &m);
  // The seed is fixed, so the run number in a failure message leads back to the same text, format
  // and width.
  std::mt19937 random(23);
  const wchar_t alphabet[] = L"aW  &\n\tx";
  const UINT formats[] = {0, DT_WORDBREAK, DT_SINGLELINE | DT_CENTER | DT_VCENTER, DT_WORDBREAK | DT_RIGHT,
                          DT_SINGLELINE | DT_END_ELLIPSIS, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS};
  for (int run = 0; run < 300; ++run) {
    std::wstring text;
    // Gives 0 to 39 characters, so empty texts occur too. The - 1 leaves out the literal's closing
    // zero.
    for (int n = random() % 40; n > 0; --n) text += alphabet[random() % (std::size(alphabet) - 1)];
    const UINT format = formats[random() % std::size(formats)];
    // Widths run from -5 to 114, so inverted, empty and very narrow boxes are measured as well.
    const int width = static_cast<int>(random() % 120) - 5;
    RECT measured{20, 5, 20 + width, 5};
    const int height = DrawTextW(canvas.dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    ASSERT_GT(height, 0) << run;
    ASSERT_EQ(height % m.tmHeight, 0) << run;
    if (format & DT_SINGLELINE) {
      ASSERT_EQ(height, m.tmHeight);
    }
    canvas.Fill(RGB(255, 255, 255));
    // Drawing uses a width of at least 0. At 0 the box has no columns, and a single pixel of ink
    // would fail the checks below.
    RECT box{20, 5, 20 + std::max(width, 0), 55};
    DrawTextW(canvas.dc, text.c_str(), -1, &box, format);
    const RECT ink = Ink(canvas, 200, 60);
    // Blank or fully clipped text leaves Ink's box inside out, and there is nothing to compare.
    if (ink.right >= ink.left) {
      ASSERT_GE(ink.left, box.left) << run;
      ASSERT_LT(ink.right, box.right) << run;
      ASSERT_GE(ink.top, box.top) << run;
      ASSERT_LT(ink.bottom, box.bottom) << run;
    }
  }
}

}  // namespace
