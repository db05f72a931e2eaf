#pragma once
// What reading or writing a drawing had to say: the one error that stopped it,
// or the records left out and other notes, each naming the line it concerns.

#include <stdexcept>
#include <string>
#include <vector>

// A fault in the file that stops reading; line 0 when no line applies.
class DxfError : public std::runtime_error {
 public:
  DxfError(int line, const std::string& message);
  int line() const { return m_line; }
  // The message without the "line N: " prefix.
  const std::string& detail() const { return m_detail; }

 private:
  int m_line;
  std::string m_detail;
};

struct DxfReport {
  std::string error;                  // empty when the operation succeeded
  std::vector<std::string> messages;  // omissions and warnings, in file order

  void note(int line, const std::string& message);
  bool ok() const { return error.empty(); }
};

// "line N: message", or the message alone for line 0.
std::string DxfLineMessage(int line, const std::string& message);
