#pragma once
// The document lock: held while a routine changes a drawing, from the
// command thread or from a worker. Recursive for one thread; another thread
// waits for it (at most a few seconds, then lockStatus reports
// eLockViolation). Released when the lock object goes.
//
// Test hook: SetDocLockFailures(n) makes the next n locks fail with
// eLockViolation (n < 0: every lock until set back to 0).

#include "platform/db/database.h"
#include "platform/rx/error_status.h"

class AcAxDocLock {
 public:
  enum DocLockType { kNormal = 0 };

  AcAxDocLock();  // the working database
  explicit AcAxDocLock(AcDbDatabase* db, DocLockType type = kNormal);
  ~AcAxDocLock();
  AcAxDocLock(const AcAxDocLock&) = delete;
  AcAxDocLock& operator=(const AcAxDocLock&) = delete;

  // eOk while held; eNoDatabase without a database; eLockViolation when the
  // lock could not be had.
  Acad::ErrorStatus lockStatus() const { return m_status; }

 private:
  AcDbDatabase* m_db = nullptr;
  Acad::ErrorStatus m_status = Acad::eNoDatabase;
};

void SetDocLockFailures(int count);
