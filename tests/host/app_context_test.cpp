/*
 * Exercises the application context: which message texts it loads for the host's product language,
 * how placeholders in those texts are bound, and which global state it sets up and takes down. The
 * tests set the language or write the settings file first and construct a CAppContext afterwards,
 * because they expect construction to read both. The context shares its state through globals
 * (CurrentAppContext, the two pane brushes, PlaneTolerance, GlobalSettings), so the fixture has to
 * put back whatever outlives a context.
 */
#include "host/app_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/db/host_services.h"
#include "host/message_texts.h"
#include "host/settings_file.h"
#include "host/text_constants.h"
#include "platform/win/debug_output.h"
#include "platform/win/gdi_brush.h"
#include "platform/rx/utf8.h"

namespace {

namespace fs = std::filesystem;

// The directory carries the process id, so test processes running side by side do not overwrite
// each other's settings. Tests within one process share the path, which is why TearDown removes
// it.
struct AppContextTest : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orvelle_ctx_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The path must be in place before a test constructs its context, since that loads the
    // settings.
    SetSettingsFilePath(WideFromUtf8((dir / "settings.bin").string()));
    acdbHostApplicationServices()->setProductLanguage(1033);
    win::TakeTraces();
  }
  void TearDown() override {
    SetSettingsFilePath(L"");
    acdbHostApplicationServices()->setProductLanguage(1033);
    // The settings record is not freed with the context; left alone, it would carry one test's
    // values into the next.
    GlobalSettings.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AppContextTest, TextsFollowTheHostLanguage) {
  struct Case {
    int language;
    bool russian;
  };
  // Only 1049 selects the Russian table. The other numbers, 0 included, fall back to English.
  for (const Case c : {Case{1033, false}, Case{1049, true}, Case{1031, false}, Case{0, false}, Case{2049, false}}) {
    acdbHostApplicationServices()->setProductLanguage(c.language);
    CAppContext ctx;
    SCOPED_TRACE(c.language);
    // The host's number is kept as it came even when the texts fall back: for 1031 the member is
    // 1031 and the texts are English.
    EXPECT_EQ(ctx.m_LanguageId, c.language);
    EXPECT_EQ(ctx.GetText(0), c.russian ? L"Выберите объекты:" : L"Select objects:");
    // Keyword lists hold the local keywords, an underscore, then the global ones in the same
    // order. In English both halves are equal.
    EXPECT_EQ(ctx.GetText(250), c.russian ? L"НАстройки ИНформация _ SEttings ABout" : L"SEttings ABout _ SEttings ABout");
    EXPECT_EQ(ctx.GetText(12120), c.russian ? L"ИМпорт ЭКспорт _ IMport EXport" : L"IMport EXport _ IMport EXport");
    EXPECT_EQ(ctx.GetText(500), c.russian ? L"Orvelle-RU.chm" : L"Orvelle-EN.chm");
    EXPECT_EQ(ctx.m_HelpFileName, ctx.GetText(500));
    EXPECT_EQ(ctx.GetText(1), c.russian ? L"Выберите объекты [$d1/$d2]:" : L"Select objects or [$d1/$d2]:");
    EXPECT_EQ(ctx.GetText(3005), c.russian ? L"Версия: $d1" : L"Version: $d1");
    EXPECT_EQ(ctx.GetText(1040), L"ORVELLE");
    EXPECT_EQ(ctx.GetText(1050), L"Orvelle");
    EXPECT_EQ(ctx.GetText(3000), c.russian ? L"Orvelle для BricsCAD" : L"Orvelle for BricsCAD");
    // The default of the configuration prompt is the import keyword of the table's own language.
    EXPECT_EQ(ctx.GetText(12200), c.russian ? L"\nВыберите режим конфигурации [ИМпорт/ЭКспорт] <ИМпорт>: "
                                            : L"\nSelect config mode [IMport/EXport] <IMport>: ");
    // Only the last character is compared, and back() needs a text that is not empty, so id 13000
    // must exist in both languages.
    EXPECT_EQ(ctx.GetText(13000).back(), c.russian ? L' ' : L':');
    EXPECT_EQ(ctx.GetText(3010), c.russian
                                     ? L"Вебсайт: <a href=\"101*https://www.orvelle.example/rus/index.html\">www.orvelle.example</a>"
                                     : L"Website: <a href=\"101*https://www.orvelle.example/index.html\">www.orvelle.example</a>");
    EXPECT_EQ(ctx.GetText(15503), L"m_favorite_layer_name");
    EXPECT_EQ(ctx.GetText(1425), c.russian ? L"Данная полилиния была создана ранее" : L"The given polyline was alredy created");
    // An unknown or negative id gives an empty text rather than an error.
    EXPECT_EQ(ctx.GetText(3), L"") << "no such id";
    EXPECT_EQ(ctx.GetText(-1), L"");
  }
}

// Loads both tables and compares their id sets, so a text added for one language alone fails here.
TEST_F(AppContextTest, BothLanguagesHoldTheSameIdsAndBindEveryPlaceholder) {
  std::set<MessageId> ids[2];
  for (int russian = 0; russian < 2; ++russian) {
    acdbHostApplicationServices()->setProductLanguage(russian ? 1049 : 1033);
    CAppContext ctx;
    for (const auto& [id, text] : ctx.m_Messages) {
      ids[russian].insert(id);
      EXPECT_FALSE(text.empty()) << id;
      // Only the texts whose readers fill them keep a placeholder.
      const bool keeps = id == 1 || id == 3005;
      bool placeholder = false;
      // A placeholder is "$d" followed by a digit from 1 to 4. The length test comes first because
      // "$d" may end the text, and the search resumes one character further on.
      for (std::size_t at = text.find(L"$d"); at != std::wstring::npos; at = text.find(L"$d", at + 1))
        placeholder = placeholder || (at + 2 < text.size() && text[at + 2] >= L'1' && text[at + 2] <= L'4');
      EXPECT_EQ(placeholder, keeps) << id << " " << Utf8FromWide(text);
    }
    // The copyright notices name the maker; the About notice links to its domain.
    EXPECT_NE(ctx.GetText(1057).find(MakerName), std::wstring::npos);
    EXPECT_NE(ctx.GetText(3020).find(L"<a href=\"101*https://" + MakerDomain), std::wstring::npos);
  }
  EXPECT_EQ(ids[0], ids[1]);
  // A repeated id would collapse in the set and leave it smaller than the row table.
  EXPECT_EQ(ids[0].size(), MessageTextRows().size());
  for (std::size_t i = 1; i < MessageTextRows().size(); ++i)
    EXPECT_LT(MessageTextRows()[i - 1].id, MessageTextRows()[i].id) << "rows ascend: binding relies on it";
}

TEST_F(AppContextTest, PlaceholdersAreBoundInTheTextAddedLast) {
  CAppContext ctx;
  // Without the loaded messages, 20000 is sure to be the highest id, the one that binding works
  // on.
  ctx.m_Messages.clear();
  ctx.SetText(7, L"seven");
  ctx.SetText(20000, L"$d1-$d1 $d2 $d12");
  ctx.BindPlaceholder(1, L"<$d1>");  // inserted text is not searched again
  // Each "$d1" is replaced, also the one in "$d12", where the 2 is left as plain text. "$d2" waits
  // for its own binding.
  EXPECT_EQ(ctx.GetText(20000), L"<$d1>-<$d1> $d2 <$d1>2");
  // Given a number, binding inserts the text of that message, here "seven" from id 7.
  ctx.BindPlaceholder(2, 7);
  ctx.BindPlaceholder(2, 99);  // a missing id changes nothing
  // An empty value leaves the text alone. Otherwise the "$d1" inserted earlier would be found and
  // the result would begin with "<>-<>".
  ctx.BindPlaceholder(1, L"");
  EXPECT_EQ(ctx.GetText(20000), L"<$d1>-<$d1> seven <$d1>2");
  ctx.SetText(20000, L"second");
  EXPECT_EQ(ctx.GetText(20000), L"<$d1>-<$d1> seven <$d1>2") << "the first text of an id stays";
  ctx.SetText(5, L"$d1");
  // Id 5 was added last, yet 20000 is still the highest id, so message 5 keeps its placeholder.
  ctx.BindPlaceholder(1, L"x");
  EXPECT_EQ(ctx.GetText(5), L"$d1") << "binding goes to the highest id";
}

TEST_F(AppContextTest, EachContextOwnsItsBrushesAndReloadsTheSettings) {
  // Counts are compared with this baseline, so GDI objects already alive do not matter.
  const std::size_t gdi = win::LiveGdiObjectCount();
  BoundarySettings stored;
  stored.m_polyline_width = 4.25;
  SaveSettingsStore(stored);
  {
    CAppContext ctx;
    EXPECT_EQ(CurrentAppContext, &ctx);
    EXPECT_EQ(win::LiveGdiObjectCount(), gdi + 2);
    LOGBRUSH lb;
    // GetObjectW returns the bytes it wrote, so the full size proves that the handle is live and
    // lb is filled.
    ASSERT_EQ(GetObjectW(LeftPaneBrush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(220, 231, 231));
    ASSERT_EQ(GetObjectW(RightPaneBrush, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(210, 221, 221));
    EXPECT_EQ(PlaneTolerance.equalPoint(), 0.001);
    EXPECT_EQ(PlaneTolerance.equalVector(), 0.001);
    ASSERT_TRUE(GlobalSettings);
    EXPECT_EQ(GlobalSettings->m_polyline_width, 4.25);
    EXPECT_FALSE(ctx.m_DialogRect);
    ctx.m_DialogRect = RECT{1, 2, 3, 4};
    // The 9 stays in the record after this context ends; the next context has to replace it with
    // the stored 4.25.
    GlobalSettings->m_polyline_width = 9;  // changed in memory, not saved
    EXPECT_NE(win::TakeTraces().find(L"\nNum Threads: "), std::wstring::npos);
  }
  EXPECT_EQ(CurrentAppContext, nullptr);
  EXPECT_EQ(LeftPaneBrush, nullptr);
  EXPECT_EQ(RightPaneBrush, nullptr);
  EXPECT_EQ(win::LiveGdiObjectCount(), gdi);
  ASSERT_TRUE(GlobalSettings) << "the record outlives the context";

  CAppContext next;
  EXPECT_FALSE(next.m_DialogRect);
  EXPECT_EQ(GlobalSettings->m_polyline_width, 4.25) << "reloaded from the file, not kept from memory";
}

TEST_F(AppContextTest, OverlappingContextsFreeOnlyTheirOwnBrushes) {
  const std::size_t gdi = win::LiveGdiObjectCount();
  auto first = std::make_unique<CAppContext>();
  {
    CAppContext second;
    // The second context has already taken over the globals, so the end of the first must not
    // reset the current pointer or delete brushes now in use.
    first.reset();
    EXPECT_EQ(CurrentAppContext, &second);
    LOGBRUSH lb;
    EXPECT_EQ(GetObjectW(LeftPaneBrush, sizeof lb, &lb), int(sizeof lb)) << "the live context's brush survives";
  }
  EXPECT_EQ(CurrentAppContext, nullptr);
  EXPECT_EQ(win::LiveGdiObjectCount(), gdi);
}

}  // namespace
