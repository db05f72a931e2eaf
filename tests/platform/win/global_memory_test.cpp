// Global memory blocks and the stream over one.
#include "platform/win/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Two locks meet three unlocks. GlobalUnlock answers TRUE only while a lock remains, so the
// results run TRUE, FALSE, FALSE, the last because nothing was left to undo.
TEST(GlobalMemory, MovableBlocksCountTheirLocksAndBadHandlesAreRefused) {
  const std::size_t before = win::LiveGlobalBlockCount();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 16u);
  auto* a = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(a, nullptr);
  EXPECT_NE(static_cast<void*>(a), block) << "a movable block's handle is not its address";
  EXPECT_EQ(a[15], 0);
  void* b = GlobalLock(block);
  EXPECT_EQ(b, a);
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  EXPECT_FALSE(GlobalUnlock(block)) << "the last lock";
  EXPECT_FALSE(GlobalUnlock(block)) << "not locked";
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block) << "a second free is refused";
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);

  HGLOBAL fixed = GlobalAlloc(GPTR, 8);
  EXPECT_EQ(GlobalLock(fixed), fixed) << "a fixed block's handle is its address";
  EXPECT_EQ(GlobalFree(fixed), nullptr);
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalLock(empty), nullptr) << "an empty movable block has no memory";
  GlobalFree(empty);
  EXPECT_EQ(GlobalAlloc(0x8000, 4), nullptr) << "unknown flags";
  // 2^62 bytes cannot be had; the count below shows that neither refused request left a block
  // behind.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T{1} << 62), nullptr);
  EXPECT_EQ(win::LiveGlobalBlockCount(), before);
}

TEST(GlobalMemory, AStreamReadsWritesAndSeeksLikeAFileOverItsBlock) {
  const std::size_t before = win::LiveGlobalBlockCount();
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK) << "a new block of its own";
  // A reference run beside the stream: writes and reads at random positions.
  std::vector<unsigned char> model;
  std::size_t position = 0;
  std::mt19937 random(17);
  for (int step = 0; step < 300; ++step) {
    const int what = random() % 3;
    if (what == 0) {
      std::vector<unsigned char> bytes(random() % 40);
      for (auto& b : bytes) b = static_cast<unsigned char>(random());
      ULONG written = 0;
      ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
      ASSERT_EQ(written, bytes.size());
      // A write past the end fills the gap with zeros: with 10 bytes held, position 25 and 5 new
      // bytes, the model grows to 30 and bytes 10 to 24 are zero. Later reads hold the stream to
      // the same filling.
      if (model.size() < position + bytes.size()) model.resize(position + bytes.size());
      std::copy(bytes.begin(), bytes.end(), model.begin() + position);
      position += bytes.size();
    } else if (what == 1) {
      std::vector<unsigned char> bytes(random() % 40);
      ULONG read = 0;
      const HRESULT hr = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
      // A seek can leave the position past the end, where the unsigned subtraction would wrap, so
      // that case is split off first. With 10 bytes, position 4 and 8 asked for, 6 arrive with
      // S_FALSE; a request for 0 bytes gives S_OK.
      const std::size_t expected = position >= model.size() ? 0 : std::min(bytes.size(), model.size() - position);
      ASSERT_EQ(read, expected);
      ASSERT_EQ(hr, expected == bytes.size() ? S_OK : S_FALSE);
      ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + read, model.begin() + position));
      position += read;
    } else {
      const DWORD origin = random() % 3;
      LARGE_INTEGER move;
      move.QuadPart = static_cast<std::int64_t>(random() % 60) - 30;
      const std::int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? position : model.size();
      ULARGE_INTEGER at;
      const HRESULT hr = stream->Seek(move, origin, &at);
      // A refused seek leaves `position` alone, and later steps fail if the stream moved all the
      // same. From position 10, a move of -30 is refused while -10 lands on 0.
      if (base + move.QuadPart < 0) {
        ASSERT_EQ(hr, STG_E_INVALIDFUNCTION);
      } else {
        ASSERT_EQ(hr, S_OK);
        position = static_cast<std::size_t>(base + move.QuadPart);
        ASSERT_EQ(at.QuadPart, position);
      }
    }
  }
  // Far past the end: reading finds nothing, writing cannot grow that far.
  LARGE_INTEGER far;
  // Only 4 more positions fit below INT64_MAX from here, so both the 10-byte write and a second
  // seek by this distance would overflow.
  far.QuadPart = INT64_MAX - 4;
  ASSERT_EQ(stream->Seek(far, STREAM_SEEK_SET, nullptr), S_OK);
  unsigned char byte = 0;
  // Starts at 1 so that the 0 expected below has to come from Read.
  ULONG count = 1;
  EXPECT_EQ(stream->Read(&byte, 1, &count), S_FALSE);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(stream->Write("0123456789", 10, &count), STG_E_MEDIUMFULL);
  EXPECT_EQ(stream->Seek(far, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION) << "past the largest position";
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_EQ(win::LiveGlobalBlockCount(), before) << "freed with the stream";
}

TEST(GlobalMemory, AStreamOverALockedBlockCannotMoveItAndLeavesItToItsOwner) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  // The lock taken here is held until the stream is gone, and it is what keeps the block from
  // growing.
  std::memcpy(GlobalLock(block), "abcd", 4);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(buffer, 8, &read), S_FALSE);
  EXPECT_EQ(std::string(buffer, read), "abcd");
  ULONG written = 0;
  // The read left the position at 4, the block's end, so even one byte needs more room.
  EXPECT_EQ(stream->Write("e", 1, &written), STG_E_MEDIUMFULL) << "growing would move the locked block";
  EXPECT_EQ(GlobalSize(block), 4u);
  stream->AddRef();
  EXPECT_EQ(stream->Release(), 1u);
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_EQ(GlobalSize(block), 4u) << "the block outlives a stream that does not own it";
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
  // `stream` still holds the released pointer, so the null checked next must be written by the
  // failing call.
  EXPECT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), E_INVALIDARG) << "a freed block";
  EXPECT_EQ(stream, nullptr);
}

}  // namespace
