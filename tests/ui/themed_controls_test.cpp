// The themed controls drawn into bitmaps and read back pixel by pixel: the
// skin frame a button state picks, its text colours, the label's cut text, the
// check box and edit box colours, and the bevel frame.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "platform/win/gdi.h"
#include "platform/win/kit/dialog_impl.h"
#include "platform/win/kit/module.h"
#include "ui/background_painting.h"
#include "ui/skin_images.h"
#include "ui/themed_controls.h"

namespace {

constexpr int TestDialogId = 9301;
constexpr int ButtonId = 10;
constexpr int LabelId = 11;
constexpr int CheckId = 12;
constexpr int EditId = 13;

// The label is made 3600 units wide so that a text of 700 characters fits without being clipped by
// the window. The button and label start with empty text, which the tests set themselves.
constexpr win::DialogItem kItems[] = {
    {ButtonId, win::kButtonClass, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, {4, 4, 60, 20}, L""},
    {LabelId, win::kStaticClass, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, {4, 30, 3600, 10}, L""},
    {CheckId, win::kButtonClass, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, {4, 44, 60, 10}, L"Check"},
    {EditId, win::kEditClass, WS_CHILD | WS_VISIBLE, 0, {70, 44, 60, 12}, L""},
};
constexpr win::DialogTemplate kTestDialog{
    .style = WS_POPUP | WS_CAPTION | DS_SETFONT,
    .rect = {0, 0, 3610, 60},
    .font = {L"MS Shell Dlg", 8},
    .items = kItems,
};
// Registers the template under the id that CTestDialog names as its IDD, which is how Create finds
// it.
ORVELLE_DIALOG_RESOURCE(TestDialogId, LANG_ENGLISH_US, kTestDialog);

class CTestDialog : public CDialogImpl<CTestDialog> {
 public:
  enum { IDD = TestDialogId };
  // Reflection sends the notifications a control makes to its parent back to that control. The
  // themed controls need it to take part in their own drawing when the system paints them.
  BEGIN_MSG_MAP(CTestDialog)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()
};

// A 32-bit bitmap in a memory DC, read back through its cairo surface.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // The original bitmap goes back into the DC first, because a bitmap that is still selected
    // cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // 0x00BBGGRR of an opaque pixel.
  COLORREF At(int x, int y) const {
    cairo_surface_t* s = win::BitmapSurface(bitmap);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read. Each pixel
    // takes four bytes in the order blue, green, red, alpha, so red is p[2]. The coordinates are
    // not checked and must lie inside the bitmap.
    cairo_surface_flush(s);
    const unsigned char* p = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4;
    return RGB(p[2], p[1], p[0]);
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

class ThemedControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(m_dialog.Create(nullptr), nullptr);
    // Five opaque frames of one colour each, 170 x 54, with a 2-pixel border
    // of another colour so the nine-patch corners can be told apart.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 850;
    // A negative height makes the rows run from the top down, so pixels[y * 850 + x] addresses the
    // row that is seen at y.
    info.bmiHeader.biHeight = -54;
    void* bits = nullptr;
    m_skin = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(m_skin, nullptr);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < 54; ++y)
      for (int x = 0; x < 850; ++x) {
        // For example x = 345 falls in frame 2 at fx = 5, which is past the 2-pixel border and
        // gets the frame's own colour.
        const int frame = x / 170, fx = x % 170;
        const bool border = fx < 2 || fx >= 168 || y < 2 || y >= 52;
        pixels[y * 850 + x] = border ? 0xFF000000u : FrameArgb(frame);
      }
  }
  void TearDown() override {
    // The dialog and its controls go before the skin bitmap that the tests attached to the button.
    m_dialog.DestroyWindow();
    DeleteObject(m_skin);
  }
  static std::uint32_t FrameArgb(int frame) {
    static const std::uint32_t colours[5] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0};
    return colours[frame];
  }
  static COLORREF FrameColor(int frame) {
    const std::uint32_t c = FrameArgb(frame);
    // The skin pixels hold red in the high byte and a COLORREF holds it in the low one. 0xFF102030
    // therefore becomes 0x00302010, the form in which Canvas::At returns it.
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  }
  // The button drawn as custom draw asks for it in this item state.
  COLORREF DrawnCentre(CThemedButtonCtrl& button, UINT state, Canvas& canvas) {
    NMCUSTOMDRAW draw{};
    draw.dwDrawStage = CDDS_PREERASE;
    draw.hdc = canvas.dc;
    draw.rc = {0, 0, canvas.width, canvas.height};
    draw.uItemState = state;
    // The button has to report that it did the drawing itself; with any other answer the system
    // would paint its standard button over it.
    EXPECT_EQ(button.OnCustomDraw(draw), static_cast<DWORD>(CDRF_SKIPDEFAULT));
    // The centre lies well inside the border, so with an empty text it shows the plain colour of
    // the frame that was picked.
    return canvas.At(canvas.width / 2, canvas.height / 2);
  }
  CTestDialog m_dialog;
  HBITMAP m_skin = nullptr;
};

TEST_F(ThemedControlsTest, ButtonFrameFollowsItsState) {
  CThemedButtonCtrl button;
  button.Attach(m_dialog, ButtonId, m_skin, nullptr, L"");
  // The combined states show the priority: disabled wins over hot and selected, and selected wins
  // over hot.
  const struct {
    UINT state;
    int frame;
  } cases[] = {
      {0, SkinFrameNormal},
      {CDIS_HOT, SkinFrameHot},
      {CDIS_SELECTED, SkinFramePressed},
      {CDIS_SELECTED | CDIS_HOT, SkinFramePressed},
      {CDIS_DISABLED | CDIS_HOT, SkinFrameDisabled},
      {CDIS_DISABLED | CDIS_SELECTED, SkinFrameDisabled},
  };
  for (const auto& c : cases) {
    // The canvas is smaller than the 170 x 54 frame, so the middle has to be scaled while the
    // corners are copied unscaled.
    Canvas canvas(90, 30);
    EXPECT_EQ(DrawnCentre(button, c.state, canvas), FrameColor(c.frame)) << c.state;
    // The corners keep the skin's border at 1:1.
    EXPECT_EQ(canvas.At(0, 0), 0u);
    EXPECT_EQ(canvas.At(89, 29), 0u);
    EXPECT_EQ(canvas.At(2, 2), FrameColor(c.frame));
  }
  // Changing m_NormalFrame changes what state 0 draws: with 2 it shows the third frame of the
  // strip.
  button.m_NormalFrame = 2;
  Canvas canvas(90, 30);
  EXPECT_EQ(DrawnCentre(button, 0, canvas), FrameColor(2));
  // Other stages: the painting itself is skipped, the rest is left alone.
  NMCUSTOMDRAW draw{};
  draw.dwDrawStage = CDDS_PREPAINT;
  EXPECT_EQ(button.OnCustomDraw(draw), static_cast<DWORD>(CDRF_SKIPDEFAULT));
  draw.dwDrawStage = CDDS_POSTPAINT;
  EXPECT_EQ(button.OnCustomDraw(draw), static_cast<DWORD>(CDRF_DODEFAULT));
}

TEST_F(ThemedControlsTest, ButtonTextTakesThePressedAndHotColours) {
  CThemedButtonCtrl button;
  LOGFONTW bold{};
  // Large, very heavy letters have pixels inside their strokes that carry the pure text colour.
  // The search below needs an exact match, which the blended pixels at the letter edges would not
  // give.
  bold.lfHeight = -20;
  bold.lfWeight = 900;
  const HFONT font = CreateFontIndirectW(&bold);
  button.Attach(m_dialog, ButtonId, m_skin, font, L"MMMM");
  auto inks = [&](UINT state, COLORREF colour) {
    // A new canvas for each call keeps the text of an earlier state from being found.
    Canvas canvas(120, 40);
    DrawnCentre(button, state, canvas);
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x)
        if (canvas.At(x, y) == colour) return true;
    return false;
  };
  // The values are COLORREFs, so 0xFFD794 is red 0x94, green 0xD7 and blue 0xFF. No skin frame
  // uses it or white, so a match has to come from the letters.
  EXPECT_TRUE(inks(0, 0xFFFFFF));
  EXPECT_FALSE(inks(0, 0xFFD794));
  EXPECT_TRUE(inks(CDIS_SELECTED, 0xFFD794));
  EXPECT_FALSE(inks(CDIS_SELECTED, 0xFFFFFF));
  EXPECT_TRUE(inks(CDIS_HOT, 0xFFD794));
  DeleteObject(font);
}

TEST_F(ThemedControlsTest, ButtonPaintedByTheSystemUsesItsSkin) {
  CThemedButtonCtrl button;
  button.Attach(m_dialog, ButtonId, m_skin, nullptr, L"");
  RECT rect{};
  GetClientRect(button, &rect);
  for (const bool enabled : {true, false}) {
    EnableWindow(button, enabled ? TRUE : FALSE);
    Canvas canvas(rect.right, rect.bottom);
    // Asks the real window to paint into the canvas, so the item state comes from the window
    // itself and the drawing request passes through the dialog's reflection, unlike the direct
    // call in DrawnCentre.
    SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(canvas.At(rect.right / 2, rect.bottom / 2), FrameColor(enabled ? SkinFrameNormal : SkinFrameDisabled));
  }
}

TEST_F(ThemedControlsTest, LabelTextIsCutAt599Characters) {
  CThemedLabelCtrl label;
  ASSERT_TRUE(label.SubclassWindow(GetDlgItem(m_dialog, LabelId)));
  // Narrow letters up to the limit and wide ones after it, so even one letter too many moves the
  // right end of the ink clearly.
  const std::wstring text = std::wstring(599, L'x') + std::wstring(101, L'W');
  label.SetWindowText(text.c_str());
  RECT rect{};
  label.GetClientRect(&rect);
  Canvas canvas(rect.right, rect.bottom);
  label.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);

  // The text must be measured in the font the label draws with, or the widths would not match the
  // painted pixels.
  SelectObject(canvas.dc, label.m_Font);
  SIZE kept{}, whole{};
  GetTextExtentPoint32W(canvas.dc, text.c_str(), 599, &kept);
  GetTextExtentPoint32W(canvas.dc, text.c_str(), 700, &whole);
  ASSERT_LT(whole.cx, rect.right);  // the label is wide enough for all of it
  // The top right corner lies beyond even the whole text, as just asserted, so it can stand for
  // the background.
  const COLORREF background = canvas.At(rect.right - 1, 0);
  int rightmostInk = -1;
  // Columns are visited from left to right, so the last assignment is the rightmost column with
  // ink. It stays -1 if nothing was drawn, which fails the check below.
  for (int x = 0; x < rect.right; ++x)
    for (int y = 0; y < rect.bottom; ++y)
      if (canvas.At(x, y) != background) rightmostInk = x;
  // The ink must end near the measured end of 599 letters: the lower bound fails if the cut comes
  // much too early, the upper one if a W is drawn.
  EXPECT_GT(rightmostInk, kept.cx - 12);
  EXPECT_LE(rightmostInk, kept.cx + 1);
}

TEST_F(ThemedControlsTest, CheckBoxTextColourFollowsItsEnabledState) {
  CThemedCheckboxCtrl check;
  check.Attach(m_dialog, CheckId);
  EXPECT_EQ(check.m_hWndTop, static_cast<HWND>(m_dialog));
  for (const bool enabled : {true, false}) {
    EnableWindow(check, enabled ? TRUE : FALSE);
    Canvas canvas(4, 4);
    // Starts from the opposite mode, so finding TRANSPARENT afterwards shows that the handler set
    // it.
    SetBkMode(canvas.dc, OPAQUE);
    // The reflected form of the message is sent straight to the check box, with the DC and control
    // handle that the dialog would pass on. The result is the brush for the background and must
    // not be null.
    const LRESULT brush = check.SendMessage(OCM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.dc),
                                            reinterpret_cast<LPARAM>(check.m_hWnd));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(canvas.dc), enabled ? 0u : 0x282828u);
    EXPECT_EQ(GetBkMode(canvas.dc), TRANSPARENT);
  }
}

TEST_F(ThemedControlsTest, EditBoxKeepsTheFirstBackgroundItIsGiven) {
  CEditEx edit;
  ASSERT_TRUE(edit.SubclassWindow(GetDlgItem(m_dialog, EditId)));
  // CLR_NONE means that no background has been taken yet; the first colour request replaces it.
  EXPECT_EQ(edit.m_BackColor, CLR_NONE);
  Canvas canvas(4, 4);
  auto colour = [&](COLORREF systemBackground) {
    // Plays the system's part by putting its own background into the DC before asking. What the DC
    // holds afterwards is the edit box's answer.
    SetBkColor(canvas.dc, systemBackground);
    edit.SendMessage(OCM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc), reinterpret_cast<LPARAM>(edit.m_hWnd));
    return GetBkColor(canvas.dc);
  };
  EXPECT_EQ(colour(0x123456), 0x123456u);
  EXPECT_EQ(colour(0x654321), 0x123456u);  // the first request's colour stays
  // Called without a colour, this replaces the kept 0x123456 with the box's own 0xFFFFFA, which
  // then holds against the system's colour too.
  edit.SetBackgroundColor();
  EXPECT_EQ(colour(0x654321), 0xFFFFFAu);
  EXPECT_EQ(GetTextColor(canvas.dc), GetSysColor(COLOR_WINDOWTEXT));
}

TEST(BevelFrame, EdgesLandOnTheirPixels) {
  Gdiplus::Bitmap bitmap(12, 9, Gdiplus::PixelFormat32bppARGB);
  {
    // The graphics object ends with this block, so its drawing is complete before the pixels are
    // read.
    Gdiplus::Graphics graphics(&bitmap);
    graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
    // Smoothing is turned on beforehand to show that the frame still gets exact, unblended pixels
    // and that the caller's mode is put back.
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // The rectangle starts at 1,1 and is 10 by 7, so its last pixel is 10,7. The 12 by 9 bitmap
    // leaves a margin of one pixel all round, which the first and last checks use to detect
    // drawing outside it.
    DrawBevelFrame(graphics, Gdiplus::Rect(1, 1, 10, 7), 0xFF00FF00, 0xFF0000FF);
    EXPECT_EQ(graphics.GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias);  // restored
  }
  // x 1..10, y 1..7: black outline, light inner top-left, dark inner bottom-right.
  auto at = [&](int x, int y) {
    Gdiplus::Color c;
    bitmap.GetPixel(x, y, &c);
    return c.GetValue();
  };
  EXPECT_EQ(at(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(at(1, 1), 0xFF000000u);
  EXPECT_EQ(at(10, 7), 0xFF000000u);
  EXPECT_EQ(at(2, 2), 0xFF00FF00u);  // light corner
  EXPECT_EQ(at(2, 6), 0xFF00FF00u);  // light left edge reaches the bottom inner row
  EXPECT_EQ(at(9, 2), 0xFF00FF00u);  // light top edge reaches the right inner column
  EXPECT_EQ(at(9, 3), 0xFF0000FFu);  // dark right edge
  EXPECT_EQ(at(3, 6), 0xFF0000FFu);  // dark bottom edge
  EXPECT_EQ(at(5, 4), 0xFFFFFFFFu);  // inside untouched
  EXPECT_EQ(at(11, 8), 0xFFFFFFFFu);
}

TEST(SkinImages, ResourcesLoadAndMissingOnesLeaveTheHolderEmpty) {
  GResource skin;
  ASSERT_TRUE(skin.Load(SkinStripId, _Module.GetResourceInstance()));
  // The same layout as the skin built for the tests above: five frames of 170 x 54 side by side.
  EXPECT_EQ(skin.m_pBitmap->GetWidth(), 850u);
  EXPECT_EQ(skin.m_pBitmap->GetHeight(), 54u);
  const HBITMAP bitmap = MakeSkinBitmap(skin);
  BITMAP description{};
  // GetObjectW fails on a null handle, so this also checks that a bitmap was made.
  ASSERT_TRUE(GetObjectW(bitmap, sizeof(description), &description));
  EXPECT_EQ(description.bmWidth, 850);
  // MakeSkinBitmap leaves the bitmap to its caller, who has to delete it.
  DeleteObject(bitmap);
  for (int id = LogoFirstFrameId; id < LogoFirstFrameId + LogoFrameCount; ++id) {
    GResource frame;
    ASSERT_TRUE(frame.Load(id, _Module.GetResourceInstance())) << id;
    EXPECT_EQ(frame.m_pBitmap->GetWidth(), 103u);
  }
  GResource missing;
  EXPECT_FALSE(missing.Load(9999, _Module.GetResourceInstance()));
  EXPECT_EQ(missing.m_pBitmap, nullptr);
  // An empty holder gives a null bitmap, so a failed load can be passed on and checked here
  // instead of after each Load.
  EXPECT_EQ(MakeSkinBitmap(missing), nullptr);
  // A holder loaded again after a failure is usable again.
  EXPECT_TRUE(missing.Load(AccentSkinStripId, _Module.GetResourceInstance()));
}

}  // namespace
