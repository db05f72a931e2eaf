#pragma once
// Message boxes. A box prints its caption, text and buttons on the terminal and
// is answered by the answer source: a fixed answer ("answer every box with
// IDOK"), a function (the host program's script or terminal), or, when neither
// is set, the box's default button. Every box shown is recorded for tests.
// Boxes may be raised from any thread; one is shown at a time and blocks only
// its caller.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

// Buttons (low nibble of the type).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
// Icons.
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
// Default button: the first unless one of these names another.
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the box and returns the button that closed it, or 0 for an unknown
// button set.
int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

namespace win {

struct MessageBoxRecord {
  HWND owner = nullptr;
  std::wstring caption;
  std::wstring text;
  UINT type = 0;
  int answer = 0;
};

// Asked for the answer of each box; returns one of the box's buttons (anything
// else picks the default button).
using MessageBoxAnswerSource = std::function<int(const MessageBoxRecord& box)>;

// Every box is answered with `answer` when it is one of its buttons, otherwise
// with the box's default button. std::nullopt hands the answer back to the
// answer source.
void SetMessageBoxAutoAnswer(std::optional<int> answer);
void SetMessageBoxAnswerSource(MessageBoxAnswerSource source);

// The boxes shown since the last call, oldest first; the record is emptied.
std::vector<MessageBoxRecord> TakeMessageBoxes();

}  // namespace win
