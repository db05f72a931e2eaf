/*
 * Walks once through the text, taking two lines for each pair: next() parses the first as a group
 * code and hands out the second untouched. The line ending is settled in the constructor, before
 * any line is cut. Padding and CRLF are noted from the first pair only, while m_first is set.
 * Values are views into the caller's text, which must outlive the tokenizer and its pairs.
 */
#include "platform/dxf/tokenizer.h"

#include <cstring>
#include <string>

#include "platform/dxf/report.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Keeps quoted file content to one short line: 40 bytes at most, control characters as question
// marks.
std::string Shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  if (s.size() > 40) out += "...";
  return out;
}

}  // namespace

DxfTokenizer::DxfTokenizer(std::string_view text) : m_text(text) {
  if (!std::memchr(text.data(), '\n', text.size()) && std::memchr(text.data(), '\r', text.size())) m_eol = '\r';
}

bool DxfTokenizer::nextLine(std::string_view& line) {
  if (m_pos >= m_text.size()) return false;
  const char* start = m_text.data() + m_pos;
  std::size_t left = m_text.size() - m_pos;
  const char* end = static_cast<const char*>(std::memchr(start, m_eol, left));
  std::size_t len = end ? static_cast<std::size_t>(end - start) : left;
  // Text after the last line end still counts as a line, while a final line end adds no empty one.
  m_pos += len + (end ? 1 : 0);
  line = std::string_view(start, len);
  // Every CR before the LF goes: a value cannot end in one, so lines read
  // the same whichever ending the file is written back with.
  if (m_eol == '\n' && !line.empty() && line.back() == '\r') {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (m_first) m_crlf = true;
  }
  ++m_line;
  return true;
}

bool DxfTokenizer::next(Pair& pair) {
  std::string_view codeLine;
  if (!nextLine(codeLine)) return false;
  const int codeLineNo = m_line;

  std::size_t i = 0;
  while (i < codeLine.size() && IsBlank(codeLine[i])) ++i;
  if (m_first) m_padded = i > 0;
  std::size_t digits = i;
  bool negative = false;
  if (digits < codeLine.size() && (codeLine[digits] == '-' || codeLine[digits] == '+')) {
    negative = codeLine[digits] == '-';
    ++digits;
  }
  long code = 0;
  // Stopping at six digits keeps code from overflowing; a seventh digit stays unread and fails the
  // check for trailing characters.
  std::size_t j = digits;
  while (j < codeLine.size() && codeLine[j] >= '0' && codeLine[j] <= '9' && j - digits < 6)
    code = code * 10 + (codeLine[j++] - '0');
  std::size_t k = j;
  while (k < codeLine.size() && IsBlank(codeLine[k])) ++k;
  if (j == digits || k != codeLine.size())
    throw DxfError(codeLineNo, "expected a group code, found \"" + Shown(codeLine) + "\"");
  if (negative) code = -code;
  // Tested after the sign is applied, so "-5" is refused here but "-0" passes as 0.
  if (code < kDxfMinGroupCode || code > kDxfMaxGroupCode)
    throw DxfError(codeLineNo, "group code " + std::to_string(code) + " is out of range");

  std::string_view value;
  // An empty value line is a valid value; only the end of the text throws.
  if (!nextLine(value))
    throw DxfError(codeLineNo, "the file ends after group code " + std::to_string(code) + " without its value");
  if (!m_nonAscii)
    for (char c : value)
      if (static_cast<unsigned char>(c) >= 0x80) {
        m_nonAscii = true;
        break;
      }
  m_first = false;
  pair = {static_cast<int>(code), value, codeLineNo};
  return true;
}
