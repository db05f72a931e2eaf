/*
 * Checks which layers an entity accepts and how colour, transparency and visibility are set,
 * copied and compared. Some entities live on the stack outside any database, others in a second
 * drawing, because the layer rules depend on where the entity resides. Refused setters must leave
 * the earlier value in place.
 */
#include <gtest/gtest.h>

#include "platform/db/block_table.h"
#include "platform/db/layer_table.h"
#include "platform/db/open_object.h"
#include "support/protocol_guard.h"
#include "test_entity.h"

namespace {

using EntityProperties = DrawingTest;

TEST_F(EntityProperties, LayerMustBeOfTheDrawingAndShown) {
  AcDbLayerTable* layers = nullptr;
  m_db.getLayerTable(layers, AcDb::kForWrite);
  auto* hidden = new AcDbLayerTableRecord;
  hidden->setName(L"Hidden");
  hidden->setIsHidden(true);
  AcDbObjectId hiddenId;
  layers->add(hiddenId, hidden);
  hidden->close();
  layers->close();

  TestEntity e;
  EXPECT_EQ(e.setLayer(hiddenId), Acad::eInvalidLayer);
  EXPECT_EQ(e.setLayer(hiddenId, true, true), Acad::eOk);
  EXPECT_EQ(e.setLayer(m_db.modelSpaceId()), Acad::eInvalidLayer);
  EXPECT_EQ(e.setLayer(AcDbObjectId()), Acad::eNullObjectId);
  // Still the hidden layer: the two refused calls after it changed nothing.
  EXPECT_EQ(e.layerId(), hiddenId);

  AcDbDatabase other;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForWrite);
  auto* resident = new TestEntity;
  ms->appendAcDbEntity(resident);
  // No layer was set on this entity; appending gave it the current layer of its own drawing.
  EXPECT_EQ(resident->layerId(), other.clayer());
  EXPECT_EQ(resident->setLayer(m_db.clayer()), Acad::eWrongDatabase);
  resident->close();
  ms->close();
}

TEST_F(EntityProperties, PropertiesCopyAndColoursCompare) {
  TestEntity a, b;
  AcCmColor rgb;
  rgb.setRGB(10, 20, 30);
  a.setColor(rgb);
  a.setLayer(m_db.clayer());
  AcCmTransparency t;
  EXPECT_EQ(t.setAlphaPercent(0.45), Acad::eOk);
  // 0.45 * 255 = 114.75, rounded to 115.
  EXPECT_EQ(t.alpha(), 115);
  a.setTransparency(t);
  a.setVisibility(AcDb::kInvisible);
  b.setPropertiesFrom(&a);
  EXPECT_EQ(b.color(), rgb);
  EXPECT_EQ(b.color().blue(), 30);
  EXPECT_EQ(b.layerId(), m_db.clayer());
  EXPECT_EQ(b.transparency(), t);
  EXPECT_EQ(b.visibility(), AcDb::kInvisible);

  AcCmColor c;
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(c.colorIndex(), 256);
  EXPECT_EQ(c.setColorIndex(0), Acad::eOk);
  EXPECT_TRUE(c.isByBlock());
  EXPECT_EQ(c.setColorIndex(4), Acad::eOk);
  EXPECT_TRUE(c.isByACI());
  // 256 means by layer and is the highest index accepted, so 257 is the first one past the range.
  EXPECT_EQ(c.setColorIndex(257), Acad::eOutOfRange);
  EXPECT_EQ(c.colorIndex(), 4);
  EXPECT_FALSE(c == rgb);
  EXPECT_EQ(t.setAlphaPercent(1.5), Acad::eOutOfRange);
  // NaN fails every ordered comparison, so a check for "below 0 or above 1" alone would let it
  // through.
  EXPECT_EQ(t.setAlphaPercent(std::nan("")), Acad::eOutOfRange);
  EXPECT_EQ(AcCmTransparency(0).alphaPercent(), 0.0);
}

}  // namespace
