#include "ui/progress_dialog.h"

#include "engine/cancellation.h"

// Placeholder body while the dialog kit is being written: nothing is shown and
// nothing runs.
CDataDialog::CDataDialog() = default;
CDataDialog::~CDataDialog() = default;
INT_PTR CDataDialog::DoModal(HWND) { return IsAbortRequested() ? RunCancelledResult : 2; }
