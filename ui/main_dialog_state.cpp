/*
 * Turns a run status into plain values for the main dialog and touches no window itself. The
 * defaults in MainDialogState are the idle look, so each case sets only what differs from it.
 */
#include "ui/main_dialog_state.h"

#include <boost/format.hpp>

namespace {
constexpr MessageId PleaseSelectText = 100;
constexpr MessageId ReadyText = 110;
constexpr MessageId CompletedText = 130;
constexpr MessageId NoSelectionText = 1000;
constexpr MessageId ObjectsText = 1006;
constexpr MessageId BoundariesText = 1008;
}  // namespace

// A count of 12 with ObjectsText gives "12 ", then message text 1006.
std::wstring CountLine(long long count, MessageId unit) {
  return (boost::wformat(L"%d %s") % count % GetMessageText(unit)).str();
}

MainDialogState MainDialogStateFor(int runStatus, std::int32_t inputCount, std::size_t loopCount) {
  MainDialogState state;
  switch (runStatus) {
    case 1:
      state.status = ReadyText;
      state.resultLine = CountLine(inputCount, ObjectsText);
      state.startEnabled = true;
      break;
    case 2:
      state.status = CompletedText;
      state.resultLine = CountLine(static_cast<long long>(loopCount), BoundariesText);
      state.settingsEnabled = false;
      state.startShown = false;
      state.pickAndBuildShown = true;
      break;
    // A status such as 7 ends here too: START stays visible but disabled.
    default:
      state.status = PleaseSelectText;
      state.resultLine = GetMessageText(NoSelectionText);
      break;
  }
  return state;
}
