/*
 * Gives host tests a drawing to work on and access to the messages they cause. SetUp has message
 * boxes answered automatically and throws away boxes and traces left by earlier tests, so what a
 * test reads later is its own. The helpers close each table and record they open, since an object
 * left open would block later opens and break the open/close protocol.
 */
#pragma once
// A fresh default drawing as the working database, the protocol checks of the
// database, and the boxes and traces of the test collected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/block_table.h"
#include "platform/db/database.h"
#include "platform/db/layer_table.h"
#include "platform/db/open_object.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "support/protocol_guard.h"

class HostTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // No test may wait for a click; TearDown withdraws the answer again.
    win::SetMessageBoxAutoAnswer(1);
    win::TakeMessageBoxes();
    win::TakeTraces();
  }
  void TearDown() override {
    win::SetMessageBoxAutoAnswer(std::nullopt);
    DrawingTest::TearDown();
  }

  // Taking the boxes empties the list, so a second call returns only those shown since the first.
  std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const auto& box : win::TakeMessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  // A block of that name, marked as an external reference on request.
  AcDbObjectId AddBlock(const wchar_t* name, bool xref = false) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(m_db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    block->setIsFromExternalReference(xref);
    AcDbObjectId id;
    // After a successful add the database owns the record, which is still open. It must be closed
    // and not deleted.
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    block->close();
    table->close();
    return id;
  }

  // A layer with the given flags.
  AcDbObjectId AddLayer(const wchar_t* name, bool locked = false, bool off = false, bool frozen = false,
                        bool hidden = false) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(m_db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsLocked(locked);
    layer->setIsOff(off);
    layer->setIsFrozen(frozen);
    layer->setIsHidden(hidden);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Acad::eOk);
    layer->close();
    table->close();
    return id;
  }

  struct LayerFlags {
    bool locked, off, frozen, hidden;
    // Lets a test compare all four flags in one check.
    bool operator==(const LayerFlags&) const = default;
  };
  // Opens the layer only for reading and closes it at once, so a script action can call this while
  // a command is running.
  LayerFlags Flags(AcDbObjectId id) {
    AcDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(acdbOpenObject(layer, id, AcDb::kForRead), Acad::eOk);
    LayerFlags f{layer->isLocked(), layer->isOff(), layer->isFrozen(), layer->isHidden()};
    layer->close();
    return f;
  }
};
