#pragma once
// How each kind of entity record maps to its database class and back. One
// codec per kind; the reader and writer do the parts all entities share
// (handle, owner, layer, colour, transparency, visibility) and leave the rest
// to the codec.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/dxf/object_record.h"
#include "platform/dxf/record_fields.h"
#include "platform/dxf/record_merge.h"
#include "platform/dxf/report.h"

class AcDbEntity;
class AcRxClass;

// What a codec may ask while reading.
class DxfReadContext {
 public:
  virtual ~DxfReadContext() = default;
  virtual AcDbDatabase& db() = 0;
  virtual int version() const = 0;
  // The layer of that name; a layer the file does not define is made (and
  // reported once).
  virtual AcDbObjectId layer(const std::wstring& name, int line) = 0;
  // The block table record of that name, or null.
  virtual AcDbObjectId block(const std::wstring& name) = 0;
  // Whether a reference to that block, in the block being read, would make a
  // block contain itself (directly or deeper down).
  virtual bool insertMakesCycle(const std::wstring& block) = 0;
  // The id of the object with that handle (an id for an object still to come).
  virtual AcDbObjectId idOf(uint64_t handle) = 0;
  // The class name for a record kept as a proxy: the class the CLASSES
  // section gives its record name, else its last subclass marker.
  virtual std::wstring proxyClassName(const DxfRawRecord& record) = 0;
  virtual void note(int line, const std::string& message) = 0;
};

// What a codec may ask while writing.
class DxfWriteContext {
 public:
  virtual ~DxfWriteContext() = default;
  virtual AcDbDatabase& db() = 0;
  virtual int version() const = 0;
  virtual uint64_t handleOf(AcDbObjectId id) = 0;  // 0 for null
  // A handle for a record that is no database object (a VERTEX, a SEQEND).
  virtual uint64_t newHandle() = 0;
  virtual std::wstring layerName(AcDbObjectId layer) = 0;
  virtual std::wstring blockName(AcDbObjectId block) = 0;
  // False for what every drawing has and the file left unsaid (layer 0, the
  // spaces) while it stays unwritten: no record may name it by its handle.
  virtual bool writesObject(AcDbObjectId id) = 0;
};

struct DxfEntityCodec {
  std::string_view dxfName;            // the record type ("LINE")
  const AcRxClass* (*cls)();           // the database class it reads into
  // A new entity outside any database from the record (and its followers).
  // Throws DxfError naming the line for a value it cannot take.
  AcDbEntity* (*read)(DxfReadContext& ctx, const DxfObjectRecord& record);
  // The entity's own subclass sections, after AcDbEntity's, and the records
  // that follow it (VERTEX ... SEQEND). old is the record it was read with,
  // or null.
  void (*write)(DxfWriteContext& ctx, const AcDbEntity& entity, const DxfObjectRecord* old, DxfFieldWriter& out,
                std::vector<DxfRawRecord>& followers);
  // The codes write owns in its subclass sections (see MergeDxfRecord).
  std::vector<DxfOwnedCodes> owned;
  // The record type in R12 files, which know fewer kinds: the codec writes
  // that form there (an LWPOLYLINE as a POLYLINE). Null: the kind cannot be
  // written to an R12 file.
  const char* r12Name = nullptr;
};

// The codec of a record type, or null (the entity is kept as a proxy).
const DxfEntityCodec* FindEntityCodec(std::string_view dxfName);
// The codec for exactly that database class, or null.
const DxfEntityCodec* FindEntityCodec(const AcRxClass* cls);
