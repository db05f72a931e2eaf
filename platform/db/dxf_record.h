#pragma once
// The DXF layer's place in every database object (and in the database
// itself): the object's record as it was read, kept so that what the database
// does not model is written back unchanged. The database never looks inside;
// it only keeps the record with the object, copies it with clone, and tracks
// whether the object was modified since it was read (AcDbObject::isModified).
//
// The base holds the record's group-code pairs in file order. The DXF layer
// may derive from it to keep more (sub-records such as VERTEX or ATTRIB,
// the drawing's sections); copy() must then make a copy of the derived type.

#include <memory>
#include <string>
#include <vector>

struct DxfGroup {
  int code = 0;
  std::string value;  // the value's text, UTF-8
};

using DxfGroupList = std::vector<DxfGroup>;

class DxfRecord {
 public:
  DxfRecord() = default;
  explicit DxfRecord(DxfGroupList groups) : groups(std::move(groups)) {}
  virtual ~DxfRecord() = default;
  virtual std::unique_ptr<DxfRecord> copy() const { return std::make_unique<DxfRecord>(*this); }

  DxfGroupList groups;
};
