#pragma once
// What the DXF layer keeps with a database it read: the drawing's outline in
// file order. Everything the database does not model (the header, classes,
// the tables other than layers and blocks, the thumbnail, unknown sections)
// stands here as raw records; where the file held modeled objects, a part
// names them, and the writer asks the database for their current state.

#include <memory>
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

  std::unique_ptr<DxfRecord> copy() const override { return std::make_unique<DxfDrawingRecord>(*this); }
};

const DxfDrawingRecord* DxfRecordOf(const AcDbDatabase* db);
