#pragma once
// The settings dialog (template 204): edits a working copy of the settings
// record. A 50 ms timer re-reads every control, keeps the radio groups and the
// dependent controls consistent, filters and clamps the typed values and
// enables APPLY and DEFAULTS by comparing records. APPLY and DEFAULTS write
// GlobalSettings and the settings file at once; CLOSE, Escape and the close
// box leave without further change. Runs on the host's command thread; every
// way out returns 2.

#include "platform/win/types.h"

class CSettingsDlg {
 public:
  CSettingsDlg();
  ~CSettingsDlg();
  CSettingsDlg(const CSettingsDlg&) = delete;
  CSettingsDlg& operator=(const CSettingsDlg&) = delete;

  INT_PTR DoModal(HWND owner);
};
