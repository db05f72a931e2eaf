#pragma once
// Where the Windows stand-ins show what a user would see (a box, a help window,
// a page opened by the shell): the terminal, as UTF-8. The host program or a
// test may send it elsewhere.

#include <functional>
#include <string_view>

namespace win {

using TerminalSink = std::function<void(std::string_view utf8)>;

// Writes to the current sink; by default standard output, flushed at once.
void WriteTerminal(std::wstring_view text);

// Replaces the sink; an empty function restores standard output. Returns the
// previous sink.
TerminalSink SetTerminalSink(TerminalSink sink);

}  // namespace win
