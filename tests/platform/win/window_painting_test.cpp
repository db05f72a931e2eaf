// Painting on the window surfaces, looked at through the pictures the
// script's "!png" saves and through the custom-draw requests of buttons.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/ed/command_line.h"
#include "platform/ed/input_source.h"
#include "platform/rx/utf8.h"
#include "platform/win/dialog_template.h"
#include "platform/win/gdi.h"
#include "platform/win/kit/kit.h"
#include "platform/win/window_internal.h"
#include "tests/platform/win/pixels.h"

namespace {

enum : WORD { kButton = 1000, kLabel = 1003, kHidden = 1090 };

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr win::DialogItem kItems[] = {
    {kButton, win::kButtonClass, kChild | WS_TABSTOP, 0, {10, 40, 60, 16}, L"START"},
    {kLabel, win::kStaticClass, kChild | SS_LEFT, 0, {10, 10, 80, 10}, L"Status"},
    {kHidden, win::kStaticClass, WS_CHILD | SS_BLACKFRAME, 0, {100, 10, 40, 20}, L""},
};
constexpr win::DialogTemplate kDialog{
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .rect = {0, 0, 160, 70},
    .caption = L"Painted",
    .font = {L"MS Shell Dlg", 8},
    .items = kItems};
ORVELLE_DIALOG_RESOURCE(302, LANG_ENGLISH_US, kDialog);

constexpr COLORREF kBackground = RGB(10, 200, 30);
constexpr COLORREF kFace = RGB(200, 20, 120);

struct Stage {
  DWORD stage;
  UINT state;
};

class CPaintedDialog : public CDialogImpl<CPaintedDialog> {
 public:
  enum { IDD = 302 };
  HBRUSH background = CreateSolidBrush(kBackground);
  HBRUSH face = CreateSolidBrush(kFace);
  std::vector<Stage> stages;
  RECT client{};
  ~CPaintedDialog() {
    DeleteObject(background);
    DeleteObject(face);
  }

  BEGIN_MSG_MAP(CPaintedDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInit)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnErase)
    MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnColor)
    NOTIFY_CODE_HANDLER(NM_CUSTOMDRAW, OnCustomDraw)
    COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
  END_MSG_MAP()

  LRESULT OnCancel(WORD, WORD, HWND, BOOL&) {
    EndDialog(IDCANCEL);
    return 0;
  }

  LRESULT OnInit(UINT, WPARAM, LPARAM, BOOL&) {
    GetClientRect(&client);
    return TRUE;
  }
  LRESULT OnErase(UINT, WPARAM wParam, LPARAM, BOOL&) {
    RECT r;
    GetClientRect(&r);
    FillRect(reinterpret_cast<HDC>(wParam), &r, background);
    return 1;
  }
  LRESULT OnColor(UINT, WPARAM wParam, LPARAM, BOOL&) {
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(background);
  }
  // The button's face is this dialog's: erased in PREERASE, nothing by default.
  LRESULT OnCustomDraw(int, NMHDR* header, BOOL&) {
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    stages.push_back({draw->dwDrawStage, draw->uItemState});
    if (draw->dwDrawStage == CDDS_PREERASE) FillRect(draw->hdc, &draw->rc, face);
    return CDRF_SKIPDEFAULT;
  }
};

cairo_surface_t* Load(const std::filesystem::path& png) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  return s;
}

class Painting : public ::testing::Test {
 protected:
  void SetUp() override {
    ed::ClearScriptFailure();
    win::SetDialogWaitTimes(5, 3000);
    dir = std::filesystem::temp_directory_path() / ("kit-paint-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    ed::SetInputSource(nullptr);
    ed::ClearScriptFailure();
    win::SetDialogWaitTimes(100, 10000);
    if (!getenv("KIT_KEEP")) std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

// A script whose lines are made when they are read, so they can name where
// the dialog put its controls.
class LazyScript : public ed::InputSource {
 public:
  explicit LazyScript(std::vector<std::function<std::wstring()>> lines) : m_lines(std::move(lines)) {}
  std::optional<std::wstring> readLine() override {
    if (m_next >= m_lines.size()) return std::nullopt;
    return m_lines[m_next++]();
  }
  bool interactive() const override { return false; }
  std::wstring where() const override { return L"lazy:" + std::to_wstring(m_next); }

 private:
  std::vector<std::function<std::wstring()>> m_lines;
  std::size_t m_next = 0;
};

TEST_F(Painting, PictureShowsFrameBackgroundControlsAndHoverState) {
  CPaintedDialog dialog;
  const std::filesystem::path before = dir / "before.png", hover = dir / "hover.png";
  RECT buttonOnScreen{}, windowRect{};
  const std::wstring b = WideFromUtf8(before.string()), h = WideFromUtf8(hover.string());
  auto fixed = [](std::wstring line) { return [line] { return line; }; };
  ed::SetInputSource(std::make_unique<LazyScript>(std::vector<std::function<std::wstring()>>{
      fixed(L"!png " + b),
      [&] {
        // The cursor goes over the button: it repaints hot.
        HWND window = win::ActiveDialog();
        GetWindowRect(window, &windowRect);
        GetWindowRect(GetDlgItem(window, kButton), &buttonOnScreen);
        return L"!mouse " + std::to_wstring((buttonOnScreen.left + buttonOnScreen.right) / 2) + L"," +
               std::to_wstring((buttonOnScreen.top + buttonOnScreen.bottom) / 2);
      },
      fixed(L"!png " + h), fixed(L"!key ESCAPE")}));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(ed::ScriptFailure(), L"");

  cairo_surface_t* first = Load(before);
  cairo_surface_t* second = Load(hover);
  const int w = cairo_image_surface_get_width(first), height = cairo_image_surface_get_height(first);
  // A picture of the screen is opaque.
  EXPECT_EQ(cairo_image_surface_get_format(first), CAIRO_FORMAT_RGB24);
  EXPECT_EQ(w, windowRect.right - windowRect.left);
  EXPECT_EQ(height, windowRect.bottom - windowRect.top);
  const int frame = GetSystemMetrics(SM_CXDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(dialog.client.right, w - 2 * frame);
  EXPECT_EQ(dialog.client.bottom, height - 2 * frame - caption);
  // The caption bar, then the erased client area just below it.
  EXPECT_EQ(pixels::At(first, w / 2, frame + 2), pixels::Opaque(GetSysColor(COLOR_ACTIVECAPTION)));
  EXPECT_EQ(pixels::At(first, frame + 1, frame + caption + 1), pixels::Opaque(kBackground));
  // The button's face, from its custom draw, at its centre.
  const int bx = (buttonOnScreen.left + buttonOnScreen.right) / 2 - windowRect.left;
  const int by = (buttonOnScreen.top + buttonOnScreen.bottom) / 2 - windowRect.top;
  EXPECT_EQ(pixels::At(first, bx, by), pixels::Opaque(kFace));
  // Where nothing but the hidden frame control lies, the background shows.
  EXPECT_EQ(pixels::At(first, w - frame - 3, height - frame - 3), pixels::Opaque(kBackground));
  // The label's white text lies on the background somewhere in its rectangle.
  bool white = false;
  for (int y = frame + caption; y < by - 10 && !white; ++y)
    for (int x = frame; x < w / 2 && !white; ++x) {
      const std::uint32_t p = pixels::At(first, x, y);
      white = pixels::Channel(p, 16) > 0xE0 && pixels::Channel(p, 8) > 0xE0 && pixels::Channel(p, 0) > 0xE0;
    }
  EXPECT_TRUE(white);
  // Hot or not, the face is the dialog's own: the two pictures agree there.
  EXPECT_EQ(pixels::At(second, bx, by), pixels::Opaque(kFace));
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);

  // The button was asked to erase, then to paint; the hover repaint says hot.
  ASSERT_GE(dialog.stages.size(), 4u);
  EXPECT_EQ(dialog.stages[0].stage, CDDS_PREERASE);
  EXPECT_EQ(dialog.stages[1].stage, CDDS_PREPAINT);
  EXPECT_FALSE(dialog.stages[0].state & CDIS_HOT);
  EXPECT_TRUE(dialog.stages.back().state & CDIS_HOT);
  EXPECT_EQ(dialog.stages.back().stage, CDDS_PREPAINT);
}

// A control of a window not yet shown is not painted, even when asked to be
// at once (a dialog's controls set up in WM_INITDIALOG), and is painted once
// its window shows.
TEST_F(Painting, NothingPaintsBeforeItsWindowShows) {
  struct Counted : CWindowImpl<Counted, CStatic> {
    int paints = 0;
    BEGIN_MSG_MAP(Counted)
      MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
      ++paints;
      handled = FALSE;
      return 0;
    }
  };
  HWND parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, parent, nullptr, nullptr,
                               nullptr);
  Counted label;
  ASSERT_TRUE(label.SubclassWindow(child));
  label.SetWindowText(L"Status:");
  label.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(label.paints, 0);
  ShowWindow(parent, SW_SHOWNA);
  UpdateWindow(parent);
  EXPECT_EQ(label.paints, 1);
  UpdateWindow(parent);  // painted already: nothing more
  EXPECT_EQ(label.paints, 1);
  DestroyWindow(parent);
}

// WM_PRINTCLIENT paints a control into any DC it is given, as the themed
// controls' background brushes need.
TEST_F(Painting, PrintClientPaintsIntoAGivenContext) {
  HWND label = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | SS_BLACKRECT, 0, 0, 20, 10, nullptr, nullptr, nullptr,
                               nullptr);
  pixels::Canvas canvas(20, 10);
  RECT all{0, 0, 20, 10};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(canvas.dc, &all, white);
  SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
  EXPECT_EQ(pixels::At(canvas.bitmap, 5, 5), pixels::Opaque(GetSysColor(COLOR_WINDOWFRAME)));
  DeleteObject(white);
  DestroyWindow(label);
}

}  // namespace
