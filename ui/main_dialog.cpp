#include "ui/main_dialog.h"

// Placeholder body while the dialog kit is being written: the dialog ends at
// once as if closed.
CMainDlg::CMainDlg() = default;
CMainDlg::~CMainDlg() = default;
INT_PTR CMainDlg::DoModal(HWND) { return 2; }
