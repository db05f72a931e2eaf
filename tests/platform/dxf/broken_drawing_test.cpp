// Broken drawings: each gives a clear error naming the line, or a reported
// omission with the rest read; none crashes, hangs or allocates without
// bound (the sanitizer build runs these too), and what was read is saved and
// read again the same.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/db/block_reference.h"
#include "platform/db/block_table_record.h"
#include "platform/db/open_object.h"
#include "platform/db/picture.h"
#include "platform/db/polyline.h"
#include "platform/dxf/canonical_dump.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/dxf/file_io.h"
#include "drawing_edits.h"
#include "support/protocol_guard.h"

namespace {

// An R2000 drawing with these records in its BLOCKS and ENTITIES sections.
std::string Drawing(const std::string& entities, const std::string& blocks = "") {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
         "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
const std::string kLine = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
std::string Line(const std::string& x) { return "0\nLINE\n8\n0\n10\n" + x + "\n20\n0\n11\n1\n21\n1\n"; }
std::string Block(const std::string& name, const std::string& content) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n" + content + "0\nENDBLK\n8\n0\n";
}
std::string Insert(const std::string& name) { return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n0\n20\n0\n30\n0\n"; }

// The model space entities of a drawing.
std::vector<AcDbObjectId> ModelSpace(AcDbDatabase& db) {
  std::vector<AcDbObjectId> out;
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    out.push_back(id);
  }
  delete it;
  ms->close();
  return out;
}

bool Says(const DxfReport& r, const std::string& what) {
  for (const auto& m : r.messages)
    if (m.find(what) != std::string::npos) return true;
  return false;
}

struct Broken : ProtocolCheckedTest {};

TEST_F(Broken, FilesThatCannotBeReadGiveTheLine) {
  std::string corpus, error;
  if (!ReadWholeFile(std::string(ORVELLE_CORPUS) + "/forms.dxf", corpus, error)) corpus = Drawing(kLine + kLine);
  // Cut in the middle of the ENTITIES section, after a whole pair.
  std::size_t cut = corpus.find("ENTITIES");
  for (int lines = 0; lines < 201; ++lines) cut = corpus.find('\n', cut) + 1;
  const std::string truncated = corpus.substr(0, cut);
  const std::string whole = Drawing(kLine);
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {truncated, "truncated"},
      {whole.substr(0, whole.size() - 4), "without its value"},  // an odd number of lines
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20", "without its value"},
      {std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\x00\x00", 10), "group code"},
      {"", "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    DxfReport report;
    EXPECT_EQ(ReadDxfText(c.text, report), nullptr);
    EXPECT_NE(report.error.find(c.says), std::string::npos) << report.error;
    if (!c.text.empty()) {
      EXPECT_EQ(report.error.rfind("line ", 0), 0u) << report.error;
    }
  }
}

TEST_F(Broken, BadEntitiesAreLeftOutAndReported) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
    std::size_t kept;  // model space entities afterwards
    // Read back in the same order: not so when the reader had to add a layer,
    // which the saved file has before the layer 0 it still leaves unsaid.
    bool sameOrder = true;
  };
  const Case cases[] = {
      {"not a number", Drawing(kLine + Line("abc")), "\"abc\" is not a finite number", 1},
      {"NaN", Drawing(Line("nan") + kLine), "is not a finite number", 1},
      {"1e400", Drawing(kLine + Line("1e400")), "is not a finite number", 1},
      {"vertex count 10^9",
       Drawing("0\nLWPOLYLINE\n8\n0\n90\n1000000000\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"), "", 1},
      {"boundary count 10^9",
       Drawing(kLine + "0\nHATCH\n8\n0\n100\nAcDbHatch\n2\nSOLID\n70\n1\n91\n1000000000\n92\n2\n72\n0\n73\n1\n93\n3\n"
                       "10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n97\n0\n"),
       "HATCH left out: boundary data", 1},
      {"edge count 10^9",
       Drawing("0\nHATCH\n8\n0\n100\nAcDbHatch\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n1000000000\n72\n1\n10\n0\n20\n0\n"
               "11\n1\n21\n0\n"),
       "HATCH left out", 0},
      {"table of 10^9 rows",
       Drawing("0\nACAD_TABLE\n8\n0\n100\nAcDbBlockReference\n2\nT\n10\n0\n20\n0\n100\nAcDbTable\n91\n1000000000\n"
               "92\n1000000000\n141\n2\n142\n3\n"),
       "", 1},
      {"undefined layer", Drawing("0\nLINE\n8\nNowhere\n10\n0\n20\n0\n11\n1\n21\n0\n"), "\"Nowhere\" is not defined", 1, false},
      {"undefined block", Drawing(Insert("Missing")), "its block \"Missing\" is not defined", 1},
      {"stray vertex", Drawing("0\nVERTEX\n8\n0\n10\n0\n20\n0\n" + kLine), "without the entity", 1},
      {"handle twice",
       Drawing("0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nLINE\n5\n2A\n8\n0\n10\n5\n20\n0\n11\n6\n21\n0\n"),
       "its handle is used twice", 2},
      {"array insert", Drawing(Insert("B") + "70\n3\n71\n2\n", Block("B", kLine)), "an array of 3 by 2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfReport report;
    auto db = ReadDxfText(c.text, report);
    ASSERT_TRUE(db) << report.error;
    if (*c.says) {
      EXPECT_TRUE(Says(report, c.says)) << (report.messages.empty() ? "" : report.messages.front());
    }
    for (const auto& m : report.messages) EXPECT_EQ(m.rfind("line ", 0), 0u) << m;
    EXPECT_EQ(ModelSpace(*db).size(), c.kept);
    // What was read is saved and read again the same (but for the handles of
    // what every drawing has and these files do not say).
    DxfReport w, again;
    auto db2 = ReadDxfText(WriteDxfText(*db, w), again);
    ASSERT_TRUE(db2) << again.error;
    if (c.sameOrder) {
      EXPECT_EQ(CanonicalDump(*db2, false), CanonicalDump(*db, false));
    }
  }
  // The vertex count sized nothing: the three vertices there are were read.
  DxfReport report;
  auto db = ReadDxfText(Drawing("0\nLWPOLYLINE\n8\n0\n90\n1000000000\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n"), report);
  ASSERT_TRUE(db);
  const auto ids = ModelSpace(*db);
  ASSERT_EQ(ids.size(), 1u);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pl->numVerts(), 3u);
  pl->close();
}

// A block that holds a reference to itself, directly or through another: the
// reference that closes the circle is kept as it stands and not drawn, so
// exploding and drawing the block end.
TEST_F(Broken, BlocksThatWouldContainThemselves) {
  const std::string text = Drawing(Insert("A") + Insert("Self"), Block("Self", kLine + Insert("Self")) +
                                                                     Block("A", kLine + Insert("B")) + Block("B", Insert("A")));
  DxfReport report;
  auto db = ReadDxfText(text, report);
  ASSERT_TRUE(db) << report.error;
  int circles = 0;
  for (const auto& m : report.messages) circles += m.find("would contain itself") != std::string::npos;
  // Self in itself, and B's reference to A, which is defined before it.
  EXPECT_EQ(circles, 2) << (report.messages.empty() ? "" : report.messages.front());
  const auto refs = ModelSpace(*db);
  ASSERT_EQ(refs.size(), 2u);
  for (AcDbObjectId id : refs) {
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
    AcDbVoidPtrArray parts;
    EXPECT_EQ(ref->explode(parts), Acad::eOk);
    EXPECT_FALSE(parts.empty());
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
    ref->close();
  }
  const std::string png = std::string(ORVELLE_BINARY_DIR) + "/self_insert_" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(SavePicture(db.get(), png, 64, 64));
  std::remove(png.c_str());
  // Saved and read again: the same, the circle cut in the same place.
  DxfReport w, again;
  auto db2 = ReadDxfText(WriteDxfText(*db, w), again);
  ASSERT_TRUE(db2);
  EXPECT_EQ(CanonicalDump(*db2, false), CanonicalDump(*db, false));
}

// Blocks without ENDBLK and tables without ENDTAB: what was read is saved in
// the order it was read, and a table ends where the next one begins (its rows
// had been taken into the next table, and blocks named by code 3 alone had
// been saved after the blocks that followed them).
TEST_F(Broken, MissingEndsKeepTheStructure) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const std::string layers =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nLAYER\n5\n2\n100\nAcDbSymbolTable\n70\n1\n"
      "0\nLAYER\n5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nL1\n70\n0\n62\n3\n"
      "0\nTABLE\n2\nLTYPE\n5\n5\n100\nAcDbSymbolTable\n70\n1\n"
      "0\nLTYPE\n5\n14\n100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord\n2\nDashed\n70\n0\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL1\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string l1 = "2\nL1\n70\n0\n62\n3\n";
  std::string badZero = layers;
  badZero.replace(badZero.find(l1), l1.size(), l1 + "0\nLAYER\n5\n11\n2\n0\n62\nx\n");
  const Case cases[] = {
      {"table without ENDTAB", layers, "the LAYER table has no ENDTAB"},
      // Layer 0's record is left out: the layer 0 made instead keeps its place.
      {"layer 0 left out", badZero, "LAYER (handle 11) left out"},
      {"block named by code 3", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n20\n\n3\no\n0\nBLOCK\n2\n*\n0\nENDSEC", "has no ENDBLK"},
      {"block named by code 3 before a plain one", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n10\n\n3\np\n0\nBLOCK\n2\nB\n0\nENDSEC",
       "has no ENDBLK"},
      {"block with two names", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*\n2\n\n0\nBLOCK\n2\n6\n0\nENDSEC", "has no ENDBLK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfReport report;
    auto db = ReadDxfText(c.text, report);
    ASSERT_TRUE(db) << report.error;
    EXPECT_TRUE(Says(report, c.says));
    DxfReport w, again;
    const std::string saved = WriteDxfText(*db, w);
    auto db2 = ReadDxfText(saved, again);
    ASSERT_TRUE(db2) << again.error;
    EXPECT_EQ(CanonicalDump(*db2, false), CanonicalDump(*db, false));
    // Saved again: the same records (the header's $HANDSEED aside, as what
    // the file leaves unsaid takes new handles on each reading).
    DxfReport w2;
    const std::string resaved = WriteDxfText(*db2, w2);
    auto afterHeader = [](const std::string& t) { return t.substr(t.find("ENDSEC")); };
    EXPECT_EQ(afterHeader(resaved), afterHeader(saved));
  }
  // The layer table kept its row; the line is on it, and nothing was added.
  DxfReport report;
  auto db = ReadDxfText(layers, report);
  ASSERT_TRUE(db);
  EXPECT_FALSE(Says(report, "is not defined"));
  EXPECT_FALSE(Says(report, "in the LAYER table"));
}

// An entity's owner is the 330 of its head: not a reactor, and not a 330 of
// some subclass (a record written without an owner handle had come back in
// the space a later 330 named).
TEST_F(Broken, TheOwnerIsTheHeadsOwnerHandle) {
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n50\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n330\n0\n100\nAcDbSymbolTable\n70\n2\n"
      "0\nBLOCK_RECORD\n5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Model_Space\n"
      "0\nBLOCK_RECORD\n5\n1B\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n*Paper_Space\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n40\n102\n{ACAD_REACTORS\n330\n1B\n102\n}\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n"
      "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
      "0\nLINE\n5\n41\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
      "100\nMyAppLink\n330\n1B\n"
      "0\nENDSEC\n0\nEOF\n";
  DxfReport report;
  auto db = ReadDxfText(text, report);
  ASSERT_TRUE(db) << report.error;
  EXPECT_EQ(ModelSpace(*db).size(), 2u);
  for (int save = 0; save < 2; ++save) {
    OpenEveryObjectForWrite(*db);
    DxfReport w, again;
    db = ReadDxfText(WriteDxfText(*db, w), again);
    ASSERT_TRUE(db) << again.error;
    EXPECT_EQ(ModelSpace(*db).size(), 2u) << save;
  }
}

// Dictionary entries naming one object: the first holds it, the others are
// reported and not read (the object had been listed by two dictionaries,
// owned by the last, and a drawing read back listed its entries otherwise).
TEST_F(Broken, AnObjectIsHeldByOneEntry) {
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n50\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nA\n350\nD\n3\nB\n350\nE\n"
      "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n3\nX\n350\nF\n"
      "0\nDICTIONARY\n5\nE\n330\nC\n100\nAcDbDictionary\n3\nY\n350\nF\n3\nZ\n350\nF\n"
      "0\nXRECORD\n5\nF\n330\nD\n100\nAcDbXrecord\n1\nkept\n"
      "0\nENDSEC\n0\nEOF\n";
  DxfReport report;
  auto db = ReadDxfText(text, report);
  ASSERT_TRUE(db) << report.error;
  EXPECT_TRUE(Says(report, "the entry \"Y\" names an object another entry holds"));
  EXPECT_TRUE(Says(report, "the entry \"Z\" names an object another entry holds"));
  const std::string dump = CanonicalDump(*db, false);
  EXPECT_NE(dump.find("entry \"X\""), std::string::npos) << dump;
  std::size_t listed = 0;
  for (std::size_t at = dump.find("# AcDbObject"); at != std::string::npos; at = dump.find("# AcDbObject", at + 1))
    ++listed;
  EXPECT_EQ(listed, 1u) << dump;
  // Saved as read, then with every object opened for write.
  for (int save = 0; save < 2; ++save) {
    if (save == 1) {
      OpenEveryObjectForWrite(*db);
    }
    DxfReport w, again;
    const std::string saved = WriteDxfText(*db, w);
    std::size_t xrecords = 0;
    for (std::size_t at = saved.find("\nXRECORD\n"); at != std::string::npos; at = saved.find("\nXRECORD\n", at + 1))
      ++xrecords;
    EXPECT_EQ(xrecords, 1u) << save;
    db = ReadDxfText(saved, again);
    ASSERT_TRUE(db) << again.error;
    EXPECT_EQ(CanonicalDump(*db, false), dump) << save;
  }
}

// The CLASSES section names the class of a proxy entity wherever the section
// stands: here after the block that holds one (read first, the entity had
// another class than when it was saved into the ENTITIES section and read
// again).
TEST_F(Broken, ClassesNameProxiesWhereverTheyStand) {
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n2\n*Paper_Space\n70\n0\n"
      "10\n0\n20\n0\n30\n0\n3\n*Paper_Space\n"
      "0\nTHING\n5\n30\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbSomethingElse\n1\nx\n"
      "0\nENDBLK\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n"
      "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nTHING\n2\nAcDbThing\n3\nSomeApp\n90\n0\n280\n0\n281\n1\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  DxfReport report;
  auto db = ReadDxfText(text, report);
  ASSERT_TRUE(db) << report.error;
  const std::string dump = CanonicalDump(*db, false);
  EXPECT_NE(dump.find("AcDbThing"), std::string::npos) << dump;
  DxfReport w, again;
  auto db2 = ReadDxfText(WriteDxfText(*db, w), again);
  ASSERT_TRUE(db2) << again.error;
  EXPECT_EQ(CanonicalDump(*db2, false), dump);
}

// Long chains of nested blocks are read, written and drawn without deep recursion.
TEST_F(Broken, DeeplyNestedBlocks) {
  std::string blocks;
  const int depth = 3000;
  for (int i = 0; i < depth; ++i)
    blocks += Block("N" + std::to_string(i), i + 1 < depth ? Insert("N" + std::to_string(i + 1)) : kLine);
  DxfReport report;
  auto db = ReadDxfText(Drawing(Insert("N0"), blocks), report);
  ASSERT_TRUE(db) << report.error;
  EXPECT_TRUE(report.messages.empty()) << report.messages.front();
  DxfReport w;
  EXPECT_FALSE(WriteDxfText(*db, w).empty());
  const std::string png = std::string(ORVELLE_BINARY_DIR) + "/deep_" + std::to_string(getpid()) + ".png";
  EXPECT_TRUE(SavePicture(db.get(), png, 32, 32));
  std::remove(png.c_str());
}

}  // namespace
