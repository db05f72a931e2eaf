/*
 * Turns one answer line into a value, or into nullopt when it does not fit, and keeps no state.
 * ParseWindow cuts its line with Words and hands two of the pieces to ParsePoint, which passes
 * each part between commas to ParseNumber; a failure at any level fails the whole line. Blanks at
 * the ends are trimmed in each parser, so callers can pass a line as it was read.
 */
#include "platform/ed/script_line.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

namespace ed {
namespace {

bool IsBlank(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

// The point syntax allows blanks around commas; the window's two points are
// separated by blanks. Squeezing the blanks next to commas first lets both be
// split on blanks alone.
std::vector<std::wstring> Words(std::wstring_view text) {
  std::wstring squeezed;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBlank(text[i])) {
      std::size_t j = i;
      while (j < text.size() && IsBlank(text[j])) ++j;
      // A run of blanks beside a comma vanishes and any other inner run becomes one blank: "1 , 2
      // 3,4" becomes "1,2 3,4", which splits into two points.
      const bool nearComma = (!squeezed.empty() && squeezed.back() == L',') || (j < text.size() && text[j] == L',');
      if (!nearComma && !squeezed.empty() && j < text.size()) squeezed += L' ';
      // The loop's own ++i then lands on j, the first character after the run.
      i = j - 1;
      continue;
    }
    squeezed += text[i];
  }
  std::vector<std::wstring> words;
  std::size_t start = 0;
  while (start < squeezed.size()) {
    std::size_t end = squeezed.find(L' ', start);
    if (end == std::wstring::npos) end = squeezed.size();
    words.push_back(squeezed.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsCancelLine(std::wstring_view line) {
  line = Trim(line);
  return line == L"^C" || line == L"^c" || line == L"\x1b";
}

bool IsCommentLine(std::wstring_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == L';';
}

std::optional<double> ParseNumber(std::wstring_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::string narrow;
  for (wchar_t c : text) {
    // from_chars reads "inf" and "nan" too; only digits, signs, point and exponent are numbers here.
    if (!((c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'.' || c == L'e' || c == L'E'))
      return std::nullopt;
    narrow += static_cast<char>(c);
  }
  const char* first = narrow.data();
  if (*first == '+') ++first;  // from_chars takes no leading plus
  double value = 0.0;
  const auto [end, ec] = std::from_chars(first, narrow.data() + narrow.size(), value);
  // from_chars stops at the first character it cannot use: "1-2" reads as 1 with end short of the
  // text, so the comparison of end refuses it.
  if (ec != std::errc() || end != narrow.data() + narrow.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<AcGePoint3d> ParsePoint(std::wstring_view text) {
  text = Trim(text);
  double v[3] = {0.0, 0.0, 0.0};
  int n = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(L',', start);
    const std::wstring_view part = text.substr(start, comma == std::wstring_view::npos ? text.npos : comma - start);
    // A fourth part is refused before it could be written past the end of v.
    if (n == 3) return std::nullopt;
    // An empty part is no number, so "1,,2" and "1,2," fail here.
    const auto value = ParseNumber(part);
    if (!value) return std::nullopt;
    v[n++] = *value;
    if (comma == std::wstring_view::npos) break;
    start = comma + 1;
  }
  if (n < 2) return std::nullopt;
  return AcGePoint3d(v[0], v[1], v[2]);
}

std::optional<WindowCorners> ParseWindow(std::wstring_view text) {
  const std::vector<std::wstring> words = Words(Trim(text));
  if (words.size() != 3 || (words[0] != L"W" && words[0] != L"w")) return std::nullopt;
  const auto a = ParsePoint(words[1]);
  const auto b = ParsePoint(words[2]);
  if (!a || !b) return std::nullopt;
  return WindowCorners{*a, *b};
}

std::optional<std::uint64_t> ParseHandle(std::wstring_view text) {
  text = Trim(text);
  // Sixteen digits of four bits fill the 64-bit value exactly, so the shift below cannot push a
  // digit out. "1F" gives 1 * 16 + 15 = 31.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (wchar_t c : text) {
    int digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    else return std::nullopt;
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace ed
