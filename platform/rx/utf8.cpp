/*
 * Converts between wide strings and UTF-8, replacing what is not a valid code point or sequence
 * with U+FFFD, so neither direction reports an error.
 */
#include "platform/rx/utf8.h"

#include <cstdint>

std::string Utf8FromWide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    auto c = static_cast<std::uint32_t>(wc);
    // Surrogates and values above 0x10FFFF have no UTF-8 form. A valid example: U+20AC takes the
    // three-byte branch and becomes E2 82 AC.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    auto b0 = static_cast<unsigned char>(text[i]);
    std::uint32_t c = 0;
    std::size_t len = 0;
    std::uint32_t min = 0;
    if (b0 < 0x80) { c = b0; len = 1; }
    else if ((b0 & 0xE0) == 0xC0) { c = b0 & 0x1F; len = 2; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { c = b0 & 0x0F; len = 3; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { c = b0 & 0x07; len = 4; min = 0x10000; }
    // A stray continuation byte leaves len at 0; a sequence cut off by the end of the text fails
    // here, before any read past it.
    bool ok = len != 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (b & 0x3F);
    }
    // min refuses overlong forms: C0 80 decodes to 0, below 0x80.
    if (ok && len > 1 && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (!ok) {
      out += static_cast<wchar_t>(0xFFFD);
      // Only one byte is skipped: E2 82 41 gives U+FFFD twice, then A.
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += len;
  }
  return out;
}
