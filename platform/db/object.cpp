/*
 * Holds the open state of a database object, as a reader count and a writer flag, and guards
 * changes with it. upgradeOpen, downgradeOpen and close change that state under the drawing's
 * mutex, while setOwnerId and erase ask assertWriteEnabled before they touch a member. A null m_id
 * means the object is in no database, and those three calls then succeed without effect.
 */
#include "platform/db/object.h"

#include "platform/db/db_internal.h"
#include "platform/db/protocol_check.h"

ORVELLE_RX_DEFINE(AcDbObject, AcRxObject)

AcDbObject::AcDbObject() { dbdetail::TrackOutside(this); }

// Members not named here, the owner and the handle for add included, start at their in-class
// defaults.
AcDbObject::AcDbObject(const AcDbObject& other)
    : AcRxObject(other), m_dxf(other.m_dxf ? other.m_dxf->copy() : nullptr) {
  dbdetail::TrackOutside(this);
}

AcDbObject::~AcDbObject() {
  if (m_id.isNull())
    dbdetail::UntrackOutside(this);
  else
    dbdetail::NoteDeleted(this);
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_owner = owner;
  return Acad::eOk;
}

// A resident object's drawing is alive as long as the object is.
AcDbDatabase* AcDbObject::database() const { return m_id.isNull() ? nullptr : AcDbStub::of(m_id)->db; }

bool AcDbObject::isReadEnabled() const { return m_id.isNull() || m_readers > 0 || m_writer; }

bool AcDbObject::isWriteEnabled() const { return m_id.isNull() || m_writer; }

bool AcDbObject::assertWriteEnabled() const {
  if (isWriteEnabled()) {
    // m_modified is mutable so that this const check can set it.
    m_modified = true;
    return true;
  }
  ReportProtocolFault(ProtocolFault::WriteNotOpenForWrite, this,
                      m_readers > 0 ? L"write to an object opened for read" : L"write to an object that is not open");
  return false;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (m_id.isNull()) return Acad::eNotInDatabase;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Bringing back an object that is not erased is no error; erasing one twice is.
  if (m_erased == erasing) return erasing ? Acad::eWasErased : Acad::eOk;
  // Runs before the flag changes, so a class that refuses leaves m_erased as it was.
  Acad::ErrorStatus es = subErase(erasing);
  if (es != Acad::eOk) return es;
  m_erased = erasing;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::subErase(bool) { return Acad::eOk; }

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (m_id.isNull()) return Acad::eOk;
  std::lock_guard lock(dbdetail::DatabaseMutex(AcDbStub::of(m_id)->db));
  if (m_writer) return Acad::eWasOpenForWrite;
  if (m_readers == 0) {
    ReportProtocolFault(ProtocolFault::CloseNotOpen, this, L"upgradeOpen of an object that is not open");
    return Acad::eNotOpenForRead;
  }
  // The caller must be the only reader, since others would see the object change under them.
  if (m_readers > 1) return Acad::eHadMultipleReaders;
  m_readers = 0;
  m_writer = true;
  m_modified = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (m_id.isNull()) return Acad::eOk;
  std::lock_guard lock(dbdetail::DatabaseMutex(AcDbStub::of(m_id)->db));
  if (!m_writer) return Acad::eNotOpenForWrite;
  m_writer = false;
  m_readers = 1;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
  if (m_id.isNull()) return Acad::eOk;
  std::lock_guard lock(dbdetail::DatabaseMutex(AcDbStub::of(m_id)->db));
  if (m_writer) {
    m_writer = false;
  } else if (m_readers > 0) {
    --m_readers;
  } else {
    ReportProtocolFault(ProtocolFault::CloseNotOpen, this, L"close of an object that is not open");
    return Acad::eNotOpenForRead;
  }
  // With 2 readers the first close leaves 1, and NoteClosed waits for the second.
  if (!m_writer && m_readers == 0) dbdetail::NoteClosed(this);
  return Acad::eOk;
}
