#include "host/input_entity_map.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host_fixture.h"
#include "platform/db/block_table_record.h"
#include "platform/db/line.h"

namespace {

using InputEntityMapTest = HostTest;

// The map against a plain vector of (id, entity) kept in the same order by hand.
TEST_F(InputEntityMapTest, KeepsIdOrderAndInsertionOrderWithinAnIdAndOwnsItsEntities) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < 5; ++i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    AcDbObjectId id;
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ms->appendAcDbEntity(id, line);
    line->close();
    ms->close();
    ids.push_back(id);
  }
  std::mt19937 random(7);
  InputEntityMap map;
  std::vector<std::pair<AcDbObjectId, AcDbEntity*>> referee;
  for (int i = 0; i < 200; ++i) {
    const AcDbObjectId id = ids[random() % ids.size()];
    auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(i + 1, 0, 0));
    ASSERT_TRUE(map.insert(id, entity));
    referee.emplace_back(id, entity);
  }
  std::stable_sort(referee.begin(), referee.end(), [](auto& a, auto& b) { return a.first < b.first; });
  EXPECT_FALSE(map.insert(ids[0], referee[3].second));  // already held: refused, not deleted
  EXPECT_FALSE(map.insert(ids[0], nullptr));
  EXPECT_EQ(map.countIds(), 5u);

  // Replace keeps the position among equal ids; erase deletes.
  auto it = map.find(referee[10].second);
  ASSERT_NE(it, map.end());
  auto* replacement = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 1));
  ASSERT_TRUE(map.replace(it, replacement));
  referee[10].second = replacement;
  map.erase(map.find(referee[20].second));
  referee.erase(referee.begin() + 20);

  std::size_t i = 0;
  for (const InputEntity& e : map) {
    ASSERT_LT(i, referee.size());
    EXPECT_EQ(e.m_Id, referee[i].first);
    EXPECT_EQ(e.m_Entity, referee[i].second);
    ++i;
  }
  EXPECT_EQ(i, referee.size());
  map.clear();
  EXPECT_TRUE(map.empty());
}

}  // namespace
