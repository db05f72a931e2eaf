/*
 * Turns value text into numbers and back with from_chars and to_chars, which ignore the locale, so
 * the decimal separator is always a point. The parsers trim blanks, demand that the whole text is
 * used up, and return nullopt instead of throwing.
 */
#include "platform/dxf/values.h"

#include <charconv>
#include <cmath>

namespace {
bool IsValueBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::string_view TrimDxfValue(std::string_view s) {
  while (!s.empty() && IsValueBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsValueBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseDxfDouble(std::string_view text) {
  text = TrimDxfValue(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // from_chars would take "nan" and "inf"; a coordinate must be a number.
  char c = text[text.front() == '-' ? (text.size() > 1 ? 1 : 0) : 0];
  // Looks at the first character after a minus: "-.5" goes on, while "-", "-inf" and "nan" stop
  // here.
  if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int64_t> ParseDxfInt(std::string_view text) {
  text = TrimDxfValue(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty()) return v;
  // Some writers put integers as "1.0"; take them when they are whole.
  auto d = ParseDxfDouble(text);
  // "1.0" gives 1 and "1.5" nothing. The limit lies below 2^53, up to which a double holds whole
  // numbers exactly, so the cast loses nothing.
  if (d && *d == std::floor(*d) && std::fabs(*d) < 9.0e15) return static_cast<int64_t>(*d);
  return std::nullopt;
}

std::optional<uint64_t> ParseDxfHandle(std::string_view text) {
  text = TrimDxfValue(text);
  // Sixteen hex digits fill 64 bits exactly; longer text is refused even when it starts with
  // zeros.
  if (text.empty() || text.size() > 16) return std::nullopt;
  uint64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatDxfDouble(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars without a precision gives the shortest text that reads back as the same double: 1
  // comes out as "1" and leaves as "1.0", while 1e+30 stays as it is.
  std::string s(buf, r.ptr);
  // Whole numbers get a decimal point, as readers that guess types expect.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string FormatDxfHandle(uint64_t handle) {
  char buf[20];
  auto r = std::to_chars(buf, buf + sizeof buf, handle, 16);
  std::string s(buf, r.ptr);
  // to_chars writes hex in lower case, so 31 arrives as "1f" and leaves as "1F".
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
