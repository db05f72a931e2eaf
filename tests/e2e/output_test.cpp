// The output of a run follows the settings: kind, colour, layer, width and
// grouping, on a drawing whose loops are known (three nested squares: two
// rings with an island each and the inner square).

#include <gtest/gtest.h>

#include <set>

#include "host/layers.h"
#include "host/text_constants.h"
#include "platform/db/dictionary.h"
#include "platform/db/group.h"
#include "platform/db/layer_table.h"
#include "platform/db/line.h"
#include "run_fixture.h"
#include "support/generated_drawings.h"

namespace {

class OutputTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    for (double s : {0.0, 2.0, 4.0}) {
      const double side = 10 - 2 * s;
      const AcGePoint3d a(s, s, 0), b(s + side, s, 0), c(s + side, s + side, 0), d(s, s + side, 0);
      const auto ids = generated::AppendAll(
          m_db, {new AcDbLine(a, b), new AcDbLine(b, c), new AcDbLine(c, d), new AcDbLine(d, a)});
      m_input.insert(m_input.end(), ids.begin(), ids.end());
    }
  }
  struct Shown {
    AcCmColor color;
    AcDbObjectId layer;
    double width = -1;
    bool hatch = false;
  };
  std::vector<Shown> Look(const std::vector<AcDbObjectId>& ids) {
    std::vector<Shown> shown;
    for (const AcDbObjectId& id : ids) {
      AcDbEntity* entity = nullptr;
      EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
      Shown s{entity->color(), entity->layerId()};
      if (auto* polyline = AcDbPolyline::cast(entity)) polyline->getConstantWidth(s.width);
      s.hatch = AcDbHatch::cast(entity) != nullptr;
      entity->close();
      shown.push_back(s);
    }
    return shown;
  }
  // Member lists of the drawing's groups, in dictionary order.
  std::vector<std::vector<AcDbObjectId>> Groups() {
    std::vector<std::vector<AcDbObjectId>> groups;
    AcDbDictionary* dict = nullptr;
    EXPECT_EQ(m_db.getGroupDictionary(dict, AcDb::kForRead), Acad::eOk);
    AcDbDictionaryIterator* it = dict->newIterator();
    for (; !it->done(); it->next()) {
      AcDbObject* object = nullptr;
      if (it->getObject(object, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* group = AcDbGroup::cast(object)) {
        AcDbObjectIdArray members;
        group->allEntityIds(members);
        groups.push_back(members);
      }
      object->close();
    }
    delete it;
    dict->close();
    return groups;
  }
  AcDbObjectId LayerNamed(const wchar_t* name) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(m_db.getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    table->getAt(name, id);
    table->close();
    return id;
  }
  std::vector<AcDbObjectId> m_input;
};

TEST_F(OutputTest, KindsAndGrouping) {
  struct Case {
    std::int32_t kind;
    std::int32_t combine;
    std::size_t polylines, hatches, groups;
  };
  // Polylines: each ring's outline with its island's (2 + 2) and the inner square (1).
  for (const Case& c : {Case{OutputKindPolyline, 1, 5, 0, 2}, Case{OutputKindPolyline, 0, 5, 0, 0},
                        Case{OutputKindSolidHatch, 1, 0, 3, 0}}) {
    const std::size_t groupsBefore = Groups().size();
    m_settings.m_output_kind = c.kind;
    m_settings.m_combine_polyline = c.combine;
    const RunOutcome outcome = Run(m_input);
    std::size_t hatches = 0;
    for (const Shown& s : Look(outcome.created)) hatches += s.hatch;
    EXPECT_EQ(outcome.created.size() - hatches, c.polylines) << c.kind << " " << c.combine;
    EXPECT_EQ(hatches, c.hatches);
    const auto groups = Groups();
    ASSERT_EQ(groups.size() - groupsBefore, c.groups);
    if (c.groups == 0) continue;
    // Ungrouped entities come first; each group holds the entities of one loop.
    std::set<AcDbObjectId> grouped;
    for (std::size_t g = groupsBefore; g < groups.size(); ++g) {
      EXPECT_EQ(groups[g].size(), 2u);
      grouped.insert(groups[g].begin(), groups[g].end());
    }
    EXPECT_EQ(grouped.count(outcome.created.front()), 0u);
    EXPECT_EQ(grouped.size(), 4u);
  }
}

TEST_F(OutputTest, AGroupOfTheUsersIsNeverReplaced) {
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(m_db.getGroupDictionary(dict, AcDb::kForWrite), Acad::eOk);
  auto* mine = new AcDbGroup(L"the user's");
  AcDbObjectId mineId;
  ASSERT_EQ(dict->setAt(OutputGroupKey, mine, mineId), Acad::eOk);
  mine->append(m_input[0]);
  mine->close();
  dict->close();
  Run(m_input);
  EXPECT_FALSE(mineId.isErased());
  AcDbGroup* group = nullptr;
  ASSERT_EQ(acdbOpenObject(group, mineId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(group->description(), L"the user's");
  EXPECT_EQ(group->numEntities(), 1u);
  group->close();
  EXPECT_EQ(Groups().size(), 3u);
}

TEST_F(OutputTest, EntitiesThatCannotBeAppendedAreFreedAndReportedOnce) {
  // The output block is no block: every append fails.
  m_ownerBlock = m_db.layerTableId();
  const RunOutcome outcome = Run(m_input);
  EXPECT_EQ(outcome.loops, 3u);
  EXPECT_TRUE(outcome.created.empty());
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Error 402-36"});
  EXPECT_TRUE(Groups().empty());
  // The entities made were deleted: the fixture's protocol check sees none alive.
}

TEST_F(OutputTest, ColourModes) {
  AcCmColor current;
  current.setColorIndex(3);
  m_db.setCecolor(current);
  m_settings.m_combine_polyline = 0;
  m_settings.m_color_mode = ColorModeCurrent;
  for (const Shown& s : Look(Run(m_input).created)) EXPECT_EQ(s.color, current);
  m_settings.m_color_mode = ColorModeFavorite;
  m_settings.m_favorite_color_value = 0x00336699;
  for (const Shown& s : Look(Run(m_input).created)) EXPECT_EQ(s.color, m_settings.GetFavoriteColor());
  m_settings.m_color_mode = 7;
  for (const Shown& s : Look(Run(m_input).created)) EXPECT_EQ(s.color, AcCmColor());

  // Random: one colour per loop (a ring and its island outline share it),
  // the same sequence again from the same seed.
  m_settings.m_color_mode = ColorModeRandom;
  auto colours = [this] {
    std::vector<std::tuple<int, int, int>> seen;
    for (const Shown& s : Look(Run(m_input).created)) {
      EXPECT_TRUE(s.color.isByColor());
      seen.emplace_back(s.color.red(), s.color.green(), s.color.blue());
    }
    return seen;
  };
  SetOutputColorSeed(42);
  const auto first = colours();
  SetOutputColorSeed(42);
  EXPECT_EQ(colours(), first);
  const std::set<std::tuple<int, int, int>> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(OutputTest, LayersAndWidth) {
  m_settings.m_polyline_width = 0.25;
  // The current layer, made usable although it was off.
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(m_db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto* walls = new AcDbLayerTableRecord();
  walls->setName(L"Walls");
  walls->setIsOff(true);
  AcDbObjectId wallsId;
  table->add(wallsId, walls);
  walls->close();
  table->close();
  ASSERT_EQ(m_db.setClayer(wallsId), Acad::eOk);
  m_settings.m_layer_mode = LayerModeCurrent;
  for (const Shown& s : Look(Run(m_input).created)) {
    EXPECT_EQ(s.layer, wallsId);
    EXPECT_EQ(s.width, 0.25);
  }
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, wallsId, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(layer->isOff());
  layer->close();

  // A favourite layer is made; one the drawing cannot hold falls back to the
  // default layer with one message.
  m_settings.m_layer_mode = LayerModeFavorite;
  m_settings.m_favorite_layer_name = L"Bounds";
  for (const Shown& s : Look(Run(m_input).created)) EXPECT_EQ(s.layer, LayerNamed(L"Bounds"));
  Boxes();
  m_settings.m_favorite_layer_name = L"no:good";
  for (const Shown& s : Look(Run(m_input).created)) EXPECT_EQ(s.layer, LayerNamed(DefaultLayerName.c_str()));
  EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
