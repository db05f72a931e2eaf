/*
 * Finds the version text in a module's ELF file, parses it into entries and packs these into one
 * flat block that VerQueryValueW can search without the file. The path is ReadRecord, ParseRecord,
 * BuildBlock, joined by BlockOf; a failure at any of these steps ends as size 0 or FALSE. The size
 * call and the read call each run the whole path again, with nothing cached between them.
 * BuildBlock and VerQueryValueW must agree on the layout byte for byte, so a change to one needs
 * the same change to the other.
 */
#include "platform/win/version_info.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/rx/utf8.h"

namespace {

// A record larger than this is not a version record.
constexpr std::uint64_t MaxRecordBytes = 64 * 1024;
constexpr std::uint32_t BlockMagic = 0x5245564F;  // "OVER"

// Random-access reads bounded by the file size taken at opening; offsets and lengths from the
// file's own headers can be passed in unchecked.
class FileReader {
 public:
  explicit FileReader(const std::string& path) : m_in(path, std::ios::binary) {
    if (m_in) {
      m_in.seekg(0, std::ios::end);
      m_size = static_cast<std::uint64_t>(m_in.tellg());
    }
  }
  bool ok() const { return static_cast<bool>(m_in); }
  std::uint64_t size() const { return m_size; }
  // Reads exactly `n` bytes at `offset`, or fails without reading past the end.
  bool read(std::uint64_t offset, void* out, std::uint64_t n) {
    // Written as a subtraction so that a huge offset plus length cannot wrap: with size 100,
    // offset 90 and n 20, 20 > 10 fails.
    if (offset > m_size || n > m_size - offset) return false;
    // A short read leaves the stream in a failed state, in which the next seek would fail too.
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(m_in.gcount()) == n;
  }

 private:
  std::ifstream m_in;
  std::uint64_t m_size = 0;
};

// The bytes of the named section of an ELF file of this machine's byte order.
template <class Ehdr, class Shdr>
std::optional<std::string> FindSection(FileReader& f, const char* wanted) {
  Ehdr eh;
  if (!f.read(0, &eh, sizeof eh)) return std::nullopt;
  // The headers are read straight into the structs, so the entry size must match, and the index of
  // the name table must lie inside the section table.
  if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 || eh.e_shstrndx >= eh.e_shnum) return std::nullopt;
  std::vector<Shdr> sections(eh.e_shnum);
  if (!f.read(eh.e_shoff, sections.data(), std::uint64_t(sizeof(Shdr)) * eh.e_shnum)) return std::nullopt;
  const Shdr& names = sections[eh.e_shstrndx];
  if (names.sh_type != SHT_STRTAB || names.sh_size > (1u << 24)) return std::nullopt;
  // The string adds its own terminator after the last byte, so strcmp below stops even if the
  // table does not end in one.
  std::string strtab(names.sh_size, '\0');
  if (!f.read(names.sh_offset, strtab.data(), names.sh_size)) return std::nullopt;
  for (const Shdr& s : sections) {
    // A name offset outside the table would point past the string; such sections are skipped and
    // the search goes on.
    if (s.sh_name >= strtab.size() || s.sh_type != SHT_PROGBITS) continue;
    if (std::strcmp(strtab.c_str() + s.sh_name, wanted) != 0) continue;
    if (s.sh_size > MaxRecordBytes) return std::nullopt;
    std::string data(s.sh_size, '\0');
    if (!f.read(s.sh_offset, data.data(), s.sh_size)) return std::nullopt;
    return data;
  }
  return std::nullopt;
}

std::optional<std::string> ReadRecord(const wchar_t* path) {
  if (!path || !*path) return std::nullopt;
  FileReader f(Utf8FromWide(path));
  if (!f.ok()) return std::nullopt;
  unsigned char ident[EI_NIDENT];
  if (!f.read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
  const unsigned char native = (std::endian::native == std::endian::little) ? ELFDATA2LSB : ELFDATA2MSB;
  // Header fields are used without byte swapping, so a file of the other byte order is refused.
  if (ident[EI_DATA] != native) return std::nullopt;
  if (ident[EI_CLASS] == ELFCLASS64) return FindSection<Elf64_Ehdr, Elf64_Shdr>(f, ORVELLE_VERSION_SECTION);
  if (ident[EI_CLASS] == ELFCLASS32) return FindSection<Elf32_Ehdr, Elf32_Shdr>(f, ORVELLE_VERSION_SECTION);
  return std::nullopt;
}

// Whether text is set decides the kind: BuildBlock writes a string when it is, and the translation
// words when it is not.
struct Entry {
  std::wstring key;                  // sub-block without the leading backslash
  std::vector<WORD> translation;     // for the translation entry
  std::optional<std::wstring> text;  // for a string entry
};

// Takes one to four hex digits, most significant first: "04B0" runs through 0, 4, 75 and 1200,
// which is 0x04B0. On failure the output is left alone.
bool ParseHexWord(const std::wstring& s, WORD& out) {
  if (s.empty() || s.size() > 4) return false;
  unsigned v = 0;
  for (wchar_t c : s) {
    if (!std::iswxdigit(static_cast<wint_t>(c)) || c > 0x7F) return false;
    v = v * 16 + static_cast<unsigned>(std::iswdigit(static_cast<wint_t>(c)) ? c - L'0' : (std::towlower(static_cast<wint_t>(c)) - L'a' + 10));
  }
  out = static_cast<WORD>(v);
  return true;
}

bool SameKey(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

// Lines that do not parse are skipped; of two entries with one key the first counts.
std::vector<Entry> ParseRecord(const std::string& record) {
  std::vector<Entry> entries;
  const std::wstring text = WideFromUtf8(record);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of(L"\n\r", pos);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(pos, end - pos);
    pos = end + 1;
    // Records of several objects sit one after another with terminators between.
    line.erase(0, line.find_first_not_of(L'\0'));
    const std::size_t eq = line.find(L'=');
    // Text without "=" and lines with nothing before it are dropped; the gap between \r and \n
    // also ends here, as an empty line.
    if (line.empty() || eq == std::wstring::npos || eq == 0) continue;
    Entry e;
    e.key = line.substr(0, eq);
    if (e.key.front() == L'\\') e.key.erase(0, 1);
    const std::wstring value = line.substr(eq + 1);
    bool duplicate = false;
    // Only entries already accepted are compared, so a malformed translation line does not block a
    // later correct one.
    for (const Entry& old : entries) duplicate = duplicate || SameKey(old.key, e.key);
    if (duplicate) continue;
    if (SameKey(e.key, L"VarFileInfo\\Translation")) {
      std::size_t p = 0;
      bool ok = true;
      while (ok) {
        // After the last word p is npos, the search from there finds nothing, and the loop ends.
        p = value.find_first_not_of(L' ', p);
        if (p == std::wstring::npos) break;
        std::size_t q = value.find(L' ', p);
        WORD w = 0;
        ok = ParseHexWord(value.substr(p, q == std::wstring::npos ? std::wstring::npos : q - p), w);
        e.translation.push_back(w);
        p = q;
      }
      // Words come in pairs of language and code page, so an odd count drops the whole line: "0409
      // 04B0" is kept, "0409" is not.
      if (!ok || e.translation.empty() || e.translation.size() % 2) continue;
    } else {
      e.text = value;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// The block: magic, total size, entry count, then per entry: key length, kind
// (0 translation, 1 text), value bytes, the terminated key, the value, all in
// 4-byte units so that the wide strings inside are aligned.
constexpr std::size_t Align(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// Each entry takes a 12-byte head plus the padded key and value. With a 4-byte wchar_t, a
// 3-character key and a 2-character text need 12 + 16 + 12 = 40 bytes.
std::vector<unsigned char> BuildBlock(const std::vector<Entry>& entries) {
  std::vector<unsigned char> out(12);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  for (const Entry& e : entries) {
    const std::size_t head = out.size();
    const std::size_t keyBytes = (e.key.size() + 1) * sizeof(wchar_t);
    const std::size_t valueBytes =
        e.text ? (e.text->size() + 1) * sizeof(wchar_t) : e.translation.size() * sizeof(WORD);
    out.resize(head + 12 + Align(keyBytes) + Align(valueBytes), 0);
    put32(head, static_cast<std::uint32_t>(e.key.size()));
    put32(head + 4, e.text ? 1 : 0);
    put32(head + 8, static_cast<std::uint32_t>(valueBytes));
    std::memcpy(out.data() + head + 12, e.key.c_str(), keyBytes);
    const void* value = e.text ? static_cast<const void*>(e.text->c_str()) : e.translation.data();
    std::memcpy(out.data() + head + 12 + Align(keyBytes), value, valueBytes);
  }
  // The header comes last because the total size is known only after the entries are appended.
  put32(0, BlockMagic);
  put32(4, static_cast<std::uint32_t>(out.size()));
  put32(8, static_cast<std::uint32_t>(entries.size()));
  return out;
}

std::optional<std::vector<unsigned char>> BlockOf(const wchar_t* path) {
  const std::optional<std::string> record = ReadRecord(path);
  if (!record) return std::nullopt;
  const std::vector<Entry> entries = ParseRecord(*record);
  if (entries.empty()) return std::nullopt;
  return BuildBlock(entries);
}

}  // namespace

DWORD GetFileVersionInfoSizeW(const wchar_t* path, DWORD* handle) {
  if (handle) *handle = 0;
  const auto block = BlockOf(path);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoW(const wchar_t* path, DWORD /*handle*/, DWORD size, void* block) {
  const auto built = BlockOf(path);
  // A buffer that is too small gets nothing written to it; a larger one is accepted.
  if (!built || !block || size < built->size()) return FALSE;
  std::memcpy(block, built->data(), built->size());
  return TRUE;
}

// The value returned points into the caller's block, so it lasts as long as the block does.
// Nothing is copied, and the block must start on a 4-byte boundary for the wide strings to be
// aligned.
BOOL VerQueryValueW(const void* block, const wchar_t* subBlock, void** value, UINT* length) {
  if (!block || !subBlock || !value || !length) return FALSE;
  const auto* bytes = static_cast<const unsigned char*>(block);
  auto get32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  if (get32(0) != BlockMagic) return FALSE;
  const std::size_t total = get32(4);
  const std::uint32_t count = get32(8);
  std::wstring_view wanted(subBlock);
  if (!wanted.empty() && wanted.front() == L'\\') wanted.remove_prefix(1);
  std::size_t at = 12;
  // An entry head is read only if its 12 bytes lie within the total size.
  for (std::uint32_t i = 0; i < count && at + 12 <= total; ++i) {
    const std::size_t keyLen = get32(at), kind = get32(at + 4), valueBytes = get32(at + 8);
    const std::size_t keyBytes = (keyLen + 1) * sizeof(wchar_t);
    const std::size_t next = at + 12 + Align(keyBytes) + Align(valueBytes);
    if (next > total) return FALSE;
    const auto* key = reinterpret_cast<const wchar_t*>(bytes + at + 12);
    // The length depends on the kind: the text "1.0" gives 4 characters with its terminator, one
    // language pair gives 4 bytes.
    if (SameKey(std::wstring_view(key, keyLen), wanted)) {
      *value = const_cast<unsigned char*>(bytes + at + 12 + Align(keyBytes));
      *length = static_cast<UINT>(kind == 1 ? valueBytes / sizeof(wchar_t) : valueBytes);
      return TRUE;
    }
    at = next;
  }
  return FALSE;
}
