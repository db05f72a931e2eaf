// The elapsed-time text: minutes, seconds and hundredths of processor time,
// truncated, with the minutes wrapping at the hour.

#include <gtest/gtest.h>

#include "ui/elapsed_time.h"

namespace {

TEST(ElapsedTime, FormatTable) {
  constexpr std::int64_t ms = 1'000'000;
  const struct {
    std::int64_t ns;
    const wchar_t* text;
  } cases[] = {
      {0, L"Elapsed time: 00:00.00"},
      {2'700 * ms, L"Elapsed time: 00:02.70"},
      {61'500 * ms, L"Elapsed time: 01:01.50"},
      {3'600'000 * ms, L"Elapsed time: 00:00.00"},       // hours are not shown
      {290 * ms, L"Elapsed time: 00:00.29"},             // no binary-fraction loss
      {59'999 * ms + 999'999, L"Elapsed time: 00:59.99"},  // truncated, not rounded up
      {3'599'990 * ms, L"Elapsed time: 59:59.99"},
      {3'661'010 * ms, L"Elapsed time: 01:01.01"},
      {-5 * ms, L"Elapsed time: 00:00.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatElapsedTime(L"Elapsed time:", c.ns), c.text) << c.ns;
  EXPECT_EQ(ZeroElapsedTime(L"Прошло:"), L"Прошло: 00:00.00");
}

}  // namespace
