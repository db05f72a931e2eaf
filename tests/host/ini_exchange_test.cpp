#include "host/ini_exchange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "host/app_context.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "command_fixture.h"
#include "platform/db/host_services.h"
#include "platform/ed/editor_fixture.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"

namespace {

namespace fs = std::filesystem;

class IniExchangeTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    win::TakeTraces();
  }

  void WriteFile(const char* name, const std::string& bytes) {
    std::ofstream(m_dir / name, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The record after importing `bytes` into the defaults.
  BoundarySettings Imported(const std::string& bytes) {
    *GlobalSettings = BoundarySettings();
    WriteFile("in.ini", bytes);
    m_app->ImportSettingsIni(Path("in.ini"));
    return *GlobalSettings;
  }

};

// The defaults, line by line, as a reader of the file sees them.
const char* const DefaultLines[] = {
    "[tolerance_settings]", "m_automatic_tol = 1", "m_custom_tol = 0", "m_custom_tol_value = 0.001", "",
    "[boundary_settings]", "m_island_detection = 1", "m_optimize_boundary = 1", "m_genatate_solid_shape = 0",
    "m_genetate_polyline = 1", "m_combine_polyline = 1", "m_polyline_width = 0.1", "",
    "[spline_processing]", "m_standard_mode = 1", "m_accelerated_mode = 0", "",
    "[color_settings]", "m_current_color = 0", "m_random_color = 0", "m_favorite_color = 1",
    "m_favorite_color_value = 6008319", "",
    "[layer_settings]", "m_current_layer = 0", "m_favorite_layer = 1", "m_favorite_layer_name = Orvelle",
};

TEST_F(IniExchangeTest, TheDefaultsExportAsTwentySevenCrLfLinesWithoutAFinalLineEnd) {
  std::string expected;
  for (std::size_t i = 0; i < std::size(DefaultLines); ++i) {
    if (i) expected += "\r\n";
    expected += DefaultLines[i];
  }
  ASSERT_EQ(std::size(DefaultLines), 27u);
  ASSERT_TRUE(WriteSettingsIniFile(Path("out.ini"), ComposeSettingsIni(*m_app, BoundarySettings())));
  EXPECT_EQ(ReadBytes(m_dir / "out.ini"), expected);
  // Writing again replaces the file rather than adding to it.
  ASSERT_TRUE(WriteSettingsIniFile(Path("out.ini"), ComposeSettingsIni(*m_app, BoundarySettings())));
  EXPECT_EQ(ReadBytes(m_dir / "out.ini"), expected);
  EXPECT_FALSE(WriteSettingsIniFile(Path("no/such/folder/out.ini"), L"x"));
}

TEST_F(IniExchangeTest, AModeOutsideItsGroupWritesNoneOfTheGroupsLines) {
  BoundarySettings s;
  s.m_color_mode = 7;
  s.m_favorite_color_value = static_cast<std::int32_t>(0xFF000000u);
  s.m_output_kind = 5;
  const std::wstring text = ComposeSettingsIni(*m_app, s);
  for (const wchar_t* gone : {L"m_current_color", L"m_random_color", L"m_favorite_color =",
                              L"m_genatate_solid_shape", L"m_genetate_polyline"})
    EXPECT_EQ(text.find(gone), std::wstring::npos) << Utf8FromWide(gone);
  EXPECT_NE(text.find(L"\nm_favorite_color_value = 4278190080\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"\nm_combine_polyline = 1\n"), std::wstring::npos);
}

TEST_F(IniExchangeTest, ImportRules) {
  const BoundarySettings defaults;
  struct Case {
    const char* name;
    std::string file;
    std::function<void(BoundarySettings&)> expect;  // applied to the defaults
  };
  const Case cases[] = {
      {"names match without regard to case", "[BOUNDARY_SETTINGS]\nM_POLYLINE_WIDTH = 2\n",
       [](BoundarySettings& s) { s.m_polyline_width = 2; }},
      {"a flag at 0 turns off", "[boundary_settings]\nm_island_detection = 0\n",
       [](BoundarySettings& s) { s.m_island_detection = 0; }},
      {"a mode key at 0 changes nothing", "[color_settings]\nm_current_color = 0\n", [](BoundarySettings&) {}},
      {"a mode key at 1 sets its mode", "[color_settings]\nm_random_color = 1\n",
       [](BoundarySettings& s) { s.m_color_mode = ColorModeRandom; }},
      {"the later key of a group wins", "[tolerance_settings]\nm_automatic_tol = 1\nm_custom_tol = 1\n",
       [](BoundarySettings& s) { s.m_tolerance_mode = ToleranceModeCustom; }},
      {"default in any case keeps the value", "[tolerance_settings]\nm_custom_tol_value = DeFaUlT\n",
       [](BoundarySettings&) {}},
      {"a comma is no decimal point", "[tolerance_settings]\nm_custom_tol_value = 1,5\n", [](BoundarySettings&) {}},
      {"not a number is no value", "[boundary_settings]\nm_polyline_width = nan\nm_combine_polyline = 0\n",
       [](BoundarySettings& s) { s.m_combine_polyline = 0; }},
      {"numbers are not clamped", "[boundary_settings]\nm_polyline_width = -3.5\n",
       [](BoundarySettings& s) { s.m_polyline_width = -3.5; }},
      {"the automatic colour comes back", "[color_settings]\nm_favorite_color_value = 4278190080\n",
       [](BoundarySettings& s) { s.m_favorite_color_value = static_cast<std::int32_t>(0xFF000000u); }},
      {"a colour beyond 32 bits does not convert", "[color_settings]\nm_favorite_color_value = 4294967296\n",
       [](BoundarySettings&) {}},
      {"a signed colour does not convert", "[color_settings]\nm_favorite_color_value = -1\n",
       [](BoundarySettings&) {}},
      {"a layer name is taken as it stands", "[layer_settings]\nm_favorite_layer_name = A<B\n",
       [](BoundarySettings& s) { s.m_favorite_layer_name = L"A<B"; }},
      {"a UTF-8 layer name", "[layer_settings]\nm_favorite_layer_name = \xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB9\n",
       [](BoundarySettings& s) { s.m_favorite_layer_name = L"Слой"; }},
      {"hatch output and accelerated splines",
       "[boundary_settings]\nm_genatate_solid_shape = 3\n[spline_processing]\nm_accelerated_mode = 1\n",
       [](BoundarySettings& s) {
         s.m_output_kind = OutputKindSolidHatch;
         s.m_spline_mode = SplineModeAccelerated;
       }},
      {"keys of the wrong section are not read", "[layer_settings]\nm_polyline_width = 7\n", [](BoundarySettings&) {}},
      {"an empty file", "", [](BoundarySettings&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundarySettings expected = defaults;
    c.expect(expected);
    EXPECT_TRUE(Imported(c.file) == expected);
  }
}

TEST_F(IniExchangeTest, AValueThatDoesNotConvertIsTracedWithItsKeyNumber) {
  win::TakeTraces();
  const BoundarySettings s = Imported("[tolerance_settings]\nm_custom_tol_value = 1,5\n"
                                      "[boundary_settings]\nm_polyline_width = wide\nm_island_detection = 0\n");
  EXPECT_EQ(s.m_custom_tol_value, 0.001);
  EXPECT_EQ(s.m_island_detection, 0);
  EXPECT_EQ(win::TakeTraces(), L"\nValue3 = <1,5>\nValue9 = <wide>");
}

TEST_F(IniExchangeTest, ExportThenImportGivesTheRecordBack) {
  std::mt19937 random(7);
  auto pick = [&](std::initializer_list<int> values) { return *(values.begin() + random() % values.size()); };
  for (int round = 0; round < 40; ++round) {
    BoundarySettings s;
    s.m_tolerance_mode = pick({ToleranceModeAutomatic, ToleranceModeCustom});
    // FormatDouble keeps nine decimals: values on that grid come back exactly.
    s.m_custom_tol_value = static_cast<double>(random() % 100000) / 1000.0;
    s.m_polyline_width = static_cast<double>(random() % 5000) / 100.0;
    s.m_island_detection = pick({0, 1});
    s.m_optimize_boundary = pick({0, 1});
    s.m_combine_polyline = pick({0, 1});
    s.m_output_kind = pick({OutputKindPolyline, OutputKindSolidHatch});
    s.m_spline_mode = pick({SplineModeStandard, SplineModeAccelerated});
    s.m_color_mode = static_cast<std::uint8_t>(pick({ColorModeCurrent, ColorModeFavorite, ColorModeRandom}));
    s.m_layer_mode = static_cast<std::uint8_t>(pick({LayerModeCurrent, LayerModeFavorite}));
    s.m_favorite_color_value = static_cast<std::int32_t>(random());
    s.m_favorite_layer_name = L"Layer " + std::to_wstring(random() % 1000);
    ASSERT_TRUE(WriteSettingsIniFile(Path("round.ini"), ComposeSettingsIni(*m_app, s)));
    *GlobalSettings = BoundarySettings();
    m_app->ImportSettingsIni(Path("round.ini"));
    EXPECT_TRUE(*GlobalSettings == s) << "round " << round;
  }
}

TEST_F(IniExchangeTest, FilesThatCannotBeReadChangeNothing) {
  BoundarySettings changed;
  changed.m_polyline_width = 9;
  for (const std::wstring& path : {Path("missing.ini"), WideFromUtf8(m_dir.string())}) {
    *GlobalSettings = changed;
    m_app->ImportSettingsIni(path);
    EXPECT_TRUE(*GlobalSettings == changed);
  }
  // Data that are not UTF-8 are refused whole, not read in part.
  WriteFile("latin1.ini", "[boundary_settings]\nm_polyline_width = 2\n[layer_settings]\nm_favorite_layer_name = Caf\xE9\n");
  *GlobalSettings = changed;
  m_app->ImportSettingsIni(Path("latin1.ini"));
  EXPECT_TRUE(*GlobalSettings == changed);
}

TEST_F(IniExchangeTest, TheConfigurationPromptImportsOnEnterAndOnTheKeyword) {
  WriteFile("w.ini", "[boundary_settings]\nm_polyline_width = 4\n");
  const std::wstring path = Path("w.ini");
  struct Case {
    std::vector<std::wstring> lines;
    bool imports;
  };
  const Case cases[] = {
      {{L"", path}, true},
      {{L"IM", path}, true},
      {{L"_IMport", path}, true},
      {{L"^C"}, false},
      {{L"", L"^C"}, false},
      {{L"nonsense"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromWide(c.lines[0]));
    *GlobalSettings = BoundarySettings();
    script(c.lines);
    m_app->RunConfigCommand();
    EXPECT_EQ(GlobalSettings->m_polyline_width, c.imports ? 4.0 : 0.1);
    EXPECT_TRUE(ed::ScriptFailure().empty()) << Utf8FromWide(ed::ScriptFailure());
  }
  EXPECT_NE(shown().find(L"Enter a full path of the config file (*.ini):"), std::wstring::npos);
}

TEST_F(IniExchangeTest, APathWithBlanksIsTakenWhole) {
  WriteFile("with blanks.ini", "[boundary_settings]\nm_polyline_width = 3\n");
  script({Path("with blanks.ini")});
  m_app->PromptImportSettingsIni();
  EXPECT_EQ(GlobalSettings->m_polyline_width, 3.0);
}

}  // namespace
