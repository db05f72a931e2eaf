// The four commands run through the host program on real drawings, as a user
// runs them: a script, the saved drawing, the pictures and the settings file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/hatch.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/dxf/dxf_in.h"
#include "support/host_program.h"
#include "support/model_space.h"

namespace fs = std::filesystem;

namespace {

// Runs the commands in the host program by script, then checks its printed text and reads the
// saved drawing back to count and measure what was built. Host() writes the script and starts the
// program, and Count() turns a drawing file into plain numbers. Files keep fixed names inside one
// folder per test, so several runs in one test share the settings file and replace each other's
// saved drawing. Most expected numbers come from the example floor plan, whose areas are known
// exactly.
const std::string HostPath = ORVELLE_BINARY_DIR "/bin/orvelle-host";
const fs::path Examples = fs::path(ORVELLE_TEST_DATA).parent_path().parent_path() / "examples";
const fs::path Corpus = ORVELLE_CORPUS;

using host_program::Quote;

// Plain numbers only, so they stay valid after the database they were read from is gone. The areas
// follow block order.
struct Drawing {
  std::size_t entities = 0, polylines = 0, hatches = 0;
  std::vector<double> polylineAreas;
};

Drawing Count(const fs::path& path) {
  Drawing d;
  DxfReport report;
  std::unique_ptr<AcDbDatabase> db = ReadDxfFile(path.string(), report);
  EXPECT_TRUE(db) << report.error;
  // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value, so
  // a failed read ends here with all counts zero.
  if (!db) return d;
  for (const AcDbObjectId& id : BlockEntityIds(db->modelSpaceId())) {
    // Counted before opening, so an entity that cannot be opened still adds to the total.
    ++d.entities;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* p = AcDbPolyline::cast(e)) {
      ++d.polylines;
      double area = 0;
      p->getArea(area);
      d.polylineAreas.push_back(area);
    }
    if (AcDbHatch::cast(e)) ++d.hatches;
    e->close();
  }
  return d;
}

class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("orvelle-e2e-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // The host program on the drawing with the script; saved to saved.dxf with
  // a picture end.png, the settings in the test's own file.
  host_program::Run Host(const fs::path& drawing, const std::string& script, const std::string& more = {}) {
    // A second call in the same test overwrites the script but finds the settings.bin of the
    // first, so settings carry over from run to run.
    host_program::Write(m_dir / "run.scr", script);
    const std::string arguments = "--script " + Quote((m_dir / "run.scr").string()) + " --save " +
                                  Quote(Saved().string()) + " --png " + Quote((m_dir / "end.png").string()) +
                                  " --settings " + Quote((m_dir / "settings.bin").string()) + " " + more + " " +
                                  Quote(drawing.string());
    // Relative paths of the script ("!png x.png") land in the test's folder.
    return host_program::RunProgram(HostPath, arguments, "", m_dir, m_dir);
  }
  fs::path Saved() const { return m_dir / "saved.dxf"; }

  fs::path m_dir;
};

// A macro rather than a function, so that a failure names the line of the test that used it. The
// text expression is evaluated again when the check fails.
#define EXPECT_HAS(text, part) \
  EXPECT_NE((text).find(part), std::string::npos) << "missing: " << (part) << "\nin:\n" << (text)

TEST_F(HostCommands, BuildAllCreatesTheBoundariesOfCorpusDrawingsAndSavesThem) {
  for (const char* name : {"forms.dxf", "1_polylines.dxf", "hatch_issues.dxf"}) {
    SCOPED_TRACE(name);
    const fs::path drawing = Corpus / name;
    // The skip leaves the whole test, not just this round of the loop.
    if (!fs::exists(drawing)) GTEST_SKIP() << "no corpus at " << Corpus;
    const Drawing before = Count(drawing);
    // The command, ALL as the selection, and an empty line that ends the selection prompt.
    const host_program::Run r = Host(drawing, "ORVL_ALL\nALL\n\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_HAS(r.out, "Select objects or [SEttings/ABout]:");
    const Drawing after = Count(Saved());
    EXPECT_GT(after.polylines, before.polylines);
    // Polylines account for the whole growth: going from 40 entities with 3 polylines to 45 with 8
    // passes, while a leftover helper entity would make the two differences unequal.
    EXPECT_EQ(after.entities - before.entities, after.polylines - before.polylines);
    EXPECT_TRUE(fs::exists(m_dir / "end.png"));
    EXPECT_TRUE(fs::exists(m_dir / "settings.bin"));
  }
}

TEST_F(HostCommands, TheExampleBuildsItsFiveAreas) {
  const host_program::Run r = Host(Examples / "floor_plan.dxf", host_program::Read(Examples / "build_all.scr"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Drawing after = Count(Saved());
  // Three rooms, the column and the bay window; the left room has the
  // column as an island, so it brings two outlines (grouped by default).
  EXPECT_EQ(after.polylines, 6u);
  const double pi = std::numbers::pi;
  std::vector<double> areas = after.polylineAreas;
  // Sorted, so the order in which the areas are built does not matter.
  std::sort(areas.begin(), areas.end());
  // In ascending order, about 9.82, 28.27, 28.27, 300, 325 and 375. The circle of radius 3 counts
  // twice, as an area and as the island's outline, and the left room counts with its full 15 x 25
  // because its outline ignores the island.
  const std::vector<double> expected = {pi * 2.5 * 2.5 / 2, pi * 9, pi * 9, 25.0 * 12, 25.0 * 13, 15.0 * 25};
  ASSERT_EQ(areas.size(), expected.size());
  for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], expected[i], 1e-6) << i;
}

TEST_F(HostCommands, TheAboutKeywordOpensTheAboutBoxAndThePromptGoesOn) {
  // The keyword is given in lower case, and ALL then answers the selection prompt that returns
  // after the box.
  const host_program::Run r = Host(Examples / "floor_plan.dxf", "ORVL_ALL\nabout\nALL\n\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_HAS(r.out, "[About Program] (task dialog)");
  EXPECT_HAS(r.out, "-> Close\nSelect objects or [SEttings/ABout]:ALL");
  EXPECT_EQ(Count(Saved()).polylines, 6u);
}

TEST_F(HostCommands, SettingsChangedFromTheSelectionPromptTakeEffectInTheSameRun) {
  const host_program::Run r = Host(Examples / "floor_plan.dxf",
                                   "ORVL_ALL\nSE\n!click Generate solid filled shape\n!tick 2\n!click APPLY\n"
                                   "!click CLOSE\nALL\n\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Drawing after = Count(Saved());
  // Five hatches against six polylines: the column's outline inside the left room is a hole of
  // that room's hatch, not an entity of its own.
  EXPECT_EQ(after.hatches, 5u);
  EXPECT_EQ(after.polylines, 0u);
}

TEST_F(HostCommands, PickShowsTheAreaUnderTheCursorAndCreatesEachPickedArea) {
  const host_program::Run r = Host(Examples / "floor_plan.dxf", host_program::Read(Examples / "pick.scr"));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_HAS(r.out, "Pick internal point:");
  // The left room around its column, then the column.
  std::vector<double> reported;
  const std::string key = "- Area: ";
  // The search resumes one character after the last hit, and stod stops at the first character
  // that is not part of the number.
  for (std::size_t at = r.out.find(key); at != std::string::npos; at = r.out.find(key, at + 1))
    reported.push_back(std::stod(r.out.substr(at + key.size())));
  const double pi = std::numbers::pi;
  ASSERT_EQ(reported.size(), 2u) << r.out;
  // The reported area is net of the island, 375 - 28.27 = 346.73, unlike the area of the saved
  // outline.
  EXPECT_NEAR(reported[0], 15.0 * 25 - pi * 9, 1e-5);
  EXPECT_NEAR(reported[1], pi * 9, 1e-5);
  EXPECT_HAS(r.out, "- Number of internal islands: 1");
  EXPECT_TRUE(fs::exists(m_dir / "pick-preview.png"));
  // The room's outline and its island's from the first pick, the column from the second.
  EXPECT_EQ(Count(Saved()).polylines, 3u);
}

TEST_F(HostCommands, PickOnAnExactBoundaryAndTwiceOnOneArea) {
  const host_program::Run r =
      Host(Examples / "floor_plan.dxf", "ORVL_PICK\nALL\n\n!hover 20,20\n15,20\n20,20\n21,21\n\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_HAS(r.out, "A closed boundary cannot be determined");
  // Matched letter for letter with the program's message, so the two must change together.
  EXPECT_HAS(r.out, "The given polyline was alredy created");
  // The point 15,20 on the boundary gives nothing, 20,20 creates one polyline, and 21,21 falls in
  // the same area and adds none.
  EXPECT_EQ(Count(Saved()).polylines, 1u);
}

TEST_F(HostCommands, TheMainDialogSelectsComputesAndBuildsOrPicks) {
  struct Case {
    const char* name;
    const char* script;
    std::size_t polylines;
  };
  // The counts are totals of the saved drawing. The cases that build nothing expect 0, so the
  // example holds no polylines of its own. Picking 3,3 gives 2, the left room and its island.
  const Case cases[] = {
      {"select, start, build all", "ORVL\n!click SELECT\nALL\n\n!click START!\n!click BUILD ALL\n!click EXIT\n", 6},
      {"objects selected before the command are taken at once",
       "!select ALL\nORVL\n!click START!\n!click BUILD ALL\n!click EXIT\n", 6},
      {"pick point after start", "ORVL\n!click SELECT\nALL\n\n!click START!\n!click PICK POINT\n3,3\n\n!click EXIT\n", 2},
      {"exit at once", "ORVL\n!click EXIT\n", 0},
      {"escape at the selection prompt reopens the dialog", "ORVL\n!click SELECT\n^C\n!click EXIT\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host_program::Run r = Host(Examples / "floor_plan.dxf", c.script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Count(Saved()).polylines, c.polylines) << r.out;
  }
}

TEST_F(HostCommands, ConfigExportsTheSettingsAndImportsThemBack) {
  const fs::path ini = m_dir / "exported.ini";
  host_program::Run r = Host(Examples / "floor_plan.dxf", "ORVL_CONFIG\nEX\n" + ini.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_TRUE(fs::exists(ini)) << r.out;
  const std::string text = host_program::Read(ini);
  // The 20 characters of the section name in brackets plus carriage return and line feed make 22.
  EXPECT_EQ(text.substr(0, 22), "[tolerance_settings]\r\n");
  // No line break follows the last entry.
  EXPECT_TRUE(text.ends_with("\r\nm_favorite_layer_name = Orvelle")) << text;

  // An import with another width, then a build: the polylines take it.
  host_program::Write(m_dir / "wide.ini", "[boundary_settings]\r\nm_polyline_width = 0.75\r\n");
  // The empty line stands where the export runs give a keyword, and leads to the import.
  r = Host(Examples / "floor_plan.dxf", "ORVL_CONFIG\n\n" + (m_dir / "wide.ini").string() + "\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const fs::path again = m_dir / "again.ini";
  // This run imports nothing itself, so the 0.75 it exports must have come through the settings
  // file the previous run left.
  r = Host(Examples / "floor_plan.dxf", "ORVL_CONFIG\nEXport\n" + again.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_HAS(host_program::Read(again), "m_polyline_width = 0.75\r\n");
}

}  // namespace
