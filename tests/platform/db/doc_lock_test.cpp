/*
 * Checks that a document lock nests on one thread, shuts out other threads until released, and
 * reports failure through its status.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/db/doc_lock.h"
#include "support/protocol_guard.h"

namespace {

using DocLock = DrawingTest;

TEST_F(DocLock, RecursiveOnOneThreadExclusiveAcrossThreads) {
  std::atomic<bool> workerHasIt{false};
  // Declared outside the block so that join runs after both locks are gone; joining while they are
  // held would wait forever.
  std::thread worker;
  {
    AcAxDocLock outer(&m_db);
    ASSERT_EQ(outer.lockStatus(), Acad::eOk);
    AcAxDocLock inner;  // the working database, same thread: no deadlock
    ASSERT_EQ(inner.lockStatus(), Acad::eOk);
    worker = std::thread([&] {
      AcAxDocLock lock(&m_db);
      workerHasIt = lock.lockStatus() == Acad::eOk;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(workerHasIt);  // still waiting for this thread to let go
  }
  worker.join();
  EXPECT_TRUE(workerHasIt);
}

TEST_F(DocLock, TestHookAndMissingDatabaseFail) {
  SetDocLockFailures(1);
  {
    AcAxDocLock failed(&m_db);
    EXPECT_EQ(failed.lockStatus(), Acad::eLockViolation);
  }
  AcAxDocLock next(&m_db);
  EXPECT_EQ(next.lockStatus(), Acad::eOk);
  // A positive count fails that many locks; -1 fails each one until the hook is set back to 0.
  SetDocLockFailures(-1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AcAxDocLock(&m_db).lockStatus(), Acad::eLockViolation);
  SetDocLockFailures(0);
  EXPECT_EQ(AcAxDocLock(nullptr).lockStatus(), Acad::eNoDatabase);
}

}  // namespace
