/*
 * Tests the settings record at three levels: as bytes in memory, as a file at a given path, and as
 * the store that uses the process-wide path and fills GlobalSettings on loading. Stored() supplies
 * a record unlike the defaults, so a silent fallback shows up as a mismatch. Decoding is all or
 * nothing: bytes that do not decode give the defaults, not part of a record. The file tests work
 * in a folder of their own.
 */
#include "host/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "platform/rx/utf8.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The defaults as the 64-bit builds write them, byte by byte.
const Bytes DefaultFile64 = {
    0x16, 0, 0, 0, 0, 0, 0, 0,                                   // signature length 22
    's', 'e', 'r', 'i', 'a', 'l', 'i', 'z', 'a', 't', 'i', 'o', 'n', ':', ':',
    'a', 'r', 'c', 'h', 'i', 'v', 'e',                           // signature
    0x11, 0x00,                                                  // library version 17
    4, 4, 4, 8,                                                  // int, long, float, double
    1, 0, 0, 0,                                                  // byte order
    0, 0, 0, 0, 0, 0, 0xF8, 0x3F,                                // format tag 1.5
    0xFC, 0xA9, 0xF1, 0xD2, 0x4D, 0x62, 0x50, 0x3F,              // custom tolerance 0.001
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,              // polyline width 0.1
    1, 1,                                                        // colour mode, layer mode
    0xFF, 0xAD, 0x5B, 0x00,                                      // favourite colour
    0x0A, 0, 0, 0,                                               // tolerance mode 10
    1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,                          // islands, combine, optimise
    2, 0, 0, 0,                                                  // output kind
    7, 0, 0, 0, 0, 0, 0, 0,                                      // 7 code units
    'O', 0, 'r', 0, 'v', 0, 'e', 0, 'l', 0, 'l', 0, 'e', 0,      // "Orvelle"
    0, 0, 0, 0,                                                  // spline mode
};

// A record unlike the defaults in every field, so a read that fell back to the
// defaults cannot pass for one that read the file.
BoundarySettings Stored() {
  BoundarySettings s;
  // The last character of the name lies above 0xFFFF and takes two UTF-16 units in the file, so
  // this record also covers surrogate pairs.
  s.SetAll(0.25, 2.5, 2, 0, 0x00123456, L"Контуры \U0001F600", 1, false, false, false, 11, 1);
  return s;
}

Bytes Encode(const BoundarySettings& s, std::size_t countBytes = 8) { return EncodeSettings(s, countBytes); }
BoundarySettings Decode(const Bytes& b, std::size_t countBytes = 8) {
  return DecodeSettings(b.data(), b.size(), countBytes);
}
void Put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(SettingsCodec, DefaultsGiveTheDocumentedBytes) {
  EXPECT_EQ(Encode(BoundarySettings()), DefaultFile64);
  EXPECT_EQ(DefaultFile64.size(), 116u);
  EXPECT_EQ(Decode(DefaultFile64), BoundarySettings());

  // The 32-bit layout: the two counts in 4 bytes, everything else the same.
  Bytes file32 = DefaultFile64;
  // Each erase drops the upper half of an 8-byte count. The name length at bytes 90 to 97 goes
  // first; in the other order it would have moved to 86, and offset 94 would hit the name itself.
  file32.erase(file32.begin() + 94, file32.begin() + 98);
  file32.erase(file32.begin() + 4, file32.begin() + 8);
  EXPECT_EQ(file32.size(), 108u);
  EXPECT_EQ(Encode(BoundarySettings(), 4), file32);
  EXPECT_EQ(Decode(file32, 4), BoundarySettings());
  // With 8-byte counts the reader takes 0x16, three zeros and the letters s, e, r, i as the
  // signature length, which is not 22.
  EXPECT_EQ(Decode(file32, 8), BoundarySettings()) << "read as defaults, not misread";
  EXPECT_EQ(Decode(Encode(Stored(), 4), 8), BoundarySettings());
}

TEST(SettingsCodec, RecordsSurviveTheRoundTrip) {
  EXPECT_EQ(Decode(Encode(Stored())), Stored());
  EXPECT_EQ(Decode(Encode(Stored(), 4), 4), Stored());
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> len(0, 300);
  for (int i = 0; i < 300; ++i) {
    BoundarySettings s;
    std::wstring name;
    for (int n = len(rng); n > 0; --n) name += static_cast<wchar_t>(1 + rng() % 0x10FFFF);
    // Surrogate code points stand alone in a wide string and come back alone.
    s.SetAll(std::ldexp(double(rng()), -int(rng() % 60)), double(rng() % 1000) / 7, std::uint8_t(rng()),
             std::uint8_t(rng()), std::int32_t(rng()), name, std::int32_t(rng()), rng() & 1, rng() & 1, rng() & 1,
             std::int32_t(rng()), std::int32_t(rng()));
    s.m_island_detection = std::int32_t(rng());  // values outside the flags stay as they are
    const Bytes b = Encode(s);
    const auto units = name.size() + std::count_if(name.begin(), name.end(), [](wchar_t c) { return c > 0xFFFF; });
    // 102 is the 98 bytes before the name plus 4 for the spline mode after it. Seven units give
    // 102 + 14 = 116, the size of DefaultFile64.
    ASSERT_EQ(b.size(), 102 + 2 * units);
    ASSERT_EQ(Decode(b), s);
  }
}

TEST(SettingsCodec, DamagedFilesGiveTheDefaultsAndWholeFilesTheRecord) {
  const Bytes good = Encode(Stored());
  // The name's length stands at byte 90 and its code units start at 98. The offsets in the cases
  // below follow from the layout of DefaultFile64, for example 30 for the library version and 40
  // for the format tag.
  const std::size_t nameAt = 98;
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
    bool readsStored;
  };
  Bytes huge = good;
  // 2^40 units would take 2 TiB, so the length has to be held against the bytes present. The case
  // of 2^64-1 tests the arithmetic: doubled it wraps to 2^64-2, and 98 plus that wraps to 96,
  // which looks like an end inside the file.
  Put64(huge, 90, std::uint64_t(1) << 40);
  // The older library version is accepted and bytes after the record are ignored; the newer
  // version, other type sizes, another byte order or another tag make the file unreadable.
  const Case cases[] = {
      {"empty", {}, false},
      {"one byte", {0x16}, false},
      {"wrong signature", with([](Bytes& b) { b[8] = 'S'; }), false},
      {"signature length 21", with([](Bytes& b) { b[0] = 21; }), false},
      {"version 18", with([](Bytes& b) { b[30] = 18; }), false},
      {"version 16", with([](Bytes& b) { b[30] = 16; }), true},
      {"sizes 4/8/4/8", with([](Bytes& b) { b[33] = 8; }), false},
      {"byte order 0x01000000", with([](Bytes& b) { b[36] = 0, b[39] = 1; }), false},
      {"tag 2.0", with([](Bytes& b) { Put64(b, 40, 0x4000000000000000ull); }), false},
      {"cut inside the name", Bytes(good.begin(), good.begin() + nameAt + 3), false},
      {"last byte missing", Bytes(good.begin(), good.end() - 1), false},
      {"name length 2^40", huge, false},
      {"name length 2^64-1", with([](Bytes& b) { Put64(b, 90, ~0ull); }), false},
      {"ten trailing bytes", with([](Bytes& b) { b.insert(b.end(), 10, 0xAB); }), true},
  };
  for (const Case& c : cases) {
    const BoundarySettings read = Decode(c.file);
    if (c.readsStored)
      EXPECT_EQ(read, Stored()) << c.what;
    else
      EXPECT_EQ(read, BoundarySettings()) << c.what;
  }
  // Never a part of a record: every cut short of the whole file gives the defaults.
  for (std::size_t n = 0; n < good.size(); ++n)
    ASSERT_EQ(Decode(Bytes(good.begin(), good.begin() + n)), BoundarySettings()) << "cut at " << n;
  EXPECT_EQ(DecodeSettings(nullptr, 100), BoundarySettings());
}

TEST(SettingsRecord, ComparisonCountsTheTwelveUserFields) {
  const BoundarySettings base;
  struct Case {
    const char* what;
    void (*change)(BoundarySettings&);
    bool equal;
  };
  // The format tag does not count towards equality. The flags count by their stored integer, so 5
  // differs from 1 though both are nonzero. The last entry changes the tolerance from 0.001 to 0;
  // the sign of zero is covered further down.
  const Case cases[] = {
      {"format tag", [](BoundarySettings& s) { s.m_format_tag = 2.0; }, true},
      {"layer name case", [](BoundarySettings& s) { s.m_favorite_layer_name = L"orvelle"; }, false},
      {"island flag 5", [](BoundarySettings& s) { s.m_island_detection = 5; }, false},
      {"combine flag 5", [](BoundarySettings& s) { s.m_combine_polyline = 5; }, false},
      {"optimise 0", [](BoundarySettings& s) { s.m_optimize_boundary = 0; }, false},
      {"width", [](BoundarySettings& s) { s.m_polyline_width = 0.2; }, false},
      {"colour mode", [](BoundarySettings& s) { s.m_color_mode = 2; }, false},
      {"layer mode", [](BoundarySettings& s) { s.m_layer_mode = 0; }, false},
      {"colour", [](BoundarySettings& s) { s.m_favorite_color_value = 0x0000FF; }, false},
      {"tolerance mode", [](BoundarySettings& s) { s.m_tolerance_mode = 1; }, false},
      {"output kind", [](BoundarySettings& s) { s.m_output_kind = 11; }, false},
      {"spline mode", [](BoundarySettings& s) { s.m_spline_mode = 1; }, false},
      {"zero sign", [](BoundarySettings& s) { s.m_custom_tol_value = 0.0; }, false},
  };
  for (const Case& c : cases) {
    BoundarySettings s;
    c.change(s);
    EXPECT_EQ(s == base, c.equal) << c.what;
    EXPECT_EQ(base == s, c.equal) << c.what;
  }
  BoundarySettings nan;
  nan.m_custom_tol_value = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(nan == nan) << "NaN equals no record, not even itself";
  BoundarySettings zeros, negZero;
  // 0.0 and -0.0 differ in their bits but are equal as numbers, so a comparison of raw memory
  // would fail here.
  zeros.m_polyline_width = 0.0;
  negZero.m_polyline_width = -0.0;
  EXPECT_TRUE(zeros == negZero) << "doubles compare as doubles";

  BoundarySettings copy;
  copy = Stored();
  EXPECT_EQ(copy, Stored());
  EXPECT_EQ(copy.m_format_tag, 1.5);
  EXPECT_EQ(copy.m_island_detection, 0) << "SetAll stores bools as 0 and 1";
  EXPECT_FALSE(copy.IsIslandDetectionOn());
  // Not zero, yet still off: the flag is not simply tested for being nonzero.
  copy.m_island_detection = -3;
  EXPECT_FALSE(copy.IsIslandDetectionOn());
  EXPECT_EQ(Stored().GetFavoriteLayer(), L"Контуры \U0001F600");
}

// Gives each test an empty folder and points the process-wide settings path into it, so the user's
// own settings stay out of play. The process id in the name keeps test programs running side by
// side apart.
struct SettingsFileTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orvelle_settings_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = WideFromUtf8((dir / "settings.bin").string());
    SetSettingsFilePath(file);
  }
  void TearDown() override {
    SetSettingsFilePath(L"");
    GlobalSettings.reset();
    fs::remove_all(dir);
  }
  Bytes ReadBack() const {
    std::ifstream in(Utf8FromWide(file), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
  }
  fs::path dir;
  std::wstring file;
};

TEST_F(SettingsFileTest, WriteReplacesTheFileWholeAndLeavesNothingBeside) {
  // The old file is longer than the 122 bytes of the new one, so writing over it without cutting
  // it would leave a tail of x.
  std::ofstream(Utf8FromWide(file), std::ios::binary) << std::string(500, 'x');
  BoundarySettings s = Stored();
  s.m_format_tag = 7;
  EXPECT_EQ(WriteSettingsFile(s, file), 100);
  EXPECT_EQ(s.m_format_tag, 1.5);
  EXPECT_EQ(ReadBack(), Encode(Stored()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";

  BoundarySettings read;
  EXPECT_EQ(ReadSettingsFile(read, file), 100);
  EXPECT_EQ(read, Stored());

  // A settings file kept behind a link stays a link.
  const fs::path real = dir / "real.bin";
  const fs::path link = dir / "link.bin";
  // The target does not exist yet: the write has to create it through the link. Renaming a
  // temporary onto the link itself would replace the link with a plain file.
  fs::create_symlink(real, link);
  BoundarySettings d;
  WriteSettingsFile(d, WideFromUtf8(link.string()));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(real), 116u);
}

TEST_F(SettingsFileTest, UnreadableAndUnwritableFilesAreSkippedQuietly) {
  BoundarySettings s = Stored();
  // 100 comes back here as it does after a good read, so the return value does not tell a caller
  // whether the file was read.
  EXPECT_EQ(ReadSettingsFile(s, WideFromUtf8((dir / "missing.bin").string())), 100);
  EXPECT_EQ(s, Stored()) << "a file that cannot be opened leaves the record";

  std::ofstream(Utf8FromWide(file), std::ios::binary);  // empty
  EXPECT_EQ(ReadSettingsFile(s, file), 100);
  // A file that opens but does not decode sets the defaults, unlike a missing one, which leaves
  // the record alone.
  EXPECT_EQ(s, BoundarySettings());

  BoundarySettings w = Stored();
  // A given path gets no folders made for it, in contrast to the usual place, which
  // SaveSettingsStore creates.
  EXPECT_EQ(WriteSettingsFile(w, WideFromUtf8((dir / "no" / "such" / "settings.bin").string())), 100);
  EXPECT_EQ(w, Stored());
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(SettingsFileTest, SavingRaisesTheStoredToleranceOnly) {
  struct Case {
    double inMemory;
    double written;
  };
  // The stored tolerance is raised to at least 1e-4: 5e-5, 0 and -3 are all written as 1e-4, while
  // 0.5 passes through.
  const Case cases[] = {{5e-5, 1e-4}, {1e-4, 1e-4}, {0.5, 0.5}, {0.0, 1e-4}, {-3.0, 1e-4}};
  for (const Case& c : cases) {
    BoundarySettings s = Stored();
    s.m_custom_tol_value = c.inMemory;
    // WriteSettingsFile would turn this into 1.5 in the record it is given; saving has to keep the
    // caller's record out of that.
    s.m_format_tag = 3;
    SaveSettingsStore(s);
    EXPECT_EQ(s.m_custom_tol_value, c.inMemory);
    EXPECT_EQ(s.m_format_tag, 3) << "the given record is not changed";
    BoundarySettings read;
    ReadSettingsFile(read, file);
    EXPECT_EQ(read.m_custom_tol_value, c.written) << c.inMemory;
    EXPECT_EQ(read.m_polyline_width, 2.5);
  }
  BoundarySettings nan;
  // NaN is not raised to the minimum: it compares false with any number, so a less-than test lets
  // it through.
  nan.m_custom_tol_value = std::numeric_limits<double>::quiet_NaN();
  SaveSettingsStore(nan);
  BoundarySettings read;
  ReadSettingsFile(read, file);
  EXPECT_TRUE(std::isnan(read.m_custom_tol_value));
}

TEST_F(SettingsFileTest, LoadingFillsGlobalSettingsWhenTheFileExists) {
  GlobalSettings.reset();
  LoadSettingsStore();
  ASSERT_TRUE(GlobalSettings);
  EXPECT_EQ(*GlobalSettings, BoundarySettings()) << "no file: defaults";
  SaveSettingsStore(Stored());
  LoadSettingsStore();
  EXPECT_EQ(*GlobalSettings, Stored());
}

// The order of precedence is a path set in the program, then the variable naming the file, then
// XDG_CONFIG_HOME if it is absolute, then .config under HOME. The checks use EXPECT rather than
// ASSERT, because leaving early would skip the loop that restores the environment.
TEST_F(SettingsFileTest, TheFileLivesInTheUsersConfigurationFolder) {
  SetSettingsFilePath(L"");
  struct Env {
    const char* name;
    std::optional<std::string> saved;
  } env[] = {{"ORVELLE_SETTINGS", {}}, {"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
  // Copied at once, since a pointer from getenv may not survive a later setenv; an empty optional
  // records that the variable was unset.
  for (Env& e : env)
    if (const char* v = std::getenv(e.name)) e.saved = v;

  const std::string d = dir.string();
  ::setenv("HOME", (d + "/home").c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("ORVELLE_SETTINGS");
  EXPECT_EQ(Utf8FromWide(SettingsFilePath()), d + "/home/.config/orvelle/settings.bin");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(Utf8FromWide(SettingsFilePath()), d + "/home/.config/orvelle/settings.bin");
  ::setenv("XDG_CONFIG_HOME", (d + "/xdg").c_str(), 1);
  EXPECT_EQ(Utf8FromWide(SettingsFilePath()), d + "/xdg/orvelle/settings.bin");
  // The usual place is made on first save.
  SaveSettingsStore(Stored());
  EXPECT_EQ(fs::file_size(dir / "xdg" / "orvelle" / "settings.bin"), Encode(Stored()).size());

  ::setenv("ORVELLE_SETTINGS", (d + "/env.bin").c_str(), 1);
  EXPECT_EQ(Utf8FromWide(SettingsFilePath()), d + "/env.bin");
  SetSettingsFilePath(L"/named/by/option.bin");
  EXPECT_EQ(SettingsFilePath(), L"/named/by/option.bin");
  SetSettingsFilePath(L"");
  EXPECT_EQ(Utf8FromWide(SettingsFilePath()), d + "/env.bin");

  for (Env& e : env) {
    if (e.saved)
      ::setenv(e.name, e.saved->c_str(), 1);
    else
      ::unsetenv(e.name);
  }
}

}  // namespace

namespace {

// The value holds red in its lowest byte, then green, then blue: 0x123456 gives red 0x56, green
// 0x34 and blue 0x12. Nine exact values become the colour indexes 1 to 9, and a near miss such as
// 0x0000FE stays a true colour.
TEST(SettingsRecord, FavouriteColourBecomesAnIndexOrATrueColour) {
  struct Case {
    std::uint32_t value;
    int index;  // 0: a true colour
    int r = 0, g = 0, b = 0;
  };
  const Case cases[] = {
      {0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3}, {0xFFFF00, 4}, {0xFF0000, 5},
      {0xFF00FF, 6}, {0xFFFFFF, 7}, {0x808080, 8}, {0xC0C0C0, 9},
      {0x0000FE, 0, 254, 0, 0},
      {0x5BADFF, 0, 255, 173, 91},
      {0xFF000000, 0, 0, 0, 0},     // "Automatic": black, not an index
      {0x010000FF, 0, 255, 0, 0},   // the exact match is on all four bytes
      {0x123456, 0, 0x56, 0x34, 0x12},
      {0x000000, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BoundarySettings s;
    s.m_favorite_color_value = static_cast<std::int32_t>(c.value);
    const AcCmColor color = s.GetFavoriteColor();
    SCOPED_TRACE(c.value);
    if (c.index) {
      EXPECT_TRUE(color.isByACI());
      EXPECT_EQ(color.colorIndex(), c.index);
    } else {
      EXPECT_TRUE(color.isByColor());
      EXPECT_EQ(color.red(), c.r);
      EXPECT_EQ(color.green(), c.g);
      EXPECT_EQ(color.blue(), c.b);
    }
  }
}

}  // namespace
