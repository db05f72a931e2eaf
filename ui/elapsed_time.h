#pragma once
// The elapsed time both dialogs show: the user-mode processor time of the whole
// host process since the run started (not wall-clock time), as minutes,
// seconds and hundredths. Hours are not shown: the minutes wrap at 60.

#include <cstdint>
#include <string>

// "<label> MM:SS.hh" for a processor time in nanoseconds; whole seconds and
// hundredths are truncated, never rounded, so the label never runs ahead.
std::wstring FormatElapsedTime(const std::wstring& label, std::int64_t userNanoseconds);

// "<label> 00:00.00", the text before a run's first reading.
std::wstring ZeroElapsedTime(const std::wstring& label);
