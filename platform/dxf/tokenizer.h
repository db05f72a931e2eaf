#pragma once
// Splits the text of an ASCII DXF file into group-code/value pairs: two lines
// each, ended by LF, CRLF or (in files without any LF) CR. Group codes may be
// padded with blanks; values are kept exactly as they stand on their line.

#include <cstddef>
#include <string_view>

class DxfTokenizer {
 public:
  struct Pair {
    int code;
    std::string_view value;  // raw bytes of the value line
    int line;                // line of the group code, 1-based
  };

  explicit DxfTokenizer(std::string_view text);

  // The next pair; false at the end of the text. Throws DxfError, naming the
  // line, for a group code that is no number in range or a code without value.
  bool next(Pair& pair);

  // Whether the first group code was right-aligned with blanks ("  0").
  bool paddedCodes() const { return m_padded; }
  bool crlf() const { return m_crlf; }
  bool sawNonAscii() const { return m_nonAscii; }
  int line() const { return m_line; }

 private:
  bool nextLine(std::string_view& line);

  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line = 0;
  char m_eol = '\n';
  bool m_padded = false;
  bool m_crlf = false;
  bool m_nonAscii = false;
  bool m_first = true;
};

// Lowest and highest group code the format defines (999 is a comment).
constexpr int kDxfMinGroupCode = 0;
constexpr int kDxfMaxGroupCode = 1071;
