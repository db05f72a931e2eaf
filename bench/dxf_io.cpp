// DXF in and out on a real drawing of 0.9 MB (mostly a thumbnail and the
// objects section): bytes per second of DXF text each way, for the raw model
// alone and for a drawing read into the database and written from it.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/db/arc.h"
#include "platform/db/block_table_record.h"
#include "platform/db/hatch.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/ge/matrix3d.h"
#include "platform/dxf/document.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/writer.h"

namespace {

const std::string kDrawing = std::string(ORVELLE_CORPUS) + "/6_closed_loop_with_arcs.dxf";

std::string LoadOrSkip(benchmark::State& state) {
  std::string bytes, error;
  if (!ReadWholeFile(kDrawing, bytes, error)) state.SkipWithError(error.c_str());
  return bytes;
}

// File text to the raw model.
void BM_DxfParse(benchmark::State& state) {
  std::string bytes = LoadOrSkip(state);
  for (auto _ : state) {
    DxfReport report;
    DxfDocument doc = DxfDocument::Parse(bytes, report);
    benchmark::DoNotOptimize(doc.records.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxfParse)->Unit(benchmark::kMillisecond);

// Raw model to text.
void BM_DxfWriteText(benchmark::State& state) {
  std::string bytes = LoadOrSkip(state);
  DxfReport report;
  DxfDocument doc = DxfDocument::Parse(bytes, report);
  for (auto _ : state) {
    std::string text = WriteDxfText(doc);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxfWriteText)->Unit(benchmark::kMillisecond);

// File text into a drawing database.
void BM_DxfReadDrawing(benchmark::State& state) {
  std::string bytes = LoadOrSkip(state);
  for (auto _ : state) {
    DxfReport report;
    auto db = ReadDxfText(bytes, report);
    benchmark::DoNotOptimize(db.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxfReadDrawing)->Unit(benchmark::kMillisecond);

// A drawing database to file text: unchanged (/0: objects written from their
// records), and with every object opened for write (/1: each written anew and
// merged with its record).
void BM_DxfWriteDrawing(benchmark::State& state) {
  std::string bytes = LoadOrSkip(state);
  DxfReport report;
  auto db = ReadDxfText(bytes, report);
  if (!db) return state.SkipWithError(report.error.c_str());
  if (state.range(0)) {
    AcDbObjectIdArray ids;
    db->getObjectIds(ids);
    for (AcDbObjectId id : ids) {
      AcDbObject* obj = nullptr;
      if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite) == Acad::eOk) obj->close();
    }
  }
  std::size_t written = 0;
  for (auto _ : state) {
    DxfReport w;
    std::string text = WriteDxfText(*db, w);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_DxfWriteDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A drawing of many small entities, as a command's output is: lines, arcs,
// bulged polylines and solid hatches, 40 000 in all, made here and written
// once; then read, and written back with every entity changed.
const std::string& ManyEntities() {
  static const std::string text = [] {
    AcDbDatabase db;
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < 10000; ++i) {
      const double x = (i % 100) * 10.0, y = (i / 100) * 10.0;
      AcDbEntity* parts[4];
      parts[0] = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 8, y + 3, 0));
      parts[1] = new AcDbArc(AcGePoint3d(x + 4, y + 4, 0), 2.5, 0.3, 2.9);
      auto* pl = new AcDbPolyline;
      pl->addVertexAt(0, AcGePoint2d(x, y), 0.4);
      pl->addVertexAt(1, AcGePoint2d(x + 6, y));
      pl->addVertexAt(2, AcGePoint2d(x + 6, y + 6), -0.2);
      pl->addVertexAt(3, AcGePoint2d(x, y + 6));
      pl->setClosed(true);
      parts[2] = pl;
      auto* h = new AcDbHatch;
      h->appendLoop(AcDbHatch::kExternal, {{x, y}, {x + 5, y}, {x + 5, y + 5}, {x, y + 5}}, {});
      h->appendLoop(AcDbHatch::kDefault, {{x + 1, y + 2.5}, {x + 4, y + 2.5}}, {1, 1});
      parts[3] = h;
      for (AcDbEntity* e : parts) {
        ms->appendAcDbEntity(e);
        e->close();
      }
    }
    ms->close();
    DxfReport report;
    return WriteDxfText(db, report);
  }();
  return text;
}

void BM_DxfReadManyEntities(benchmark::State& state) {
  const std::string& bytes = ManyEntities();
  for (auto _ : state) {
    DxfReport report;
    auto db = ReadDxfText(bytes, report);
    benchmark::DoNotOptimize(db.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DxfReadManyEntities)->Unit(benchmark::kMillisecond);

// /0 unchanged, /1 every entity moved (written anew by its codec).
void BM_DxfWriteManyEntities(benchmark::State& state) {
  DxfReport report;
  auto db = ReadDxfText(ManyEntities(), report);
  if (state.range(0)) {
    AcDbObjectIdArray ids;
    db->getObjectIds(ids);
    for (AcDbObjectId id : ids) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
      e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 2, 0)));
      e->close();
    }
  }
  std::size_t written = 0;
  for (auto _ : state) {
    DxfReport w;
    std::string text = WriteDxfText(*db, w);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_DxfWriteManyEntities)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
