// GDI+ on cairo: gradients with a preset blend, pens without smoothing, images
// through a colour matrix, PNG images read from global memory, and the bridge
// back to GDI bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/gdiplus.h"
#include "platform/win/global_memory.h"
#include "tests/platform/win/pixels.h"

namespace {

using namespace Gdiplus;

// Linear step from a to b with no clamp on t, so callers keep it within 0 to 1. Halfway from 0x09
// to 0x20 gives 20.5; the fraction stays, and the tests absorb the renderer's rounding in their
// tolerance.
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Shift 24 picks alpha, 16 red, 8 green and 0 blue. The result is unsigned, so differences are
// taken only after conversion to double, as Lerp does; a falling channel would wrap otherwise.
unsigned Channel(ARGB c, int shift) { return (c >> shift) & 0xFF; }

TEST(GdiplusGradients, AThreeStopPresetBlendHitsItsStopsAndInterpolatesBetween) {
  const ARGB stops[3] = {0xFF094A74, 0xFF20798C, 0xFF056F5A};
  constexpr int kWidth = 200;
  Bitmap image(kWidth, 4);
  Graphics g(&image);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  LinearGradientBrush brush(Rect(0, 0, kWidth, 4), Color(stops[0]), Color(stops[2]), LinearGradientModeHorizontal);
  const Color colours[3] = {Color(stops[0]), Color(stops[1]), Color(stops[2])};
  const REAL positions[3] = {0.0f, 0.5f, 1.0f};
  const REAL wrong[3] = {0.1f, 0.5f, 1.0f};
  EXPECT_EQ(brush.SetInterpolationColors(colours, wrong, 3), InvalidParameter) << "a blend starts at 0";
  ASSERT_EQ(brush.SetInterpolationColors(colours, positions, 3), Ok);
  EXPECT_EQ(brush.GetInterpolationColorCount(), 3);
  ASSERT_EQ(g.FillRectangle(&brush, 0, 0, kWidth, 4), Ok);
  for (int x = 0; x < kWidth; ++x) {
    const double t = (x + 0.5) / kWidth;  // at the pixel's centre
    const ARGB from = t < 0.5 ? stops[0] : stops[1], to = t < 0.5 ? stops[1] : stops[2];
    // Rescales t to the half it falls in. At x = 150, t is 0.7525 and u is 0.505, so red runs from
    // 0x20 towards 0x05 and is expected near 18.4.
    const double u = t < 0.5 ? t / 0.5 : (t - 0.5) / 0.5;
    Color c;
    ASSERT_EQ(image.GetPixel(x, 2, &c), Ok);
    EXPECT_EQ(c.GetA(), 255);
    for (int shift : {16, 8, 0}) {
      const double expected = Lerp(Channel(from, shift), Channel(to, shift), u);
      ASSERT_NEAR(Channel(c.GetValue(), shift), expected, 1.0) << "x " << x << " shift " << shift;
    }
  }
  Color c;
  image.GetPixel(0, 0, &c);
  EXPECT_NEAR(c.GetR(), 0x09, 1);
  // Pixel 100 is the first of the second half: its centre lies 0.005 of the way from the middle
  // stop to the last, so green is still about 120.95 of 0x79 = 121.
  image.GetPixel(kWidth / 2, 0, &c);
  EXPECT_NEAR(c.GetG(), 0x79, 1);
  image.GetPixel(kWidth - 1, 0, &c);
  EXPECT_NEAR(c.GetB(), 0x5A, 1);
}

// Colour and alpha are interpolated separately and only then composed over the ground. In row 12,
// t is 0.5, alpha 110/255 and red 200, so the result is about 91; interpolating premultiplied ends
// would give about 68 and fail.
TEST(GdiplusGradients, AFadingBandBlendsColourAndAlphaApart) {
  // The 25-pixel band over the dialogs' gradient: from 0xDC91CAC3 to transparent white.
  const ARGB top = 0xDC91CAC3, bottom = 0x00FFFFFF, under = 0xFF094A74;
  Bitmap image(3, 25);
  Graphics g(&image);
  SolidBrush ground{Color(under)};
  g.FillRectangle(&ground, 0, 0, 3, 25);
  LinearGradientBrush band(Rect(0, 0, 3, 25), Color(top), Color(bottom), LinearGradientModeVertical);
  g.SetSmoothingMode(SmoothingModeNone);
  ASSERT_EQ(g.FillRectangle(&band, 0, 0, 3, 25), Ok);
  for (int y = 0; y < 25; ++y) {
    const double t = (y + 0.5) / 25;
    const double a = Lerp(Channel(top, 24), Channel(bottom, 24), t) / 255;
    Color c;
    image.GetPixel(1, y, &c);
    for (int shift : {16, 8, 0}) {
      const double colour = Lerp(Channel(top, shift), Channel(bottom, shift), t);
      ASSERT_NEAR(Channel(c.GetValue(), shift), colour * a + Channel(under, shift) * (1 - a), 2.0)
          << "row " << y << " shift " << shift;
    }
  }
}

// Each pixel is compared exactly, so a line that is half a pixel off or has a softened edge fails.
// The expected picture depends on the drawing order and on lines that include both of their end
// pixels.
TEST(GdiplusPens, WithoutSmoothingOnePixelPensDrawTheBevelFrameExactly) {
  constexpr int w = 12, h = 9;
  Bitmap image(w, h);
  Graphics g(&image);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  const SmoothingMode previous = g.GetSmoothingMode();
  g.SetSmoothingMode(SmoothingModeNone);
  Pen black(Color(0xFF000000), 1.0f), light(Color(0xFF87C0B9), 1.0f), dark(Color(0xFF6DA5A8), 1.0f);
  // The size is one less than the bitmap's because the pen itself covers the far column and row:
  // with w = 12 the right edge falls on column 11.
  ASSERT_EQ(g.DrawRectangle(&black, 0, 0, w - 1, h - 1), Ok);
  g.DrawLine(&light, 1, 1, 1, h - 2);
  g.DrawLine(&light, 1, 1, w - 2, 1);
  // The dark lines start at 2, not 1, which leaves the two shared corners, (10,1) and (1,7), in
  // the light colour.
  g.DrawLine(&dark, w - 2, 2, w - 2, h - 2);
  g.DrawLine(&dark, 2, h - 2, w - 2, h - 2);
  g.SetSmoothingMode(previous);
  EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeAntiAlias);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ARGB expected = 0;  // untouched: transparent
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        expected = 0xFF000000;
      else if ((x == 1 && y <= h - 2) || (y == 1 && x <= w - 2))
        expected = 0xFF87C0B9;
      else if ((x == w - 2 && y >= 2) || (y == h - 2 && x >= 2))
        expected = 0xFF6DA5A8;
      Color c;
      image.GetPixel(x, y, &c);
      ASSERT_EQ(c.GetValue(), expected) << x << "," << y;
    }
}

TEST(GdiplusImages, AColourMatrixMapsEveryChannelTo1Point1TimesItPlusATenthAndKeepsAlpha) {
  constexpr int kWidth = 16, kHeight = 8;
  Bitmap frame(kWidth, kHeight);
  std::mt19937 random(11);
  std::vector<std::uint32_t> source;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Alpha runs from 1 to 255 and is never 0, because the check below divides by it.
      const unsigned a = 1 + random() % 255;
      std::uint32_t p = a << 24;
      // Surface pixels are premultiplied, so no channel may exceed the pixel's alpha; the
      // remainder by a + 1 keeps it in 0 to a.
      for (int shift = 0; shift < 24; shift += 8) p |= (random() % (a + 1)) << shift;
      pixels::Put(frame.Surface(), x, y, p);
      source.push_back(p);
    }
  ColorMatrix m;
  for (int i = 0; i < 5; ++i) m.m[i][i] = i < 3 ? 1.1f : 1.0f;
  // Row 4 holds the constants added to each channel, while the diagonal holds the factors.
  m.m[4][0] = m.m[4][1] = m.m[4][2] = 0.1f;
  ImageAttributes attributes;
  ASSERT_EQ(attributes.SetColorMatrix(&m), Ok);
  Bitmap target(kWidth, kHeight);
  Graphics g(&target);
  ASSERT_EQ(g.DrawImage(&frame, Rect(0, 0, kWidth, kHeight), 0, 0, kWidth, kHeight, UnitPixel, &attributes), Ok);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t in = source[y * kWidth + x], out = pixels::At(target.Surface(), x, y);
      const double a = (in >> 24) / 255.0;
      ASSERT_EQ(out >> 24, in >> 24) << "alpha is kept";
      for (int shift : {16, 8, 0}) {
        // The matrix applies to straight colour, so alpha is divided out, the result is clamped at
        // 1 and alpha is multiplied back in. For alpha 128 and stored red 64, straight red is 0.5,
        // mapped 0.65 and stored again as 83.2. A stored 128 would map to 1.2 and is held at 128.
        const double straight = ((in >> shift) & 0xFF) / 255.0 / a;
        const double expected = std::min(1.0, 1.1 * straight + 0.1) * a * 255;
        ASSERT_NEAR((out >> shift) & 0xFF, expected, 1.0) << x << "," << y << " shift " << shift;
      }
    }
  EXPECT_EQ(attributes.SetColorMatrix(nullptr), InvalidParameter);
}

TEST(GdiplusImages, DrawingCopiesTheSourceRectangleAndRefusesMissingImages) {
  Bitmap source(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) pixels::Put(source.Surface(), x, y, 0xFF000000u | (x << 16) | (y << 8));
  Bitmap target(4, 4);
  Graphics g(&target);
  // Source (3,2) lands on target (1,1), so target (2,2) must show source (4,3).
  ASSERT_EQ(g.DrawImage(&source, Rect(1, 1, 2, 2), 3, 2, 2, 2, UnitPixel), Ok);
  EXPECT_EQ(pixels::At(target.Surface(), 1, 1), 0xFF030200u);
  EXPECT_EQ(pixels::At(target.Surface(), 2, 2), 0xFF040300u);
  EXPECT_EQ(pixels::At(target.Surface(), 0, 0), 0u);
  EXPECT_EQ(pixels::At(target.Surface(), 3, 3), 0u) << "nothing past the destination";
  EXPECT_EQ(g.DrawImage(nullptr, 0, 0), InvalidParameter);
  // A zero width does not throw; the object keeps the error as its status, and DrawImage refuses
  // it on that account.
  Bitmap broken(0, 5);
  EXPECT_EQ(broken.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(g.DrawImage(&broken, 0, 0), InvalidParameter);
  EXPECT_EQ(source.Clone(5, 5, 2, 2, PixelFormat32bppARGB), nullptr) << "a part outside the image";
  std::unique_ptr<Bitmap> part(source.Clone(Rect(2, 3, 2, 2), PixelFormat32bppARGB));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(pixels::At(part->Surface(), 0, 0), 0xFF020300u);
  RectF bounds;
  Unit unit;
  ASSERT_EQ(part->GetBounds(&bounds, &unit), Ok);
  EXPECT_EQ(bounds.Width, 2.0f);
  EXPECT_EQ(unit, UnitPixel);
}

TEST(GdiplusGraphics, OnAContextItDrawsAtTheContextsOriginInsideItsClip) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  HDC dc = win::CreateSurfaceDC(surface, {5, 5}, {5, 5, 10, 10});
  {
    Graphics g(dc);
    SolidBrush red(Color(255, 255, 0, 0));
    // The origin moves this fill to start at device pixel 2 on both axes, and the clip then cuts
    // it to 5 up to, but not including, 10.
    ASSERT_EQ(g.FillRectangle(&red, -3, -3, 30, 30), Ok);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(pixels::At(surface, x, y), x >= 5 && x < 10 && y >= 5 && y < 10 ? 0xFFFF0000u : 0u) << x << "," << y;
  win::DeleteSurfaceDC(dc);
  cairo_surface_destroy(surface);
  // The cast selects the device context constructor, since a bare nullptr would also fit an image
  // pointer. The failed object stays usable and repeats its error on drawing.
  Graphics none(static_cast<HDC>(nullptr));
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
  SolidBrush brush(Color(0xFF000000));
  EXPECT_EQ(none.FillRectangle(&brush, 0, 0, 1, 1), InvalidParameter);
}

std::vector<unsigned char> EncodePng(cairo_surface_t* s) {
  std::vector<unsigned char> bytes;
  // Cairo hands over the file in pieces through a plain function pointer. The lambda therefore
  // captures nothing and reaches the vector through the closure argument, appending each piece in
  // order.
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  return bytes;
}

// As the dialogs load an image: a movable block, locked while the bitmap lives,
// and a stream over it that does not free it.
struct LoadedImage {
  HGLOBAL block = nullptr;
  std::unique_ptr<Bitmap> bitmap;
  explicit LoadedImage(const std::vector<unsigned char>& bytes) {
    block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    // This lock is held until the destructor, so the block's memory stays in place for as long as
    // the bitmap exists.
    void* data = GlobalLock(block);
    std::memcpy(data, bytes.data(), bytes.size());
    IStream* stream = nullptr;
    // FALSE leaves the block with this object; the Release below gives up the local reference to
    // the stream without freeing the memory.
    if (CreateStreamOnHGlobal(block, FALSE, &stream) == S_OK) {
      bitmap.reset(Bitmap::FromStream(stream));
      stream->Release();
    }
  }
  // Members are destroyed only after this body, so the bitmap is reset by hand first; otherwise it
  // would outlive the memory it was read from. The unique_ptr also rules out copies, so the block
  // is freed once.
  ~LoadedImage() {
    bitmap.reset();
    GlobalUnlock(block);
    GlobalFree(block);
  }
};

TEST(GdiplusImages, APngReadFromGlobalMemoryComesBackAsAGdiBitmap) {
  // Both counts are compared again at the end, after the inner scope has released the image, so a
  // handle or block left behind by the conversion shows up.
  const std::size_t gdiBefore = win::LiveGdiObjectCount(), blocksBefore = win::LiveGlobalBlockCount();
  constexpr int kWidth = 7, kHeight = 5;
  cairo_surface_t* original = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  std::mt19937 random(5);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Pixels on every third diagonal are opaque; the others take a random alpha that may be 0,
      // in which case all their colour channels are 0 too.
      const unsigned a = (x + y) % 3 == 0 ? 255 : random() % 256;
      std::uint32_t p = a << 24;
      for (int shift = 0; shift < 24; shift += 8) p |= (random() % (a + 1)) << shift;
      pixels::Put(original, x, y, p);
    }
  {
    LoadedImage image(EncodePng(original));
    ASSERT_NE(image.bitmap, nullptr);
    ASSERT_EQ(image.bitmap->GetLastStatus(), Ok);
    EXPECT_EQ(image.bitmap->GetWidth(), static_cast<UINT>(kWidth));
    EXPECT_EQ(image.bitmap->GetHeight(), static_cast<UINT>(kHeight));

    HBITMAP transparent = nullptr, onWhite = nullptr;
    ASSERT_EQ(image.bitmap->GetHBITMAP(Color(0, 0, 0, 0), &transparent), Ok);
    // The flat function takes the background as a raw ARGB value; opaque white makes the second
    // bitmap opaque throughout.
    ASSERT_EQ(GdipCreateHBITMAPFromBitmap(image.bitmap.get(), &onWhite, 0xFFFFFFFF), Ok);
    BITMAP bm;
    ASSERT_EQ(GetObjectW(transparent, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, kWidth);
    EXPECT_EQ(bm.bmHeight, kHeight);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    ASSERT_NE(bm.bmBits, nullptr);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t want = pixels::At(original, x, y);
        // Rows are read from the top and without padding, which holds at 32 bits per pixel.
        const std::uint32_t got = static_cast<const std::uint32_t*>(bm.bmBits)[y * kWidth + x];
        const std::uint32_t white = pixels::At(onWhite, x, y);
        const double a = (want >> 24) / 255.0;
        EXPECT_EQ(got >> 24, want >> 24);
        EXPECT_EQ(white >> 24, 255u);
        for (int shift : {16, 8, 0}) {
          // PNG keeps colour straight, so premultiplied values come back within
          // the rounding of one division and one product.
          EXPECT_NEAR((got >> shift) & 0xFF, (want >> shift) & 0xFF, 1.0) << x << "," << y;
          // The stored colour is already premultiplied, so white only adds its uncovered share:
          // alpha 51 with red 30 gives 30 + 204 = 234. The wider tolerance allows for the extra
          // rounding of this step.
          EXPECT_NEAR((white >> shift) & 0xFF, ((want >> shift) & 0xFF) + 255 * (1 - a), 1.5) << x << "," << y;
        }
      }
    DeleteObject(transparent);
    DeleteObject(onWhite);
  }
  cairo_surface_destroy(original);
  EXPECT_EQ(win::LiveGdiObjectCount(), gdiBefore);
  EXPECT_EQ(win::LiveGlobalBlockCount(), blocksBefore);
}

TEST(GdiplusImages, StreamsWithoutAPngImageGiveAStatusNotABitmap) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 9, 9);
  std::vector<unsigned char> png = EncodePng(s);
  cairo_surface_destroy(s);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    Status status;
  };
  // Half the file still carries the PNG signature, so it is recognised and then fails as damaged.
  // The GIF header and the lone first byte of the signature are not recognised at all.
  const std::vector<unsigned char> truncated(png.begin(), png.begin() + png.size() / 2);
  const std::vector<unsigned char> text = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  for (const Case& c : {Case{"truncated", truncated, InvalidParameter}, Case{"another format", text, UnknownImageFormat},
                        Case{"one byte", {0x89}, UnknownImageFormat}}) {
    LoadedImage image(c.bytes);
    ASSERT_NE(image.bitmap, nullptr) << c.name;
    EXPECT_EQ(image.bitmap->GetLastStatus(), c.status) << c.name;
    EXPECT_EQ(image.bitmap->GetWidth(), 0u);
    // Starts as a non-null value so that the null expected below must have been written by the
    // failing call.
    HBITMAP none = reinterpret_cast<HBITMAP>(1);
    EXPECT_NE(image.bitmap->GetHBITMAP(Color(0), &none), Ok);
    EXPECT_EQ(none, nullptr);
  }
  Bitmap fromNothing(static_cast<IStream*>(nullptr));
  EXPECT_EQ(fromNothing.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(GdipCreateHBITMAPFromBitmap(nullptr, nullptr, 0), InvalidParameter);
}

TEST(GdiplusStartup, EachStartGivesATokenThatShutdownEnds) {
  const int before = win::GdiplusStartCount();
  GdiplusStartupInput input;
  ULONG_PTR token = 0;
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  EXPECT_NE(token, 0u);
  EXPECT_EQ(win::GdiplusStartCount(), before + 1);
  GdiplusShutdown(token);
  // Ending the same token twice must count once: the total returns to `before`, not to one less.
  GdiplusShutdown(token);
  EXPECT_EQ(win::GdiplusStartCount(), before);
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  input.GdiplusVersion = 1;
  // The version is valid again, so the refusal comes from the flag: without the background thread,
  // GDI+ needs the output argument, which is null here.
  input.SuppressBackgroundThread = TRUE;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), InvalidParameter);
}

}  // namespace
