/*
 * Converts text between a drawing's code page and UTF-8, and between UTF-8 and wide strings.
 * ForName hands out shared, cached pages; single-byte pages work from a prebuilt table, while
 * multi-byte ones open iconv for a conversion. Bytes a page cannot decode travel through UTF-8 as
 * private-use code points and become the same bytes again on the way out. Characters a page lacks
 * are written as \U+XXXX escapes, which DxfTextToWide turns back into characters.
 */
#include "platform/dxf/encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The byte value is added to this base, so an undecodable 0x81 is held as U+F781 and fromUtf8 can
// recover it.
constexpr char32_t kRawByteBase = 0xF700;  // private use: a byte the code page lacks

void AppendEscape(std::string& out, char32_t c) {
  char buf[16];
  // Pads to at least four hex digits, the width DxfTextToWide expects: U+00E9 becomes \U+00E9.
  std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(c));
  out += buf;
}

// iconv with a fresh descriptor per call: descriptors are not thread-safe and
// conversions only run for values outside ASCII.
class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() { if (ok()) iconv_close(m_cd); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  // Converts as much as possible; returns false at an invalid or incomplete
  // sequence, leaving `in` there.
  bool convert(const char*& in, std::size_t& inLeft, std::string& out) {
    char buf[1024];
    while (inLeft > 0) {
      char* o = buf;
      std::size_t oLeft = sizeof buf;
      char* i = const_cast<char*>(in);
      std::size_t r = iconv(m_cd, &i, &inLeft, &o, &oLeft);
      in = i;
      out.append(buf, static_cast<std::size_t>(o - buf));
      if (r == static_cast<std::size_t>(-1)) {
        // E2BIG only means buf is full. What was converted is already appended, so the loop goes
        // on with the rest of the input.
        if (errno == E2BIG) continue;
        // Puts the descriptor back in its initial state, so the caller can skip the bad input and
        // use it again.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t m_cd;
};

std::u32string ToUtf32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(NextUtf8(utf8, i));
  return out;
}

struct NameMap {
  const char* dwg;
  const char* iconv;
  bool singleByte;
};

// ForName falls back to index 2, so ANSI_1252 must stay the third entry. Keys are upper case
// because the lookup name goes through Upper first.
constexpr NameMap kCodePages[] = {
    {"ANSI_1250", "CP1250", true}, {"ANSI_1251", "CP1251", true}, {"ANSI_1252", "CP1252", true},
    {"ANSI_1253", "CP1253", true}, {"ANSI_1254", "CP1254", true}, {"ANSI_1255", "CP1255", true},
    {"ANSI_1256", "CP1256", true}, {"ANSI_1257", "CP1257", true}, {"ANSI_1258", "CP1258", true},
    {"ANSI_874", "CP874", true},   {"ANSI_932", "CP932", false},  {"ANSI_936", "GBK", false},
    {"ANSI_949", "UHC", false},    {"ANSI_950", "BIG5", false},   {"ANSI_1361", "JOHAB", false},
    {"DOS437", "CP437", true},     {"DOS850", "CP850", true},     {"DOS852", "CP852", true},
    {"DOS855", "CP855", true},     {"DOS857", "CP857", true},     {"DOS860", "CP860", true},
    {"DOS861", "CP861", true},     {"DOS863", "CP863", true},     {"DOS864", "CP864", true},
    {"DOS865", "CP865", true},     {"DOS866", "CP866", true},     {"DOS869", "CP869", true},
    {"DOS932", "CP932", false},    {"MACINTOSH", "MACINTOSH", true},
    {"BIG5", "BIG5", false},       {"KSC5601", "UHC", false},     {"JOHAB", "JOHAB", false},
    {"GB2312", "GBK", false},      {"ISO8859-1", "ISO-8859-1", true},
    {"ISO8859-2", "ISO-8859-2", true}, {"ISO8859-3", "ISO-8859-3", true},
    {"ISO8859-4", "ISO-8859-4", true}, {"ISO8859-5", "ISO-8859-5", true},
    {"ISO8859-6", "ISO-8859-6", true}, {"ISO8859-7", "ISO-8859-7", true},
    {"ISO8859-8", "ISO-8859-8", true}, {"ISO8859-9", "ISO-8859-9", true},
};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  while (!out.empty() && (out.front() == ' ' || out.front() == '\t')) out.erase(out.begin());
  return out;
}

}  // namespace

// Single-byte code pages convert through a table built once from iconv.
struct DxfCodePage::Table {
  std::array<char32_t, 128> high{};  // bytes 0x80..0xFF
  std::unordered_map<char32_t, unsigned char> reverse;
};

DxfCodePage::DxfCodePage(std::string name, std::string iconvName, bool utf8)
    : m_name(std::move(name)), m_iconvName(std::move(iconvName)), m_utf8(utf8) {}

std::shared_ptr<const DxfCodePage> DxfCodePage::Utf8() {
  static const auto utf8 = std::make_shared<const DxfCodePage>("UTF-8", "UTF-8", true);
  return utf8;
}

// A name that is not in kCodePages, or whose encoding iconv cannot open, yields the ANSI_1252 page
// with *known set to false. UTF-8 is not in the list either; that page comes from Utf8().
std::shared_ptr<const DxfCodePage> DxfCodePage::ForName(std::string_view dwgCodePage, bool* known) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const DxfCodePage>> cache;
  std::string key = Upper(dwgCodePage);
  const NameMap* entry = nullptr;
  for (const NameMap& m : kCodePages)
    if (key == m.dwg) entry = &m;
  if (entry) {
    Iconv probe("UTF-32LE", entry->iconv);
    if (!probe.ok()) entry = nullptr;
  }
  if (known) *known = entry != nullptr;
  if (!entry) {
    // Replacing the key as well lets every unknown name share the one cached ANSI_1252 page.
    key = "ANSI_1252";
    entry = &kCodePages[2];
  }
  // Held while the table is built, so two threads asking for the same new page cannot both build
  // it.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto page = std::make_shared<DxfCodePage>(key, entry->iconv, false);
  if (entry->singleByte) {
    auto table = std::make_shared<Table>();
    for (int b = 0x80; b <= 0xFF; ++b) {
      Iconv cv("UTF-32LE", entry->iconv);
      char byte = static_cast<char>(b);
      const char* in = &byte;
      std::size_t left = 1;
      std::string out;
      char32_t c = kRawByteBase + static_cast<char32_t>(b);
      // One UTF-32 code unit is four bytes. Any other output size leaves the byte on its
      // private-use value.
      if (cv.ok() && cv.convert(in, left, out) && out.size() == 4) {
        c = static_cast<char32_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                                  static_cast<unsigned char>(out[2]) << 16 | static_cast<unsigned char>(out[3]) << 24);
        // If an earlier byte already decodes to this character, the later one gets its private-use
        // value. Each high byte thus keeps its own entry in reverse and converts back to itself.
        if (table->reverse.count(c)) c = kRawByteBase + static_cast<char32_t>(b);
      }
      table->high[static_cast<std::size_t>(b - 0x80)] = c;
      table->reverse.emplace(c, static_cast<unsigned char>(b));
    }
    page->m_table = table;
  }
  cache.emplace(key, page);
  return page;
}

std::string DxfCodePage::toUtf8(std::string_view bytes) const {
  // UTF-8 files are taken as they are, bytes that start no character too:
  // what the file holds is written back unchanged.
  if (m_utf8 || IsAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  if (m_table) {
    for (char ch : bytes) {
      auto b = static_cast<unsigned char>(ch);
      if (b < 0x80) out.push_back(ch);
      else AppendUtf8(out, m_table->high[b - 0x80]);
    }
    return out;
  }
  Iconv cv("UTF-8", m_iconvName);
  const char* in = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // convert leaves in and left at the sequence it could not read. One byte is then stored raw
    // and decoding resumes right after it.
    if (cv.ok() && cv.convert(in, left, out)) break;
    // A byte that starts no character of the code page: held as itself.
    AppendUtf8(out, kRawByteBase + static_cast<unsigned char>(*in));
    ++in;
    --left;
  }
  return out;
}

std::string DxfCodePage::fromUtf8(std::string_view utf8) const {
  if (m_utf8 || IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  if (m_table) {
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t c = NextUtf8(utf8, i);
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        continue;
      }
      // A character missing from the page becomes an escape: U+4E2D in a single-byte page is
      // written as \U+4E2D.
      auto it = m_table->reverse.find(c);
      if (it != m_table->reverse.end()) out.push_back(static_cast<char>(it->second));
      else AppendEscape(out, c);
    }
    return out;
  }
  Iconv cv(m_iconvName, "UTF-32LE");
  // Characters are converted one at a time, so a failure escapes just that character and not the
  // text around it.
  for (char32_t c : ToUtf32(utf8)) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= kRawByteBase && c <= kRawByteBase + 0xFF) {
      out.push_back(static_cast<char>(c - kRawByteBase));
    } else {
      // Low byte first, to match UTF-32LE whatever the byte order of the host.
      char four[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                      static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
      const char* in = four;
      std::size_t left = 4;
      std::string enc;
      if (cv.ok() && cv.convert(in, left, enc)) out += enc;
      else AppendEscape(out, c);
    }
  }
  return out;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Needs i < s.size(). Moves i forward by at least one byte on every path, so loops over it end.
// Malformed input gives U+FFFD and skips a single byte, so a valid character right after it is
// still found.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (b0 >= 0xF8 || len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // For E4 B8 AD, c goes from 0x4 to 0x138 to 0x4E2D.
  char32_t c = b0 & (0x3F >> (len - 1));
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Smallest value allowed for each length. It rejects overlong forms such as C0 80, which would
  // decode to 0.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(len);
  return c;
}

// Does not check c, so callers must keep surrogates and values above 0x10FFFF out. U+00E9 becomes
// C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::wstring DxfTextToWide(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // An escape takes seven characters: backslash, U or u, plus sign and four hex digits. The
    // length test comes first so the later indexes stay inside s.
    if (s[i] == '\\' && i + 7 <= s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
      unsigned v = 0;
      auto r = std::from_chars(s.data() + i + 3, s.data() + i + 7, v, 16);
      // All four digits must be consumed. In \U+00G9 parsing stops at G, so the backslash is kept
      // as ordinary text.
      if (r.ec == std::errc() && r.ptr == s.data() + i + 7) {
        out.push_back(static_cast<wchar_t>(v));
        i += 7;
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(NextUtf8(s, i)));
  }
  return out;
}

std::string WideToDxfText(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    auto c = static_cast<char32_t>(w);
    // DXF values are line based, so a raw line break would cut the text short; \n is written as
    // \U+000A. Lone surrogates have no valid UTF-8 form and are escaped too.
    if (c == '\n' || c == '\r' || (c >= 0xD800 && c <= 0xDFFF)) AppendEscape(out, c);
    else if (c > 0x10FFFF) AppendUtf8(out, 0xFFFD);
    else AppendUtf8(out, c);
  }
  return out;
}
