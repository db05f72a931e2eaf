#include "platform/db/id_list_cursor.h"

#include "platform/db/db_internal.h"

void IdListCursor::skip(bool forward, bool skipDeleted) {
  const auto* ids = list();
  if (!ids || !skipDeleted) return;
  const long n = static_cast<long>(ids->size());
  while (m_index >= 0 && m_index < n && dbdetail::IsErasedInLiveDatabase((*ids)[static_cast<std::size_t>(m_index)]))
    m_index += forward ? 1 : -1;
}

void IdListCursor::start(bool atBeginning, bool skipDeleted) {
  const auto* ids = list();
  m_index = atBeginning || !ids ? 0 : static_cast<long>(ids->size()) - 1;
  skip(atBeginning, skipDeleted);
}

bool IdListCursor::done() const {
  const auto* ids = list();
  return !ids || m_index < 0 || m_index >= static_cast<long>(ids->size());
}

void IdListCursor::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_index += forward ? 1 : -1;
  skip(forward, skipDeleted);
}

Acad::ErrorStatus IdListCursor::getId(AcDbObjectId& id) const {
  id = AcDbObjectId();
  if (done()) return Acad::eInvalidIndex;
  id = (*list())[static_cast<std::size_t>(m_index)];
  return Acad::eOk;
}

Acad::ErrorStatus IdListCursor::open(AcDbObject*& obj, AcDb::OpenMode mode, bool openErased) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getId(id);
  return es == Acad::eOk ? dbdetail::OpenObject(obj, id, mode, openErased) : es;
}
