/*
 * Turns wide text into UTF-8 and passes it to one replaceable sink, or to standard output, one
 * write at a time.
 */
#include "platform/win/terminal.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/rx/utf8.h"

namespace win {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

TerminalSink& Sink() {
  static TerminalSink sink;
  return sink;
}

}  // namespace

void WriteTerminal(std::wstring_view text) {
  const std::string utf8 = Utf8FromWide(text);
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    // Runs with the mutex held, so a sink must not call WriteTerminal or SetTerminalSink.
    Sink()(utf8);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

TerminalSink SetTerminalSink(TerminalSink sink) {
  std::lock_guard lock(SinkMutex());
  TerminalSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace win
