#pragma once
// The settings dialog (template 204): edits a working copy of the settings
// record. A 50 ms timer re-reads every control, keeps the radio groups and the
// dependent controls consistent, filters and clamps the typed values and
// enables APPLY and DEFAULTS by comparing records (ui/settings_form.h). APPLY
// and DEFAULTS write GlobalSettings and the settings file at once; CLOSE,
// Escape and the close box leave without further change. Runs on the host's
// command thread; every way out returns 2.

#include "host/settings.h"
#include "platform/win/kit/dialog_impl.h"
#include "ui/color_button.h"
#include "ui/settings_form.h"
#include "ui/skin_images.h"
#include "ui/themed_controls.h"

inline constexpr UINT_PTR SettingsPollTimer = 1;
inline constexpr UINT SettingsPollPeriodMs = 50;

class CSettingsDlg : public CDialogImpl<CSettingsDlg>, private SettingsControls {
 public:
  enum { IDD = 204 };

  CSettingsDlg();
  ~CSettingsDlg() override;
  CSettingsDlg(const CSettingsDlg&) = delete;
  CSettingsDlg& operator=(const CSettingsDlg&) = delete;

  BEGIN_MSG_MAP(CSettingsDlg)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    COMMAND_ID_HANDLER(settings_ids::Close, OnCloseButton)
    COMMAND_ID_HANDLER(settings_ids::Apply, OnApply)
    COMMAND_ID_HANDLER(settings_ids::Defaults, OnDefault)
    COMMAND_ID_HANDLER(settings_ids::Help, OnHelp)
    MESSAGE_HANDLER(WM_TIMER, OnTimerMessage)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  // The working record: the defaults until the first tick, then the controls.
  BoundarySettings m_working;

 private:
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM, BOOL& handled);
  LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnCancel(WORD, WORD, HWND, BOOL& handled);
  LRESULT OnCloseButton(WORD, WORD, HWND, BOOL& handled);
  LRESULT OnApply(WORD, WORD, HWND, BOOL& handled);
  LRESULT OnDefault(WORD, WORD, HWND, BOOL& handled);
  LRESULT OnHelp(WORD, WORD, HWND, BOOL& handled);
  LRESULT OnTimerMessage(UINT, WPARAM wParam, LPARAM, BOOL& handled);
  void OnTimer(UINT_PTR id);

  // SettingsControls over the dialog's own controls.
  bool IsChecked(int id) override;
  void SetChecked(int id, bool checked) override;
  bool IsEnabled(int id) override;
  void SetEnabled(int id, bool enabled) override;
  std::wstring GetText(int id) override;
  void SetText(int id, const std::wstring& text) override;
  void FocusAtEnd(int id) override;
  COLORREF GetColor() override;
  void SetColor(COLORREF color) override;

  CThemedButtonCtrl m_apply, m_close, m_defaults, m_help;
  CThemedCheckboxCtrl m_automaticTolerance, m_customTolerance, m_currentColor, m_randomColor, m_favoriteColor,
      m_polyline, m_solidFill, m_currentLayer, m_favoriteLayer, m_islandDetection, m_optimizeBoundary,
      m_combinePolylines;
  CEditEx m_toleranceEdit, m_widthEdit, m_layerEdit;
  CWindow m_splitLine;
  LONG m_splitX = 0;
  CColorButton m_colorButton;
  CThemedLabelCtrl m_toleranceTitle, m_boundaryTitle, m_colorTitle, m_layerTitle, m_splineTitle, m_widthLabel,
      m_colorLabel;
  CThemedCheckboxCtrl m_standardSplines, m_acceleratedSplines;
  HFONT m_buttonFont = nullptr;
  HFONT m_titleFont = nullptr;
  HFONT m_editFont = nullptr;
  HBITMAP m_skin = nullptr;
  HBITMAP m_accentSkin = nullptr;
  GResource m_skinImage;
  GResource m_accentSkinImage;
};
