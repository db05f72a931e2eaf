#pragma once
// Text encodings of DXF files. Files from R2007 on are UTF-8; older ones are in
// the code page that $DWGCODEPAGE names. Values are held as UTF-8 in memory and
// written back in the file's own encoding, byte for byte where nothing changed:
// a byte the code page does not define is held as U+F700 + byte and written
// back as that byte, and a character it lacks is written as \U+XXXX. UTF-8
// files are held as they are, a byte that starts no character included.

#include <memory>
#include <string>
#include <string_view>

class DxfCodePage {
 public:
  // The code page of a $DWGCODEPAGE value ("ANSI_1251", "DOS866", ...). An
  // unknown or unsupported name gives ANSI_1252 and sets *known to false.
  static std::shared_ptr<const DxfCodePage> ForName(std::string_view dwgCodePage, bool* known = nullptr);
  static std::shared_ptr<const DxfCodePage> Utf8();

  bool isUtf8() const { return m_utf8; }
  // The $DWGCODEPAGE name, "UTF-8" for UTF-8.
  const std::string& name() const { return m_name; }

  // File bytes to UTF-8; never fails.
  std::string toUtf8(std::string_view bytes) const;
  // UTF-8 to file bytes.
  std::string fromUtf8(std::string_view utf8) const;

  DxfCodePage(std::string name, std::string iconvName, bool utf8);

 private:
  struct Table;
  std::string m_name;
  std::string m_iconvName;
  bool m_utf8 = false;
  std::shared_ptr<const Table> m_table;  // single-byte code pages only
};

bool IsAscii(std::string_view s);

// Appends code point c as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
// Decodes the code point at s[i] and advances i; a malformed byte gives U+FFFD.
char32_t NextUtf8(std::string_view s, std::size_t& i);

// A value's text as the database holds it: wide, with the \U+XXXX escapes of the
// format decoded.
std::wstring DxfTextToWide(std::string_view utf8);
// Wide text to a value's UTF-8 text; line breaks, which cannot stand inside a
// value, and lone surrogates are written as \U+ escapes.
std::string WideToDxfText(std::wstring_view text);
