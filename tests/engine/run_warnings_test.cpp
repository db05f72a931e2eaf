#include <gtest/gtest.h>

#include "engine/run_warnings.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"

namespace {

// A check tripped in a loop shows its box once per run; the repeats are traced.
TEST(RunWarnings, EachTextIsShownOncePerRun) {
  ResetRunWarnings();
  win::TakeMessageBoxes();
  win::TakeTraces();
  for (int i = 0; i < 5; ++i) ShowRunWarning(L"Critical Error #3367");
  ShowRunWarning(L"Critical Param Error!");
  auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"Critical Error #3367");
  EXPECT_EQ(boxes[1].text, L"Critical Param Error!");
  EXPECT_NE(win::TakeTraces().find(L"Critical Error #3367"), std::wstring::npos);

  ResetRunWarnings();  // the next run
  ShowRunWarning(L"Critical Error #3367");
  EXPECT_EQ(win::TakeMessageBoxes().size(), 1u);
  ResetRunWarnings();
}

}  // namespace
