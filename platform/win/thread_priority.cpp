/*
 * Keeps thread priorities in a map behind a mutex, holding only those that differ from normal:
 * setting the normal level erases the entry, and a missing entry reads as normal.
 */
#include "platform/win/thread_priority.h"

#include <map>
#include <mutex>

namespace {

struct PriorityTable {
  std::mutex mutex;
  std::map<pthread_t, int> priorities;
};

PriorityTable& Table() {
  static PriorityTable t;
  return t;
}

// Numbers between the levels are refused: 3 fails and leaves the stored priority as it was.
bool IsLevel(int p) {
  switch (p) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL: return true;
    default: return false;
  }
}

}  // namespace

BOOL SetThreadPriority(pthread_t thread, int priority) {
  if (thread == pthread_t{} || !IsLevel(priority)) return FALSE;
  std::lock_guard lock(Table().mutex);
  // A new thread may reuse the handle of an ended one; its entry is simply replaced.
  if (priority == THREAD_PRIORITY_NORMAL)
    Table().priorities.erase(thread);
  else
    Table().priorities[thread] = priority;
  return TRUE;
}

int GetThreadPriority(pthread_t thread) {
  // This value is not a level SetThreadPriority accepts, so it cannot be mistaken for a stored
  // priority.
  if (thread == pthread_t{}) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard lock(Table().mutex);
  auto it = Table().priorities.find(thread);
  return it == Table().priorities.end() ? THREAD_PRIORITY_NORMAL : it->second;
}
