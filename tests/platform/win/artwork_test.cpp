// The dialogs' images as the module files them: present, decodable, of the
// sizes the dialogs cut them by, and visibly different where they must be.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/gdiplus.h"
#include "platform/win/module.h"
#include "platform/win/resources.h"

namespace {

// Loads images from the resources of the module that holds these tests and checks them with GDI+.
// Bytes copies a resource out and Decode turns the copy into a bitmap. Difference and Saturation
// then reduce a region to one number, which a test holds against a threshold. A failed decode
// shows only in the bitmap's GetLastStatus, so that is asserted before anything is measured.
HMODULE ThisModule() {
  HMODULE m = nullptr;
  // The function's own address picks the module that contains this code, which need not be the
  // executable of the process.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const wchar_t*>(&ThisModule), &m);
  return m;
}

std::vector<unsigned char> Bytes(const wchar_t* type, unsigned id) {
  const HMODULE module = ThisModule();
  HRSRC r = FindResourceExW(module, type, MAKEINTRESOURCEW(id), LANG_ENGLISH_US);
  if (!r) return {};
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module, r)));
  return {data, data + SizeofResource(module, r)};
}

std::unique_ptr<Gdiplus::Bitmap> Decode(const std::vector<unsigned char>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last release, so there is no
  // GlobalFree here.
  CreateStreamOnHGlobal(block, TRUE, &stream);
  std::unique_ptr<Gdiplus::Bitmap> b(Gdiplus::Bitmap::FromStream(stream));
  stream->Release();
  return b;
}

// The mean absolute channel difference of two equal-sized parts, 0 to 255.
double Difference(Gdiplus::Bitmap& a, int ax, Gdiplus::Bitmap& b, int bx, int width, int height) {
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Gdiplus::Color p, q;
      a.GetPixel(ax + x, y, &p);
      b.GetPixel(bx + x, y, &q);
      sum += std::abs(p.GetA() - q.GetA()) + std::abs(p.GetR() - q.GetR()) + std::abs(p.GetG() - q.GetG()) +
             std::abs(p.GetB() - q.GetB());
    }
  // The mean is over four channels: a single pixel whose red alone differs by 200 gives 200 / 4 =
  // 50.
  return sum / (4.0 * width * height);
}

double Saturation(Gdiplus::Bitmap& b, int x0, int width, int height) {
  double sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = x0; x < x0 + width; ++x) {
      Gdiplus::Color c;
      b.GetPixel(x, y, &c);
      // The gap between strongest and weakest channel is 0 for a pure grey and 150 for (200, 100,
      // 50). Alpha plays no part.
      sum += std::max({c.GetR(), c.GetG(), c.GetB()}) - std::min({c.GetR(), c.GetG(), c.GetB()});
    }
  return sum / (width * height);
}

TEST(Artwork, TheTenLogoFramesAreInterlacedPngsThatAnimate) {
  std::vector<std::unique_ptr<Gdiplus::Bitmap>> frames;
  for (unsigned id = 130; id <= 139; ++id) {
    const std::vector<unsigned char> bytes = Bytes(L"PNG_DATA", id);
    ASSERT_GT(bytes.size(), 33u) << id;
    // A PNG opens with an 8-byte signature and an 8-byte chunk head, so the 13 header bytes start
    // at 16 and the last of them is byte 28.
    EXPECT_EQ(bytes[28], 1) << "the header's interlace method: Adam7, frame " << id;
    frames.push_back(Decode(bytes));
    ASSERT_EQ(frames.back()->GetLastStatus(), Gdiplus::Ok) << id;
    EXPECT_EQ(frames.back()->GetWidth(), 103u);
    EXPECT_EQ(frames.back()->GetHeight(), 56u);
  }
  // The modulo pairs frame 139 with 130, so the step where the animation starts over is checked
  // too.
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_GT(Difference(*frames[i], 0, *frames[(i + 1) % frames.size()], 0, 103, 56), 0.5)
        << "frame " << 130 + i << " differs from the next";
  Gdiplus::Color corner;
  frames[0]->GetPixel(0, 0, &corner);
  EXPECT_EQ(corner.GetA(), 0) << "drawn over whatever lies behind";
}

TEST(Artwork, SkinStripsHoldFiveFramesThatDifferAsTheirStatesSay) {
  for (unsigned id : {140u, 141u}) {
    auto strip = Decode(Bytes(L"PNG_DATA", id));
    ASSERT_EQ(strip->GetLastStatus(), Gdiplus::Ok) << id;
    ASSERT_EQ(strip->GetWidth(), 850u);
    ASSERT_EQ(strip->GetHeight(), 54u);
    // Frames lie side by side, 5 * 170 = 850 pixels, and b starts above a so that each pair is
    // compared once.
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b)
        EXPECT_GT(Difference(*strip, a * 170, *strip, b * 170, 170, 54), 1.0) << id << ": frames " << a << ", " << b;
    EXPECT_LT(Saturation(*strip, 3 * 170, 170, 54), Saturation(*strip, 0, 170, 54) / 4) << "disabled is grey";
    Gdiplus::Color normal, corner;
    strip->GetPixel(85, 27, &normal);
    strip->GetPixel(0, 0, &corner);
    EXPECT_EQ(normal.GetA(), 255);
    EXPECT_LT(corner.GetA(), 128) << "rounded corners let the background through";
  }
  auto normal = Decode(Bytes(L"PNG_DATA", 140)), accent = Decode(Bytes(L"PNG_DATA", 141));
  EXPECT_GT(Difference(*normal, 0, *accent, 0, 170, 54), 10) << "the two strips look apart";
}

TEST(Artwork, TheIconIsASquarePng) {
  auto icon = Decode(Bytes(RT_ICON, 128));
  ASSERT_EQ(icon->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(icon->GetWidth(), 64u);
  EXPECT_EQ(icon->GetHeight(), 64u);
}

}  // namespace
