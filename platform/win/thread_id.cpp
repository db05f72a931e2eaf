#include "platform/win/thread_id.h"

#include <sys/syscall.h>
#include <unistd.h>

// The kernel's thread id: unique among the live threads of the system, and
// small enough for the 32-bit value the callers store.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
