/*
 * Carries the settings record between memory and a binary file. Saving copies the record, finds
 * the path, encodes the copy with Writer and hands the bytes to an atomic file replacement;
 * loading finds the same path, reads the bytes and decodes them with Reader, falling back to the
 * defaults when they do not fit. The archive holds no field names, so EncodeSettings and
 * DecodeInto must agree on the order and width of every field. The path override is shared state
 * behind a mutex.
 */
#include "host/settings_file.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/status.h"
#include "platform/dxf/file_io.h"
#include "platform/rx/utf8.h"

namespace {

constexpr std::string_view Signature = "serialization::archive";
constexpr unsigned ArchiveVersion = 17;
// No real settings file comes near this; a larger file is read only this far.
constexpr std::size_t MaxFileBytes = 1u << 20;

class Writer {
 public:
  // The count width is chosen at run time, so one build can also produce the archive of the other
  // word size.
  explicit Writer(std::size_t countBytes) : m_countBytes(countBytes) {}
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    m_out.insert(m_out.end(), b, b + n);
  }
  // Lowest byte first whatever the machine's own order: 0x0102 in two bytes is written as 02 01. n
  // may be at most 8, or the shift would exceed the value's width.
  void uint(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) m_out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  void count(std::uint64_t v) { uint(v, m_countBytes); }
  void i32(std::int32_t v) { uint(static_cast<std::uint32_t>(v), 4); }
  // The bit pattern is stored, so a NaN or negative zero survives the round trip.
  void f64(double v) { uint(std::bit_cast<std::uint64_t>(v), 8); }
  // Moves the buffer out, so this has to be the last call on a Writer.
  std::vector<unsigned char> take() { return std::move(m_out); }

 private:
  std::size_t m_countBytes;
  std::vector<unsigned char> m_out;
};

// Every read checks what is left first: a count can never make it allocate or
// step past the data.
class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size, std::size_t countBytes)
      : m_p(data), m_left(size), m_countBytes(countBytes) {}
  // A failed read leaves both the value and the position as they were.
  bool uint(std::uint64_t& v, std::size_t n) {
    if (m_left < n) return false;
    v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(m_p[i]) << (8 * i);
    m_p += n;
    m_left -= n;
    return true;
  }
  bool count(std::uint64_t& v) { return uint(v, m_countBytes); }
  bool u8(std::uint8_t& v) {
    std::uint64_t x;
    if (!uint(x, 1)) return false;
    v = static_cast<std::uint8_t>(x);
    return true;
  }
  bool i32(std::int32_t& v) {
    std::uint64_t x;
    if (!uint(x, 4)) return false;
    v = static_cast<std::int32_t>(static_cast<std::uint32_t>(x));
    return true;
  }
  bool f64(double& v) {
    std::uint64_t x;
    if (!uint(x, 8)) return false;
    v = std::bit_cast<double>(x);
    return true;
  }
  // The view points into the caller's data and is valid only as long as that buffer is.
  bool text(std::string_view& v, std::uint64_t n) {
    if (m_left < n) return false;
    v = std::string_view(reinterpret_cast<const char*>(m_p), n);
    m_p += n;
    m_left -= n;
    return true;
  }
  // A string of `units` UTF-16 code units.
  bool utf16(std::wstring& v, std::uint64_t units) {
    // Dividing what is left avoids an overflow: a damaged count of 2^63 units would wrap to 0 if
    // doubled and pass the check.
    if (units > m_left / 2) return false;
    std::wstring out;
    out.reserve(units);
    for (std::uint64_t i = 0; i < units; ++i) {
      const char32_t u = char32_t(m_p[2 * i]) | (char32_t(m_p[2 * i + 1]) << 8);
      // The test on i + 1 keeps the look at the second half of a pair inside the string.
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
        const char32_t low = char32_t(m_p[2 * i + 2]) | (char32_t(m_p[2 * i + 3]) << 8);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
          // 0x1F600.
          out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          ++i;
          continue;
        }
      }
      // A lone surrogate is kept as the code unit it was.
      out += static_cast<wchar_t>(u);
    }
    m_p += 2 * units;
    m_left -= 2 * units;
    v = std::move(out);
    return true;
  }

 private:
  const unsigned char* m_p;
  std::size_t m_left;
  std::size_t m_countBytes;
};

// The reverse of Reader::utf16: 0x1F600 is split into D83D DE00. A lone surrogate passes through
// as one unit, so it comes back unchanged, and a value beyond Unicode's range becomes the
// replacement character U+FFFD.
std::u16string ToUtf16(const std::wstring& s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t wc : s) {
    char32_t c = static_cast<char32_t>(wc);
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Fills the record as it reads, so after a false result it may be half filled and must be thrown
// away, as DecodeSettings does.
bool DecodeInto(BoundarySettings& r, Reader& in) {
  std::uint64_t length = 0, version = 0, v = 0;
  std::string_view signature;
  // This also rejects a file of the other count width. Read with 8-byte counts, a 4-byte count of
  // 22 takes in four letters of the signature and no longer equals 22; read the other way, the
  // length fits but the text starts with four zero bytes.
  if (!in.count(length) || length != Signature.size() || !in.text(signature, length) || signature != Signature)
    return false;
  // Archives with a lower version number are accepted and read with the same layout.
  if (!in.uint(version, 2) || version > ArchiveVersion) return false;
  for (std::uint64_t size : {4, 4, 4, 8})
    if (!in.uint(v, 1) || v != size) return false;
  std::int32_t one = 0;
  if (!in.i32(one) || one != 1) return false;
  if (!in.f64(r.m_format_tag) || r.m_format_tag != SettingsFormatTag) return false;
  std::uint64_t units = 0;
  // && evaluates from left to right, so this chain is the field order of the file, and it stops at
  // the first field that is cut short.
  return in.f64(r.m_custom_tol_value) && in.f64(r.m_polyline_width) && in.u8(r.m_color_mode) &&
         in.u8(r.m_layer_mode) && in.i32(r.m_favorite_color_value) && in.i32(r.m_tolerance_mode) &&
         in.i32(r.m_island_detection) && in.i32(r.m_combine_polyline) && in.i32(r.m_optimize_boundary) &&
         in.i32(r.m_output_kind) && in.count(units) && in.utf16(r.m_favorite_layer_name, units) &&
         in.i32(r.m_spline_mode);
}

std::filesystem::path FsPath(const std::wstring& p) { return std::filesystem::path(Utf8FromWide(p)); }

// A static inside a function is created on first use, so the mutex and the override also work when
// called during static initialisation.
std::mutex& PathMutex() {
  static std::mutex m;
  return m;
}

std::wstring& PathOverride() {
  static std::wstring p;
  return p;
}

// Takes PathMutex itself. The mutex is not recursive, so the caller must not hold it.
bool IsDefaultLocation() {
  std::lock_guard lock(PathMutex());
  const char* env = std::getenv("ORVELLE_SETTINGS");
  return PathOverride().empty() && !(env && *env);
}

}  // namespace

std::size_t SettingsCountBytes() { return ORVELLE_WORD_SIZE == 32 ? 4 : 8; }

std::vector<unsigned char> EncodeSettings(const BoundarySettings& r, std::size_t countBytes) {
  Writer out(countBytes);
  out.count(Signature.size());
  out.bytes(Signature.data(), Signature.size());
  out.uint(ArchiveVersion, 2);
  for (unsigned size : {4, 4, 4, 8}) out.uint(size, 1);
  out.i32(1);
  out.f64(r.m_format_tag);
  out.f64(r.m_custom_tol_value);
  out.f64(r.m_polyline_width);
  out.uint(r.m_color_mode, 1);
  out.uint(r.m_layer_mode, 1);
  out.i32(r.m_favorite_color_value);
  out.i32(r.m_tolerance_mode);
  out.i32(r.m_island_detection);
  out.i32(r.m_combine_polyline);
  out.i32(r.m_optimize_boundary);
  out.i32(r.m_output_kind);
  // The count is in UTF-16 units, not in characters of the wide string: a name of one character
  // above 0xFFFF is written with count 2.
  const std::u16string name = ToUtf16(r.m_favorite_layer_name);
  out.count(name.size());
  for (char16_t u : name) out.uint(u, 2);
  out.i32(r.m_spline_mode);
  return out.take();
}

BoundarySettings DecodeSettings(const unsigned char* data, std::size_t size, std::size_t countBytes) {
  BoundarySettings r;
  // Null data is treated as an empty archive and yields the defaults.
  Reader in(data, data ? size : 0, countBytes);
  if (!DecodeInto(r, in)) return BoundarySettings();
  return r;
}

// Changes the caller's record by setting the tag, which is why SaveSettingsStore passes its own
// copy.
int WriteSettingsFile(BoundarySettings& record, const std::wstring& path) {
  record.m_format_tag = SettingsFormatTag;
  const std::vector<unsigned char> bytes = EncodeSettings(record);
  std::string error;
  // Nothing is reported: the record in memory stays whatever becomes of the file.
  SaveFileAtomically(Utf8FromWide(path),
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  return StatusOk;
}

int ReadSettingsFile(BoundarySettings& record, const std::wstring& path) {
  // Opened at the end so that tellg gives the size; a failed tellg is negative and leads to an
  // empty buffer.
  std::ifstream in(FsPath(path), std::ios::binary | std::ios::ate);
  if (!in) return StatusOk;
  const std::streamoff size = in.tellg();
  in.seekg(0);
  std::vector<unsigned char> data(size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), MaxFileBytes) : 0);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Keeps just the bytes that arrived. An empty or shortened file therefore resets the record to
  // the defaults, unlike a file that cannot be opened.
  data.resize(static_cast<std::size_t>(in.gcount()));
  record = DecodeSettings(data.data(), data.size());
  return StatusOk;
}

void SaveSettingsStore(const BoundarySettings& record) {
  BoundarySettings copy = record;
  copy.m_format_tag = SettingsFormatTag;
  // NaN is not raised: it compares false.
  if (copy.m_custom_tol_value <= MinCustomTolerance) copy.m_custom_tol_value = MinCustomTolerance;
  const std::wstring path = SettingsFilePath();
  if (path.empty()) return;
  // Folders are created only for the usual place; a path named by the override or the environment
  // must already have its folder.
  if (IsDefaultLocation()) {
    std::error_code ec;
    // The error code keeps a failure from throwing. The write that follows then fails quietly and
    // the command goes on.
    std::filesystem::create_directories(FsPath(path).parent_path(), ec);
  }
  WriteSettingsFile(copy, path);
}

void LoadSettingsStore() {
  // An existing record is kept, so when the file is missing the values already in memory stay in
  // force.
  if (!GlobalSettings) GlobalSettings = std::make_unique<BoundarySettings>();
  const std::wstring path = SettingsFilePath();
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(FsPath(path), ec)) ReadSettingsFile(*GlobalSettings, path);
}

std::wstring SettingsFilePath() {
  {
    // The lock covers the test and the copy that is returned, so a concurrent SetSettingsFilePath
    // cannot change the string halfway.
    std::lock_guard lock(PathMutex());
    if (!PathOverride().empty()) return PathOverride();
  }
  if (const char* env = std::getenv("ORVELLE_SETTINGS"); env && *env) return WideFromUtf8(env);
  std::filesystem::path base;
  // The base folders must be absolute; a relative one is ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // Without an absolute HOME the folder comes from the system's user database.
    if (!(home && *home == '/')) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!(home && *home == '/')) return {};
    base = std::filesystem::path(home) / ".config";
  }
  return WideFromUtf8((base / "orvelle" / "settings.bin").string());
}

void SetSettingsFilePath(const std::wstring& path) {
  std::lock_guard lock(PathMutex());
  PathOverride() = path;
}
