#pragma once
// The compiled-help viewer. There is no viewer here: opening a topic says on
// the terminal which file and topic would be shown, records the call, and
// shows one stand-in help window that the caller may place.

#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;

// `file` is "path::/topic" (the topic part may be missing). Returns the help
// window, or null when the command is unknown or no file exists at the path.
HWND HtmlHelpW(HWND caller, const wchar_t* file, UINT command, DWORD_PTR data);

namespace win {

struct HelpCall {
  std::wstring file;   // the help file's path
  std::wstring topic;  // the page inside it, empty when none was named
};

std::vector<HelpCall> TakeHelpCalls();

}  // namespace win
