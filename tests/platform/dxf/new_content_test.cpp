// What a command adds to a drawing (a closed polyline with bulges and a width,
// a solid hatch with two islands, a new layer, an anonymous group) is saved so
// that the referee reads what was written, with new handles above the
// drawing's handle seed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/db/block_table_record.h"
#include "platform/db/dictionary.h"
#include "platform/db/group.h"
#include "platform/db/hatch.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/dxf/document.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/values.h"
#include "referee.h"
#include "support/protocol_guard.h"

namespace fs = std::filesystem;

namespace {

// Adds a layer, a polyline, a hatch and a group to a drawing, saves it, and checks the file in
// three ways: its raw handles against the seed, the drawing as read back, and the referee's
// description. AddBoundaries builds the content and check does the rest, once for a corpus drawing
// and once for an empty database. The tables of vertices serve both as input and as the expected
// values, so an edit to them changes both sides together.
struct Vertex {
  double x, y, bulge;
};
// A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that starts at
// its vertex. 0.5 from (0,0) to (10,0) is an arc of about 106 degrees rising 2.5 off the chord;
// the negative -0.4 turns clockwise.
const Vertex kPolyline[] = {{0, 0, 0.5}, {10, 0, 0}, {10, 5, -0.4}, {0, 5, 0}};
// The outer loop must stay first, since index 0 is what gets written and checked as external. Two
// vertices with bulge 1 make two half circles: centre (6, 7.5), radius 2.
const std::vector<std::vector<Vertex>> kLoops = {
    {{0, 0, 0}, {20, 0, 0}, {20, 15, 0}, {0, 15, 0}},
    {{4, 7.5, 1}, {8, 7.5, 1}},  // a circle
    {{12, 5, 0}, {16, 5, 0}, {16, 10, 0}, {12, 10, 0}},
};

// Handles rather than ids are compared, because they also match across the reread database and the
// referee's text.
std::string Hex(AcDbObjectId id) { return FormatDxfHandle(id.handle().value()); }

// Adds the new content to a drawing; gives the ids of the polyline and the hatch.
void AddBoundaries(AcDbDatabase& db, AcDbObjectId& polyline, AcDbObjectId& hatch) {
  AcDbObjectId layer;
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(L"Boundaries");
    AcCmColor green;
    green.setColorIndex(3);
    rec->setColor(green);
    // Fills in the layer id that both entities need below.
    ASSERT_EQ(layers->add(layer, rec), Acad::eOk);
    rec->close();
    layers->close();
  }
  auto* pl = new AcDbPolyline;
  for (const Vertex& v : kPolyline) pl->addVertexAt(pl->numVerts(), {v.x, v.y}, v.bulge);
  pl->setClosed(true);
  pl->setConstantWidth(0.5);
  pl->setLayer(layer);
  auto* h = new AcDbHatch;
  h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  for (std::size_t k = 0; k < kLoops.size(); ++k) {
    std::vector<AcGePoint2d> pts;
    std::vector<double> bulges;
    for (const Vertex& v : kLoops[k]) {
      pts.emplace_back(v.x, v.y);
      bulges.push_back(v.bulge);
    }
    ASSERT_EQ(h->appendLoop(k == 0 ? AcDbHatch::kExternal : AcDbHatch::kDefault, pts, bulges), Acad::eOk);
  }
  h->setLayer(layer);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  // The ids are filled in here, so the group can take its members only after both appends.
  ms->appendAcDbEntity(polyline, pl);
  ms->appendAcDbEntity(hatch, h);
  pl->close();
  h->close();
  ms->close();
  // An anonymous group of the two, as the output step makes one.
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* group = new AcDbGroup;
  AcDbObjectId gid;
  // The dictionary entry needs a name, but check finds the group by its flag and members, not by
  // this name.
  ASSERT_EQ(groups->setAt(L"TmpGroupName", group, gid), Acad::eOk);
  groups->close();
  group->setAnonymous();
  group->append(polyline);
  group->append(hatch);
  group->close();
}

struct NewContent : ProtocolCheckedTest {
  fs::path dir;
  void SetUp() override {
    dir = fs::path(ORVELLE_BINARY_DIR) / ("dxf_new_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    ProtocolCheckedTest::TearDown();
  }
  void check(AcDbDatabase& db, const std::string& name, uint64_t seedBefore) {
    AcDbObjectId pl, hatch;
    AddBoundaries(db, pl, hatch);
    const std::string path = (dir / name).string();
    DxfReport report;
    ASSERT_TRUE(WriteDxfFile(db, path, report)) << report.error;
    EXPECT_TRUE(report.messages.empty()) << report.messages.front();
    // The seed is the next free handle, so a new handle may equal the old seed.
    EXPECT_GE(pl.handle().value(), seedBefore);
    EXPECT_GE(hatch.handle().value(), seedBefore);

    // Handles in the file: each once, all below the new seed.
    std::string bytes, error;
    ASSERT_TRUE(ReadWholeFile(path, bytes, error));
    DxfReport parsed;
    DxfDocument doc = DxfDocument::Parse(bytes, parsed);
    // A seed that cannot be parsed becomes 0, and then the comparison below fails for every
    // handle, as they are unsigned.
    const uint64_t seed = ParseDxfHandle(doc.header("$HANDSEED", 5).value_or("")).value_or(0);
    std::set<uint64_t> seen;
    for (const DxfRawRecord& r : doc.records) {
      // The header's variables sit in its SECTION record, where $HANDSEED also uses code 5; it
      // would be taken for a handle equal to the seed.
      if (r.type() == "SECTION") continue;
      // DIMSTYLE records carry their handle under 105 instead of 5.
      const std::size_t i = r.find(r.type() == "DIMSTYLE" ? 105 : 5);
      if (i == DxfRawRecord::npos) continue;
      const uint64_t h = ParseDxfHandle(r.value(i)).value_or(0);
      EXPECT_TRUE(seen.insert(h).second) << "handle " << r.value(i) << " twice";
      EXPECT_LT(h, seed) << r.type();
    }

    // Read again here: the group is anonymous and holds the two.
    DxfReport again;
    auto db2 = ReadDxfFile(path, again);
    ASSERT_TRUE(db2) << again.error;
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db2->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    AcDbDictionaryIterator* it = groups->newIterator();
    int anonymous = 0;
    for (; !it->done(); it->next()) {
      AcDbGroup* g = nullptr;
      if (acdbOpenObject(g, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
      AcDbObjectIdArray ids;
      g->allEntityIds(ids);
      // The size is tested before the indexing. Here the members must come back in the order they
      // were appended.
      if (g->isAnonymous() && ids.size() == 2 && Hex(ids[0]) == Hex(pl) && Hex(ids[1]) == Hex(hatch)) ++anonymous;
      g->close();
    }
    delete it;
    groups->close();
    EXPECT_EQ(anonymous, 1);

    // Placed after the checks that need no outside program, so those run without ezdxf too.
    if (!RefereeAvailable()) GTEST_SKIP() << "ezdxf is not installed";
    auto answers = RunReferee({"describe " + path + " " + Hex(pl) + " " + Hex(hatch)});
    const RefereeFile& a = answers.at(0);
    ASSERT_EQ(a.failure, "");
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
    std::vector<std::vector<std::string>> vertices, loops, loopVertices, groupsRead;
    bool sawLayer = false;
    // The first word of a line tells its kind, and the positions of the other words depend on it.
    for (const auto& l : a.lines) {
      if (l[0] == "entity") {
        EXPECT_EQ(l[3], "Boundaries");
      }
      if (l[0] == "closed") {
        EXPECT_EQ(l[1], "1");
        EXPECT_DOUBLE_EQ(std::stod(l[3]), 0.5);
      }
      if (l[0] == "vertex") vertices.push_back(l);
      if (l[0] == "solid") {
        EXPECT_EQ(l[1], "1");
      }
      if (l[0] == "loop") loops.push_back(l);
      if (l[0] == "loopvertex") loopVertices.push_back(l);
      if (l[0] == "group") groupsRead.push_back(l);
      if (l[0] == "layer" && l[1] == "Boundaries") sawLayer = true;
    }
    EXPECT_TRUE(sawLayer);
    ASSERT_EQ(vertices.size(), std::size(kPolyline));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so values such as -0.4 must
      // survive the trip through text almost exactly.
      EXPECT_DOUBLE_EQ(std::stod(vertices[i][1]), kPolyline[i].x);
      EXPECT_DOUBLE_EQ(std::stod(vertices[i][2]), kPolyline[i].y);
      EXPECT_DOUBLE_EQ(std::stod(vertices[i][5]), kPolyline[i].bulge);
    }
    ASSERT_EQ(loops.size(), kLoops.size());
    // The vertices of all loops arrive as one flat list, so v runs on across loops: with 4, 2 and
    // 4 vertices they start at 0, 4 and 6.
    std::size_t v = 0;
    for (std::size_t k = 0; k < kLoops.size(); ++k) {
      EXPECT_EQ(std::stoul(loops[k][2]), kLoops[k].size());
      // Only the lowest bit is compared, as the flag word may hold other bits.
      EXPECT_EQ(std::stoi(loops[k][1]) & 1, k == 0 ? 1 : 0);  // the outer loop is external
      for (const Vertex& want : kLoops[k]) {
        ASSERT_LT(v, loopVertices.size());
        EXPECT_DOUBLE_EQ(std::stod(loopVertices[v][1]), want.x);
        EXPECT_DOUBLE_EQ(std::stod(loopVertices[v][2]), want.y);
        EXPECT_DOUBLE_EQ(std::stod(loopVertices[v][3]), want.bulge);
        ++v;
      }
    }
    // The referee lists a group's members in an order of its own.
    int ours = 0;
    // Five words are the kind, one word not compared, the anonymous flag and two handles; the sets
    // make the order of the handles irrelevant.
    for (const auto& g : groupsRead)
      if (g.size() == 5 && g[2] == "1" && std::set<std::string>{g[3], g[4]} == std::set{Hex(pl), Hex(hatch)}) ++ours;
    EXPECT_EQ(ours, 1);
  }
};

TEST_F(NewContent, InACorpusDrawing) {
  const std::string f = std::string(ORVELLE_CORPUS) + "/forms.dxf";
  if (!fs::exists(f)) GTEST_SKIP() << "no corpus";
  DxfReport report;
  auto db = ReadDxfFile(f, report);
  ASSERT_TRUE(db) << report.error;
  // The seed is read before check runs, and so before the additions can raise it.
  check(*db, "forms.dxf", db->handseed().value());
}

TEST_F(NewContent, InANewDrawing) {
  AcDbDatabase db;
  // With 1 as the seed, the test asks only that the new handles are not zero.
  check(db, "new.dxf", 1);
}

}  // namespace
