// Drawings through the database: the corpus read, saved and read again, and
// checked by an outside referee (ezdxf); changed and new objects written so
// that the referee reads what was written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <set>

#include "platform/db/block_table.h"
#include "platform/db/block_table_record.h"
#include "platform/db/entity.h"
#include "platform/db/hatch.h"
#include "platform/db/open_object.h"
#include "platform/db/proxy_entity.h"
#include "platform/db/spline.h"
#include "platform/dxf/canonical_dump.h"
#include "platform/dxf/document.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/writer.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/nurb_curve2d.h"
#include "drawing_edits.h"
#include "referee.h"
#include "support/protocol_guard.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ORVELLE_CORPUS, ec))
    if (e.path().extension() == ".dxf") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Slurp(const std::string& path) {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
  return bytes;
}

std::vector<DxfRawRecord> Records(std::string_view text) {
  DxfReport report;
  return DxfDocument::Parse(text, report).records;
}

// Whether every record of a appears in b, in the same order; the header,
// whose handle seed follows what was added, aside.
bool KeptInOrder(const std::vector<DxfRawRecord>& a, const std::vector<DxfRawRecord>& b, std::string* missing) {
  std::size_t j = 0;
  for (const DxfRawRecord& r : a) {
    if (r.type() == "SECTION" && r.find(9) != DxfRawRecord::npos) continue;
    while (j < b.size() && !(b[j] == r)) ++j;
    if (j == b.size()) {
      *missing = std::string(r.type()) + " at line " + std::to_string(r.firstLine());
      return false;
    }
    ++j;
  }
  return true;
}

// Where two texts part: the first line that differs, for a failure message
// that does not print whole drawings.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0, line = 1;
  while (i < a.size() && i < b.size() && a[i] == b[i]) line += a[i++] == '\n';
  auto lineAt = [](const std::string& s, std::size_t at) {
    const std::size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t begin = from == std::string::npos ? 0 : from + 1;
    return s.substr(begin, std::min<std::size_t>(s.find('\n', begin) - begin, 80));
  };
  if (i == a.size() && i == b.size()) return "the same";
  return "line " + std::to_string(line) + ": \"" + lineAt(a, i) + "\" against \"" + lineAt(b, i) + "\"";
}

bool LeftSomethingOut(const DxfReport& report) {
  for (const auto& m : report.messages)
    if (m.find("left out") != std::string::npos) return true;
  return false;
}

// Every entity of model space, open for write.
void ForEachModelSpaceEntity(AcDbDatabase& db, const std::function<void(AcDbEntity&)>& fn) {
  ChangeEntities<AcDbEntity>(db.modelSpaceId(), fn);
}

struct DxfDrawingIo : ProtocolCheckedTest {
  fs::path dir;
  void SetUp() override {
    dir = fs::path(ORVELLE_BINARY_DIR) / ("dxf_io_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    ProtocolCheckedTest::TearDown();
  }
  std::string save(AcDbDatabase& db, const std::string& name) {
    DxfReport report;
    const std::string path = (dir / name).string();
    EXPECT_TRUE(WriteDxfFile(db, path, report)) << report.error;
    return path;
  }
};

// Read, saved unchanged, saved with every object opened for write, read
// again: the same bytes (what the reader had to add aside), the same
// drawing, and the referee reads the saved file as the original.
TEST_F(DxfDrawingIo, CorpusSurvivesReadAndSave) {
  auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  std::vector<std::string> commands;
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    const std::string bytes = Slurp(f);
    DxfReport report;
    auto db = ReadDxfText(bytes, report);
    ASSERT_TRUE(db) << report.error;
    EXPECT_FALSE(LeftSomethingOut(report));

    DxfReport wr;
    const std::string saved = WriteDxfText(*db, wr);
    ASSERT_TRUE(wr.ok()) << wr.error;
    if (report.messages.empty()) {
      EXPECT_TRUE(saved == bytes) << FirstDifference(saved, bytes);
    }
    std::string missing;
    EXPECT_TRUE(KeptInOrder(Records(bytes), Records(saved), &missing)) << missing;

    // Opened for write, nothing changed: written anew, still the same.
    OpenEveryObjectForWrite(*db);
    const std::string touched = WriteDxfText(*db, wr);
    EXPECT_TRUE(touched == saved) << FirstDifference(touched, saved);

    DxfReport again;
    auto db2 = ReadDxfText(saved, again);
    ASSERT_TRUE(db2) << again.error;
    EXPECT_EQ(CanonicalDump(*db2), CanonicalDump(*db));

    const std::string path = (dir / fs::path(f).filename()).string();
    ASSERT_TRUE(SaveFileAtomically(path, saved, wr.error));
    commands.push_back("count " + f);
    commands.push_back("count " + path);
  }
  if (!RefereeAvailable()) GTEST_SKIP() << "ezdxf is not installed";
  auto answers = RunReferee(commands);
  for (std::size_t i = 0; i + 1 < answers.size(); i += 2) {
    SCOPED_TRACE(commands[i + 1]);
    const RefereeFile& original = answers[i];
    const RefereeFile& saved = answers[i + 1];
    EXPECT_EQ(saved.failure, "");
    EXPECT_TRUE(saved.errors.empty()) << saved.errors.front();
    EXPECT_EQ(saved.counts, original.counts);
  }
}

// Every entity of model space changed (moved, turned, recoloured) and saved:
// the referee, turning the original the same way itself, finds each entity
// where it finds the saved one; and reading the saved file gives the changed
// drawing.
TEST_F(DxfDrawingIo, ChangedEntitiesAreWrittenAsChanged) {
  auto files = CorpusFiles();
  files.push_back(std::string(ORVELLE_TEST_DATA) + "/dxf/tilted.dxf");
  if (files.size() < 2) GTEST_SKIP() << "no corpus";
  // A turn about a skew axis and a move: every object coordinate system changes.
  const AcGeMatrix3d m = AcGeMatrix3d::translation(AcGeVector3d(12.5, -7.25, 3.0)) *
                         AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 2, 3).normal());
  std::vector<std::string> commands;
  std::vector<std::set<std::string>> proxies;
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    DxfReport report;
    auto db = ReadDxfFile(f, report);
    ASSERT_TRUE(db) << report.error;
    std::set<std::string> kept;
    ForEachModelSpaceEntity(*db, [&](AcDbEntity& e) {
      char h[20];
      std::snprintf(h, sizeof h, "%llX", static_cast<unsigned long long>(e.objectId().handle().value()));
      if (AcDbProxyEntity::cast(&e)) {
        kept.insert(h);  // kept as read: not moved in the file
        return;
      }
      EXPECT_EQ(e.transformBy(m), Acad::eOk) << e.isA()->name() << " " << h;
      e.setColorIndex(3);
    });
    proxies.push_back(kept);
    const std::string path = save(*db, "moved_" + fs::path(f).filename().string());
    DxfReport again;
    auto db2 = ReadDxfFile(path, again);
    ASSERT_TRUE(db2) << again.error;
    EXPECT_EQ(CanonicalDump(*db2), CanonicalDump(*db));
    std::string words;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        char v[32];
        std::snprintf(v, sizeof v, " %.17g", m.entry[c][r]);
        words += v;
      }
    commands.push_back("pointsmoved " + f + words);
    commands.push_back("points " + path);
  }
  if (!RefereeAvailable()) GTEST_SKIP() << "ezdxf is not installed";
  auto answers = RunReferee(commands);
  for (std::size_t i = 0; i + 1 < answers.size(); i += 2) {
    SCOPED_TRACE(commands[i + 1]);
    EXPECT_EQ(answers[i + 1].failure, "");
    EXPECT_TRUE(answers[i + 1].errors.empty()) << answers[i + 1].errors.front();
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& l : answers[i].lines)
      if (l[0] == "points") expected[l[1]] = l;
    int compared = 0;
    for (const auto& l : answers[i + 1].lines) {
      if (l[0] != "points" || proxies[i / 2].count(l[1])) continue;
      auto e = expected.find(l[1]);
      ASSERT_NE(e, expected.end()) << "entity " << l[1];
      ASSERT_EQ(l.size(), e->second.size()) << "entity " << l[1];
      for (std::size_t k = 2; k < l.size(); ++k) {
        const double a = std::stod(l[k]), b = std::stod(e->second[k]);
        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << "entity " << l[1] << " value " << k - 2;
      }
      ++compared;
    }
    EXPECT_GT(compared, 0);
  }
}

// The NURBS data of a spline as the referee's "spline" line has them: name,
// degree, knots, weights (none when not rational), control points.
std::vector<double> SplineWords(int degree, const std::vector<double>& knots, const std::vector<double>& weights,
                                const std::vector<double>& coords) {
  std::vector<double> w{static_cast<double>(degree), -1};
  w.insert(w.end(), knots.begin(), knots.end());
  w.push_back(-2);
  w.insert(w.end(), weights.begin(), weights.end());
  w.push_back(-3);
  w.insert(w.end(), coords.begin(), coords.end());
  return w;
}

// Splines of every block, and spline edges of hatches, by the referee's names.
std::map<std::string, std::vector<double>> SplinesOf(AcDbDatabase& db) {
  std::map<std::string, std::vector<double>> out;
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableIterator* blocks = nullptr;
  table->newIterator(blocks);
  for (; !blocks->done(); blocks->step()) {
    AcDbBlockTableRecord* btr = nullptr;
    if (blocks->getRecord(btr, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    btr->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      char h[20];
      std::snprintf(h, sizeof h, "%llX", static_cast<unsigned long long>(e->objectId().handle().value()));
      if (auto* s = AcDbSpline::cast(e)) {
        int degree;
        bool rational, closed, periodic;
        std::vector<AcGePoint3d> ctrl;
        std::vector<double> knots, weights, coords;
        double ct, kt;
        s->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ct, kt);
        for (const auto& p : ctrl) coords.insert(coords.end(), {p.x, p.y, p.z});
        out[h] = SplineWords(degree, knots, weights, coords);
      } else if (auto* hatch = AcDbHatch::cast(e)) {
        for (int i = 0; i < hatch->numLoops(); ++i) {
          int type;
          std::vector<const AcGeCurve2d*> edges;
          std::vector<int> kinds;
          if (hatch->getLoopAt(i, type, edges, kinds) != Acad::eOk) continue;
          for (std::size_t j = 0; j < edges.size(); ++j) {
            if (kinds[j] != AcDbHatch::kSpline) continue;
            const auto* c = static_cast<const AcGeNurbCurve2d*>(edges[j]);
            std::vector<double> knots, coords;
            for (int k = 0; k < c->numKnots(); ++k) knots.push_back(c->knotAt(k));
            for (const auto& p : c->controlPoints()) coords.insert(coords.end(), {p.x, p.y});
            out[std::string(h) + "/" + std::to_string(i) + "/" + std::to_string(j)] =
                SplineWords(c->degree(), knots, c->weights(), coords);
          }
        }
      }
      e->close();
    }
    delete it;
    btr->close();
  }
  delete blocks;
  table->close();
  return out;
}

// Splines are read as NURBS curves with the file's degree, knots, weights and
// control points, as the referee reads them: the corpus' spline and hatch
// spline edges, and a rational spline and edge of our own.
TEST_F(DxfDrawingIo, SplinesHoldTheirNurbsData) {
  const std::string own =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nSPLINE\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n70\n12\n71\n2\n72\n6\n73\n3\n"
      "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n10\n1\n20\n0\n30\n0.5\n41\n1\n10\n1\n20\n1\n30\n0.5\n41\n0.7071067811865476\n"
      "10\n0\n20\n1\n30\n0.5\n41\n1\n"
      "0\nHATCH\n5\n41\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n2\nSOLID\n"
      "70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n72\n4\n94\n2\n73\n1\n74\n0\n95\n6\n96\n3\n40\n0\n40\n0\n40\n0\n40\n2\n40\n2\n40\n2\n"
      "10\n1\n20\n0\n42\n1\n10\n1\n20\n1\n42\n0.5\n10\n0\n20\n1\n42\n1\n72\n1\n10\n0\n20\n1\n11\n1\n21\n0\n"
      "97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string ownPath = (dir / "rational_splines.dxf").string();
  std::string error;
  ASSERT_TRUE(SaveFileAtomically(ownPath, own, error)) << error;
  auto candidates = CorpusFiles();
  candidates.push_back(ownPath);
  std::vector<std::string> files, commands;
  std::vector<std::map<std::string, std::vector<double>>> ours;
  for (const auto& f : candidates) {
    SCOPED_TRACE(f);
    DxfReport report;
    auto db = ReadDxfFile(f, report);
    ASSERT_TRUE(db) << report.error;
    auto splines = SplinesOf(*db);
    if (splines.empty() && f != ownPath) continue;
    files.push_back(f);
    ours.push_back(std::move(splines));
    commands.push_back("splines " + f);
  }
  EXPECT_EQ(ours.back().size(), 2u);
  if (!RefereeAvailable()) GTEST_SKIP() << "ezdxf is not installed";
  const auto answers = RunReferee(commands);
  ASSERT_EQ(answers.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    std::map<std::string, std::vector<double>> theirs;
    for (const auto& l : answers[i].lines) {
      if (l[0] != "spline") continue;
      std::vector<double> w;
      for (std::size_t k = 2; k < l.size(); ++k)
        w.push_back(l[k] == "knots" ? -1 : l[k] == "weights" ? -2 : l[k] == "points" ? -3 : std::stod(l[k]));
      theirs[l[1]] = w;
    }
    ASSERT_EQ(ours[i].size(), theirs.size());
    for (const auto& [name, w] : theirs) {
      auto o = ours[i].find(name);
      ASSERT_NE(o, ours[i].end()) << name;
      ASSERT_EQ(o->second.size(), w.size()) << name;
      for (std::size_t k = 0; k < w.size(); ++k) EXPECT_EQ(o->second[k], w[k]) << name << " word " << k;
    }
  }
}

}  // namespace
