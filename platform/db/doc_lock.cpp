/*
 * Takes a database's document mutex for as long as an AcAxDocLock lives. The test hook is asked
 * first, so a forced failure never touches the mutex.
 */
#include "platform/db/doc_lock.h"

#include <atomic>
#include <chrono>

#include "platform/db/db_internal.h"
#include "platform/db/host_services.h"

namespace {

std::atomic<int> g_failures{0};

// True when the test hook says this lock fails.
bool TakeFailure() {
  int n = g_failures.load();
  // A failed exchange reloads n, so two threads cannot use up the same failure.
  while (n != 0) {
    if (n < 0) return true;
    if (g_failures.compare_exchange_weak(n, n - 1)) return true;
  }
  return false;
}

constexpr auto kWait = std::chrono::seconds(10);

}  // namespace

void SetDocLockFailures(int count) { g_failures = count; }

AcAxDocLock::AcAxDocLock() : AcAxDocLock(acdbHostApplicationServices()->workingDatabase()) {}

AcAxDocLock::AcAxDocLock(AcDbDatabase* db, DocLockType) {
  if (!db) return;
  if (TakeFailure()) {
    m_status = Acad::eLockViolation;
    return;
  }
  if (!dbdetail::DocumentMutex(db).try_lock_for(kWait)) {
    m_status = Acad::eLockViolation;
    return;
  }
  // Set only once the mutex is held, because the destructor unlocks whenever m_db is not null.
  m_db = db;
  m_status = Acad::eOk;
}

AcAxDocLock::~AcAxDocLock() {
  if (m_db) dbdetail::DocumentMutex(m_db).unlock();
}
