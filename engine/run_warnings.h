#pragma once
// Coded error boxes raised inside the engine's loops. A drawing that trips one
// check usually trips it thousands of times; the user sees each text once per
// run and the repeats go to the debugger trace.

#include <string>

// The first call with a text in this run shows the warning box; later calls
// with the same text write it to the debugger output only. Thread-safe.
void ShowRunWarning(const std::wstring& text);
// Forgets the texts shown; the per-run driver calls it when a run starts.
void ResetRunWarnings();
