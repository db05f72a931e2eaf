#pragma once
// An object opened for the length of a scope and closed on every path.

#include "platform/db/open_object.h"

template <class T>
class DxfOpened {
 public:
  DxfOpened(AcDbObjectId id, AcDb::OpenMode mode) {
    if (acdbOpenObject(m_obj, id, mode) != Acad::eOk) m_obj = nullptr;
  }
  // Takes an object that is open already (just added to the database).
  explicit DxfOpened(T* open) : m_obj(open) {}
  ~DxfOpened() {
    if (m_obj) m_obj->close();
  }
  DxfOpened(const DxfOpened&) = delete;
  DxfOpened& operator=(const DxfOpened&) = delete;

  T* get() const { return m_obj; }
  T* operator->() const { return m_obj; }
  T& operator*() const { return *m_obj; }
  explicit operator bool() const { return m_obj != nullptr; }

 private:
  T* m_obj = nullptr;
};
