#pragma once
// The command prompt: reads command names from the input source and runs
// them, as the host's command line does.
//
// A name runs the command it names (command_stack.h). The name of a system
// variable a user may set asks for its new value. Anything else gets the
// host's notice "Unknown command" (in a script, the script fails there).
// A command that throws is reported and counts as a failure. After each
// command the platform's checks run: objects it left open are reported (with
// their class) and closed, and transients it left behind are reported and
// forgotten.

#include <string>
#include <string_view>

namespace ed {

enum class CommandOutcome { Ran, Failed, Unknown, Empty };

// Runs one name typed at the command prompt.
CommandOutcome RunCommand(std::wstring_view typed);

// The command prompt "Command: " until the input ends, or the script fails.
void RunCommandLine();

// What went wrong in the commands run so far (thrown out of a command,
// transients left behind), one line each; the protocol faults are the
// database's (ProtocolViolations).
std::wstring CommandFaults();
void ClearCommandFaults();

// The command running now (empty at the command prompt).
std::wstring CurrentCommandName();

}  // namespace ed
