/*
 * Keeps one process-wide state behind two locks and runs all prompting, echoing and script actions
 * through it. A prompt is shown, lines are pulled from the current source, comments are skipped,
 * '!' lines are carried out in place, and the first other line is the answer. Errors go through
 * RejectAnswer, which either lets the prompt repeat or records a failure that cancels later
 * answers until it is cleared. Code that needs both locks takes inputMutex before printMutex; keep
 * that order, or two threads can deadlock.
 */
#include "platform/ed/command_line.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/ed/builtin_actions.h"
#include "platform/ed/script_line.h"
#include "platform/ed/text_case.h"
#include "platform/win/terminal.h"

namespace ed {
namespace {

// Printing may come from any thread and never waits for input; reading holds
// the input lock for the whole prompt (again from the same thread when an
// action reads lines of its own, as a dialog does), so that one reader at a
// time takes lines.
struct LineState {
  // Guards the fields down to builtinsInstalled. It is not recursive, so no code holding it may
  // call Print, HasFailed or an action.
  std::mutex printMutex;
  // The answer's line end has been written (by the terminal or by the echo);
  // the next text's leading line break would only leave an empty line.
  bool afterAnswer = false;
  bool atLineStart = true;
  std::uint64_t printed = 0;  // how many texts were shown: did an action show one?
  std::wstring failure;
  std::map<std::wstring, ScriptAction> actions;
  bool builtinsInstalled = false;

  std::recursive_mutex inputMutex;
  std::unique_ptr<InputSource> source;
};

LineState& State() {
  static LineState s;
  return s;
}

// Every source is read through one that can keep a line back for the next
// reader (TakeLineIf).
class PushbackSource : public InputSource {
 public:
  explicit PushbackSource(std::unique_ptr<InputSource> inner) : m_inner(std::move(inner)) {}
  std::optional<std::wstring> readLine() override {
    // Moving from an optional leaves it engaged, so the exchange with nullopt is what stops the
    // kept line from being delivered twice.
    if (m_kept) return std::exchange(m_kept, std::nullopt);
    return m_inner->readLine();
  }
  bool interactive() const override { return m_inner->interactive(); }
  std::wstring where() const override { return m_inner->where(); }
  // There is room for one line: keeping a second before the first is read would lose the first.
  void keep(std::wstring line) { m_kept = std::move(line); }

 private:
  std::unique_ptr<InputSource> m_inner;
  std::optional<std::wstring> m_kept;
};

// With printMutex held.
void PrintLocked(LineState& s, std::wstring_view text) {
  if (text.empty()) return;
  // After the echo "10\n", the prompt "\nCommand: " is written as "Command: ". One break is
  // dropped at most, so "\n\nCommand: " still leaves an empty line.
  if (s.afterAnswer && text.front() == L'\n') text.remove_prefix(1);
  s.afterAnswer = false;
  // A lone "\n" after an answer ends here: it writes nothing and is not counted in printed, but it
  // has used up afterAnswer, so the next break is written.
  if (text.empty()) return;
  s.atLineStart = text.back() == L'\n';
  ++s.printed;
  win::WriteTerminal(text);
}

// Needs printMutex held. Both places that use the action table call this first, so the built-in
// verbs are there from the first lookup or replacement.
void InstallBuiltins(LineState& s) {
  if (s.builtinsInstalled) return;
  s.builtinsInstalled = true;
  for (auto& [verb, action] : BuiltinScriptActions()) s.actions.emplace(ToUpper(verb), std::move(action));
}

// The next line (inputMutex held).
std::optional<std::wstring> NextLine(LineState& s) {
  if (!s.source) return std::nullopt;
  return s.source->readLine();
}

bool HasFailed(LineState& s) {
  std::lock_guard lock(s.printMutex);
  return !s.failure.empty();
}

// Runs a '!' line; false when it failed (the reason is reported already).
bool RunAction(LineState& s, std::wstring_view line) {
  // The line must be trimmed and start with '!'. "!tick 5" yields the verb TICK and the arguments
  // "5"; without a blank the whole rest is the verb and the arguments are empty.
  line.remove_prefix(1);
  const std::size_t blank = line.find_first_of(L" \t");
  const std::wstring verb = ToUpper(line.substr(0, blank));
  const std::wstring_view arguments = blank == std::wstring_view::npos ? std::wstring_view() : Trim(line.substr(blank));
  // The action is copied out and called after printMutex is released: it may print, which takes
  // that lock, or replace its own table entry.
  ScriptAction action;
  {
    std::lock_guard lock(s.printMutex);
    InstallBuiltins(s);
    auto it = s.actions.find(verb);
    if (it != s.actions.end()) action = it->second;
  }
  const std::wstring error =
      action ? action(arguments) : L"Unknown action !" + std::wstring(line.substr(0, blank)) + L".";
  // With an interactive source RejectAnswer returns true, so an error there has been shown but
  // stops nothing. The callers therefore look at HasFailed and not at this result.
  return error.empty() || RejectAnswer(error);
}

}  // namespace

void Print(std::wstring_view text) {
  LineState& s = State();
  std::lock_guard lock(s.printMutex);
  PrintLocked(s, text);
}

void ShowPrompt(std::wstring_view prompt) {
  LineState& s = State();
  std::lock_guard lock(s.printMutex);
  // A break is added only in the middle of a line: not after a text that ended in one, not after
  // an answer, and not when the prompt brings its own.
  if (!s.atLineStart && !s.afterAnswer && (prompt.empty() || prompt.front() != L'\n')) PrintLocked(s, L"\n");
  PrintLocked(s, prompt);
}

void SetInputSource(std::unique_ptr<InputSource> source) {
  LineState& s = State();
  std::lock_guard lock(s.inputMutex);
  // TakeLineIf casts the source to PushbackSource without a check, so every source stored here has
  // to be wrapped.
  s.source = source ? std::make_unique<PushbackSource>(std::move(source)) : nullptr;
  std::lock_guard printLock(s.printMutex);
  s.atLineStart = true;
  s.afterAnswer = false;
}

// The lock ends with the call, so the pointer holds only until the next SetInputSource.
InputSource* GetInputSource() {
  LineState& s = State();
  std::lock_guard lock(s.inputMutex);
  return s.source.get();
}

bool IsInteractive() {
  LineState& s = State();
  std::lock_guard lock(s.inputMutex);
  return s.source && s.source->interactive();
}

std::optional<std::wstring> TakeLineIf(const std::function<bool(std::wstring_view line)>& wanted) {
  LineState& s = State();
  std::lock_guard input(s.inputMutex);
  if (!s.source || HasFailed(s)) return std::nullopt;
  while (true) {
    std::optional<std::wstring> line = s.source->readLine();
    if (!line) return std::nullopt;
    if (IsCommentLine(Trim(*line))) continue;
    if (wanted(*line)) return line;
    // Only the refused line goes back; comment lines read before it are gone.
    static_cast<PushbackSource*>(s.source.get())->keep(std::move(*line));
    return std::nullopt;
  }
}

Answer ReadAnswer(std::wstring_view prompt) {
  LineState& s = State();
  std::lock_guard input(s.inputMutex);
  if (HasFailed(s)) return {AnswerKind::Cancel, {}, {}};
  // Comments and actions that print nothing leave the prompt standing on the screen, so it is not
  // repeated for them.
  bool shown = false;
  while (true) {
    if (!shown) ShowPrompt(prompt);
    shown = true;
    if (!s.source) return {AnswerKind::End, {}, {}};
    std::optional<std::wstring> line = NextLine(s);
    if (!line) {
      Print(L"\n");
      return {AnswerKind::End, {}, {}};
    }
    const std::wstring_view text = Trim(*line);
    if (IsCommentLine(text)) continue;
    if (!text.empty() && text.front() == L'!') {
      std::uint64_t before;
      {
        std::lock_guard lock(s.printMutex);
        before = s.printed;
      }
      RunAction(s, text);
      if (HasFailed(s)) return {AnswerKind::Cancel, {}, {}};
      // An action that printed leaves the prompt behind: show it again.
      std::lock_guard lock(s.printMutex);
      if (s.printed != before) shown = false;
      continue;
    }
    const bool cancel = IsCancelLine(text);
    {
      std::lock_guard lock(s.printMutex);
      // At a terminal the Enter key has already moved to a new line, so only the flag is updated.
      // Other input is echoed trimmed, with a line end of its own.
      if (s.source && s.source->interactive()) s.atLineStart = true;
      else PrintLocked(s, std::wstring(text) + L"\n");
      if (cancel) PrintLocked(s, L"*Cancel*\n");
      // Set last, because PrintLocked clears it; set before the echo, it would be lost.
      s.afterAnswer = true;
    }
    if (cancel) return {AnswerKind::Cancel, {}, {}};
    return {AnswerKind::Line, std::wstring(text), *line};
  }
}

std::optional<std::wstring> ReadRawLine(std::wstring_view prompt) {
  LineState& s = State();
  std::lock_guard input(s.inputMutex);
  ShowPrompt(prompt);
  std::optional<std::wstring> line = NextLine(s);
  std::lock_guard lock(s.printMutex);
  if (s.source && s.source->interactive()) s.atLineStart = true;
  s.afterAnswer = true;
  return line;
}

// The result reflects the kept failure, so it is also false when an earlier step had already
// failed the script, even if this action succeeded.
bool RunScriptAction(std::wstring_view line) {
  LineState& s = State();
  std::lock_guard input(s.inputMutex);
  line = Trim(line);
  if (line.empty() || line.front() != L'!') return false;
  RunAction(s, line);
  return !HasFailed(s);
}

// When this returns false, text and raw keep their former contents. A cancel just returns, while
// the end of the input also fails a script.
bool ReadPromptAnswer(std::wstring_view prompt, std::wstring& text, std::wstring* raw) {
  Answer answer = ReadAnswer(prompt);
  if (answer.kind == AnswerKind::End) EndedAtPrompt(prompt);
  if (answer.kind != AnswerKind::Line) return false;
  text = std::move(answer.text);
  if (raw) *raw = std::move(answer.raw);
  return true;
}

// The source is queried in a block of its own, so inputMutex is released before printMutex is
// taken.
bool RejectAnswer(std::wstring_view message) {
  LineState& s = State();
  std::wstring where;
  bool interactive = false;
  {
    std::lock_guard input(s.inputMutex);
    if (s.source) {
      interactive = s.source->interactive();
      where = s.source->where() + L": ";
    }
  }
  std::lock_guard lock(s.printMutex);
  PrintLocked(s, L"\n" + std::wstring(message));
  if (interactive) return true;
  // The first failure is kept, since later ones are often only its consequences.
  if (s.failure.empty()) s.failure = where + std::wstring(message);
  return false;
}

void EndedAtPrompt(std::wstring_view prompt) {
  if (IsInteractive()) return;
  FailScript(L"the script ended while a prompt waited for an answer: \"" + std::wstring(Trim(prompt)) + L"\"");
}

std::wstring ScriptFailure() {
  LineState& s = State();
  std::lock_guard lock(s.printMutex);
  return s.failure;
}

void FailScript(std::wstring_view message) {
  LineState& s = State();
  std::lock_guard lock(s.printMutex);
  if (s.failure.empty()) s.failure = std::wstring(message);
}

void ClearScriptFailure() {
  LineState& s = State();
  std::lock_guard lock(s.printMutex);
  s.failure.clear();
}

void SetScriptAction(const std::wstring& verb, ScriptAction action) {
  LineState& s = State();
  std::lock_guard lock(s.printMutex);
  InstallBuiltins(s);
  // Assignment replaces a built-in of the same verb, and the installed flag keeps the built-in
  // from coming back.
  s.actions[ToUpper(verb)] = std::move(action);
}

}  // namespace ed
