#pragma once
// Task dialogs answered from the editor's input. In a script, each line
// "!click LINK N" that follows the box clicks its N-th link, and the box then
// closes with its default button; the first other line stays for whoever
// reads next. At the terminal the user answers: Enter for the default button,
// a button's name, "!click LINK N" for a link, ^C to cancel.

#include <optional>
#include <string_view>

#include "platform/win/task_dialog.h"

namespace ed {

// The link number of a line "!click LINK N" (any case, blanks as in other
// lines), nullopt for any other line.
std::optional<int> ParseLinkClick(std::wstring_view line);

win::TaskDialogStep AnswerTaskDialog(const win::TaskDialogRecord& box);

}  // namespace ed
