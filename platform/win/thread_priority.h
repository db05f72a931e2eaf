#pragma once
// Thread priorities. The priority is kept per thread and answered back;
// the system scheduler is left alone (raising a priority needs privileges
// here, and the shared machine is not ours to reorder).

#include <pthread.h>

#include "platform/win/types.h"

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// Threads are named by their native handle (a Boost thread's native_handle()).
// FALSE for a null handle or a value that is not a priority level.
BOOL SetThreadPriority(pthread_t thread, int priority);
// THREAD_PRIORITY_NORMAL for a thread never set.
int GetThreadPriority(pthread_t thread);
