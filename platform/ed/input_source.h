#pragma once
// Where the editor's answers come from: a script (a file, or lines a test
// gives), or the terminal. One answer a line; the line end is not part of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ed {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next line; nullopt at the end of the input. Ctrl-C at the terminal
  // comes back as the cancel line "^C".
  virtual std::optional<std::wstring> readLine() = 0;
  // A person answers: a wrong answer is asked again instead of ending the run.
  virtual bool interactive() const = 0;
  // Where the line read last stands ("run.scr:12"), for messages.
  virtual std::wstring where() const = 0;
};

// A script file, UTF-8 (a byte-order mark is skipped), LF or CR LF line ends.
// Null, with the reason in error, when the file cannot be read.
std::unique_ptr<InputSource> OpenScriptFile(const std::wstring& path, std::wstring& error);
std::unique_ptr<InputSource> ScriptFromLines(std::vector<std::wstring> lines, std::wstring name = L"script");
// Standard input, UTF-8. A person answers when it is a terminal; then Ctrl-C
// cancels the prompt instead of ending the program. Piped input counts as a
// script.
std::unique_ptr<InputSource> TerminalInput();

}  // namespace ed
