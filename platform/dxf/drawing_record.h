#pragma once
// What the DXF layer keeps with a database it read: the drawing's outline in
// file order. Everything the database does not model (the header, classes,
// the tables other than layers and blocks, the thumbnail, unknown sections)
// stands here as raw records; where the file held modeled objects, a part
// names them, and the writer asks the database for their current state.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/db/dxf_record.h"
#include "platform/db/object_id.h"
#include "platform/dxf/document.h"

class AcDbDatabase;

class DxfDrawingRecord : public DxfRecord {
 public:
  enum class Part {
    Raw,           // a record written as it stands (SECTION, TABLE, an unmodeled table's records, ENDTAB, ...)
    Header,        // the HEADER section record, written with the current handle seed and layer
    TableRecords,  // the records of a modeled table (layers, blocks), in table order
    Blocks,        // the BLOCK ... ENDBLK definitions, in the order read, then new blocks
    Entities,      // model and paper space entities, in the order read, then new ones
    Objects,       // the objects section's objects, in the order read, then new ones
  };
  struct Item {
    Part part = Part::Raw;
    DxfRawRecord raw;
    AcDbObjectId table;              // TableRecords
    std::vector<AcDbObjectId> ids;   // Blocks, Entities, Objects: what was read, in file order
  };

  DxfTextFormat format;
  std::shared_ptr<const DxfCodePage> codePage = DxfCodePage::Utf8();
  int version = 1032;  // the number of $ACADVER
  std::vector<Item> items;
  // What every drawing has that the reader made because the file did not
  // define it (layer 0, model and paper space): not written while unchanged.
  std::vector<AcDbObjectId> implicit;

  std::unique_ptr<DxfRecord> copy() const override { return std::make_unique<DxfDrawingRecord>(*this); }
};

const DxfDrawingRecord* DxfRecordOf(const AcDbDatabase* db);

// The records that frame an outline: a section's SECTION record, a table's
// TABLE record (without handle in R12 files).
DxfRawRecord DxfSectionRecord(std::string_view name);
DxfRawRecord DxfTableRecord(std::string_view name, uint64_t handle, int count, bool r12);

// Gives the outline a place for every kind of object the database models that
// the file had no section or table for (a drawing of only an ENTITIES section
// gets its layers written all the same): the layer table, the block record
// table, the blocks, the entities and, from R13 on, the objects.
void CompleteDxfOutline(DxfDrawingRecord& drawing, AcDbDatabase& db);
