// GDI drawing: shapes, blits, alpha blending and pattern brushes, checked pixel
// by pixel against what each call is known to cover.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/win/gdi.h"
#include "tests/platform/win/pixels.h"

namespace {

using pixels::Canvas;
using pixels::Opaque;

// Draws into small canvases, or into a cairo surface standing in for a window, then reads pixels
// back and compares them with values worked out in the test itself. Colours go in as COLORREF,
// with blue in the high byte, while pixels are read as 0xAARRGGBB, so expected colours pass
// through Opaque first. Canvases are mostly filled with a contrasting colour beforehand, which
// exposes a stray pixel as well as a missing one. For blending, NinePatch draws, Over computes the
// reference and Near allows for rounding. Objects made by a test are swapped out of their context
// before they are deleted.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(GdiShapes, RectanglesFramesAndLinesCoverTheirPixels) {
  struct Case {
    const char* name;
    bool nullPen;
  };
  for (Case c : {Case{"outlined", false}, Case{"without outline", true}}) {
    Canvas canvas(10, 8);
    canvas.Fill(kRed);
    HGDIOBJ oldPen = SelectObject(canvas.dc, GetStockObject(c.nullPen ? NULL_PEN : BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    // The right and bottom coordinates are exclusive. With a pen, the box 2, 1, 8, 6 covers x 2 to
    // 7 and y 1 to 5, border included. With NULL_PEN the fill gives up one more column and row and
    // ends at x 6 and y 4.
    ASSERT_TRUE(Rectangle(canvas.dc, 2, 1, 8, 6));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        std::uint32_t expected = Opaque(kRed);
        if (c.nullPen) {
          if (x >= 2 && x < 7 && y >= 1 && y < 5) expected = Opaque(kWhite);
        } else if (x >= 2 && x <= 7 && y >= 1 && y <= 5) {
          expected = x == 2 || x == 7 || y == 1 || y == 5 ? Opaque(kBlack) : Opaque(kWhite);
        }
        ASSERT_EQ(canvas(x, y), expected) << c.name << " " << x << "," << y;
      }
    SelectObject(canvas.dc, oldPen);
    SelectObject(canvas.dc, oldBrush);
  }

  Canvas canvas(6, 5);
  canvas.Fill(kRed);
  RECT frame{1, 1, 5, 4};
  // The border is painted with a brush, one pixel wide and just inside the exclusive rectangle, so
  // it runs over x 1 to 4 and y 1 to 3. Unlike Rectangle, nothing fills the middle: pixels 2 and 3
  // of row 2 must stay red.
  FrameRect(canvas.dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool ring = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
      EXPECT_EQ(canvas(x, y), Opaque(ring ? kBlack : kRed)) << x << "," << y;
    }

  // This canvas is not filled, so pixels the line misses read as 0, not as an opaque colour. No
  // pen is selected either: the black comes from the context's default pen.
  Canvas line(6, 1);
  MoveToEx(line.dc, 1, 0, nullptr);
  LineTo(line.dc, 4, 0);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(line(x, 0), x >= 1 && x < 4 ? Opaque(kBlack) : 0u) << "the end pixel is left out";
}

TEST(GdiShapes, APolygonIsFilledInsideItsOutline) {
  Canvas canvas(12, 8);
  canvas.Fill(kWhite);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(canvas.dc, brush);
  const POINT triangle[] = {{1, 1}, {9, 1}, {5, 6}};
  ASSERT_TRUE(Polygon(canvas.dc, triangle, 3));
  for (const POINT& p : triangle) EXPECT_EQ(canvas(p.x, p.y), Opaque(kBlack)) << "vertices lie on the outline";
  // At row 3 the slanted sides lie near x 2.6 and 7.4, so x 5 is well inside. At row 5 the left
  // side has moved to about 4.2, which leaves (1, 5) outside although it is within the bounding
  // box; (10, 1) is just past the right vertex.
  EXPECT_EQ(canvas(5, 3), Opaque(kRed));
  EXPECT_EQ(canvas(1, 5), Opaque(kWhite));
  EXPECT_EQ(canvas(10, 1), Opaque(kWhite));
  SelectObject(canvas.dc, old);
  DeleteObject(brush);
  EXPECT_FALSE(Polygon(canvas.dc, triangle, 1));
}

TEST(GdiBlits, CopiesClipToTheSourceAndOverlapsReadTheOldPixels) {
  Canvas canvas(8, 1);
  // The blue bytes run 0, 30, up to 210, so they fit in one byte and no two pixels are equal.
  for (int x = 0; x < 8; ++x) pixels::Put(canvas.bitmap, x, 0, 0xFF000000u | (x * 30));
  // Scrolling the row right by one inside one bitmap.
  ASSERT_TRUE(BitBlt(canvas.dc, 1, 0, 7, 1, canvas.dc, 0, 0, SRCCOPY));
  // Source and destination share seven pixels less one, so a plain left-to-right copy would read
  // pixels it had just written and smear the first value along the row. The right result keeps
  // pixel 0 and gives pixel 7 the old value of pixel 6, 180.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas(x, 0), 0xFF000000u | (std::max(x - 1, 0) * 30)) << x;

  Canvas source(4, 4), target(6, 6);
  source.Fill(kRed);
  target.Fill(kWhite);
  // Half of the source rectangle lies left of the source: only the rest is copied.
  ASSERT_TRUE(BitBlt(target.dc, 1, 1, 4, 2, source.dc, -2, 0, SRCCOPY));
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) {
      // Source x -2 corresponds to target x 1, so source columns 0 and 1 land on target columns 3
      // and 4. Target columns 1 and 2 have no source pixel and must keep their white.
      const bool copied = x >= 3 && x < 5 && y >= 1 && y < 3;
      ASSERT_EQ(target(x, y), Opaque(copied ? kRed : kWhite)) << x << "," << y;
    }
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 0x00660046)) << "an operation we do not draw";
  // BLACKNESS needs neither a source nor a brush. The earlier copy began at row 1, so this pixel
  // was still white.
  ASSERT_TRUE(PatBlt(target.dc, 0, 0, 2, 1, BLACKNESS));
  EXPECT_EQ(target(1, 0), Opaque(kBlack));
}

TEST(GdiBlits, StretchingRepeatsTheNearestPixelAndNegativeSizesMirror) {
  Canvas source(2, 2), target(4, 4);
  const std::uint32_t colours[2][2] = {{0xFF112233u, 0xFF445566u}, {0xFF778899u, 0xFFAABBCCu}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) pixels::Put(source.bitmap, x, y, colours[y][x]);
  ASSERT_TRUE(StretchBlt(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY));
  // Each source pixel grows into a 2 x 2 block, so halving the target coordinate finds it: x 3
  // reads column 1. Four different colours make swapped rows and columns visible.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target(x, y), colours[y / 2][x / 2]) << x << "," << y;
  // A width of -4 starting at x 4 still covers columns 0 to 3 but runs leftwards, so target column
  // 0 shows source column 1 and target column 3 shows source column 0.
  ASSERT_TRUE(StretchBlt(target.dc, 4, 0, -4, 4, source.dc, 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target(x, y), colours[y / 2][1 - x / 2]) << "mirrored " << x << "," << y;
}

// Premultiplied source over the destination, channel by channel.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  // Premultiplied source bytes already include their alpha and are added as they are; only the
  // destination is scaled. For 0x80800000 over 0xFF0000FF, the destination keeps 127/255: alpha is
  // 128 + 127, red 128 and blue 127, giving 0xFF80007F.
  const double a = (src >> 24) / 255.0;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // The sum stays within 255 only while no source channel exceeds its alpha. A larger one could
    // carry into the next byte of the result.
    const double v = ((src >> shift) & 0xFF) + ((dst >> shift) & 0xFF) * (1 - a);
    out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

// Compares alpha and colour bytes separately, as signed values so that a negative difference does
// not wrap. With a tolerance of 1, 0xFF80007F matches 0xFF7F0080 although the whole numbers lie
// far apart.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// The nine pieces of a frame: corners at 1:1, edges stretched along them,
// the centre both ways; row by row from the top, as the skinned buttons draw.
void NinePatch(HDC dst, RECT d, HDC src, RECT s, RECT m) {
  // Four cuts per axis bound three pieces, each running from one cut to the next. Frame 6 to 12
  // with margins of 2 is cut at 6, 8, 10 and 12; destination 2 to 22 at 2, 4, 20 and 22. The
  // destination must be at least as wide and high as its two margins, or the middle size turns
  // negative and AlphaBlend refuses it.
  const int sx[4] = {s.left, s.left + m.left, s.right - m.right, s.right};
  const int sy[4] = {s.top, s.top + m.top, s.bottom - m.bottom, s.bottom};
  const int dx[4] = {d.left, d.left + m.left, d.right - m.right, d.right};
  const int dy[4] = {d.top, d.top + m.top, d.bottom - m.bottom, d.bottom};
  // A constant alpha of 255 leaves the strength of the blend to the alpha of each source pixel.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // ASSERT_TRUE needs a void function and returns from this one only: after a failed piece the
  // calling test carries on to its pixel comparison.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      ASSERT_TRUE(AlphaBlend(dst, dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row], src, sx[col],
                             sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row], blend));
}

TEST(GdiBlits, ANinePatchOfASkinFrameBlendsEveryPieceWhereItBelongs) {
  // A strip of three 6 x 6 frames of random premultiplied pixels; frame 1 is drawn.
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 18;
  // A negative height puts the top row first in memory, so source[y * 18 + x] is the pixel at x, y
  // and one flat copy fills the bitmap.
  info.bmiHeader.biHeight = -6;
  void* bits = nullptr;
  HBITMAP strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::mt19937 random(7);
  std::vector<std::uint32_t> source(18 * 6);
  for (std::uint32_t& p : source) {
    const unsigned a = random() % 256;
    p = a << 24;
    // A premultiplied colour byte may not exceed its alpha, hence the range 0 to a. The + 1 also
    // keeps the division valid when a is 0.
    for (int shift = 0; shift < 24; shift += 8) p |= (random() % (a + 1)) << shift;
  }
  std::copy(source.begin(), source.end(), static_cast<std::uint32_t*>(bits));
  HDC skin = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(skin, strip);

  Canvas canvas(24, 14);
  canvas.Fill(RGB(0x33, 0x66, 0x99));
  const RECT dest{2, 2, 22, 12}, frame{6, 0, 12, 6}, margins{2, 2, 2, 2};
  NinePatch(canvas.dc, dest, skin, frame, margins);

  // Each destination pixel takes its source pixel by piece: margins 1:1 from the
  // near edge, the middle scaled (2 source pixels onto 16 and 6 destination ones).
  auto sourceIndex = [](int d, int length, int margin, int sourceStart, int sourceLength) {
    // With length 20, margin 2 and a source of 6 starting at 6, d 1 gives 7 and d 19 gives 11,
    // both counted from the nearer edge.
    if (d < margin) return sourceStart + d;
    if (d >= length - margin) return sourceStart + sourceLength - (length - d);
    const double scale = static_cast<double>(sourceLength - 2 * margin) / (length - 2 * margin);
    // Adding a half samples at the pixel's centre. Across the width the scale is 2/16, so d 9
    // gives 0.94 and source column 8, while d 10 gives 1.06 and column 9: each of the two middle
    // columns covers eight pixels.
    return sourceStart + margin + static_cast<int>(std::floor((d - margin + 0.5) * scale));
  };
  const std::uint32_t background = Opaque(RGB(0x33, 0x66, 0x99));
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 24; ++x) {
      std::uint32_t expected = background;
      if (x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom) {
        const int sx = sourceIndex(x - dest.left, 20, 2, frame.left, 6);
        const int sy = sourceIndex(y - dest.top, 10, 2, frame.top, 6);
        expected = Over(source[sy * 18 + sx], background);
      }
      // The blend may round a channel differently from Over, so a difference of one step is
      // accepted.
      ASSERT_TRUE(Near(canvas(x, y), expected, 1)) << x << "," << y << ": " << std::hex << canvas(x, y) << " vs " << expected;
    }
  SelectObject(skin, old);
  DeleteDC(skin);
  DeleteObject(strip);
}

TEST(GdiBlits, AlphaBlendRefusesBadRectanglesAndReadsOpaqueSourcesByColour) {
  Canvas source(4, 4), target(4, 4);
  target.Fill(RGB(0, 0, 255));
  pixels::Put(source.bitmap, 0, 0, 0xFFFF0000u);
  pixels::Put(source.bitmap, 1, 0, 0x00800000u);  // colour bytes with a zero alpha byte
  const BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The 2 x 2 source starting at 3, 3 sticks out of the 4 x 4 bitmap. BitBlt would copy the part
  // that exists; AlphaBlend fails as a whole. It also refuses the negative width that StretchBlt
  // takes as mirroring.
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 2, 2, source.dc, 3, 3, 2, 2, perPixel)) << "source past its bitmap";
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, -1, 2, source.dc, 0, 0, 1, 1, perPixel));
  EXPECT_FALSE(AlphaBlend(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, BLENDFUNCTION{1, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(target(0, 0), Opaque(RGB(0, 0, 255))) << "a refused blend draws nothing";

  const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  ASSERT_TRUE(AlphaBlend(target.dc, 0, 0, 2, 1, source.dc, 0, 0, 2, 1, half));
  // Red becomes 255 * 128/255 = 0x80 and the blue beneath keeps 127/255 of itself, 0x7F. For the
  // next pixel, red 0x80 halves to about 64, 0x40, over the same blue.
  EXPECT_TRUE(Near(target(0, 0), 0xFF80007Fu, 1)) << std::hex << target(0, 0);
  EXPECT_TRUE(Near(target(1, 0), 0xFF40007Fu, 1)) << "without AC_SRC_ALPHA the alpha byte is not read: " << std::hex
                                                  << target(1, 0);
}

// A deterministic "rendered background" with no two neighbours alike.
std::uint32_t Background(int x, int y) {
  // One step in x moves green by 5 and one step in y moves it by 53, modulo 256, so a pattern that
  // is off by one pixel cannot pass. Background(1, 0) is 0xFF250503.
  return 0xFF000000u | ((x * 37 + y * 11) % 256) << 16 | ((x * 5 + y * 53) % 256) << 8 | ((x * y + 3 * x) % 256);
}

TEST(GdiBrushes, APatternOfTheBackgroundUnderAControlPaintsItBackExactly) {
  constexpr int kWidth = 120, kHeight = 80;
  cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels::Put(window, x, y, Background(x, y));
  // The control is 30 x 17 and its corner is not a multiple of that size. A pattern anchored at
  // the window's corner would therefore be 5 columns and 4 rows out of step.
  const RECT control{35, 21, 65, 38};
  const int cw = control.right - control.left, ch = control.bottom - control.top;

  // The background window painted into a memory context of its size, then the
  // part under the control copied into a bitmap of the control's size.
  HDC windowDc = win::CreateSurfaceDC(window, {0, 0}, {0, 0, kWidth, kHeight});
  HDC memory = CreateCompatibleDC(windowDc);
  HBITMAP whole = CreateCompatibleBitmap(windowDc, kWidth, kHeight);
  HGDIOBJ oldWhole = SelectObject(memory, whole);
  BitBlt(memory, 0, 0, kWidth, kHeight, windowDc, 0, 0, SRCCOPY);
  HDC part = CreateCompatibleDC(windowDc);
  HBITMAP under = CreateCompatibleBitmap(windowDc, cw, ch);
  HGDIOBJ oldUnder = SelectObject(part, under);
  BitBlt(part, 0, 0, cw, ch, memory, control.left, control.top, SRCCOPY);
  // The bitmap has to leave its context first, since DeleteObject refuses a selected one.
  SelectObject(part, oldUnder);
  HBRUSH brush = CreatePatternBrush(under);
  DeleteObject(under);  // the brush keeps its own copy
  SelectObject(memory, oldWhole);
  DeleteObject(whole);
  DeleteDC(part);
  DeleteDC(memory);
  win::DeleteSurfaceDC(windowDc);

  // The control's area is overwritten, then filled with the brush from the
  // control's own context (client origin at the control's corner).
  for (int y = control.top; y < control.bottom; ++y)
    for (int x = control.left; x < control.right; ++x) pixels::Put(window, x, y, 0xFF000000u);
  HDC controlDc = win::CreateSurfaceDC(window, {control.left, control.top}, control);
  HGDIOBJ oldBrush = SelectObject(controlDc, brush);
  // The area is filled in two calls on purpose of position: PatBlt paints rows 0 to 9 and FillRect
  // continues from row 10. The pattern must go on with its own row 10 there and not start again at
  // the corner of the second rectangle.
  ASSERT_TRUE(PatBlt(controlDc, 0, 0, cw, 10, PATCOPY));
  RECT rest{0, 10, cw + 50, ch + 50};  // past the control: the clip keeps it inside
  FillRect(controlDc, &rest, brush);
  // The comparison covers the whole window, so paint that escaped the control's clip is caught
  // too.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(pixels::At(window, x, y), Background(x, y)) << x << "," << y;
  SelectObject(controlDc, oldBrush);
  win::DeleteSurfaceDC(controlDc);
  DeleteObject(brush);
  cairo_surface_destroy(window);
}

TEST(GdiEdges, EdgesUseTheSchemeColoursAndAdjustTheirRectangle) {
  Canvas canvas(10, 10);
  canvas.Fill(kRed);
  RECT r{0, 0, 10, 10};
  ASSERT_TRUE(DrawEdge(canvas.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
  EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
  // Row 5 stays clear of the corners, so each probe reads one part: columns 0 and 9 the outer
  // ring, 1 and 8 the inner ring, 5 the middle. The two rings are why the adjusted rectangle
  // shrinks by 2 on each side.
  EXPECT_EQ(canvas(0, 5), Opaque(GetSysColor(COLOR_3DLIGHT)));
  EXPECT_EQ(canvas(9, 5), Opaque(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_EQ(canvas(1, 5), Opaque(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(canvas(8, 5), Opaque(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(canvas(5, 5), Opaque(GetSysColor(COLOR_BTNFACE)));

  RECT divider{0, 0, 6, 4};
  DrawEdge(canvas.dc, &divider, EDGE_ETCHED, BF_RIGHT);
  EXPECT_EQ(divider, (RECT{0, 0, 6, 4})) << "unchanged without BF_ADJUST";
  // The etched edge takes the last two columns of the rectangle, 4 and 5, dark then light.
  EXPECT_EQ(canvas(5, 1), Opaque(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(canvas(4, 1), Opaque(GetSysColor(COLOR_BTNSHADOW)));

  RECT face{0, 0, 10, 10};
  ASSERT_TRUE(DrawFrameControl(canvas.dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | DFCS_PUSHED));
  EXPECT_EQ(face, (RECT{2, 2, 8, 8}));
  EXPECT_EQ(canvas(0, 5), Opaque(GetSysColor(COLOR_BTNSHADOW))) << "pushed buttons are sunken";
  EXPECT_FALSE(DrawFrameControl(canvas.dc, &face, 1, 0));
}

TEST(GdiEdges, AFocusRectangleDrawnTwiceLeavesNoTrace) {
  Canvas canvas(16, 12);
  std::mt19937 random(3);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) pixels::Put(canvas.bitmap, x, y, 0xFF000000u | (random() & 0xFFFFFF));
  std::vector<std::uint32_t> before;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) before.push_back(canvas(x, y));
  const RECT r{2, 3, 14, 10};
  DrawFocusRect(canvas.dc, &r);
  // The inversion flips the colour bits and leaves alpha alone: 0xFF123456 would become
  // 0xFFEDCBA9. Inverting the same dots again restores them, so the second call must choose
  // exactly the dots of the first.
  EXPECT_EQ(canvas(3, 3), before[3 * 16 + 3] ^ 0x00FFFFFFu) << "every other dot of the frame is inverted";
  EXPECT_EQ(canvas(2, 3), before[3 * 16 + 2]);
  EXPECT_EQ(canvas(5, 5), before[5 * 16 + 5]) << "the inside is left alone";
  DrawFocusRect(canvas.dc, &r);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(canvas(x, y), before[y * 16 + x]) << x << "," << y;
}

}  // namespace
