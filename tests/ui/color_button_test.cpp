// The colour button's face and its popup on screen.
#include "ui/color_button.h"

#include <cairo.h>

#include <deque>
#include <functional>

#include "platform/ed/input_source.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_driver.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/system_metrics.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "ui/settings_dialog.h"
#include "dialog_fixture.h"

namespace {

// A picture's pixel as a COLORREF (the pictures are opaque).
COLORREF Pixel(cairo_surface_t* image, int x, int y) {
  // Cairo may hold drawing back, so the surface is flushed before its memory is read. The stride
  // counts bytes, hence the row is found through a byte pointer and only then indexed by 32-bit
  // pixels.
  cairo_surface_flush(image);
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  // Cairo keeps red in bits 16 to 23, a COLORREF in the lowest byte. Pure blue, 0xFF0000FF in the
  // picture, becomes 0xFF0000; the alpha byte is dropped.
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

struct ColorButtonTest : DialogUiTest {
  void SetUp() override {
    DialogUiTest::SetUp();
    win::InstallDialogScriptActions();
    StartCommand();
  }
};

// The face drawn into a surface of our own, as the dialog asks for it.
TEST_F(ColorButtonTest, TheFaceShowsTheSwatchAndArrowUnlessDisabled) {
  CSettingsDlg dialog;
  HWND d = dialog.Create(adsw_acadMainWnd());
  ASSERT_NE(d, nullptr);
  HWND button = CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 60, 20, d,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(4000)), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  CColorButton colors;
  ASSERT_TRUE(colors.SubclassWindow(button));
  // The button was created as a push button; subclassing must switch its type bits to owner-draw.
  // The mask leaves the other style bits out of the comparison.
  EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_OWNERDRAW));
  colors.m_defaultColor = RGB(1, 2, 3);

  const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
  struct Case {
    COLORREF current;
    UINT state;
    COLORREF swatch;  // CLR_INVALID: none
  };
  // CLR_DEFAULT must show m_defaultColor, a disabled button no swatch, and a pressed, focused one
  // the same swatch as at rest.
  for (const Case c : {Case{RGB(0, 0, 255), 0, RGB(0, 0, 255)}, Case{CLR_DEFAULT, 0, RGB(1, 2, 3)},
                       Case{RGB(0, 0, 255), ODS_DISABLED, CLR_INVALID},
                       Case{RGB(0, 255, 0), ODS_SELECTED | ODS_FOCUS, RGB(0, 255, 0)}}) {
    colors.SetCurrentColor(c.current);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 20);
    HDC dc = win::CreateSurfaceDC(image, {0, 0}, {0, 0, 60, 20});
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 4000;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = c.state;
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = {0, 0, 60, 20};
    // OCM_DRAWITEM is the form in which a parent reflects WM_DRAWITEM to its control. Sending it
    // directly draws the face without going through the dialog.
    EXPECT_EQ(SendMessageW(button, OCM_DRAWITEM, 4000, reinterpret_cast<LPARAM>(&item)), 1);
    win::DeleteSurfaceDC(dc);

    const bool disabled = c.state & ODS_DISABLED;
    if (c.swatch != CLR_INVALID) {
      EXPECT_EQ(Pixel(image, 15, 10), c.swatch) << std::hex << c.current;
    } else {
      EXPECT_NE(Pixel(image, 15, 10), c.current);
    }
    // The arrow, a few pixels left of the face's right edge.
    int black = 0, grey = 0;
    // Columns 44 to 55 of a 60 pixel face. One pixel of the exact colour is enough, so the arrow's
    // shape and precise place are left open.
    for (int x = 44; x < 56; ++x)
      for (int y = 8; y <= 12; ++y) {
        black += Pixel(image, x, y) == RGB(0, 0, 0);
        grey += Pixel(image, x, y) == gray;
      }
    EXPECT_GT(disabled ? grey : black, 0) << c.state;
    if (disabled) {
      EXPECT_EQ(black, 0);
    }
    cairo_surface_destroy(image);
  }
  colors.UnsubclassWindow();
  DestroyWindow(d);
}

// Checks that run while the popup is open: a timer procedure of the thread
// runs one at each "!tick".
std::deque<std::function<void()>> g_checks;
void RunNextCheck(HWND, UINT, UINT_PTR, DWORD) {
  if (g_checks.empty()) return;
  // The check leaves the queue before it runs, so a timer call arriving while it runs would take
  // the next check and not this one again.
  auto check = std::move(g_checks.front());
  g_checks.pop_front();
  check();
}

HWND Popup() {
  for (HWND w : win::TopLevelWindows())
    if (win::WindowClassName(w) == L"ColorPicker" && IsWindowVisible(w)) return w;
  return nullptr;
}

// The popup's picture, or null.
cairo_surface_t* PopupPicture(const std::filesystem::path& dir) {
  // The caller destroys the returned surface. The same file is overwritten by each picture.
  HWND popup = Popup();
  if (!popup) return nullptr;
  const std::filesystem::path file = dir / "popup.png";
  std::wstring error;
  if (!win::SaveWindowPicture(popup, WideFromUtf8(file.string()), error)) return nullptr;
  return cairo_image_surface_create_from_png(file.string().c_str());
}

// The popup's rectangles as its layout makes them for the fixed cell texts.
PaletteRects PopupRects(HWND popup) {
  // Works back from the window's size: the height without both borders and the block of colour
  // rows is shared by two text cells, hence the halving. The tests use the results both as picture
  // pixels and as client coordinates, which holds while the popup's client area starts at the
  // window's corner.
  RECT window{};
  GetWindowRect(popup, &window);
  SIZE size{};
  const SIZE border{GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)};
  // The text cells take whatever height is left beside the block.
  const LONG textHeight = ((window.bottom - window.top) - 2 * border.cy - PaletteRows * PaletteCellSize) / 2;
  return LayOutPaletteRects({window.right - window.left - 2 * border.cx, textHeight}, true, true, border, size);
}

struct ColorPopupTest : ColorButtonTest {
  void SetUp() override {
    ColorButtonTest::SetUp();
    g_checks.clear();
    // A timer without a window gets its id from the system; TearDown needs that id to stop it.
    m_timer = SetTimer(nullptr, 0, 50, RunNextCheck);
  }
  void TearDown() override {
    KillTimer(nullptr, m_timer);
    g_checks.clear();
    ColorButtonTest::TearDown();
  }
  // The dialog with these lines; the colour its last tick read.
  COLORREF Run(std::vector<std::wstring> lines) {
    // Run({"!tick 1"}) thus plays: click the colour button 1032, tick, tick, click CLOSE. The
    // added tick normally finds the queue empty, and RunNextCheck then does nothing.
    lines.insert(lines.begin(), L"!click 1032");
    lines.push_back(L"!tick 1");
    lines.push_back(L"!click CLOSE");
    ed::SetInputSource(ed::ScriptFromLines(std::move(lines)));
    CSettingsDlg dialog;
    dialog.DoModal(adsw_acadMainWnd());
    EXPECT_EQ(ed::ScriptFailure(), L"");
    // Cleared so that a failure in one run is not reported again by the next run of the same test.
    ed::ClearScriptFailure();
    EXPECT_TRUE(g_checks.empty()) << "a check did not run";
    return static_cast<COLORREF>(dialog.m_working.m_favorite_color_value);
  }
  UINT_PTR m_timer = 0;
};

TEST_F(ColorPopupTest, FramesTheCurrentColoursCell) {
  const COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF background = GetSysColor(COLOR_MENU);
  const COLORREF blend = BlendMenuColors(background, frame);
  struct Case {
    COLORREF current;
    int framed;
  };
  // 0x5BADFF is the colour of palette cell 17, 0x123456 is in no palette cell and so belongs to
  // the custom cell, and CLR_DEFAULT to the default cell.
  for (const Case c : {Case{0x5BADFF, 17}, Case{0x123456, CellCustom}, Case{CLR_DEFAULT, CellDefault}}) {
    // CLR_DEFAULT, 0xFF000000, is negative as a 32-bit signed value; the cast back in Run restores
    // it for the comparison below.
    GlobalSettings->m_favorite_color_value = static_cast<std::int32_t>(c.current);
    // Capturing the loop's locals by reference works because Run plays the check before this
    // iteration ends.
    g_checks.push_back([&] {
      HWND popup = Popup();
      // A failed ASSERT leaves only this lambda; the script and the test go on.
      ASSERT_NE(popup, nullptr);
      cairo_surface_t* picture = PopupPicture(m_dir);
      ASSERT_NE(picture, nullptr);
      const PaletteRects rects = PopupRects(popup);
      // Cell 16 is the neighbour that must stay unframed in every case.
      for (int cell : {CellDefault, 16, 17, CellCustom}) {
        const RECT r = cell == CellDefault ? rects.defaultCell
                       : cell == CellCustom ? rects.customCell
                                            : PaletteCellRect(rects, cell);
        // The text cells have negative numbers, the colour cells start at 0.
        const int margin = cell < 0 ? 2 : 0;  // text cells keep a margin of background
        const COLORREF edge = Pixel(picture, r.left + margin, r.top + margin);
        const COLORREF inside = Pixel(picture, r.left + margin + 1, r.top + margin + 1);
        if (cell == c.framed) {
          EXPECT_EQ(edge, frame) << "cell " << cell;
          EXPECT_EQ(inside, blend) << "cell " << cell;
        } else {
          EXPECT_EQ(edge, background) << "cell " << cell;
        }
      }
      // A colour cell's swatch: 12 x 12 of its colour inside its 18 x 18 cell.
      const RECT cell17 = PaletteCellRect(rects, 17);
      // The swatch is centred: (18 - 12) / 2 = 3 is its first pixel and 3 + 12 - 1 = 14 its last,
      // so these two are opposite corners.
      EXPECT_EQ(Pixel(picture, cell17.left + 3, cell17.top + 3), ColorPalette[17].color);
      EXPECT_EQ(Pixel(picture, cell17.left + 14, cell17.top + 14), ColorPalette[17].color);
      cairo_surface_destroy(picture);
    });
    EXPECT_EQ(Run({L"!tick 1", L"!key ESCAPE"}), c.current);
  }
}

TEST_F(ColorPopupTest, TheMouseHoversAndChoosesACellAndReleasingOutsideCancels) {
  const COLORREF hover = GetSysColor(COLOR_MENUHILIGHT);
  // Moving onto cell 18 hovers it; Enter chooses it.
  g_checks.push_back([&] {
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    const RECT cell = PaletteCellRect(PopupRects(popup), 18);
    POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(popup, &centre);
    win::MoveMouse(centre);
  });
  // The picture waits for a second tick, which gives the popup a chance to repaint after the mouse
  // move.
  g_checks.push_back([&] {
    cairo_surface_t* picture = PopupPicture(m_dir);
    ASSERT_NE(picture, nullptr);
    const RECT cell = PaletteCellRect(PopupRects(Popup()), 18);
    EXPECT_EQ(Pixel(picture, cell.left + 1, cell.top + 1), hover);
    cairo_surface_destroy(picture);
  });
  EXPECT_EQ(Run({L"!tick 1", L"!tick 1", L"!key ENTER"}), ColorPalette[18].color);

  // A click on cell 30 chooses it at once.
  g_checks.push_back([&] {
    const RECT cell = PaletteCellRect(PopupRects(Popup()), 30);
    POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(Popup(), &centre);
    win::ClickMouse(centre);
  });
  EXPECT_EQ(Run({L"!tick 1"}), ColorPalette[30].color);

  // Pressed and released outside the popup: cancelled.
  g_checks.push_back([&] {
    RECT window{};
    GetWindowRect(Popup(), &window);
    win::ClickMouse({window.right + 40, window.bottom + 40});
  });
  // Still the starting colour, although the runs before chose cells 18 and 30: a choice followed
  // by CLOSE does not reach the next dialog.
  EXPECT_EQ(Run({L"!tick 1"}), 0x5BADFFu);
}

TEST_F(ColorPopupTest, StaysOnTheWorkAreaNearItsEdges) {
  struct Case {
    int buttonX, buttonY;  // where the dialog is moved to put its colour button
    bool above, shifted;
  };
  MONITORINFO info{};
  // GetMonitorInfo fails unless the structure's size is filled in first.
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromWindow(adsw_acadMainWnd(), MONITOR_DEFAULTTONEAREST), &info);
  const RECT work = info.rcWork;
  // With 60 pixels from the button's top to the bottom edge the popup has to open above, and with
  // 70 from its left to the right edge it has to move left.
  for (const Case c : {Case{400, 300, false, false}, Case{400, work.bottom - 60, true, false},
                       Case{work.right - 70, 300, false, true}, Case{work.right - 70, work.bottom - 60, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.buttonX << "," << c.buttonY);
    // Before the click: the dialog moves so that the button lies there.
    g_checks.push_back([&] {
      HWND dialog = win::ActiveDialog();
      RECT d{}, b{};
      GetWindowRect(dialog, &d);
      GetWindowRect(GetDlgItem(dialog, 1032), &b);
      // Moves the dialog by the distance the button still lacks: with the dialog at 100, the
      // button at 250 and 400 wanted, the dialog goes to 250.
      SetWindowPos(dialog, nullptr, d.left + c.buttonX - b.left, d.top + c.buttonY - b.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
    });
    g_checks.push_back([&] {
      HWND popup = Popup();
      ASSERT_NE(popup, nullptr);
      RECT b{}, p{};
      GetWindowRect(GetDlgItem(win::ActiveDialog(), 1032), &b);
      GetWindowRect(popup, &p);
      EXPECT_EQ(b.left, c.buttonX);
      if (c.shifted) {
        // A shifted popup ends flush with the work area and no longer lines up with the button's
        // left side.
        EXPECT_EQ(p.right, work.right);
      } else {
        EXPECT_EQ(p.left, b.left);
      }
      if (c.above) {
        EXPECT_EQ(p.bottom, b.top) << "above the button";
      } else {
        EXPECT_EQ(p.top, b.bottom) << "below the button";
      }
      EXPECT_LE(p.bottom, work.bottom);
      EXPECT_LE(p.right, work.right);
    });
    // Run does not fit here, since it clicks the button first and the dialog has to move before
    // that.
    ed::SetInputSource(ed::ScriptFromLines({L"!tick 1", L"!click 1032", L"!tick 1", L"!key ESCAPE", L"!click CLOSE"}));
    CSettingsDlg dialog;
    dialog.DoModal(adsw_acadMainWnd());
    EXPECT_EQ(ed::ScriptFailure(), L"");
    ed::ClearScriptFailure();
    EXPECT_TRUE(g_checks.empty());
  }
}

}  // namespace
