#include "platform/win/text_encoding.h"

#include <gtest/gtest.h>

#include <codecvt>
#include <locale>
#include <random>

namespace {

TEST(TextEncoding, RoundTripsAgreeWithTheStandardConverter) {
  // The deprecated standard converter is the referee for valid text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  std::wstring_convert<std::codecvt_utf8<wchar_t>> referee;
#pragma GCC diagnostic pop
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> len(0, 40);
  std::uniform_int_distribution<char32_t> cp(1, 0x10FFFF);
  for (int i = 0; i < 2000; ++i) {
    std::wstring s;
    for (int n = len(rng); n > 0; --n) {
      char32_t c = cp(rng);
      if (i % 3 == 0) c %= 0x800;  // plenty of ASCII and two-byte forms too
      if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) c = L'a';
      s += static_cast<wchar_t>(c);
    }
    const std::string utf8 = win::ToUtf8(s);
    ASSERT_EQ(utf8, referee.to_bytes(s));
    ASSERT_EQ(win::FromUtf8(utf8), s);
  }
}

TEST(TextEncoding, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::wstring out;
  };
  // Each byte that starts no whole character is one replacement.
  const Case cases[] = {
      {"\xFF", L"\uFFFD"},
      {"a\x80" "b", L"a\uFFFDb"},
      {"\xC3", L"\uFFFD"},                          // cut short
      {"\xC0\xAF", L"\uFFFD\uFFFD"},                // overlong two-byte form
      {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},      // overlong three-byte form
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},      // an encoded surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE2\x82" "x", L"\uFFFD\uFFFDx"},
      {"\xD0\x9E\xE2\x82\xAC", L"О€"},
  };
  for (const Case& c : cases) EXPECT_EQ(win::FromUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(win::ToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
  EXPECT_EQ(win::ToUtf8(std::wstring(1, static_cast<wchar_t>(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
