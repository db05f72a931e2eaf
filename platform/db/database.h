#pragma once
// An in-memory drawing: its objects, their ids and handles, the block and
// layer tables, the named-object dictionary with the group dictionary, and
// the current layer and colour.
//
// A database built with its default drawing holds *Model_Space,
// *Paper_Space, layer "0" (current) and the group dictionary. One built
// without it holds only the empty block table, layer table and named-object
// dictionary, for a reader that brings its own.
//
// Handles: an object takes the handle set with setHandleForAdd when it is
// added, else it has none until first asked (AcDbObjectId::handle), and then
// gets the next free one from the handle seed. So a reader can give every
// object its handle from the file, set the seed from the file, and objects
// made later get handles above it.

#include <memory>

#include "platform/db/acdb.h"
#include "platform/db/color.h"
#include "platform/db/dxf_record.h"
#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"

class AcDbObject;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbDictionary;
class AcDbIdMapping;

class AcDbDatabase {
 public:
  explicit AcDbDatabase(bool buildDefaultDrawing = true);
  ~AcDbDatabase();
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);
  // The dictionary of groups ("ACAD_GROUP" in the named-object dictionary),
  // made there when a drawing has none.
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode);

  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId namedObjectsDictionaryId() const;
  // The block table record *Model_Space, or null when there is none.
  AcDbObjectId modelSpaceId() const;

  AcDbObjectId clayer() const;
  // Fails with eInvalidLayer unless layer is a layer of this database.
  Acad::ErrorStatus setClayer(AcDbObjectId layer);
  AcCmColor cecolor() const;
  Acad::ErrorStatus setCecolor(const AcCmColor& color);

  // Makes obj a database object owned by nobody (open for write: close it).
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  // The id of the object with that handle. With createIfNotFound, a handle
  // not seen yet gets an id at once (for references read before their
  // object); the object added later with that handle takes that id.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle);
  // Gives a handle to a database object that has none yet (the tables and
  // records the database made itself, matched by a reader to the file's).
  Acad::ErrorStatus assignHandle(AcDbObjectId id, AcDbHandle handle);
  // The next handle that would be given; never at or below a handle in use.
  AcDbHandle handseed() const;
  void setHandseed(AcDbHandle seed);

  // Copies the entities ids names into the block table record owner of this
  // database. The mapping receives {original, copy} for each. A block
  // reference's copy refers to the same block. Entities only; deferXlation
  // is accepted and ignored (references are resolved at once).
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& idMap,
                                     bool deferXlation = false);

  // The DXF layer's record of the whole drawing (sections it keeps as read).
  DxfRecord* dxfRecord() const;
  void setDxfRecord(std::unique_ptr<DxfRecord> record);

  // Every object of the database in the order it was added (erased ones
  // with includeErased), for a writer looking for objects it did not read.
  void getObjectIds(AcDbObjectIdArray& ids, bool includeErased = false) const;

  struct Impl;
  Impl* impl() const { return m_impl.get(); }  // for the database's own classes

 private:
  std::unique_ptr<Impl> m_impl;
};
