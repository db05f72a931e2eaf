/*
 * Carries the boundary settings between the global record and an INI file whose section and key
 * names are message texts. The configuration command asks for import or export. An import reads
 * the whole file, has the INI document decode it as strict UTF-8, converts the values row by row
 * through the Keys table into a working copy, and hands that copy to the record in one call. An
 * export composes the text from the record, asks for a path and writes the file with CR LF line
 * ends. Both directions look up the same message ids, so a file is understood only where those
 * texts match the ones it was written with.
 */
#include "host/ini_exchange.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

// The wide form's UTF-8 decoding is our own (below); the library's needs a
// conversion source that is not installed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem.hpp>
#include <boost/lexical_cast.hpp>

#include "host/app_context.h"
#include "host/messages.h"
#include "host/settings.h"
#include "host/text_constants.h"
#include "platform/db/acut_string.h"
#include "platform/ed/ads.h"
#include "platform/ed/prompts.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/window.h"
#include "platform/win/kit/file_dialog.h"

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsUtf8(std::string_view bytes) {
  // Each pass consumes one character. For the bytes D0 AF the lead byte gives extra = 1 and c =
  // 0x10, and the trailing byte then makes c = 0x42F, which is at least min = 0x80 and is
  // accepted.
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    std::uint32_t min = 0, c = 0;
    if (b < 0x80) { ++i; continue; }
    // The high bits of the lead byte tell how many trailing bytes follow, and min is the smallest
    // code point that needs that length. A stray trailing byte (0x80 to 0xBF) or a lead byte from
    // 0xF8 up matches no branch and is refused.
    if ((b & 0xE0) == 0xC0) { extra = 1; min = 0x80; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; min = 0x800; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; min = 0x10000; c = b & 0x07; }
    else return false;
    // The last trailing byte sits at i + extra, so a character cut off by the end of the data is
    // refused before anything is read past it.
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    // C0 80 decodes to 0, below min, and is refused as overlong; ED A0 80 decodes to 0xD800 and is
    // refused as a surrogate.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// The file's data as wide text for the INI document: UTF-8 only, rejected
// when malformed (the document then refuses the file).
class Utf8WideConverter {
 protected:
  Utf8WideConverter() = default;

 public:
  // The document passes its UTF-8 flag here; it is ignored, since this converter knows no other
  // encoding.
  explicit Utf8WideConverter(bool) {}
  std::size_t SizeFromStore(const char* data, std::size_t size) {
    // The text ends at the first null or at size, whichever comes first, so the data needs no
    // terminator. ConvertFromStore cuts it the same way, which keeps the size reported here equal
    // to what is written there.
    const std::string_view text(data, ::strnlen(data, size));
    return IsUtf8(text) ? WideFromUtf8(text).size() : static_cast<std::size_t>(-1);
  }
  bool ConvertFromStore(const char* data, std::size_t size, wchar_t* out, std::size_t outSize) {
    const std::string_view text(data, ::strnlen(data, size));
    if (!IsUtf8(text)) return false;
    const std::wstring wide = WideFromUtf8(text);
    if (wide.size() > outSize) return false;
    std::copy(wide.begin(), wide.end(), out);
    // The result holds a terminator only when there is room left; a text that fills the buffer
    // exactly is still a success.
    if (wide.size() < outSize) out[wide.size()] = 0;
    return true;
  }
  // The size counts the terminating null, which ConvertToStore demands room for and writes.
  std::size_t SizeToStore(const wchar_t* text) { return Utf8FromWide(text).size() + 1; }
  bool ConvertToStore(const wchar_t* text, char* out, std::size_t outSize) {
    const std::string bytes = Utf8FromWide(text);
    if (bytes.size() + 1 > outSize) return false;
    std::copy(bytes.begin(), bytes.end(), out);
    out[bytes.size()] = 0;
    return true;
  }
};

// Section and key names compared without regard to case, one value per key.
using CSimpleIniW = CSimpleIniTempl<wchar_t, SI_NoCase<wchar_t>, Utf8WideConverter>;

// Text ids of the exchange.
constexpr MessageId DefaultValueText = 15090;
constexpr MessageId ToleranceSection = 15100, BoundarySection = 15200, SplineSection = 15300,
                    ColorSection = 15400, LayerSection = 15500;
constexpr MessageId ExportTitleText = 12000;
constexpr MessageId ImportKeywordText = 12100, ExportKeywordText = 12110, ConfigKeywordsText = 12120;
constexpr MessageId ConfigModePrompt = 12200, ConfigPathPrompt = 13000;

// The values an import works on: the record's fields, the flags as flags.
struct ImportValues {
  double customTolerance;
  double polylineWidth;
  std::uint8_t colorMode;
  std::uint8_t layerMode;
  std::uint32_t favoriteColor;
  std::wstring layerName;
  std::int32_t toleranceMode;
  bool islandDetection;
  bool combine;
  bool optimize;
  std::int32_t outputKind;
  std::int32_t splineMode;
};

// One key of the file, in import order (its position + 1 is the N the trace
// names). A mode key sets its field to `mode` when its integer is at least 1.
enum class KeyKind { Mode, Flag, Double, Unsigned, Text };
struct KeyRow {
  MessageId section;
  MessageId key;
  KeyKind kind;
  int mode;  // for KeyKind::Mode
};
// The order is part of the logic, because Apply picks the field by position. A row put in or moved
// shifts the numbers of the rows after it, and the cases there must shift along.
constexpr KeyRow Keys[] = {
    {ToleranceSection, 15101, KeyKind::Mode, ToleranceModeAutomatic},
    {ToleranceSection, 15102, KeyKind::Mode, ToleranceModeCustom},
    {ToleranceSection, 15103, KeyKind::Double, 0},
    {BoundarySection, 15201, KeyKind::Flag, 0},
    {BoundarySection, 15202, KeyKind::Flag, 0},
    {BoundarySection, 15203, KeyKind::Mode, OutputKindSolidHatch},
    {BoundarySection, 15204, KeyKind::Mode, OutputKindPolyline},
    {BoundarySection, 15205, KeyKind::Flag, 0},
    {BoundarySection, 15206, KeyKind::Double, 0},
    {SplineSection, 15301, KeyKind::Mode, SplineModeStandard},
    {SplineSection, 15302, KeyKind::Mode, SplineModeAccelerated},
    {ColorSection, 15401, KeyKind::Mode, ColorModeCurrent},
    {ColorSection, 15402, KeyKind::Mode, ColorModeRandom},
    {ColorSection, 15403, KeyKind::Mode, ColorModeFavorite},
    {ColorSection, 15404, KeyKind::Unsigned, 0},
    {LayerSection, 15501, KeyKind::Mode, LayerModeCurrent},
    {LayerSection, 15502, KeyKind::Mode, LayerModeFavorite},
    {LayerSection, 15503, KeyKind::Text, 0},
};

// Applies one converted value of key N (1-based) to the values.
void Apply(int n, const KeyRow& row, ImportValues& v, std::int64_t integer, double real, std::uint32_t colour,
           const std::wstring& text) {
  // Case numbers are 1-based positions in Keys: 15202 is row 5 and sets optimize, 15205 is row 8
  // and sets combine. A mode key of 0 changes nothing, so a group with every key at 0 keeps the
  // former mode, and of two keys at 1 the later row wins. A flag of 0 or below does switch its
  // field off.
  switch (n) {
    case 1: case 2: if (integer >= 1) v.toleranceMode = row.mode; break;
    case 3: v.customTolerance = real; break;
    case 4: v.islandDetection = integer > 0; break;
    case 5: v.optimize = integer > 0; break;
    case 6: case 7: if (integer >= 1) v.outputKind = row.mode; break;
    case 8: v.combine = integer > 0; break;
    case 9: v.polylineWidth = real; break;
    case 10: case 11: if (integer >= 1) v.splineMode = row.mode; break;
    case 12: case 13: case 14: if (integer >= 1) v.colorMode = static_cast<std::uint8_t>(row.mode); break;
    case 15: v.favoriteColor = colour; break;
    case 16: case 17: if (integer >= 1) v.layerMode = static_cast<std::uint8_t>(row.mode); break;
    case 18: v.layerName = text; break;
    default: break;
  }
}

// Goes to the debugger output only; the import carries on with the next key.
void TraceFailedValue(int n, const std::wstring& value) {
  OutputDebugStringW((L"\nValue" + std::to_wstring(n) + L" = <" + value + L">").c_str());
}

bool AskExportPath(const CAppContext& context, std::wstring& path) {
  // Pairs of a name and a pattern, each ended by a null, the list by another.
  const bool russian = context.m_LanguageId == RussianLanguageId;
  // The nulls are appended as single characters, because a literal with nulls inside would be cut
  // at the first one when made into a wstring.
  std::wstring filter = russian ? std::wstring(L"Файлы конфигурации (*.ini)") : std::wstring(L"Config INI Files (*.ini)");
  filter += L'\0';
  filter += L"*.ini";
  filter += L'\0';
  filter += russian ? L"Все Файлы (*.*)" : L"All files (*.*)";
  filter += L'\0';
  filter += L"*.*";
  // This null ends the last pattern; the terminator that c_str() supplies is the second one, which
  // ends the list.
  filter += L'\0';
  const std::wstring title = context.GetText(ExportTitleText);
  CFileDialog dialog(FALSE, L"ini", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                     adsw_acadMainWnd());
  // The dialog structure keeps only the pointer, so title has to live until DoModal returns.
  dialog.m_ofn.lpstrTitle = title.c_str();
  if (dialog.DoModal(GetActiveWindow()) != IDOK) return false;
  path = dialog.m_szFileName;
  return !path.empty();
}

}  // namespace

// Builds the text in memory only, with \n line ends; WriteSettingsIniFile turns them into CR LF.
std::wstring ComposeSettingsIni(const CAppContext& context, const BoundarySettings& s) {
  auto text = [&context](MessageId id) { return context.GetText(id); };
  std::wostringstream out;
  auto section = [&](MessageId id) { out << L'[' << text(id) << L"]\n"; };
  auto flag = [&](MessageId key, bool on) { out << text(key) << (on ? L" = 1\n" : L" = 0\n"); };
  // A mode group is written whole or not at all.
  auto modes = [&](std::initializer_list<std::pair<MessageId, std::int32_t>> keys, std::int32_t value) {
    // With the custom tolerance mode, 15101 is written as 0 and 15102 as 1. A value that matches
    // no key would give a group of zeros, so the group is left out; an import of that file then
    // keeps the mode already in the record.
    bool known = false;
    for (const auto& k : keys) known = known || k.second == value;
    if (!known) return;
    for (const auto& k : keys) flag(k.first, k.second == value);
  };

  section(ToleranceSection);
  modes({{15101, ToleranceModeAutomatic}, {15102, ToleranceModeCustom}}, s.m_tolerance_mode);
  out << text(15103) << L" = " << FormatDouble(s.m_custom_tol_value) << L"\n\n";

  section(BoundarySection);
  flag(15201, s.m_island_detection > 0);
  flag(15202, s.m_optimize_boundary > 0);
  modes({{15203, OutputKindSolidHatch}, {15204, OutputKindPolyline}}, s.m_output_kind);
  flag(15205, s.m_combine_polyline > 0);
  out << text(15206) << L" = " << FormatDouble(s.m_polyline_width) << L"\n\n";

  section(SplineSection);
  modes({{15301, SplineModeStandard}, {15302, SplineModeAccelerated}}, s.m_spline_mode);
  out << L'\n';

  section(ColorSection);
  modes({{15401, ColorModeCurrent}, {15402, ColorModeRandom}, {15403, ColorModeFavorite}}, s.m_color_mode);
  // Written as unsigned because the import refuses a sign: a stored -1 goes out as 4294967295 and
  // is cast back to -1 on the way in.
  out << text(15404) << L" = " << static_cast<std::uint32_t>(s.m_favorite_color_value) << L"\n\n";

  section(LayerSection);
  modes({{15501, LayerModeCurrent}, {15502, LayerModeFavorite}}, s.m_layer_mode);
  out << text(15503) << L" = " << s.m_favorite_layer_name;
  return out.str();
}

// False means the document refused the data, and the record is then untouched. A single bad value
// is no failure: its field keeps what the record held. Empty data is not loaded at all, so every
// key counts as absent and the result is true.
bool ApplySettingsIni(const CAppContext& context, std::string_view data, BoundarySettings& record) {
  CSimpleIniW ini(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false);
  if (!data.empty() && ini.LoadData(data.data(), data.size()) < 0) return false;

  // The values start from the record, so keys that are absent or do not convert leave their fields
  // as they were. The initialisers follow the field order of ImportValues; swapping neighbours of
  // one type, such as the tolerance and the width, would still compile.
  ImportValues v{record.m_custom_tol_value,
                 record.m_polyline_width,
                 record.m_color_mode,
                 record.m_layer_mode,
                 static_cast<std::uint32_t>(record.m_favorite_color_value),
                 record.m_favorite_layer_name,
                 record.m_tolerance_mode,
                 record.m_island_detection > 0,
                 record.m_combine_polyline > 0,
                 record.m_optimize_boundary > 0,
                 record.m_output_kind,
                 record.m_spline_mode};

  // This text stands for "no value": GetValue returns it for a missing key, and a file that spells
  // it out, in either letter case, is treated the same way. That holds for the layer name too.
  const std::wstring fallback = context.GetText(DefaultValueText);
  int n = 0;
  for (const KeyRow& row : Keys) {
    ++n;
    const std::wstring section = context.GetText(row.section), key = context.GetText(row.key);
    const wchar_t* found = ini.GetValue(section.c_str(), key.c_str(), fallback.c_str());
    const std::wstring value = found ? found : fallback;
    if (boost::algorithm::iequals(value, fallback)) continue;
    std::int64_t integer = 0;
    double real = 0.0;
    std::uint32_t colour = 0;
    bool ok = true;
    switch (row.kind) {
      case KeyKind::Mode:
      // The whole value has to be an integer: "1" converts, while "1.0" or "yes" does not and is
      // traced.
      case KeyKind::Flag: ok = boost::conversion::try_lexical_convert(value, integer); break;
      case KeyKind::Double:
        // A tolerance or a width that is not a number would poison every
        // later run: it does not convert.
        ok = boost::conversion::try_lexical_convert(value, real) && std::isfinite(real);
        // The isfinite test is needed because the conversion itself accepts "nan" and "inf".
        break;
      case KeyKind::Unsigned:
        // The colour is an unsigned decimal: a sign is no part of one.
        ok = !value.empty() && value.front() != L'-' && boost::conversion::try_lexical_convert(value, colour);
        // Without the test of the first character, "-1" would convert by wrapping round to
        // 4294967295.
        break;
      case KeyKind::Text: break;
    }
    if (!ok) {
      TraceFailedValue(n, value);
      continue;
    }
    Apply(n, row, v, integer, real, colour, value);
  }
  // The record is set once, after the loop, so it never holds a half-read file.
  record.SetAll(v.customTolerance, v.polylineWidth, v.colorMode, v.layerMode,
                static_cast<std::int32_t>(v.favoriteColor), v.layerName, v.toleranceMode, v.islandDetection,
                v.combine, v.optimize, v.outputKind, v.splineMode);
  return true;
}

// Replaces an existing file without asking; the export dialog has asked by then. False when the
// file cannot be opened or the data cannot be written in full.
bool WriteSettingsIniFile(const std::wstring& path, const std::wstring& text) {
  std::wstring lines;
  // The composed text has 26 line breaks of its own when all mode groups are written, so 32 spare
  // characters hold the added carriage returns without a reallocation.
  lines.reserve(text.size() + 32);
  for (wchar_t c : text) {
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  const std::string bytes = Utf8FromWide(lines);
  std::ofstream out(boost::filesystem::path(Utf8FromWide(path)).string(),
                    std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the stream is tested only afterwards; a full disk may
  // show up no earlier than here.
  out.close();
  return static_cast<bool>(out);
}

void CAppContext::RunConfigCommand() {
  // RSG_OTHER lets input that is no listed keyword through as typed, which is why the answer is
  // compared by hand below. The setting holds for the next input call only, so no other prompt may
  // come between.
  acedInitGet(RSG_OTHER, GetText(ConfigKeywordsText).c_str());
  wchar_t answer[512] = {};
  const int result = acedGetKword(GetText(ConfigModePrompt).c_str(), answer, 512);
  // A bare Enter means import. A cancelled prompt ends the command, and an answer that matches
  // neither keyword does nothing.
  if (result == RTNONE) {
    PromptImportSettingsIni();
    return;
  }
  if (result != RTNORM) return;
  const std::wstring typed = answer;
  // The answer may be the keyword of the message table or the global one, in either letter case.
  if (boost::algorithm::iequals(typed, GetText(ImportKeywordText)) ||
      boost::algorithm::iequals(typed, GlobalKeywordImport))
    PromptImportSettingsIni();
  if (boost::algorithm::iequals(typed, GetText(ExportKeywordText)) ||
      boost::algorithm::iequals(typed, GlobalKeywordExport))
    ExportSettingsIni();
}

// The input call allocates the path, and it is released here whatever the call returned. The first
// argument of 1 lets the path contain blanks.
void CAppContext::PromptImportSettingsIni() {
  wchar_t* path = nullptr;
  if (acedGetFullString(1, GetText(ConfigPathPrompt).c_str(), path) == RTNORM && path) {
    ImportSettingsIni(path);
  }
  if (path) acutDelString(path);
}

void CAppContext::ImportSettingsIni(const std::wstring& path) {
  const boost::filesystem::path file(Utf8FromWide(path));
  boost::system::error_code error;
  // The error_code form of status does not throw, so a path that cannot be examined ends the
  // import quietly, like a missing file.
  if (!boost::filesystem::exists(boost::filesystem::status(file, error))) return;
  std::FILE* stream = std::fopen(file.string().c_str(), "rb");
  if (!stream) return;
  std::string data;
  char buffer[4096];
  bool failed = false;
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
    data.append(buffer, got);
    // A short read is either the end of the file or an error, and only ferror tells them apart. A
    // file of exactly 4096 bytes takes a second read, which returns 0.
    if (got < sizeof buffer) {
      failed = std::ferror(stream) != 0;
      break;
    }
  }
  std::fclose(stream);
  // After a read error the data may be cut short, and applying it would take over only part of the
  // settings.
  if (failed || !GlobalSettings) return;
  ApplySettingsIni(*this, data, *GlobalSettings);
}

void CAppContext::ExportSettingsIni() {
  // With no global record the defaults of a new BoundarySettings are exported. The text is
  // composed before the path is asked for, and a cancelled dialog drops it without touching a
  // file.
  const std::wstring text = ComposeSettingsIni(*this, GlobalSettings ? *GlobalSettings : BoundarySettings());
  std::wstring path;
  if (!AskExportPath(*this, path)) return;
  WriteSettingsIniFile(path, text);
}
