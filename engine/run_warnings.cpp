/*
 * Keeps the texts already shown in a run in one set behind a mutex; inserting a text decides
 * between box and trace.
 */
#include "engine/run_warnings.h"

#include <set>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "host/messages.h"
#include "platform/win/debug_output.h"

namespace {
boost::mutex ShownMutex;
std::set<std::wstring> Shown;
}  // namespace

void ShowRunWarning(const std::wstring& text) {
  bool first;
  {
    boost::lock_guard<boost::mutex> lock(ShownMutex);
    // The insert tests and records in one step, so two threads cannot both be first.
    first = Shown.insert(text).second;
  }
  if (first) {
    ShowWarningBox(text);
  } else {
    const std::wstring trace = L"\n" + text;
    OutputDebugStringW(trace.c_str());
  }
}

void ResetRunWarnings() {
  boost::lock_guard<boost::mutex> lock(ShownMutex);
  Shown.clear();
}
