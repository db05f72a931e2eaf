#pragma once
// The host's command line: what the editor shows (prompts, acutPrintf, the
// host's notices) and how it reads answers from the input source.
//
// A script's answers are echoed after their prompts, so its transcript reads
// like a session typed at the terminal. Lines that begin with ';' are
// comments. Lines that begin with '!' stand for what a user does without
// typing and are carried out while the prompt waits: "!hover x,y" (the cursor
// moves), "!tick N" (N timer periods pass), "!select ..." (objects are
// selected at the command prompt: the pick-first set), "!png FILE" (a
// picture now), and the actions other parts of the platform add.
//
// A wrong answer is asked again when a person answers. In a script it ends
// the run: the failure is kept (ScriptFailure), the prompt and every later one
// answer as if cancelled, and the host program stops the script and exits
// non-zero.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ed/input_source.h"

namespace ed {

// Everything the command line shows goes through here (UTF-8 to the terminal,
// see win::SetTerminalSink to capture it).
void Print(std::wstring_view text);
// A prompt starts on a line of its own.
void ShowPrompt(std::wstring_view prompt);

// The editor takes the source over; null leaves it without input (every
// prompt then ends as at the end of a script). A new source starts a new
// line on the command line.
void SetInputSource(std::unique_ptr<InputSource> source);
InputSource* GetInputSource();
bool IsInteractive();

// Takes the next line of the input when `wanted` accepts it (comment lines
// before it are passed over); any other line stays for the next reader. For
// a box that answers from the script only the lines meant for it.
std::optional<std::wstring> TakeLineIf(const std::function<bool(std::wstring_view line)>& wanted);

enum class AnswerKind { Line, Cancel, End };
struct Answer {
  AnswerKind kind = AnswerKind::End;
  std::wstring text;  // trimmed
  std::wstring raw;   // as read
};

// Shows the prompt and returns the first line that answers it. A cancel line
// prints "*Cancel*". End: the input has no more lines.
Answer ReadAnswer(std::wstring_view prompt);

// ReadAnswer for a prompt that waits for its answer: the end of the input
// counts as a cancel there (and fails a script, EndedAtPrompt). False when
// cancelled; else the answer, trimmed (and as read, when raw is given).
bool ReadPromptAnswer(std::wstring_view prompt, std::wstring& text, std::wstring* raw = nullptr);

// A wrong answer: prints the message on its own line. True when the prompt
// should ask again; false when the script has failed (the prompt then ends
// cancelled).
bool RejectAnswer(std::wstring_view message);
// The input ended while a prompt waited; a script fails with the prompt named.
void EndedAtPrompt(std::wstring_view prompt);

// The reason the script failed ("run.scr:7: ..."), empty while it has not.
std::wstring ScriptFailure();
void FailScript(std::wstring_view message);
void ClearScriptFailure();

// Shows the prompt and takes the next line as it stands (no echo, no
// actions); nullopt at the end of the input.
std::optional<std::wstring> ReadRawLine(std::wstring_view prompt);
// Carries out a '!' line as the prompts do; false when it failed (in a
// script the failure is kept, see ScriptFailure).
bool RunScriptAction(std::wstring_view line);

// A '!' line's action: receives the text after the verb; returns an error
// text, empty on success.
using ScriptAction = std::function<std::wstring(std::wstring_view arguments)>;
// Adds or replaces the action of "!verb" (verbs match without regard to case).
void SetScriptAction(const std::wstring& verb, ScriptAction action);

}  // namespace ed
