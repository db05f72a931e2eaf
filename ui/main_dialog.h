#pragma once
// CMainDlg: the window of the main-dialog command. It shows what the current
// run holds (nothing, the selected objects or the boundaries found), computes
// the boundaries (START), creates them all (BUILD ALL), and leaves with an end
// code when the user wants to select objects or pick points on the drawing.
// One object serves every showing within a command.

#include "platform/win/types.h"

// End codes the command body acts on; EXIT, Escape and the close box end with 2.
inline constexpr INT_PTR SelectObjectsResult = 77;
inline constexpr INT_PTR PickPointsResult = 78;

class CMainDlg {
 public:
  enum { IDD = 129 };

  CMainDlg();
  ~CMainDlg();
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  // Shows the dialog modally over `owner`; returns its end code.
  INT_PTR DoModal(HWND owner);
};
