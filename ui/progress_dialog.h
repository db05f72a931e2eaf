#pragma once
// CDataDialog: the small modal window that stands on screen while the workers
// of one calculation run. Its controller thread starts them one after the
// other, posts a status text before each step and closes the dialog when the
// last has ended; closing it while the run is in progress cancels the run.

#include <cstdint>

#include "platform/win/types.h"

// End code of a cancelled run; any other end is 2.
inline constexpr INT_PTR RunCancelledResult = 333;

class CDataDialog {
 public:
  enum { IDD = 206 };

  CDataDialog();
  ~CDataDialog();
  CDataDialog(const CDataDialog&) = delete;
  CDataDialog& operator=(const CDataDialog&) = delete;

  // Shows the dialog modally over `owner` and runs the calculation of the
  // current processing context. RunCancelledResult when the run was
  // cancelled, else 2.
  INT_PTR DoModal(HWND owner);
};
