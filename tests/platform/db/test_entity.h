#pragma once
// A plain entity for tests of the database machinery itself.

#include "platform/db/entity.h"

class TestEntity : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(TestEntity)
  TestEntity() = default;
  explicit TestEntity(int value) : m_value(value) {}
  int value() const { return m_value; }
  Acad::ErrorStatus setValue(int value) {
    if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
    m_value = value;
    return Acad::eOk;
  }

 protected:
  TestEntity(const TestEntity&) = default;

 private:
  int m_value = 0;
};
