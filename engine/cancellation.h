#pragma once
// Run cancellation: one process-wide flag set by the user interface, and the
// program's exception that carries the cancellation out of the engine.

#include <atomic>
#include <exception>

#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>

// The only code ever attached to a tnd_exception. The graph stage also throws
// the bare value; handlers treat both alike.
enum TndExceptions : int { AbortCode = 755 };

struct tag_tnd_info;
using tnd_info = boost::error_info<tag_tnd_info, int>;

struct tnd_exception : virtual boost::exception, virtual std::exception {
  const char* what() const noexcept override { return "tnd_exception"; }
};

// Set by the dialogs, read by workers and display threads without a lock.
// A relaxed atomic byte: a plain byte shared between threads is a data race.
extern std::atomic<unsigned char> AbortFlag;

inline bool IsAbortRequested() { return AbortFlag.load(std::memory_order_relaxed) != 0; }
void RequestAbort();
void ClearAbort();

// Builds the cancellation exception with AbortCode attached.
tnd_exception MakeAbortException();
[[noreturn]] void ThrowAbort();

// The code attached to a caught exception, or 0 when it carries none.
int TndCode(const tnd_exception& e);
bool IsAbort(const tnd_exception& e);

namespace cancellation_detail {
extern std::atomic<bool> PollHookOn;
void CountPoll();
}  // namespace cancellation_detail

// Every long loop calls this once per pass, after the pass's work.
inline void PollAbort() {
  if (cancellation_detail::PollHookOn.load(std::memory_order_relaxed)) cancellation_detail::CountPoll();
  if (IsAbortRequested()) ThrowAbort();
}

// Test hook: the n-th PollAbort from now (counting from 1) sets the flag; with
// n == 0 polls are only counted; a negative n switches the hook off. PollCount
// tells how many polls ran since the hook was set, so a test can count the
// polling points of a run and then trip each in turn.
void SetAbortAtPoll(long n);
long PollCount();
