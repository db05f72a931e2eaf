/*
 * Both entry points go through Open, which prints a line and appends the call to one list behind a
 * mutex; TakeShellCalls hands over that list and leaves it empty.
 */
#include "platform/win/shell_execute.h"

#include <mutex>
#include <utility>

#include "platform/win/terminal.h"

namespace win {
namespace {

struct ShellState {
  std::mutex mutex;
  std::vector<ShellCall> calls;
};

ShellState& State() {
  static ShellState s;
  return s;
}

bool Open(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters, int show) {
  if (!file || !*file) return false;
  ShellCall call{verb && *verb ? verb : L"open", file, parameters ? parameters : L"", show};
  std::wstring line = L"\n[Shell] " + call.verb + L" " + call.file;
  if (!call.parameters.empty()) line += L" " + call.parameters;
  // The line is printed before the list lock is taken, so a sink that calls TakeShellCalls does
  // not block; it will not find this call there yet.
  if (show == SW_SHOWMAXIMIZED) line += L" (maximised)";
  WriteTerminal(line + L"\n");
  std::lock_guard lock(State().mutex);
  State().calls.push_back(std::move(call));
  return true;
}

HINSTANCE ShellResult(UINT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

std::vector<ShellCall> TakeShellCalls() {
  std::lock_guard lock(State().mutex);
  return std::exchange(State().calls, {});
}

}  // namespace win

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return FALSE;
  const bool ok = win::Open(info->lpVerb, info->lpFile, info->lpParameters, info->nShow);
  // hInstApp is set on failure too, but stays untouched when the check above refuses the record.
  info->hInstApp = win::ShellResult(ok ? 42 : 2);
  return ok ? TRUE : FALSE;
}

HINSTANCE ShellExecuteW(HWND /*owner*/, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t* /*directory*/, int show) {
  return win::ShellResult(win::Open(verb, file, parameters, show) ? 42 : 2);
}
