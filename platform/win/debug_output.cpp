#include "platform/win/debug_output.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/rx/utf8.h"

namespace win {
namespace {

// Traces are chatty on large drawings; without a file only the latest are kept.
constexpr std::size_t MaxBuffered = 1u << 20;

struct TraceState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::wstring buffer;
};

TraceState& State() {
  static TraceState s;
  return s;
}

void Trace(std::wstring_view text) {
  TraceState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    const std::string utf8 = Utf8FromWide(text);
    std::fwrite(utf8.data(), 1, utf8.size(), s.file);
    std::fflush(s.file);
    return;
  }
  s.buffer.append(text);
  if (s.buffer.size() > MaxBuffered) s.buffer.erase(0, s.buffer.size() - MaxBuffered / 2);
}

}  // namespace

bool SetTraceFile(const std::wstring& path) {
  TraceState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(std::exchange(s.file, nullptr));
  if (path.empty()) return true;
  s.file = std::fopen(Utf8FromWide(path).c_str(), "wb");
  return s.file != nullptr;
}

std::wstring TakeTraces() {
  std::lock_guard lock(State().mutex);
  return std::exchange(State().buffer, {});
}

}  // namespace win

void OutputDebugStringA(const char* text) {
  if (text) win::Trace(WideFromUtf8(text));
}

void OutputDebugStringW(const wchar_t* text) {
  if (text) win::Trace(text);
}
