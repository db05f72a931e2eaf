// The drawing database's per-object costs: appending entities to a block,
// walking and opening them, and exploding a block reference, beside making
// the same entities outside any database.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/database.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/protocol_check.h"

namespace {

// Each benchmark handles n of these lines, line i standing one unit high at x = i, and reports its
// rate in lines per second. The append and walk runs share one fill routine for model space, while
// the explode run fills a block of its own. Objects opened or appended are closed again before the
// next stage opens them.
AcDbLine* MakeLine(int i) { return new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0)); }

void AppendToModelSpace(AcDbDatabase& db, int n) {
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < n; ++i) {
    AcDbLine* line = MakeLine(i);
    ms->appendAcDbEntity(line);
    // Once appended, the line belongs to the database, so it is closed here and not deleted.
    line->close();
  }
  ms->close();
}

void BM_NewLinesOutsideDatabase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The vector dies inside the loop, so freeing the lines is timed along with making them.
    std::vector<std::unique_ptr<AcDbLine>> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) lines.emplace_back(MakeLine(i));
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AppendLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A fresh database each time keeps model space from growing between iterations; its setup and
    // teardown are timed too.
    AcDbDatabase db;
    AppendToModelSpace(db, n);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_WalkAndOpenForRead(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcDbDatabase db;
  AppendToModelSpace(db, n);
  for (auto _ : state) {
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    double sum = 0;
    for (; !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      it->getEntity(e, AcDb::kForRead);
      // The cast is unchecked and holds because only lines were appended. For n = 10000 the sum is
      // 0 + 1 + ... + 9999 = 49995000.
      sum += static_cast<AcDbLine*>(e)->startPoint().x;
      e->close();
    }
    // The iterator is the caller's to delete, unlike the entities, which are only closed.
    delete it;
    ms->close();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ExplodeBlockReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  AcDbDatabase db;
  AcDbBlockTable* blocks = nullptr;
  db.getBlockTable(blocks, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord;
  block->setName(L"B");
  AcDbObjectId blockId;
  blocks->add(blockId, block);
  for (int i = 0; i < n; ++i) {
    AcDbLine* line = MakeLine(i);
    block->appendAcDbEntity(line);
    line->close();
  }
  block->close();
  blocks->close();
  // The reference stays on the stack, outside the database, and is declared after db so that it is
  // destroyed first.
  AcDbBlockReference ref(AcGePoint3d(5, 5, 0), blockId);
  ref.setRotation(0.5);
  for (auto _ : state) {
    AcDbVoidPtrArray parts;
    ref.explode(parts);
    // Exploding returns new entities that no database owns, so the caller deletes them, within the
    // timed loop.
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_NewLinesOutsideDatabase)->Arg(10000);
BENCHMARK(BM_AppendLines)->Arg(10000);
BENCHMARK(BM_WalkAndOpenForRead)->Arg(10000);
BENCHMARK(BM_ExplodeBlockReference)->Arg(10000);

int main(int argc, char** argv) {
  // Main is spelled out so that this call precedes every benchmark.
  SetProtocolEcho(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
