#pragma once
// Debugger output. Traces go to the trace file when one has been named (the
// host program's --trace), else into a bounded in-memory buffer that tests read.

#include <string>

// The narrow form takes UTF-8.
void OutputDebugStringA(const char* text);
void OutputDebugStringW(const wchar_t* text);

namespace win {

// Appends every later trace to `path` (truncated first), UTF-8, flushed at each
// trace so that a crash keeps what came before it. An empty path goes back to
// the buffer. False when the file cannot be opened (traces then stay in memory).
bool SetTraceFile(const std::wstring& path);

// The buffered traces since the last call, in order; the buffer is emptied.
std::wstring TakeTraces();

}  // namespace win
