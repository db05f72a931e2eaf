// GDI objects and contexts: the handle table, descriptions, selection, the
// surface seam, palettes and system colours.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/win/gdi.h"
#include "tests/platform/win/pixels.h"

namespace {

// Follows GDI handles and contexts from creation to deletion, checking what they report about
// themselves and how they answer wrong handles, sizes and formats. SelectObject hands back the
// object it replaces; the tests select that one again before deleting their own, because a
// selected object cannot be deleted. Where leaks matter, win::LiveGdiObjectCount is read before
// and after, so everything made in between has to be released. That count spans threads, and the
// palette device switch is not tied to a context either, so a test that turns it on must turn it
// off again.
TEST(GdiObjects, DeletesOnceRefusesSelectedObjectsAndKeepsStockOnes) {
  const std::size_t before = win::LiveGdiObjectCount();
  HDC dc = CreateCompatibleDC(nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  ASSERT_NE(oldBitmap, nullptr);
  EXPECT_EQ(GetObjectType(oldBrush), OBJ_BRUSH);
  EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap stays";
  EXPECT_FALSE(DeleteObject(brush)) << "a selected brush stays";
  EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap is selected into one context at a time";
  // Selecting the previous object releases the test's own one, which comes back as the return
  // value. Only after this can the deletes below succeed.
  EXPECT_EQ(SelectObject(dc, oldBrush), brush);
  EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush)) << "a second delete fails instead of freeing twice";
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(SelectObject(dc, brush), nullptr) << "a deleted handle is refused";
  HGDIOBJ released = SelectObject(other, bitmap);
  EXPECT_NE(released, nullptr) << "once released, another context may take it";
  // Puts the context's first bitmap back, so the test's bitmap is free again.
  SelectObject(other, released);

  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  // Deleting a stock object reports success yet does nothing, so the result alone does not tell
  // whether a handle is gone.
  EXPECT_TRUE(DeleteObject(black));
  EXPECT_EQ(GetObjectType(black), OBJ_BRUSH) << "stock objects are never deleted";
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_FALSE(DeleteObject(dc)) << "contexts are deleted with DeleteDC";
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);

  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(nullptr));
  // Neither the refused deletes nor the stock objects may have shifted the count.
  EXPECT_EQ(win::LiveGdiObjectCount(), before);
}

TEST(GdiObjects, GetObjectDescribesEveryKind) {
  LOGFONTW lf;
  lf.lfHeight = -13;
  // The sum is 1100, and it must come back as given, not cut down to some upper limit.
  lf.lfWeight = FW_NORMAL + 700;
  std::wcscpy(lf.lfFaceName, L"MS Shell Dlg");
  HFONT font = CreateFontIndirectW(&lf);
  LOGFONTW back;
  ASSERT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(back.lfWeight, 1100);
  EXPECT_STREQ(back.lfFaceName, L"MS Shell Dlg");
  // Without a buffer the call answers with the number of bytes needed. With a buffer that is one
  // byte short it returns 0 instead of a partial description.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(GetObjectW(font, sizeof back - 1, &back), 0) << "too small a buffer";

  HBITMAP compatible = CreateCompatibleBitmap(nullptr, 170, 54);
  BITMAP bm;
  ASSERT_EQ(GetObjectW(compatible, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 170);
  EXPECT_EQ(bm.bmHeight, 54);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidthBytes, 170 * 4);
  // A compatible bitmap gives out no pixel address. The DIB section below does, and it is the same
  // one CreateDIBSection stored in bits.
  EXPECT_EQ(bm.bmBits, nullptr);

  BITMAPINFO info{};
  info.bmiHeader.biWidth = 5;
  info.bmiHeader.biHeight = 3;  // bottom-up
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  DIBSECTION ds;
  ASSERT_EQ(GetObjectW(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBm.bmHeight, 3);
  EXPECT_EQ(ds.dsBmih.biHeight, 3);
  // The buffer size selects the description: the same handle fills a DIBSECTION when there is room
  // for one and a plain BITMAP here.
  EXPECT_EQ(GetObjectW(dib, sizeof bm, &bm), static_cast<int>(sizeof bm)) << "a BITMAP when that is what fits";
  EXPECT_EQ(bm.bmBits, bits);

  HPEN pen = CreatePen(PS_SOLID, 2, RGB(9, 8, 7));
  LOGPEN lp;
  ASSERT_EQ(GetObjectW(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
  EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);

  HBRUSH pattern = CreatePatternBrush(compatible);
  LOGBRUSH lb;
  ASSERT_EQ(GetObjectW(pattern, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_PATTERN);
  EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);

  // LOGPALETTE already contains one entry, so 40 entries need room for 39 more.
  std::vector<unsigned char> storage(sizeof(LOGPALETTE) + 39 * sizeof(PALETTEENTRY));
  auto* lpal = reinterpret_cast<LOGPALETTE*>(storage.data());
  lpal->palVersion = 0x300;
  lpal->palNumEntries = 40;
  HPALETTE palette = CreatePalette(lpal);
  // For a palette the answer is just its number of entries, held in a WORD.
  WORD entries = 0;
  ASSERT_EQ(GetObjectW(palette, sizeof entries, &entries), static_cast<int>(sizeof entries));
  EXPECT_EQ(entries, 40);

  // None of these is selected anywhere, so each delete must succeed. The bitmap goes before the
  // pattern brush made from it, which shows that the brush does not hold it back.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(compatible), static_cast<HGDIOBJ>(dib),
                    static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(pattern), static_cast<HGDIOBJ>(palette)})
    EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiObjects, BitmapsRefuseSizesAndFormatsTheyCannotHold) {
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
  // At 4 bytes a pixel this would take only 2,000,000 bytes, so it is the width that is refused
  // and not the amount of memory.
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 5), nullptr);
  HBITMAP empty = CreateCompatibleBitmap(nullptr, 0, 0);
  BITMAP bm;
  GetObjectW(empty, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1) << "a zero size gives a 1 x 1 bitmap";
  DeleteObject(empty);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = 4;
  info.bmiHeader.biBitCount = 24;
  // Starts as a non-null value so that the check below can see the failed call reset it.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(GdiObjects, DibSectionRowsFollowTheHeightSign) {
  for (LONG height : {3, -3}) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = height;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    // Only the top row is painted; where the white then turns up in memory shows the order of the
    // rows.
    RECT top{0, 0, 2, 1};
    FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const auto* memory = static_cast<const std::uint32_t*>(bits);
    // With height 3 the rows are stored bottom-up and the top one is last, at index 2. With -3 it
    // comes first, at index 0.
    const int topRowInMemory = height > 0 ? 2 : 0;
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(memory[row * 2], row == topRowInMemory ? 0xFFFFFFFFu : 0u) << "height " << height << " row " << row;
    // The pixel memory belongs to the bitmap, so it has to be read before this cleanup.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
  }
}

TEST(GdiObjects, SurfaceContextsDrawAtTheirOriginInsideTheirClip) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
  // The origin and the clip are both given in surface coordinates; drawing coordinates then count
  // from the origin.
  HDC dc = win::CreateSurfaceDC(surface, {10, 5}, {10, 5, 30, 25});
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_NE(win::DcContext(dc), nullptr);
  // Placed at the origin, this reaches from -90, -95 to 110, 105 on the surface, far beyond the
  // clip, which alone limits the white to 20 x 20 pixels.
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT corner{0, 0, 1, 1};
  FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
      // The black pixel shows that 0, 0 of the context is 10, 5 of the surface. Pixels outside the
      // clip keep the 0 of a new cairo image.
      const std::uint32_t expected = x == 10 && y == 5 ? 0xFF000000u : inside ? 0xFFFFFFFFu : 0u;
      ASSERT_EQ(pixels::At(surface, x, y), expected) << x << "," << y;
    }
  win::DeleteSurfaceDC(dc);
  EXPECT_EQ(GetObjectType(dc), 0u);
  cairo_surface_destroy(surface);  // the context held its own reference until deleted
  EXPECT_EQ(win::CreateSurfaceDC(nullptr, {0, 0}, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(win::BitmapSurface(nullptr), nullptr);
  EXPECT_EQ(win::DcContext(nullptr), nullptr);
}

TEST(GdiObjects, ContextStateAnswersBackItsPreviousValues) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The first setter calls also reveal the defaults of a new context: black text on an opaque
  // white background.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // Returning 0 is not enough: the next check makes sure that the refused value did not replace
  // TRANSPARENT.
  EXPECT_EQ(SetBkMode(dc, 7), 0) << "an unknown mode is refused";
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
  DeleteDC(dc);
}

TEST(GdiObjects, PalettesChangeNoColourButAnswerOnAPaletteDevice) {
  std::vector<unsigned char> storage(sizeof(LOGPALETTE) + 39 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 40;
  HPALETTE palette = CreatePalette(lp);
  lp->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(lp), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  // The palette is selected, but an ordinary device has nothing to realize and answers 0. Once the
  // switch is on, the same palette answers with its 40 entries.
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  win::SetPaletteDevice(true);
  EXPECT_EQ(RealizePalette(dc), 40u);
  EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  // The checks above use EXPECT, which does not end the test, so a failure there still reaches
  // this reset.
  win::SetPaletteDevice(false);
  EXPECT_FALSE(DeleteObject(palette)) << "selected";
  EXPECT_EQ(SelectPalette(dc, old, FALSE), palette);
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  DeleteDC(dc);
}

TEST(GdiObjects, SystemColourBrushesPaintTheirColour) {
  pixels::Canvas canvas(3, 1);
  RECT r{0, 0, 1, 1};
  // FillRect also takes a system colour index in place of a brush. The + 1 keeps index 0 from
  // looking like a null handle.
  FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_HIGHLIGHT + 1)));
  r = {1, 0, 2, 1};
  FillRect(canvas.dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  EXPECT_EQ(canvas(0, 0), pixels::Opaque(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(canvas(1, 0), pixels::Opaque(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(canvas(2, 0), 0u);
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_MENU)));
  EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_MENU)), OBJ_BRUSH) << "a system brush outlives DeleteObject";
  // Outside the known range a colour reads as 0, which is also plain black, while the brush call
  // returns null.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST(GdiObjects, ThreadsMakeDrawAndDeleteObjectsSideBySide) {
  const std::size_t before = win::LiveGdiObjectCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) {
        // Each round has its own canvas and font, so the threads meet only in what the GDI layer
        // itself shares.
        pixels::Canvas canvas(16, 8);
        LOGFONTW lf;
        lf.lfHeight = -(10 + t);
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        RECT r{0, 0, 16, 8};
        DrawTextW(canvas.dc, L"Ab", -1, &r, DT_SINGLELINE);
        // A font left selected could not be deleted and would make the final count too high.
        SelectObject(canvas.dc, old);
        DeleteObject(font);
      }
    });
  // Counting has to wait until the threads are done, or objects still in use would be included.
  for (auto& t : threads) t.join();
  EXPECT_EQ(win::LiveGdiObjectCount(), before);
}

}  // namespace
