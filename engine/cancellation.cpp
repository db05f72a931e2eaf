/*
 * Keeps the process-wide abort flag and turns it into an exception carrying AbortCode; a countdown
 * that PollAbort drives can raise the same flag at a chosen poll.
 */
#include "engine/cancellation.h"

#include <boost/exception/get_error_info.hpp>

std::atomic<unsigned char> AbortFlag{0};

namespace cancellation_detail {
std::atomic<bool> PollHookOn{false};
std::atomic<long> PollCountdown{0};
std::atomic<long> PollsCounted{0};

void CountPoll() {
  PollsCounted.fetch_add(1, std::memory_order_relaxed);
  // Only the thread whose decrement takes the count from 1 to 0 raises the flag: set to 3, the
  // third poll trips, and PollAbort then throws in that same call.
  if (PollCountdown.load(std::memory_order_relaxed) > 0 &&
      PollCountdown.fetch_sub(1, std::memory_order_relaxed) == 1)
    RequestAbort();
}
}  // namespace cancellation_detail

void RequestAbort() { AbortFlag.store(1, std::memory_order_relaxed); }
void ClearAbort() { AbortFlag.store(0, std::memory_order_relaxed); }

tnd_exception MakeAbortException() {
  tnd_exception e;
  e << tnd_info(AbortCode);
  return e;
}

void ThrowAbort() { throw MakeAbortException(); }

int TndCode(const tnd_exception& e) {
  const int* code = boost::get_error_info<tnd_info>(e);
  return code ? *code : 0;
}

bool IsAbort(const tnd_exception& e) { return TndCode(e) == AbortCode; }

// Leaves AbortFlag alone, so one still raised needs ClearAbort first.
void SetAbortAtPoll(long n) {
  using namespace cancellation_detail;
  PollsCounted.store(0, std::memory_order_relaxed);
  PollCountdown.store(n > 0 ? n : 0, std::memory_order_relaxed);
  PollHookOn.store(n >= 0, std::memory_order_relaxed);
}

long PollCount() { return cancellation_detail::PollsCounted.load(std::memory_order_relaxed); }
