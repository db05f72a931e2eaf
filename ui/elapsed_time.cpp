#include "ui/elapsed_time.h"

#include <boost/format.hpp>

std::wstring FormatElapsedTime(const std::wstring& label, std::int64_t userNanoseconds) {
  // Integer arithmetic on the timer's nanoseconds: a double of the seconds
  // would read 0.29 s as 28 hundredths.
  const std::int64_t ns = userNanoseconds < 0 ? 0 : userNanoseconds;
  const std::int64_t seconds = ns / 1'000'000'000;
  const int hundredths = static_cast<int>((ns % 1'000'000'000) / 10'000'000);
  const int minutes = static_cast<int>((seconds / 60) % 60);
  const int secs = static_cast<int>(seconds % 60);
  return (boost::wformat(L"%s %02i:%02i.%02i") % label % minutes % secs % hundredths).str();
}

std::wstring ZeroElapsedTime(const std::wstring& label) { return (boost::wformat(L"%s 00:00.00") % label).str(); }
