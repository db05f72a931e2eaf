/*
 * Answers a task dialog from the lines given to the editor. When not interactive, only a valid
 * link click is taken and echoed, and otherwise the default step is returned; when interactive,
 * the prompt repeats until a line is an empty answer, a cancel, a link click or a button's label.
 */
#include "platform/ed/task_dialog_input.h"

#include "platform/ed/command_line.h"
#include "platform/ed/script_line.h"
#include "platform/ed/text_case.h"

namespace ed {
namespace {

// Cuts the first word off text and leaves the rest: "click LINK 2" gives "click" and " LINK 2".
std::wstring_view TakeWord(std::wstring_view& text) {
  text = Trim(text);
  const std::size_t end = text.find_first_of(L" \t");
  const std::wstring_view word = text.substr(0, end);
  text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end);
  return word;
}

}  // namespace

std::optional<int> ParseLinkClick(std::wstring_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != L'!') return std::nullopt;
  line.remove_prefix(1);
  if (!EqualsNoCase(TakeWord(line), L"click") || !EqualsNoCase(TakeWord(line), L"link")) return std::nullopt;
  const std::wstring_view number = TakeWord(line);
  // At most six digits keep n below 1000000, well inside an int; a further word refuses the line.
  if (!Trim(line).empty() || number.empty() || number.size() > 6) return std::nullopt;
  int n = 0;
  for (wchar_t c : number) {
    if (c < L'0' || c > L'9') return std::nullopt;
    n = n * 10 + (c - L'0');
  }
  return n;
}

win::TaskDialogStep AnswerTaskDialog(const win::TaskDialogRecord& box) {
  using Step = win::TaskDialogStep;
  if (!IsInteractive()) {
    const auto line = TakeLineIf([](std::wstring_view l) { return ParseLinkClick(l).has_value(); });
    if (!line) return {};
    Print(std::wstring(Trim(*line)) + L"\n");
    // The condition given to TakeLineIf has already parsed this line, so the result holds a
    // number.
    return {Step::Kind::Link, *ParseLinkClick(*line)};
  }
  while (true) {
    ShowPrompt(L"Answer the task dialog (Enter for the default button, !click LINK N for a link): ");
    const auto line = TakeLineIf([](std::wstring_view) { return true; });
    if (!line) return {};
    const std::wstring_view text = Trim(*line);
    if (text.empty()) return {};
    if (IsCancelLine(text)) return {Step::Kind::Cancel, 0};
    if (const auto link = ParseLinkClick(text)) return {Step::Kind::Link, *link};
    for (const auto& button : box.buttons)
      if (EqualsNoCase(text, button.label)) return {Step::Kind::Button, button.id};
    Print(L"\nThe box has no answer \"" + std::wstring(text) + L"\".\n");
  }
}

}  // namespace ed
