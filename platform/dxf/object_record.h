#pragma once
// What the DXF layer keeps with each database object it read: the object's
// records exactly as they came, so that an object nobody changed is written
// back as read, and one that was changed keeps what the database does not
// model (extended data, reactors, unknown group codes).

#include <memory>
#include <vector>

#include "platform/db/dxf_record.h"
#include "platform/dxf/raw_record.h"

class AcDbObject;

class DxfObjectRecord : public DxfRecord {
 public:
  DxfRawRecord main;
  // Records that travel with the object: a polyline's VERTEX records and its
  // SEQEND, a block reference's ATTRIB records and SEQEND.
  std::vector<DxfRawRecord> followers;
  // A block table record's BLOCK and ENDBLK records from the BLOCKS section.
  DxfRawRecord blockBegin, blockEnd;

  std::unique_ptr<DxfRecord> copy() const override { return std::make_unique<DxfObjectRecord>(*this); }
};

// The record an object was read with; null for an object made in memory.
const DxfObjectRecord* DxfRecordOf(const AcDbObject* object);
