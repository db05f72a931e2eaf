// Giving the heap's free memory back to the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/heap.h"
#include "support/sanitized_heap.h"

namespace {

// The process's resident memory in KiB, from the kernel's own account.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

TEST(Heap, FreedMemoryBetweenLiveBlocksGoesBack) {
  if (ORVELLE_SANITIZED_HEAP) GTEST_SKIP() << "the sanitizer's allocator keeps its own free memory";
  // 64 MiB in small blocks, of which one in 256 stays: the free memory lies
  // between live blocks, where trimming the heap's top alone cannot reach it.
  constexpr std::size_t kBlock = 4096, kCount = 16384;
  std::vector<char*> blocks(kCount);
  for (char*& b : blocks) {
    b = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(b, nullptr);
    std::memset(b, 1, kBlock);
  }
  for (std::size_t i = 0; i < kCount; ++i)
    if (i % 256 != 0) std::free(blocks[i]), blocks[i] = nullptr;
  const long before = ResidentKiB();
  EXPECT_EQ(_heapmin(), 0);
  const long after = ResidentKiB();
  ASSERT_GT(before, 0);
  EXPECT_LT(after, before - 32 * 1024) << "before " << before << " KiB, after " << after << " KiB";
  for (char* b : blocks) std::free(b);
  EXPECT_EQ(_heapmin(), 0);  // nothing left to give back is no failure
}

}  // namespace
