#include "ui/settings_dialog.h"

#include "platform/win/message_box.h"

CSettingsDlg::CSettingsDlg() = default;
CSettingsDlg::~CSettingsDlg() = default;

// The dialog's window comes with the dialog kit; until then it closes at once.
INT_PTR CSettingsDlg::DoModal(HWND /*owner*/) { return IDCANCEL; }
