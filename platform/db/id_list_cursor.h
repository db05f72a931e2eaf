#pragma once
// A position in a list of object ids that an owner keeps (a table's records,
// a block's entities), for the iterators over them. The list is looked up
// afresh at every step, so the owner may grow while a walk is under way and
// may be closed while its iterator lives.

#include <vector>

#include "platform/db/acdb.h"
#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"

class AcDbObject;

class IdListCursor {
 public:
  using ListOf = const std::vector<AcDbObjectId>* (*)(AcDbObjectId owner);

  IdListCursor(AcDbObjectId owner, ListOf listOf) : m_owner(owner), m_listOf(listOf) {}

  void start(bool atBeginning, bool skipDeleted);
  bool done() const;
  void step(bool forward, bool skipDeleted);
  Acad::ErrorStatus getId(AcDbObjectId& id) const;
  Acad::ErrorStatus open(AcDbObject*& obj, AcDb::OpenMode mode, bool openErased) const;

 private:
  const std::vector<AcDbObjectId>* list() const { return m_listOf(m_owner); }
  void skip(bool forward, bool skipDeleted);

  AcDbObjectId m_owner;
  ListOf m_listOf;
  long m_index = 0;
};
