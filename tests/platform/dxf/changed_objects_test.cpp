// Objects a command changes are written anew, and keep what the database does
// not model; text in code pages; R12 drawings.

#include <gtest/gtest.h>

#include "platform/db/block_table.h"
#include "platform/db/block_table_record.h"
#include "platform/db/hatch.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/spline.h"
#include "platform/dxf/canonical_dump.h"
#include "platform/dxf/document.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/ge/curve2d.h"
#include "platform/ge/matrix3d.h"
#include "drawing_edits.h"

#include <cmath>
#include <cstdio>
#include <random>
#include "support/protocol_guard.h"

namespace {

// The records of a text of the given type, in order.
std::vector<DxfRawRecord> RecordsOf(const std::string& text, std::string_view type) {
  DxfReport r;
  std::vector<DxfRawRecord> out;
  for (auto& rec : DxfDocument::Parse(text, r).records)
    if (rec.type() == type) out.push_back(rec);
  return out;
}

std::string Pairs(const DxfRawRecord& r) {
  std::string s;
  for (auto p : r) s += std::to_string(p.code) + "=" + std::string(p.value) + " ";
  return s;
}

// Every entity of a block of type T, open for write.
template <class T, class F>
void Change(AcDbObjectId block, F fn) {
  ASSERT_TRUE(ChangeEntities<T>(block, fn));
}

AcDbObjectId PaperSpaceOf(AcDbDatabase& db) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db.getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
    table->getAt(ACDB_PAPER_SPACE, id);
    table->close();
  }
  return id;
}

const std::string kR2000 =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n30\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
    "  0\nLAYER\n  5\n10\n102\n{ACAD_XDICTIONARY\n360\n20\n102\n}\n330\n2\n100\nAcDbSymbolTableRecord\n"
    "100\nAcDbLayerTableRecord\n  2\nWalls\n 70\n0\n 62\n1\n  6\nDashed\n370\n-3\n390\nF\n1001\nMyApp\n1000\nkeep\n"
    "  0\nENDTAB\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
    "  0\nBLOCK_RECORD\n  5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*Model_Space\n"
    "  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n21\n102\n{MyApp\n  1\nopaque\n102\n}\n330\n1F\n100\nAcDbEntity\n  8\nWalls\n  6\nDashed\n"
    " 48\n2.5\n100\nAcDbLine\n 39\n0.75\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n4.0\n 21\n6.0\n 31\n0.0\n"
    "100\nMyAppLineData\n 90\n7\n1001\nMyApp\n1040\n3.25\n"
    "  0\nENDSEC\n  0\nEOF\n";

struct ChangedObjects : ProtocolCheckedTest {};

// A layer locked and a line moved: their records keep every pair the
// database does not model, where it stood.
TEST_F(ChangedObjects, KeepWhatIsNotModelled) {
  DxfReport report;
  auto db = ReadDxfText(kR2000, report);
  ASSERT_TRUE(db) << report.error;
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* walls = nullptr;
    ASSERT_EQ(layers->getAt(L"Walls", walls, AcDb::kForWrite), Acad::eOk);
    walls->setIsLocked(true);
    walls->close();
    layers->close();
  }
  Change<AcDbLine>(db->modelSpaceId(),
                   [](AcDbLine& l) { l.transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))); });
  DxfReport w;
  const std::string out = WriteDxfText(*db, w);
  const auto layers = RecordsOf(out, "LAYER"), lines = RecordsOf(out, "LINE");
  ASSERT_EQ(layers.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Pairs(layers[0]),
            "0=LAYER 5=10 102={ACAD_XDICTIONARY 360=20 102=} 330=2 100=AcDbSymbolTableRecord "
            "100=AcDbLayerTableRecord 2=Walls 70=4 62=1 6=Dashed 370=-3 390=F 1001=MyApp 1000=keep ");
  EXPECT_EQ(Pairs(lines[0]),
            "0=LINE 5=21 102={MyApp 1=opaque 102=} 330=1F 100=AcDbEntity 8=Walls 6=Dashed 48=2.5 "
            "100=AcDbLine 10=11.0 20=2.0 30=0.0 11=14.0 21=6.0 31=0.0 39=0.75 100=MyAppLineData 90=7 "
            "1001=MyApp 1040=3.25 ");
}

// A drawing in code page 1251: its text reads as Cyrillic, is written back in
// its bytes, and new names go out in that code page too; what the code page
// cannot hold goes as a \U+ escape.
TEST_F(ChangedObjects, TextInTheDrawingsCodePage) {
  const std::string cp1251 =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nANSI_1251\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n\xD1\xEB\xEE\xE9\n70\n0\n62\n7\n6\nCONTINUOUS\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n\xD1\xEB\xEE\xE9\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
  DxfReport report;
  auto db = ReadDxfText(cp1251, report);
  ASSERT_TRUE(db) << report.error;
  DxfReport w;
  EXPECT_EQ(WriteDxfText(*db, w), cp1251);
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    EXPECT_TRUE(layers->has(L"\u0421\u043b\u043e\u0439"));  // "Слой"
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(L"\u041a\u043e\u043d\u0442\u0443\u0440 \u03a9");  // "Контур Ω": there is no Ω in 1251
    AcDbObjectId id;
    ASSERT_EQ(layers->add(id, rec), Acad::eOk);
    rec->close();
    layers->close();
  }
  const std::string out = WriteDxfText(*db, w);
  EXPECT_NE(out.find("\n\xCA\xEE\xED\xF2\xF3\xF0 \\U+03A9\n"), std::string::npos);
  DxfReport again;
  auto db2 = ReadDxfText(out, again);
  ASSERT_TRUE(db2);
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db2->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(layers->has(L"\u041a\u043e\u043d\u0442\u0443\u0440 \u03a9"));
  layers->close();
}

// An R12 drawing: read and written back as it came; a new lightweight
// polyline goes out as the POLYLINE R12 knows, and a hatch, which R12 has no
// record for, is reported and left out.
TEST_F(ChangedObjects, R12DrawingsKeepTheirForm) {
  const std::string r12 =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
      "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n5.0\n 21\n5.0\n"
      "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n1\n  0\nVERTEX\n  8\n0\n 10\n0.0\n 20\n0.0\n 42\n0.5\n"
      "  0\nVERTEX\n  8\n0\n 10\n3.0\n 20\n0.0\n  0\nVERTEX\n  8\n0\n 10\n3.0\n 20\n2.0\n  0\nSEQEND\n  8\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  DxfReport report;
  auto db = ReadDxfText(r12, report);
  ASSERT_TRUE(db) << report.error;
  EXPECT_TRUE(report.messages.empty()) << report.messages.front();
  DxfReport w;
  EXPECT_EQ(WriteDxfText(*db, w), r12);

  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, {10, 0}, 1.0);
  pl->addVertexAt(1, {12, 0}, 1.0);
  pl->setClosed(true);
  auto* hatch = new AcDbHatch;
  hatch->appendLoop(AcDbHatch::kExternal, {{0, 0}, {1, 0}, {1, 1}}, {});
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ms->appendAcDbEntity(pl);
  ms->appendAcDbEntity(hatch);
  pl->close();
  hatch->close();
  ms->close();
  DxfReport w2;
  const std::string out = WriteDxfText(*db, w2);
  EXPECT_EQ(out.find("LWPOLYLINE"), std::string::npos);
  EXPECT_EQ(out.find("HATCH"), std::string::npos);
  EXPECT_EQ(out.find("AcDb"), std::string::npos);  // no subclass markers in R12
  ASSERT_EQ(w2.messages.size(), 1u);
  EXPECT_NE(w2.messages[0].find("HATCH entities cannot be kept in an R12 drawing"), std::string::npos);
  EXPECT_EQ(RecordsOf(out, "POLYLINE").size(), 2u);
  DxfReport again;
  auto db2 = ReadDxfText(out, again);
  ASSERT_TRUE(db2) << again.error;
  int circles = 0;
  Change<AcDb2dPolyline>(db2->modelSpaceId(), [&](AcDb2dPolyline& p) {
    AcGePoint2d q;
    double b = 0, sw = 0, ew = 0;
    if (p.numVerts() == 2 && p.isClosed() && p.vertexAt(0, q, b, sw, ew) == Acad::eOk && q.x == 10 && b == 1.0)
      ++circles;
  });
  EXPECT_EQ(circles, 1);

  // A record R12 has no form for, read from the file and written anew (every
  // entity opened for write): it goes back as it stood, not left out.
  std::string withSpline = r12;
  withSpline.insert(withSpline.rfind("  0\nENDSEC"),
                    "  0\nSPLINE\n  8\n0\n 70\n8\n 71\n1\n 72\n4\n 73\n2\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n"
                    " 10\n0\n 20\n0\n 10\n1\n 20\n1\n");
  DxfReport read, written, reread;
  auto db3 = ReadDxfText(withSpline, read);
  ASSERT_TRUE(db3) << read.error;
  Change<AcDbEntity>(db3->modelSpaceId(),
                     [](AcDbEntity& e) { e.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 2, 0))); });
  const std::string kept = WriteDxfText(*db3, written);
  EXPECT_EQ(RecordsOf(kept, "SPLINE").size(), 1u);
  auto db4 = ReadDxfText(kept, reread);
  ASSERT_TRUE(db4) << reread.error;
  EXPECT_EQ(CanonicalDump(*db4, false), CanonicalDump(*db3, false));
  int moved = 0;
  Change<AcDbSpline>(db4->modelSpaceId(), [&](AcDbSpline& sp) {
    int degree;
    bool rational, closed, periodic;
    std::vector<AcGePoint3d> ctrl;
    std::vector<double> knots, weights;
    double ctrlTol, knotTol;
    ASSERT_EQ(sp.getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol),
              Acad::eOk);
    EXPECT_EQ(ctrl.front(), AcGePoint3d(0, 2, 0));
    EXPECT_EQ(ctrl.back(), AcGePoint3d(1, 3, 0));
    ++moved;
  });
  EXPECT_EQ(moved, 1);

  // A lightweight polyline the R12 file itself holds, changed: written anew
  // as a LWPOLYLINE again (with the change), so it reads back as the same
  // class; only new ones take the POLYLINE form.
  std::string withLw = r12;
  withLw.insert(withLw.rfind("  0\nENDSEC"), "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 10\n0\n 20\n0\n 10\n3\n 20\n4\n");
  DxfReport readLw, writtenLw, rereadLw;
  auto db5 = ReadDxfText(withLw, readLw);
  ASSERT_TRUE(db5) << readLw.error;
  Change<AcDbEntity>(db5->modelSpaceId(),
                     [](AcDbEntity& e) { e.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))); });
  const std::string movedLw = WriteDxfText(*db5, writtenLw);
  EXPECT_EQ(RecordsOf(movedLw, "LWPOLYLINE").size(), 1u);
  auto db6 = ReadDxfText(movedLw, rereadLw);
  ASSERT_TRUE(db6) << rereadLw.error;
  EXPECT_EQ(CanonicalDump(*db6, false), CanonicalDump(*db5, false));

  // A paper-space line of the R12 file, moved: written anew, it still says
  // (by 67, all R12 has) that it stands in paper space.
  std::string withPaper = r12;
  withPaper.insert(withPaper.rfind("  0\nENDSEC"),
                   "  0\nLINE\n 67\n1\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n");
  DxfReport readPaper, writtenPaper, rereadPaper;
  auto db7 = ReadDxfText(withPaper, readPaper);
  ASSERT_TRUE(db7) << readPaper.error;
  Change<AcDbLine>(PaperSpaceOf(*db7), [](AcDbLine& l) { l.setEndPoint({2, 2, 0}); });
  const std::string movedPaper = WriteDxfText(*db7, writtenPaper);
  auto db8 = ReadDxfText(movedPaper, rereadPaper);
  ASSERT_TRUE(db8) << rereadPaper.error;
  EXPECT_EQ(CanonicalDump(*db8, false), CanonicalDump(*db7, false));
  int inPaper = 0;
  Change<AcDbLine>(PaperSpaceOf(*db8), [&](AcDbLine& l) { inPaper += l.endPoint() == AcGePoint3d(2, 2, 0); });
  EXPECT_EQ(inPaper, 1);
}

}  // namespace

namespace {

// The angles of an elliptical hatch edge are polar angles from the major
// axis, not parameters: an edge from 30 to 150 degrees starts and ends on
// those rays, and the line that closes the loop meets it there.
TEST_F(ChangedObjects, EllipticalHatchEdgesRunBetweenPolarAngles) {
  const double a = 4, b = 1;  // semi-axes
  auto onRay = [&](double degrees) {
    const double t = degrees * 3.14159265358979323846 / 180;
    const double r = a * b / std::hypot(b * std::cos(t), a * std::sin(t));
    return AcGePoint2d(r * std::cos(t), r * std::sin(t));
  };
  const AcGePoint2d p30 = onRay(30), p150 = onRay(150);
  char line[200];
  std::snprintf(line, sizeof line, "72\n1\n10\n%.17g\n20\n%.17g\n11\n%.17g\n21\n%.17g\n", p150.x, p150.y, p30.x, p30.y);
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nHATCH\n5\n40\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n"
      "72\n3\n10\n0\n20\n0\n11\n4\n21\n0\n40\n0.25\n50\n30\n51\n150\n73\n1\n" + std::string(line) +
      "97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
  // Read, then moved and written anew, then read again: the edge runs
  // between the same rays each time.
  DxfReport report;
  auto db = ReadDxfText(text, report);
  ASSERT_TRUE(db) << report.error;
  const AcGeVector2d shift(5, -2);
  for (int pass = 0; pass < 2; ++pass) {
    const AcGeVector2d offset = pass == 0 ? AcGeVector2d(0, 0) : shift;
    int hatches = 0;
    Change<AcDbHatch>(db->modelSpaceId(), [&](AcDbHatch& h) {
      ++hatches;
      int type = 0;
      std::vector<const AcGeCurve2d*> edges;
      std::vector<int> kinds;
      ASSERT_EQ(h.getLoopAt(0, type, edges, kinds), Acad::eOk);
      ASSERT_EQ(edges.size(), 2u);
      AcGeInterval iv;
      edges[0]->getInterval(iv);
      EXPECT_TRUE(edges[0]->evalPoint(iv.lowerBound()).isEqualTo(p30 + offset, AcGeTol(1e-12, 1e-12))) << pass;
      EXPECT_TRUE(edges[0]->evalPoint(iv.upperBound()).isEqualTo(p150 + offset, AcGeTol(1e-12, 1e-12))) << pass;
      EXPECT_EQ(h.evaluateHatch(), Acad::eOk);
      if (pass == 0) h.transformBy(AcGeMatrix3d::translation(AcGeVector3d(shift.x, shift.y, 0)));
    });
    EXPECT_EQ(hatches, 1);
    if (pass == 1) break;
    DxfReport w, again;
    const std::string written = WriteDxfText(*db, w);
    const auto records = RecordsOf(written, "HATCH");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(Pairs(records[0]).find(" 51=150.0 "), std::string::npos) << Pairs(records[0]);
    db = ReadDxfText(written, again);
    ASSERT_TRUE(db) << again.error;
  }
}

// Records laid out oddly, written anew and read again, say the same. A
// subclass marker that stands twice: the reader takes both parts as one
// subclass, and an entity written anew holds their data once (the polyline's
// second part had been written again beside the new vertices, so each save
// added its vertices once more). The common codes are the AcDbEntity
// subclass's, wherever it stands.
TEST_F(ChangedObjects, OddlyLaidOutRecordsReadBackTheSame) {
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"polyline", "0\nLWPOLYLINE\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n2\n70\n1\n10\n0\n20\n0\n"
                   "10\n4\n20\n0\n100\nAcDbPolyline\n10\n4\n20\n3\n42\n-0.3\n10\n0\n20\n3\n"},
      {"line", "0\nLINE\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n1\n20\n2\n100\nAcDbLine\n11\n5\n21\n7\n"},
      {"spline", "0\nSPLINE\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n70\n8\n71\n2\n72\n6\n73\n3\n"
                 "40\n0\n40\n0\n40\n0\n40\n1\n100\nAcDbSpline\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n0\n"},
      // The second part stays where it stood: the last marker names a proxy's class.
      {"parts around another", "0\nTHING\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbThing\n1\nx\n100\nAcDbEntity\n62\n1\n"},
      {"entity subclass last", "0\nTHING\n5\n40\n8\nL8\n100\nAcDbThing\n1\nx\n100\nAcDbEntity\n62\n3\n"},
      // No markers: the spline's pairs are its head's, not a subclass to copy.
      {"spline without markers", "0\nSPLINE\n8\n0\n70\n8\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                                 "10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n0\n"},
      // A 2D polyline whose vertices are laid out as 3D ones, the first a
      // spline frame point (no vertex): the vertex read keeps its place.
      {"polyline with a frame point",
       "0\nPOLYLINE\n5\n40\n100\nAcDbEntity\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n"
       "0\nVERTEX\n5\n41\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n1\n20\n2\n30\n3\n70\n16\n"
       "0\nVERTEX\n5\n42\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n4\n20\n-1\n30\n2\n70\n32\n"
       "0\nVERTEX\n5\n43\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n10\n5\n20\n1\n30\n2\n70\n32\n"
       "0\nSEQEND\n5\n44\n100\nAcDbEntity\n8\n0\n"},
      // The head codes of a polyline stand in two of its subclasses; the
      // reader takes them from both, so the writer owns them in both.
      {"polyline head in two subclasses",
       "0\nPOLYLINE\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n10\n0\n20\n0\n30\n1\n70\n0\n"
       "210\n0.6\n220\n0.8\n100\nAcDb3dPolyline\n220\n0\n230\n-1\n"
       "0\nVERTEX\n5\n41\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n1\n20\n2\n30\n0\n70\n0\n"
       "0\nVERTEX\n5\n42\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n4\n20\n-1\n30\n0\n70\n0\n"
       "0\nSEQEND\n5\n43\n100\nAcDbEntity\n8\n0\n"},
      // A mesh (kept as it stands) without markers: its flags in the head
      // still say it is a mesh when it comes back.
      {"mesh without markers", "0\nPOLYLINE\n5\n40\n8\n0\n66\n1\n70\n16\n71\n2\n72\n2\n0\nSEQEND\n5\n41\n8\n0\n"},
      // A true colour in an R2000 file, which the reader takes: kept.
      {"true colour before R2004", "0\nLINE\n5\n40\n100\nAcDbEntity\n8\n0\n62\n250\n420\n0\n100\nAcDbLine\n10\n1\n20\n2\n11\n5\n21\n7\n"},
      // An empty marker is a subclass of its own, not the record's head.
      {"empty marker", "0\nTHING\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbThing\n1\nx\n100\n\n1\ny\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                       c.record + "0\nENDSEC\n0\nEOF\n";
    DxfReport report;
    auto db = ReadDxfText(text, report);
    ASSERT_TRUE(db) << report.error;
    const std::string first = CanonicalDump(*db, false);
    for (int save = 0; save < 2; ++save) {
      OpenEveryObjectForWrite(*db);
      DxfReport w, again;
      text = WriteDxfText(*db, w);
      db = ReadDxfText(text, again);
      ASSERT_TRUE(db) << again.error;
      EXPECT_EQ(CanonicalDump(*db, false), first) << save;
    }
  }
  // The polyline holds its four vertices, read from both parts.
  DxfReport report;
  auto db = ReadDxfText("0\nSECTION\n2\nENTITIES\n" + cases[0].record + "0\nENDSEC\n0\nEOF\n", report);
  ASSERT_TRUE(db);
  Change<AcDbPolyline>(db->modelSpaceId(), [](AcDbPolyline& pl) { EXPECT_EQ(pl.numVerts(), 4u); });
}

// Arcs in object coordinates whose world centres have an exact zero: normal
// (0, p, q), centre (a, p m, q m) in object coordinates, which the
// arbitrary-axis rule takes to (-a, 0, m |(p, q)|). Written anew (every arc
// opened for write) and read again, each is the same arc: the zero that comes
// back as rounding (1e-16 next to a 6) is the zero it was.
TEST_F(ChangedObjects, ArcsInObjectCoordinatesReadBackTheSame) {
  std::mt19937 rng(20270101);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string records;
  for (int k = 0; k < 200; ++k) {
    const int p = pick(1, 9), q = pick(1, 9) * (pick(0, 1) ? 1 : -1), m = pick(1, 5), a = pick(-10, 10);
    char rec[400];
    std::snprintf(rec, sizeof rec,
                  "0\nARC\n5\n%X\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n%d\n20\n%d\n30\n%d\n40\n0.5\n"
                  "210\n0\n220\n%d\n230\n%d\n100\nAcDbArc\n50\n0\n51\n180\n",
                  0x40 + k, a, p * m, q * m, p, q);
    records += rec;
  }
  DxfReport report;
  auto db = ReadDxfText("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + records +
                            "0\nENDSEC\n0\nEOF\n",
                        report);
  ASSERT_TRUE(db) << report.error;
  const std::string first = CanonicalDump(*db, false);
  Change<AcDbEntity>(db->modelSpaceId(), [](AcDbEntity&) {});
  DxfReport w, again;
  auto db2 = ReadDxfText(WriteDxfText(*db, w), again);
  ASSERT_TRUE(db2) << again.error;
  EXPECT_EQ(CanonicalDump(*db2, false), first);
}

}  // namespace
