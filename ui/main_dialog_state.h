#pragma once
// What the main dialog shows for a run status when it opens: the status text,
// the selection or result line, and which of SETTINGS, START, PICK POINT and
// BUILD ALL are shown and enabled.

#include <cstdint>
#include <string>

#include "host/app_context.h"

struct MainDialogState {
  MessageId status = 0;     // status line (text id)
  std::wstring resultLine;  // selection or result line
  bool settingsEnabled = true;
  bool startShown = true;
  bool startEnabled = false;
  bool pickAndBuildShown = false;  // PICK POINT and BUILD ALL, shown and enabled together
};

// Run status 0 (nothing selected, and any value the dialog does not know),
// 1 (input collected, `inputCount` objects) or 2 (`loopCount` loops found).
MainDialogState MainDialogStateFor(int runStatus, std::int32_t inputCount, std::size_t loopCount);

// "<count> <text of unit>", the dialog's count line.
std::wstring CountLine(long long count, MessageId unit);
