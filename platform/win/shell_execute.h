#pragma once
// Opening documents and web pages with the shell. Nothing is launched here:
// the call says on the terminal what would be opened and is recorded, so no
// text from a drawing, a settings file or a link can start a program.

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "platform/win/window.h"

inline constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOW {
  DWORD cbSize = 0;
  DWORD fMask = 0;
  HWND hwnd = nullptr;
  const wchar_t* lpVerb = nullptr;
  const wchar_t* lpFile = nullptr;
  const wchar_t* lpParameters = nullptr;
  const wchar_t* lpDirectory = nullptr;
  int nShow = 0;
  HINSTANCE hInstApp = nullptr;  // > 32 on success, as the shell reports it
};

// FALSE for a wrong cbSize or an empty file.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
// Returns a value above 32 on success, 2 (file not found) for an empty file.
HINSTANCE ShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t* directory, int show);

namespace win {

struct ShellCall {
  std::wstring verb;  // "open" when none was given
  std::wstring file;
  std::wstring parameters;
  int show = 0;
};

std::vector<ShellCall> TakeShellCalls();

}  // namespace win
