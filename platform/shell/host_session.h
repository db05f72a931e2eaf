#pragma once
// One run of the host program: the drawing opened, the module loaded, the
// command line run from the script or the terminal, the picture and the
// save, the module unloaded and the platform's checks.

#include "platform/shell/host_options.h"

// Exit codes.
inline constexpr int kHostOk = 0;
inline constexpr int kHostRunFailed = 1;    // a script line, a command or a check failed
inline constexpr int kHostCannotStart = 2;  // bad options, unreadable drawing or module

int RunHost(const HostOptions& options);
