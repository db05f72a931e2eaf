// Every drawing of the corpus: all model-space objects collected, computed and
// drawn (as polylines, then as hatches), saved, and read back by ezdxf, whose
// audit must find nothing wrong. The figures of each run are written to
// corpus_figures.txt in the build folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "run_fixture.h"

namespace {

namespace fs = std::filesystem;

// Builds the boundaries of one drawing per test parameter twice in the same database, with
// polylines and then with hatches, and lets a Python script judge the saved file. Referee returns
// whatever that script prints, or a text starting with "failure" when no pipe opens, so the test
// needs only the first word and the counts after it. The drawing read must be the working database
// during the runs, because the fixture's helpers work on that one.
std::string Referee(const fs::path& file) {
  const fs::path script = fs::path(__FILE__).parent_path() / "ezdxf_check.py";
  // The script's error output joins the same text, so a Python traceback appears in the failed
  // assertion.
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "failure no python";
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

class CorpusTest : public RunTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusTest, RunsWithoutErrorAndSavesACleanDrawing) {
  const fs::path source = fs::path(ORVELLE_CORPUS) / GetParam();
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus at " << source;
  DxfReport report;
  std::unique_ptr<AcDbDatabase> db = ReadDxfFile(source.string(), report);
  ASSERT_TRUE(db) << report.error;
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  // Taken once, before the first run, so the polylines that run adds are not input to the second.
  const std::vector<AcDbObjectId> objects = ModelSpace();

  const RunOutcome polylines = Run(objects);
  m_settings.m_output_kind = OutputKindSolidHatch;
  const RunOutcome hatches = Run(objects);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(polylines.loops, hatches.loops);

  const fs::path saved = m_dir / ("out_" + GetParam());
  ASSERT_TRUE(WriteDxfFile(*db, saved.string(), report)) << report.error;
  std::istringstream answer(Referee(saved));
  std::string word;
  answer >> word;
  ASSERT_EQ(word, "ok") << answer.str();
  std::size_t errors = 0, lwpolylines = 0, hatchCount = 0, groups = 0;
  // An answer "ok 0 12 5 3" gives 0 errors, 12 polylines, 5 hatches and 3 groups.
  answer >> errors >> lwpolylines >> hatchCount >> groups;
  EXPECT_EQ(errors, 0u);
  // At least, not equal: the source drawing may hold polylines of its own.
  EXPECT_GE(lwpolylines, polylines.created.size());
  EXPECT_GE(hatchCount, hatches.created.size());

  std::ofstream figures(std::string(ORVELLE_BINARY_DIR) + "/corpus_figures.txt", std::ios::app);
  figures << GetParam() << " objects " << objects.size() << " curves " << polylines.curves << " loops "
          << polylines.loops << " islands " << polylines.islands << " polylines " << polylines.created.size()
          << " hatches " << hatches.created.size() << " compute_ms " << polylines.computeSeconds * 1000 << "\n";
  // The fixture's database goes back first, so the host services do not point at a freed one.
  acdbHostApplicationServices()->setWorkingDatabase(&m_db);
  db.reset();
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest,
                         ::testing::Values("1_polylines.dxf", "2_polylines.dxf", "6_closed_loop_with_arcs.dxf",
                                           "clockwise_arcs_hatch.dxf", "forms.dxf", "hatch_issues.dxf",
                                           "hatches_1.dxf", "hatches_2.dxf"),
                         [](const auto& info) {
                           // Test names allow only letters, digits and underscores: "forms.dxf"
                           // becomes "forms".
                           std::string name = info.param.substr(0, info.param.find('.'));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
