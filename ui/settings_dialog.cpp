/*
 * Builds the settings dialog and follows its controls by polling instead of handling each change.
 * A timer reads the controls into m_working and then updates the commands against GlobalSettings.
 * Apply passes that working copy on, while Defaults works on the global record directly. Closing
 * by any route ends in OnCancel, which stores nothing.
 */
#include "ui/settings_dialog.h"

#include "host/app_context.h"
#include "host/messages.h"
#include "host/module_instance.h"
#include "platform/win/debug_output.h"
#include "platform/win/gdi.h"
#include "ui/dialog_fonts.h"

namespace {

using namespace settings_ids;

constexpr MessageId CaptionText = 1052;

struct TextOf {
  int id;
  MessageId text;
};

}  // namespace

CSettingsDlg::CSettingsDlg() {
  m_colorButton.SetDefaultText(L"Automatic");
  m_colorButton.SetCustomText(L"More Colors...");
  m_colorButton.m_currentColor = CLR_DEFAULT;
  m_colorButton.m_defaultColor = GetSysColor(COLOR_APPWORKSPACE);
  // The images are only loaded here; OnInitDialog makes the bitmaps that the buttons draw from.
  m_skinImage.Load(SkinStripId, ModuleInstance);
  m_accentSkinImage.Load(AccentSkinStripId, ModuleInstance);
}

CSettingsDlg::~CSettingsDlg() {
  // The dialog owns these objects and the controls merely use them. m_buttonFont is normally null
  // by now, because OnDestroy has deleted and cleared it.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(m_titleFont), static_cast<HGDIOBJ>(m_editFont),
                         static_cast<HGDIOBJ>(m_skin), static_cast<HGDIOBJ>(m_accentSkin),
                         static_cast<HGDIOBJ>(m_buttonFont)})
    if (object) DeleteObject(object);
}

LRESULT CSettingsDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  // Outside a command there are no settings yet; the dialog still needs a record.
  if (!GlobalSettings) GlobalSettings = std::make_unique<BoundarySettings>();
  CenterWindow(adsw_acadMainWnd());

  const HFONT dialogFont = GetFont();
  m_buttonFont = CreateBoldFont(dialogFont);
  m_titleFont = CreateBoldFont(dialogFont);
  // Derived from the title font, which therefore has to be created first.
  m_editFont = CreateLargeFont(m_titleFont);

  // Both bitmaps must exist before the Attach calls below, which hand them to the buttons.
  m_skin = MakeSkinBitmap(m_skinImage);
  m_accentSkin = MakeSkinBitmap(m_accentSkinImage);
  m_apply.Attach(m_hWnd, Apply, m_accentSkin, m_buttonFont, GetMessageText(1125));
  m_close.Attach(m_hWnd, Close, m_skin, m_buttonFont, GetMessageText(1135));
  m_defaults.Attach(m_hWnd, Defaults, m_skin, m_buttonFont, GetMessageText(1130));
  m_help.Attach(m_hWnd, Help, m_skin, m_buttonFont, GetMessageText(1140));
  for (CThemedButtonCtrl* button : {&m_apply, &m_close, &m_defaults, &m_help})
    if (button->m_hWnd) button->Invalidate();

  SetWindowText(GetMessageText(CaptionText).c_str());

  // Each row ties a check box object to its control id and caption text, so a new box needs one
  // more row; the first row gives AutomaticTolerance text 1210.
  const struct {
    CThemedCheckboxCtrl* box;
    TextOf text;
  } boxes[] = {
      {&m_automaticTolerance, {AutomaticTolerance, 1210}}, {&m_customTolerance, {CustomTolerance, 1211}},
      {&m_randomColor, {RandomColor, 1221}},               {&m_favoriteColor, {FavoriteColor, 1220}},
      {&m_currentColor, {CurrentColor, 1225}},             {&m_favoriteLayer, {FavoriteLayer, 1252}},
      {&m_currentLayer, {CurrentLayer, 1251}},             {&m_polyline, {Polyline, 1214}},
      {&m_solidFill, {SolidFill, 1213}},                   {&m_islandDetection, {IslandDetection, 1240}},
      {&m_optimizeBoundary, {OptimizeBoundary, 1245}},     {&m_combinePolylines, {CombinePolylines, 1247}},
      {&m_standardSplines, {StandardSplines, 1257}},       {&m_acceleratedSplines, {AcceleratedSplines, 1259}},
  };
  for (const auto& b : boxes) {
    b.box->Attach(m_hWnd, b.text.id);
    SetDlgItemText(b.text.id, GetMessageText(b.text.text).c_str());
  }

  const struct {
    CThemedLabelCtrl* label;
    TextOf text;
  } titles[] = {{&m_toleranceTitle, {1029, 1200}},
                {&m_boundaryTitle, {1037, 1212}},
                {&m_colorTitle, {1042, 1230}},
                {&m_layerTitle, {1044, 1250}},
                {&m_splineTitle, {1050, 1255}}};
  for (const auto& t : titles) {
    t.label->SubclassWindow(GetDlgItem(t.text.id));
    // The labels share m_titleFont, which lives until the destructor and so outlasts the window.
    t.label->m_Font = m_titleFont;
    t.label->SetTextColor(0);
    t.label->m_Format = DT_VCENTER;
    SetDlgItemText(t.text.id, GetMessageText(t.text.text).c_str());
  }
  m_widthLabel.SubclassWindow(GetDlgItem(1030));
  SetDlgItemText(1030, GetMessageText(1215).c_str());
  m_colorLabel.SubclassWindow(GetDlgItem(1033));
  SetDlgItemText(1033, GetMessageText(1216).c_str());

  for (CEditEx* edit : {&m_toleranceEdit, &m_widthEdit, &m_layerEdit}) {
    // Picks the control id that belongs to each edit object; a further edit in the list needs its
    // own branch, or it would get LayerEdit.
    const int id = edit == &m_toleranceEdit ? ToleranceEdit : edit == &m_widthEdit ? WidthEdit : LayerEdit;
    edit->SubclassWindow(GetDlgItem(id));
    edit->m_TextColor = 0;
    edit->SetFont(m_editFont);
    edit->SetBackgroundColor();
  }

  m_splitLine = GetDlgItem(SplitLine);
  RECT split{};
  // GetWindowRect answers in screen coordinates. With the client area starting at x 300, a line
  // ending at 700 gives m_splitX 400, the border between the two panes.
  m_splitLine.GetWindowRect(&split);
  ScreenToClient(&split);
  m_splitX = split.right;

  m_colorButton.SubclassWindow(GetDlgItem(ColorButton));
  // Fills the controls once all are attached and before the timer starts, so the first poll reads
  // the stored settings and not empty controls.
  ShowSettingsInControls(*this, *GlobalSettings);
  SetTimer(SettingsPollTimer, SettingsPollPeriodMs);
  return TRUE;
}

LRESULT CSettingsDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  OutputDebugStringW(L"\nWM_DESTROY");
  KillTimer(SettingsPollTimer);
  if (m_buttonFont) DeleteObject(m_buttonFont);
  // Cleared so that the destructor skips it; deleting the same font twice would be an error.
  m_buttonFont = nullptr;
  handled = FALSE;
  return 0;
}

LRESULT CSettingsDlg::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  OutputDebugStringW(L"--OnClose---");
  // Left unhandled on purpose: default dialog processing turns WM_CLOSE into IDCANCEL, and
  // OnCancel then ends the dialog.
  handled = FALSE;
  return 0;
}

LRESULT CSettingsDlg::OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL&) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  RECT client{};
  GetClientRect(&client);
  // The panes share the edge m_splitX. FillRect leaves out the right edge, so at 400 the left pane
  // covers 0 to 399 and the right one starts at 400, without gap or overlap.
  const RECT left{client.left, client.top, m_splitX, client.bottom};
  const RECT right{m_splitX, client.top, client.right, client.bottom};
  if (LeftPaneBrush) FillRect(dc, &left, LeftPaneBrush);
  if (RightPaneBrush) FillRect(dc, &right, RightPaneBrush);
  // Nonzero tells Windows that the background is done, so it does not erase again.
  return 1;
}

LRESULT CSettingsDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
  OutputDebugStringW(L"\n--OnCancel-START--");
  // Settings applied earlier stay in force, since nothing is rolled back here.
  EndDialog(IDCANCEL);
  return 0;
}

LRESULT CSettingsDlg::OnCloseButton(WORD, WORD, HWND, BOOL&) {
  OutputDebugStringW(L"\nCloseBtn Click!");
  // Takes the same route as the close box, so there is a single way out to maintain.
  SendMessage(WM_CLOSE);
  return 0;
}

LRESULT CSettingsDlg::OnApply(WORD, WORD, HWND, BOOL&) {
  // m_working holds what the latest timer tick read from the controls. The dialog stays open
  // afterwards.
  ApplySettings(*this, m_working, *GlobalSettings);
  return 0;
}

LRESULT CSettingsDlg::OnDefault(WORD, WORD, HWND, BOOL&) {
  RestoreDefaultSettings(*this, *GlobalSettings);
  return 0;
}

LRESULT CSettingsDlg::OnHelp(WORD, WORD, HWND, BOOL&) {
  ShowHelpTopic(L"help_index.htm");
  return 0;
}

LRESULT CSettingsDlg::OnTimerMessage(UINT, WPARAM wParam, LPARAM, BOOL&) {
  OnTimer(static_cast<UINT_PTR>(wParam));
  return 0;
}

void CSettingsDlg::OnTimer(UINT_PTR id) {
  // Ignores other timers, and ticks while no settings record exists, since the update below
  // dereferences it.
  if (id != SettingsPollTimer || !GlobalSettings) return;
  // The previous copy goes in and the new one replaces it. Reading comes first so that the
  // commands are updated from what the controls show now.
  m_working = ReadSettingsControls(*this, m_working);
  UpdateSettingsCommands(*this, m_working, *GlobalSettings);
}

// An indeterminate box counts as unchecked.
bool CSettingsDlg::IsChecked(int id) { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CSettingsDlg::SetChecked(int id, bool checked) {
  // BM_SETCHECK changes this button alone; others of its group keep their state until they are set
  // too.
  SendDlgItemMessage(id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// An id without a control gives a null window, which counts as disabled.
bool CSettingsDlg::IsEnabled(int id) { return ::IsWindowEnabled(GetDlgItem(id)) != FALSE; }

void CSettingsDlg::SetEnabled(int id, bool enabled) { ::EnableWindow(GetDlgItem(id), enabled ? TRUE : FALSE); }

std::wstring CSettingsDlg::GetText(int id) {
  // Holds 259 characters and the terminator, so a text of 300 is cut to 259. Zero-filling makes a
  // failed read return an empty string.
  wchar_t buffer[260] = {};
  GetDlgItemText(id, buffer, 260);
  return buffer;
}

void CSettingsDlg::SetText(int id, const std::wstring& text) { SetDlgItemText(id, text.c_str()); }

void CSettingsDlg::FocusAtEnd(int id) {
  ::SetFocus(GetDlgItem(id));
  // Equal start and end select nothing and only place the caret. A position beyond the text is
  // limited to its end, so with 10 characters the caret lands after the tenth.
  SendDlgItemMessage(id, EM_SETSEL, 0xFFFF, 0xFFFF);
  SendDlgItemMessage(id, EM_SCROLLCARET, 0, 0);
}

// May return CLR_DEFAULT, the constructor's initial value, which is a marker and not an RGB
// colour.
COLORREF CSettingsDlg::GetColor() { return m_colorButton.m_currentColor; }

void CSettingsDlg::SetColor(COLORREF color) { m_colorButton.SetCurrentColor(color); }
