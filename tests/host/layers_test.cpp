#include "host/layers.h"

#include <gtest/gtest.h>

#include "engine/status.h"
#include "host/processing_context.h"
#include "host/text_constants.h"
#include "host_fixture.h"
#include "platform/db/doc_lock.h"

namespace {

using LayersTest = HostTest;

TEST_F(LayersTest, ContextUnlocksLockedLayersAndRelocksExactlyThose) {
  const AcDbObjectId a = AddLayer(L"A", true);
  const AcDbObjectId b = AddLayer(L"B", true, false, true);
  const AcDbObjectId c = AddLayer(L"C");
  {
    CDivData context;
    EXPECT_EQ(context.m_LockedLayers, (std::deque<AcDbObjectId>{a, b}));
    EXPECT_EQ(Flags(a), (LayerFlags{false, false, false, false}));
    EXPECT_EQ(Flags(b), (LayerFlags{false, false, true, false}));
    // The run makes B usable (thawed) in between.
    MakeLayerUsable(b);
  }
  EXPECT_EQ(Flags(a), (LayerFlags{true, false, false, false}));
  // B was thawed by the run and stays so, but is locked again.
  EXPECT_EQ(Flags(b), (LayerFlags{true, false, false, false}));
  EXPECT_EQ(Flags(c), (LayerFlags{false, false, false, false}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LayersTest, FindOrCreateMatchesWithoutCaseAndMakesTheLayerUsable) {
  const AcDbObjectId existing = AddLayer(L"BOUNDS", true, true, true, true);
  AcDbObjectId id;
  EXPECT_EQ(FindOrCreateLayer(L"bounds", id), StatusOk);
  EXPECT_EQ(id, existing);
  EXPECT_EQ(Flags(existing), (LayerFlags{false, false, false, false}));
}

TEST_F(LayersTest, MissingLayerIsCreatedWithDefaultProperties) {
  AcDbObjectId id;
  FindOrCreateLayer(L"New one", id);
  ASSERT_FALSE(id.isNull());
  LayerList layers;
  EXPECT_EQ(ListLayers(layers), Acad::eOk);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[1], (std::pair<AcDbObjectId, std::wstring>{id, L"New one"}));
  EXPECT_EQ(Flags(id), (LayerFlags{false, false, false, false}));
}

TEST_F(LayersTest, NamesTheDrawingCannotHoldCreateNothing) {
  for (const std::wstring& name : {std::wstring(), std::wstring(L"a:b"), std::wstring(L"a<b"),
                                   std::wstring(L"tab\there"), std::wstring(MaxLayerNameLength + 1, L'x')}) {
    AcDbObjectId id;
    FindOrCreateLayer(name, id);
    EXPECT_TRUE(id.isNull()) << name.size();
  }
  LayerList layers;
  ListLayers(layers);
  EXPECT_EQ(layers.size(), 1u);
  AcDbObjectId id;
  FindOrCreateLayer(std::wstring(MaxLayerNameLength, L'x'), id);
  EXPECT_FALSE(id.isNull());
}

TEST_F(LayersTest, CreationWaitsForTheDocumentLock) {
  // A layer added while the document cannot be locked is not added at all.
  SetDocLockFailures(1);
  AcDbObjectId id;
  FindOrCreateLayer(L"Locked out", id);
  SetDocLockFailures(0);
  EXPECT_TRUE(id.isNull());
  FindOrCreateLayer(L"Locked out", id);
  EXPECT_FALSE(id.isNull());
}

TEST_F(LayersTest, NoDrawingMeansNoLayers) {
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  std::deque<AcDbObjectId> locked{AcDbObjectId()};
  CollectLockedLayers(locked);
  EXPECT_TRUE(locked.empty());
  AcDbObjectId id;
  EXPECT_EQ(FindOrCreateLayer(L"X", id), StatusOk);
  EXPECT_TRUE(id.isNull());
  acdbHostApplicationServices()->setWorkingDatabase(&m_db);
}

}  // namespace
