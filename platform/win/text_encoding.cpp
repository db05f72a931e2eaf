/*
 * Converts between wide strings and UTF-8 one code point at a time, with AppendUtf8 and NextUtf8
 * handling the bytes.
 */
#include "platform/win/text_encoding.h"

#include "platform/dxf/encoding.h"

namespace win {

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    // A 16-bit wchar_t platform would hand us surrogate pairs; join them.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      const char32_t low = static_cast<char32_t>(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // For example, D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // A surrogate left at this point had no partner.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

std::wstring FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  // NextUtf8 moves i forward itself.
  for (std::size_t i = 0; i < text.size();) out += static_cast<wchar_t>(NextUtf8(text, i));
  return out;
}

}  // namespace win
