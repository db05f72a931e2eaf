/*
 * Checks the stop signal shared by all threads: once the flag is up, PollAbort throws an exception
 * whose code marks it as an abort. The flag is raised by RequestAbort or by a hook that counts
 * polls. Both stay set until reset, so the fixture resets them around each test.
 */
#include "engine/cancellation.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct CancellationTest : ::testing::Test {
  void SetUp() override { ClearAbort(); SetAbortAtPoll(-1); }
  void TearDown() override { ClearAbort(); SetAbortAtPoll(-1); }
};

TEST_F(CancellationTest, PollThrowsOnlyWhenFlagSet) {
  EXPECT_NO_THROW(PollAbort());
  RequestAbort();
  try {
    PollAbort();
    FAIL() << "no exception";
  } catch (const tnd_exception& e) {
    EXPECT_EQ(TndCode(e), AbortCode);
    EXPECT_TRUE(IsAbort(e));
  }
}

TEST_F(CancellationTest, CopiesShareTheCode) {
  tnd_exception e = MakeAbortException();
  tnd_exception copy(e);
  EXPECT_EQ(TndCode(copy), 755);
  // An exception without a code reads as 0, which keeps it from being taken for an abort.
  EXPECT_EQ(TndCode(tnd_exception{}), 0);
  EXPECT_FALSE(IsAbort(tnd_exception{}));
}

TEST_F(CancellationTest, CaughtAsStdAndBoostException) {
  try {
    ThrowAbort();
  } catch (const std::exception& e) {
    const auto* b = dynamic_cast<const boost::exception*>(&e);
    ASSERT_NE(b, nullptr);
  }
}

TEST_F(CancellationTest, HookTripsAtNthPoll) {
  SetAbortAtPoll(3);
  EXPECT_NO_THROW(PollAbort());
  EXPECT_NO_THROW(PollAbort());
  // The count includes the poll that throws, so it ends at 3.
  EXPECT_THROW(PollAbort(), tnd_exception);
  EXPECT_EQ(PollCount(), 3);
}

TEST_F(CancellationTest, HookCountsWithoutTripping) {
  SetAbortAtPoll(0);
  for (int i = 0; i < 10; ++i) PollAbort();
  EXPECT_EQ(PollCount(), 10);
  EXPECT_FALSE(IsAbortRequested());
}

TEST_F(CancellationTest, ReadersOnOtherThreadsSeeTheFlag) {
  std::vector<std::thread> readers;
  std::atomic<int> stopped{0};
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      try {
        // The loop has no other way out, so the joins below return only if every reader sees the
        // flag.
        for (;;) PollAbort();
      } catch (const tnd_exception& e) {
        if (IsAbort(e)) stopped.fetch_add(1);
      }
    });
  RequestAbort();
  for (auto& t : readers) t.join();
  EXPECT_EQ(stopped.load(), 4);
}

}  // namespace
