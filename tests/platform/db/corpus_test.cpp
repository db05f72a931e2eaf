// The corpus drawings, read into the database: every curve answers its
// queries consistently, every explode gives parts that lie on the entity
// they came from, every hatch that is filled evaluates, and the protocol
// stays clean.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parts.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/curve.h"
#include "platform/db/hatch.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/dxf/dxf_in.h"
#include "support/protocol_guard.h"

namespace {

// Gives an empty list when the corpus directory is missing, which lets the test skip instead of
// fail.
std::vector<std::filesystem::path> CorpusDrawings() {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::exists(ORVELLE_CORPUS)) return files;
  for (const auto& e : std::filesystem::directory_iterator(ORVELLE_CORPUS))
    if (e.path().extension() == ".dxf") files.push_back(e.path());
  // A directory iterator lists files in no fixed order, so sorting keeps runs and their failure
  // output in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

// Totals for one drawing. WalkBlock adds to them block after block, and the test starts a fresh
// set for each file.
struct Counts {
  int curves = 0, exploded = 0, parts = 0, hatches = 0;
};

// A curve's queries against each other: ends, a point and its parameter back,
// the length against a dense polyline through its points.
void CheckCurve(const AcDbCurve& c, const std::string& where) {
  double lo = 0, hi = 0;
  // A failed ASSERT returns from this helper alone, so the walk goes on with the explode of the
  // same entity and then with the next one.
  ASSERT_EQ(c.getStartParam(lo), Acad::eOk) << where;
  ASSERT_EQ(c.getEndParam(hi), Acad::eOk) << where;
  AcGePoint3d s, e, p;
  ASSERT_EQ(c.getStartPoint(s), Acad::eOk) << where;
  ASSERT_EQ(c.getEndPoint(e), Acad::eOk) << where;
  double len = 0;
  ASSERT_EQ(c.getDistAtParam(hi, len), Acad::eOk) << where;
  // Samples with the whole parameters among them, where polylines have their vertices.
  std::vector<double> ts;
  // Sampling starts at i = 1 because the sum below already begins from the start point.
  const int n = 2000;
  for (int i = 1; i <= n; ++i) ts.push_back(lo + (hi - lo) * i / n);
  // A range of 0 to 3 adds 0, 1 and 2. Without them a chord could cut across a polyline's corner
  // and make the sum too short. A parameter that comes up twice adds a distance of zero.
  for (double k = std::ceil(lo); k < hi; k += 1.0) ts.push_back(k);
  std::sort(ts.begin(), ts.end());
  double brute = 0;
  AcGePoint3d prev = s;
  for (double t : ts) {
    c.getPointAtParam(t, p);
    brute += p.distanceTo(prev);
    prev = p;
  }
  // The tolerance grows with the length but has a floor: a curve 500 long may differ by 0.05, one
  // shorter than 1 by 0.0001.
  EXPECT_NEAR(len, brute, 1e-4 * std::max(1.0, len)) << where;
  for (double f : {0.25, 0.5, 0.75}) {
    ASSERT_EQ(c.getPointAtParam(lo + f * (hi - lo), p), Acad::eOk) << where;
    double t = 0;
    // Just the status is checked, not t against the parameter that went in, since a curve that
    // crosses itself has several parameters at one point.
    EXPECT_EQ(c.getParamAtPoint(p, t), Acad::eOk) << where << " at " << f;
  }
}

// Every part of an explode lies on the entity: for curves, checked through the
// entity's own parameter query at points of the part.
void CheckParts(const AcDbEntity& entity, const Parts& parts, const std::string& where) {
  const auto* whole = AcDbCurve::cast(&entity);
  for (const auto& part : parts.list) {
    // Parts are new objects outside any database, so they must not carry an id yet.
    EXPECT_TRUE(part->objectId().isNull()) << where;
    const auto* piece = AcDbCurve::cast(part.get());
    // When either side is not a curve there is no parameter query to ask, and the null id is the
    // whole check.
    if (!whole || !piece) continue;
    double lo, hi;
    piece->getStartParam(lo);
    piece->getEndParam(hi);
    // Five points with both ends: a part running from 0 to 2 is tried at 0, 0.5, 1, 1.5 and 2.
    for (int k = 0; k <= 4; ++k) {
      AcGePoint3d p;
      piece->getPointAtParam(lo + (hi - lo) * k / 4, p);
      double t;
      EXPECT_EQ(whole->getParamAtPoint(p, t), Acad::eOk) << where << " part of class " << Utf8FromWide(part->isA()->name());
    }
  }
}

void WalkBlock(AcDbObjectId blockId, Counts& counts, const std::string& file) {
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  block->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(it->getEntity(entity, AcDb::kForRead), Acad::eOk);
    const std::string where = file + ": " + Utf8FromWide(entity->isA()->name()) + " " +
                              std::to_string(entity->objectId().handle().value());
    if (const auto* curve = AcDbCurve::cast(entity)) {
      ++counts.curves;
      CheckCurve(*curve, where);
    }
    if (const auto* hatch = AcDbHatch::cast(entity); hatch && hatch->isSolidFill()) {
      ++counts.hatches;
      // The entity is open for read, so the evaluation runs on a clone that the unique_ptr frees.
      std::unique_ptr<AcDbHatch> copy(static_cast<AcDbHatch*>(hatch->clone()));
      EXPECT_EQ(copy->evaluateHatch(), Acad::eOk) << where;
    }
    AcDbVoidPtrArray raw;
    const Acad::ErrorStatus es = entity->explode(raw);
    // The raw pointers go into Parts before the status is looked at, so both outcomes below pass
    // through it.
    Parts parts(raw);
    if (es == Acad::eOk) {
      ++counts.exploded;
      counts.parts += static_cast<int>(parts.list.size());
      CheckParts(*entity, parts, where);
    } else {
      // An entity may decline to explode, but this is the one refusal accepted.
      EXPECT_EQ(es, Acad::eNotApplicable) << where;
    }
    entity->close();
  }
  delete it;
  block->close();
}

using Corpus = ProtocolCheckedTest;

TEST_F(Corpus, EveryDrawingsEntitiesAnswerConsistently) {
  const auto files = CorpusDrawings();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << ORVELLE_CORPUS;
  for (const auto& path : files) {
    DxfReport report;
    std::unique_ptr<AcDbDatabase> db = ReadDxfFile(path.string(), report);
    ASSERT_NE(db, nullptr) << path << ": " << report.error;
    Counts counts;
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* it = nullptr;
    blocks->newIterator(it);
    // The ids are gathered first so that the iterator is deleted and the table closed before
    // WalkBlock opens the records.
    std::vector<AcDbObjectId> ids;
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getRecordId(id);
      ids.push_back(id);
    }
    delete it;
    blocks->close();
    for (const AcDbObjectId& id : ids) WalkBlock(id, counts, path.filename().string());
    // A reader that returns a database but loses its entities would pass every other check, as
    // there would be nothing to walk.
    EXPECT_GT(counts.curves + counts.hatches, 0) << path;
    RecordProperty(path.filename().string(), std::to_string(counts.curves) + " curves, " +
                                                 std::to_string(counts.exploded) + " exploded into " +
                                                 std::to_string(counts.parts) + " parts, " +
                                                 std::to_string(counts.hatches) + " solid hatches");
  }
}

}  // namespace
