#include "ui/color_button.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/win/common_dialogs.h"
#include "platform/win/gdi.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/os_version.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_class.h"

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

namespace {

constexpr const wchar_t* PopupClassName = L"ColorPicker";

void Shrink(RECT& r, LONG dx, LONG dy) {
  r.left += dx;
  r.right -= dx;
  r.top += dy;
  r.bottom -= dy;
}

// Fills with the opaque background of an empty text, the classic way.
void Fill(HDC dc, const RECT& r, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, L"", 0, nullptr);
}

bool IsNtAbove(DWORD major, DWORD minor) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  return version.dwMajorVersion > major || (version.dwMajorVersion == major && version.dwMinorVersion > minor);
}
bool IsXpOrLater() { return IsNtAbove(5, 0); }
bool IsVistaOrLater() { return IsNtAbove(5, 99); }

wchar_t* CopyText(const wchar_t* text) { return text ? ::wcsdup(text) : nullptr; }

// The colour dialog's hook: the dialog does everything itself.
UINT_PTR ColorDialogHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

}  // namespace

CColorButton::CColorButton() : m_popup(this, 1) {}

CColorButton::~CColorButton() {
  std::free(m_defaultText);
  std::free(m_customText);
  ReleasePopupResources();
}

void CColorButton::ReleasePopupResources() {
  if (m_font) DeleteObject(m_font);
  if (m_palette) DeleteObject(m_palette);
  m_font = nullptr;
  m_palette = nullptr;
}

BOOL CColorButton::SubclassWindow(HWND button) {
  if (!CWindowImpl::SubclassWindow(button)) return FALSE;
  const DWORD style = GetStyle();
  if ((style & BS_OWNERDRAW) != BS_OWNERDRAW) SetWindowLong(GWL_STYLE, static_cast<LONG>(style | BS_OWNERDRAW));
  return TRUE;
}

void CColorButton::SetCurrentColor(COLORREF color) {
  m_currentColor = color;
  if (IsWindow()) Invalidate();
}

void CColorButton::SetDefaultText(const wchar_t* text) {
  std::free(m_defaultText);
  m_defaultText = CopyText(text);
}

void CColorButton::SetCustomText(const wchar_t* text) {
  std::free(m_customText);
  m_customText = CopyText(text);
}

bool CColorButton::HasUpperText() const { return m_defaultText && *m_defaultText; }
bool CColorButton::HasLowerText() const { return m_customText && *m_customText; }

LRESULT CColorButton::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_mouseOver) {
    m_mouseOver = 1;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    TrackMouseEvent(&track);
    Invalidate();
  }
  handled = FALSE;
  return 0;
}

LRESULT CColorButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (m_mouseOver) {
    m_mouseOver = 0;
    Invalidate();
  }
  handled = FALSE;
  return 0;
}

LRESULT CColorButton::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
  PaintFace(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
  return 1;
}

void CColorButton::PaintFace(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const bool selected = item.itemState & ODS_SELECTED;
  const bool disabled = item.itemState & ODS_DISABLED;
  RECT face = item.rcItem;
  UINT state = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
  if (selected) state |= DFCS_PUSHED;
  if (disabled) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &face, DFC_BUTTON, state);
  if (selected) {
    face.left += 1;
    face.right += 1;
    face.top += 1;
    face.bottom += 1;
  }
  if (item.itemState & ODS_FOCUS) {
    RECT focus = face;
    focus.right -= 1;
    DrawFocusRect(dc, &focus);
  }
  const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
  Shrink(face, edgeX, edgeY);

  // The drop arrow.
  const int x = face.right - edgeX / 2;
  const int m = (face.top + face.bottom) / 2;
  const POINT arrow[3] = {{x - 4, m - 1}, {x, m - 1}, {x - 2, m + 1}};
  const COLORREF arrowColor = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
  HPEN pen = CreatePen(PS_SOLID, 1, arrowColor);
  HBRUSH brush = CreateSolidBrush(arrowColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Polygon(dc, arrow, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);

  // The divider, then the swatch left of it.
  face.right = x - 4 - edgeX / 2;
  DrawEdge(dc, &face, EDGE_ETCHED, BF_RIGHT);
  face.right -= 2 * edgeX + 1;
  if (!disabled) {
    HBRUSH swatch = CreateSolidBrush(m_currentColor == CLR_DEFAULT ? m_defaultColor : m_currentColor);
    FillRect(dc, &face, swatch);
    DeleteObject(swatch);
    FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

void CColorButton::Notify(UINT code) {
  ColorButtonNotify notify{};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  notify.hdr.code = code;
  notify.valid = 1;
  notify.color = m_currentColor;
  ::SendMessageW(GetParent(), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

LRESULT CColorButton::OnFaceClicked(WORD, WORD, HWND, BOOL&) {
  Invalidate();
  Notify(ColorDropDown);
  const COLORREF before = m_currentColor;
  if (RunPalettePopup()) {
    if (m_currentColor != before) Notify(ColorSelChange);
    Notify(ColorCloseUp);
    Notify(ColorSelEndOk);
  } else {
    Notify(ColorCloseUp);
    Notify(ColorSelEndCancel);
  }
  Invalidate();
  return 1;
}

bool CColorButton::RunPalettePopup() {
  // The system's look.
  const bool xp = IsXpOrLater();
  m_flatMenu = FALSE;
  if (xp) SystemParametersInfoW(SPI_GETFLATMENU, 0, &m_flatMenu, 0);
  m_hoverFill = GetSysColor(xp ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT);
  m_background = GetSysColor(COLOR_MENU);
  m_frame = GetSysColor(COLOR_HIGHLIGHT);
  m_hoverText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  m_text = GetSysColor(COLOR_MENUTEXT);
  m_blend = BlendMenuColors(m_background, m_frame);
  m_border = {GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)};

  m_colorCount = PaletteColorCount;
  m_hoverCell = CellNone;
  m_currentCell = CellNone;
  m_popupColor = m_currentColor;
  m_choiceMade = 0;

  ReleasePopupResources();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = 504;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
    m_font = CreateFontIndirectW(&metrics.lfMessageFont);
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[PaletteColorCount - 1];
  } palette{};
  palette.head.palVersion = 0x300;
  palette.head.palNumEntries = PaletteColorCount;
  PALETTEENTRY* entries = palette.head.palPalEntry;
  for (int i = 0; i < PaletteColorCount; ++i)
    entries[i] = {GetRValue(ColorPalette[i].color), GetGValue(ColorPalette[i].color),
                  GetBValue(ColorPalette[i].color), 0};
  m_palette = CreatePalette(&palette.head);

  const HINSTANCE instance = _Module.GetModuleInstance();
  WNDCLASSEXW popupClass{};
  popupClass.cbSize = sizeof popupClass;
  popupClass.style = CS_CLASSDC | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW;
  BOOL dropShadow = FALSE;
  if (xp && SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &dropShadow, 0) && dropShadow)
    popupClass.style |= CS_DROPSHADOW;
  popupClass.lpfnWndProc = CContainedWindow::StartWindowProc;
  popupClass.hInstance = instance;
  popupClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  popupClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
  popupClass.lpszClassName = PopupClassName;
  RegisterClassExW(&popupClass);

  RECT button{};
  GetWindowRect(&button);
  m_popup.m_lpszClassName = PopupClassName;
  const RECT start{button.left, button.bottom, button.left + 100, button.bottom + 100};
  if (!m_popup.Create(this, 1, GetParent(), start, nullptr, WS_POPUP, 0)) {
    UnregisterClassW(PopupClassName, instance);
    ReleasePopupResources();
    return false;
  }

  LayOutPalette();
  AddCellTips();
  m_currentCell = CurrentColorCell(m_currentColor, HasUpperText(), HasLowerText());

  bool cancelled = false;
  m_popup.ShowWindow(SW_SHOWNA);
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      cancelled = true;
      break;
    }
    DispatchMessageW(&msg);
  }
  if (!cancelled) m_popup.SetCapture();

  bool ended = cancelled;
  while (!ended && GetCapture() == m_popup.m_hWnd) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      cancelled = true;
      break;
    }
    if (m_tips) ::SendMessageW(m_tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // Mouse positions come in the client coordinates of the window they are for.
    if (msg.hwnd && msg.hwnd != m_popup.m_hWnd) ::MapWindowPoints(msg.hwnd, m_popup.m_hWnd, &point, 1);
    switch (msg.message) {
      case WM_KEYDOWN:
        switch (msg.wParam) {
          case VK_RETURN:
          case VK_SPACE:
            if (m_hoverCell == CellNone) {
              m_popupColor = m_currentColor;
              cancelled = true;
            }
            ended = true;
            break;
          case VK_ESCAPE:
            m_popupColor = m_currentColor;
            cancelled = ended = true;
            break;
          case VK_LEFT:
            MoveHighlight(StepPaletteCell(m_hoverCell, -1, HasUpperText(), HasLowerText()));
            break;
          case VK_RIGHT:
            MoveHighlight(StepPaletteCell(m_hoverCell, +1, HasUpperText(), HasLowerText()));
            break;
          case VK_UP:
            MoveHighlight(StepPaletteCell(m_hoverCell, -PaletteColumns, HasUpperText(), HasLowerText()));
            break;
          case VK_DOWN:
            MoveHighlight(StepPaletteCell(m_hoverCell, +PaletteColumns, HasUpperText(), HasLowerText()));
            break;
          default:
            break;
        }
        break;
      case WM_KEYUP:
        break;
      case WM_MOUSEMOVE: {
        const int cell = CellAtPoint(point);
        if (cell != m_hoverCell) MoveHighlight(cell);
        break;
      }
      case WM_LBUTTONUP: {
        const int cell = CellAtPoint(point);
        if (cell != m_hoverCell) MoveHighlight(cell);
        cancelled = cell == CellNone;
        ended = true;
        break;
      }
      case WM_RBUTTONDOWN:
        cancelled = ended = true;
        break;
      default:
        DispatchMessageW(&msg);
        break;
    }
  }
  // A capture taken away by someone else cancels.
  if (!ended) cancelled = true;

  if (GetCapture() == m_popup.m_hWnd) ReleaseCapture();
  if (m_tips) ::DestroyWindow(m_tips);
  m_tips = nullptr;
  m_popup.DestroyWindow();

  m_choiceMade = cancelled ? 0 : 1;
  if (m_choiceMade) {
    if (m_hoverCell == CellCustom) {
      CHOOSECOLORW choice{};
      choice.lStructSize = sizeof choice;
      choice.hwndOwner = m_hWnd ? m_hWnd : GetActiveWindow();
      choice.rgbResult = m_currentColor;
      choice.lpCustColors = CustomColors;
      choice.Flags = CC_FULLOPEN | CC_ENABLEHOOK | CC_ANYCOLOR;
      if (m_currentColor != 0) choice.Flags |= CC_RGBINIT;
      choice.lpfnHook = ColorDialogHook;
      if (ChooseColorW(&choice)) m_currentColor = choice.rgbResult;
      else m_choiceMade = 0;
    } else {
      m_currentColor = m_popupColor;
    }
  }
  ReleasePopupResources();
  UnregisterClassW(PopupClassName, instance);
  return m_choiceMade != 0;
}

void CColorButton::LayOutPalette() {
  SIZE text{};
  HDC dc = m_popup.GetDC();
  HGDIOBJ oldFont = m_font ? SelectObject(dc, m_font) : nullptr;
  for (const wchar_t* t : {HasUpperText() ? m_defaultText : nullptr, HasLowerText() ? m_customText : nullptr}) {
    if (!t) continue;
    SIZE size{};
    GetTextExtentPoint32W(dc, t, static_cast<int>(std::wcslen(t)), &size);
    text.cx = std::max(text.cx, size.cx + 10);
    text.cy = std::max(text.cy, size.cy + 10);
  }
  if (oldFont) SelectObject(dc, oldFont);
  m_popup.ReleaseDC(dc);

  SIZE window{};
  m_rects = LayOutPaletteRects(text, HasUpperText(), HasLowerText(), m_border, window);

  RECT placed{};
  m_popup.GetWindowRect(&placed);
  placed.right = placed.left + window.cx;
  placed.bottom = placed.top + window.cy;

  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (HMONITOR monitor = MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST)) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) work = info.rcWork;
  }
  RECT button{};
  GetWindowRect(&button);
  placed = PlacePalettePopup(placed, work, button.bottom - button.top);
  m_popup.MoveWindow(&placed, TRUE);
}

void CColorButton::AddCellTips() {
  m_tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, m_popup.m_hWnd, nullptr, _Module.GetModuleInstance(), nullptr);
  if (!m_tips) return;
  for (int cell = 0; cell < m_colorCount; ++cell) {
    TOOLINFOW tool{};
    tool.cbSize = IsVistaOrLater() ? sizeof(TOOLINFOW) : TTTOOLINFOW_V2_SIZE;
    tool.uFlags = 0;
    tool.hwnd = m_popup.m_hWnd;
    tool.uId = 1;
    tool.rect = CellRect(cell);
    tool.lpszText = const_cast<wchar_t*>(ColorPalette[cell].name);
    ::SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

int CColorButton::CellAtPoint(POINT point) const { return PaletteCellAt(m_rects, point); }

RECT CColorButton::CellRect(int cell) const {
  if (cell == CellCustom) return m_rects.customCell;
  if (cell == CellDefault) return m_rects.defaultCell;
  return PaletteCellRect(m_rects, cell);
}

void CColorButton::MoveHighlight(int cell) {
  HDC dc = m_popup.GetDC();
  const int previous = m_hoverCell;
  m_hoverCell = cell;
  if (previous != CellNone) PaintCell(dc, previous);
  if (cell != CellNone) PaintCell(dc, cell);
  m_popup.ReleaseDC(dc);
  if (cell == CellDefault) m_popupColor = CLR_DEFAULT;
  else if (cell >= 0) m_popupColor = ColorPalette[cell].color;
}

void CColorButton::PaintCell(HDC dc, int cell) {
  RECT r = CellRect(cell);
  const bool textCell = cell < 0;
  const SIZE margin = textCell ? SIZE{2, 2} : SIZE{0, 0};
  const SIZE inset = textCell ? SIZE{3, 3} : SIZE{2, 2};
  bool framed = true;
  COLORREF fill = m_blend, text = m_text;
  if (cell == m_hoverCell) {
    fill = m_hoverFill;
    text = m_hoverText;
  } else if (cell != m_currentCell) {
    framed = false;
  }

  HPALETTE oldPalette = nullptr;
  if (!textCell && m_palette && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
    oldPalette = SelectPalette(dc, m_palette, FALSE);
    RealizePalette(dc);
  }
  if (framed) {
    if (margin.cx || margin.cy) {
      Fill(dc, r, m_background);
      Shrink(r, margin.cx, margin.cy);
    }
    Fill(dc, r, m_frame);
    Shrink(r, 1, 1);
    Fill(dc, r, fill);
    Shrink(r, inset.cx - 1, inset.cy - 1);
  } else {
    Fill(dc, r, m_background);
    Shrink(r, margin.cx + inset.cx, margin.cy + inset.cy);
  }
  if (textCell) {
    const wchar_t* label = cell == CellDefault ? m_defaultText : m_customText;
    HGDIOBJ oldFont = m_font ? SelectObject(dc, m_font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    DrawTextW(dc, label ? label : L"", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (oldFont) SelectObject(dc, oldFont);
  } else {
    Fill(dc, r, GetSysColor(COLOR_BTNSHADOW));
    Shrink(r, 1, 1);
    Fill(dc, r, ColorPalette[cell].color);
  }
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
}

LRESULT CColorButton::OnPopupPaint(UINT, WPARAM, LPARAM, BOOL&) {
  PAINTSTRUCT paint{};
  HDC dc = m_popup.BeginPaint(&paint);
  RECT client{};
  m_popup.GetClientRect(&client);
  if (m_flatMenu) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
  } else {
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  }
  if (HasUpperText()) PaintCell(dc, CellDefault);
  for (int cell = 0; cell < m_colorCount; ++cell) PaintCell(dc, cell);
  if (HasLowerText()) PaintCell(dc, CellCustom);
  m_popup.EndPaint(&paint);
  return 0;
}

LRESULT CColorButton::OnQueryNewPalette(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
  Invalidate();
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CColorButton::OnPaletteChanged(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
  const LRESULT result = DefWindowProc(message, wParam, lParam);
  if (reinterpret_cast<HWND>(wParam) != m_hWnd) Invalidate();
  return result;
}
