#pragma once
// The one body behind the four commands: it makes the application context
// and the processing context of the run, sets the run mode, runs the main
// dialog, the selection with its progress dialog and pick loop, or the
// configuration command, and tears everything down again, saving the
// settings on every path.

// Command codes.
inline constexpr int CommandMainDialog = 100;  // ORVL
inline constexpr int CommandPick = 140;        // ORVL_PICK
inline constexpr int CommandBuildAll = 150;    // ORVL_ALL
inline constexpr int CommandConfig = 180;      // ORVL_CONFIG

void RunBoundaryCommand(int commandMode);
