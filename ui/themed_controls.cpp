#include "ui/themed_controls.h"

#include <string>

#include "ui/nine_patch.h"

int SkinFrameIndex(UINT itemState, int normalFrame) {
  if (itemState & CDIS_DISABLED) return SkinFrameDisabled;
  if (itemState & CDIS_SELECTED) return SkinFramePressed;
  if (itemState & CDIS_HOT) return SkinFrameHot;
  return normalFrame;
}

namespace {

// The window's text, cut at `limit` characters.
std::wstring CutWindowText(HWND window, int limit) {
  std::wstring text(static_cast<std::size_t>(limit) + 1, L'\0');
  const int n = GetWindowTextW(window, text.data(), limit + 1);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

void FillWithBrush(HDC dc, const RECT& rect, HBRUSH brush) {
  if (!brush) return;
  const HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
  SelectObject(dc, old);
}

void DrawTextIn(HDC dc, const std::wstring& text, RECT rect, HFONT font, COLORREF color, UINT format) {
  const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(dc, color);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  ::SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}

}  // namespace

// ---- label

BOOL CThemedLabelCtrl::SubclassWindow(HWND window) {
  if (!CWindowImpl<CThemedLabelCtrl, CStatic>::SubclassWindow(window)) return FALSE;
  // A label object reused for a new showing of its dialog copies the new one.
  DropBackground();
  Init();
  return TRUE;
}

void CThemedLabelCtrl::Init() {
  m_hWndTop = GetTopLevelParent();
  m_Format = DT_SINGLELINE | DT_NOPREFIX;
  m_Font = reinterpret_cast<HFONT>(::SendMessageW(GetParent(), WM_GETFONT, 0, 0));
  m_TextColor = 0;
}

void CThemedLabelCtrl::SetTextColor(COLORREF color) {
  m_TextColor = color;
  Invalidate();
}

void CThemedLabelCtrl::SetTextIfChanged(const std::wstring& text) {
  wchar_t shown[261] = {};
  GetWindowText(shown, 261);
  if (text != shown) SetWindowText(text.c_str());
}

LRESULT CThemedLabelCtrl::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }

LRESULT CThemedLabelCtrl::OnSetText(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
  // Repainted at once, so a text set from a worker shows without waiting for
  // the dialog's next paint.
  const LRESULT result = DefWindowProc(message, wParam, lParam);
  InvalidateRect(nullptr, TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return result;
}

LRESULT CThemedLabelCtrl::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&) {
  if (wParam) {
    DoPaint(reinterpret_cast<HDC>(wParam));
  } else {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(&paint);
    DoPaint(dc);
    EndPaint(&paint);
  }
  return 0;
}

LRESULT CThemedLabelCtrl::OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  m_Font = reinterpret_cast<HFONT>(wParam);
  handled = FALSE;
  return 0;
}

void CThemedLabelCtrl::DoPaint(HDC dc) {
  RECT client;
  GetClientRect(&client);
  FillWithBrush(dc, client, BackgroundBrush());
  DrawTextIn(dc, CutWindowText(m_hWnd, MaxPaintedText), client, m_Font, m_TextColor, m_Format);
}

// ---- push button

void CThemedButtonCtrl::Init() {
  m_hWndTop = GetTopLevelWindow();
  m_TextColorNormal = 0xFFFFFF;
  m_TextColorPressed = 0xFFD794;
  m_TextColorHot = 0xFFD794;
  m_NormalFrame = SkinFrameNormal;
  m_Margins = {1, 1, 1, 1};
}

void CThemedButtonCtrl::Attach(HWND dialog, int id, HBITMAP skin, HFONT font, const std::wstring& text) {
  const HWND control = ::GetDlgItem(dialog, id);
  if (SubclassWindow(control)) Init();
  m_hWndTop = dialog;
  DropBackground();
  m_Margins = {2, 2, 2, 2};
  m_Skin = skin;
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  m_Font = font;
  ::SetWindowTextW(control, text.c_str());
}

LRESULT CThemedButtonCtrl::OnSetFont(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
  m_Font = reinterpret_cast<HFONT>(wParam);
  handled = FALSE;
  return 0;
}

LRESULT CThemedButtonCtrl::OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->code != NM_CUSTOMDRAW) {
    handled = FALSE;
    return 0;
  }
  return OnCustomDraw(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
}

DWORD CThemedButtonCtrl::OnCustomDraw(NMCUSTOMDRAW& draw) {
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_SKIPDEFAULT;
  if (draw.dwDrawStage == CDDS_PREERASE) return DrawButton(draw);
  return CDRF_DODEFAULT;
}

DWORD CThemedButtonCtrl::DrawButton(NMCUSTOMDRAW& draw) {
  const HDC dc = draw.hdc;
  const RECT item = draw.rc;
  FillWithBrush(dc, item, BackgroundBrush());

  BITMAP skin{};
  const HDC memory = CreateCompatibleDC(dc);
  // An empty skin (its image did not load) shows only the background and text.
  if (m_Skin && GetObjectW(m_Skin, sizeof(skin), &skin) && skin.bmWidth >= SkinFrameCount) {
    const int frame = SkinFrameIndex(draw.uItemState, m_NormalFrame);
    const LONG width = skin.bmWidth / SkinFrameCount;
    const RECT source{frame * width, 0, (frame + 1) * width, skin.bmHeight};
    const HGDIOBJ old = SelectObject(memory, m_Skin);
    DrawNinePatch(dc, item, memory, source, m_Margins);
    SelectObject(memory, old);
  }
  const COLORREF color = (draw.uItemState & CDIS_SELECTED) ? m_TextColorPressed
                         : (draw.uItemState & CDIS_HOT)    ? m_TextColorHot
                                                           : m_TextColorNormal;
  DrawTextIn(dc, CutWindowText(m_hWnd, MaxPaintedText), item, m_Font, color,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DeleteDC(memory);
  return CDRF_SKIPDEFAULT;
}

// ---- check box

void CThemedCheckboxCtrl::Init() { m_hWndTop = GetTopLevelWindow(); }

void CThemedCheckboxCtrl::Attach(HWND dialog, int id) {
  if (SubclassWindow(::GetDlgItem(dialog, id))) Init();
  m_hWndTop = dialog;
  DropBackground();
}

LRESULT CThemedCheckboxCtrl::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
  const HDC dc = reinterpret_cast<HDC>(wParam);
  const HBRUSH brush = BackgroundBrush();
  SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, IsWindowEnabled() ? 0 : DisabledTextColor);
  return reinterpret_cast<LRESULT>(brush);
}

// ---- edit box

CEditEx::CEditEx()
    : m_TextColor(GetSysColor(COLOR_WINDOWTEXT)), m_BackBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))) {}

CEditEx::~CEditEx() {
  if (m_OwnsBrush) DeleteObject(m_BackBrush);
}

void CEditEx::ReplaceBrush(COLORREF color) {
  if (m_OwnsBrush) DeleteObject(m_BackBrush);
  m_BackBrush = CreateSolidBrush(color);
  m_OwnsBrush = m_BackBrush != nullptr;
}

void CEditEx::SetBackgroundColor() {
  m_BackColor = SetBackground;
  ReplaceBrush(m_BackColor);
}

LRESULT CEditEx::OnCtlColorEdit(UINT, WPARAM wParam, LPARAM, BOOL&) {
  const HDC dc = reinterpret_cast<HDC>(wParam);
  // Never set: the colour the system put into the DC at the first request.
  if (m_BackColor == CLR_NONE) {
    m_BackColor = GetBkColor(dc);
    ReplaceBrush(m_BackColor);
  }
  ::SetTextColor(dc, m_TextColor);
  SetBkColor(dc, m_BackColor);
  return reinterpret_cast<LRESULT>(m_BackBrush);
}
