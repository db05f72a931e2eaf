/*
 * Keeps a process-wide table from handles to malloc'd blocks and builds a byte stream that reaches
 * its block through the handle alone. The stream locks the block for each copy and unlocks it
 * straight after; a write beyond the end resizes first, because a locked block cannot be resized.
 * One mutex guards the table, and the Global functions and Resize take it themselves. It is not
 * recursive, so none of them may be called while it is held.
 */
#include "platform/win/global_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
  unsigned char* data = nullptr;  // malloc'd; null for an empty movable block
  SIZE_T size = 0;
  bool movable = false;
  // Counted for movable blocks only; above 0 it stops Resize from moving memory that a caller has
  // an address into.
  int locks = 0;
};

// Movable handles are tokens that never equal an address of the heap.
struct Table {
  std::mutex mutex;
  std::unordered_map<HGLOBAL, Block> blocks;
  std::uintptr_t nextToken = 0x10;
};

Table& Blocks() {
  // Never deleted, so blocks can still be freed during static destruction.
  static Table* table = new Table;
  return *table;
}

// Any size this large is a caller's mistake; refuse it rather than ask the heap.
constexpr SIZE_T kLargest = SIZE_T{1} << 40;

// Reallocates an unlocked movable block (its memory may move); false when it
// is locked or the memory cannot be had.
bool Resize(HGLOBAL handle, SIZE_T size) {
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end() || !it->second.movable || it->second.locks > 0 || size > kLargest) return false;
  Block& b = it->second;
  // Handled apart because realloc with size 0 does not behave the same everywhere. The null data
  // matches a movable block allocated with size 0.
  if (size == 0) {
    std::free(b.data);
    b.data = nullptr;
  } else {
    auto* grown = static_cast<unsigned char*>(std::realloc(b.data, size));
    // A failed realloc leaves the old memory valid, so the block keeps its data and size.
    if (!grown) return false;
    // Clears the growth, so a gap left by seeking past the end reads as zeros: with size 4,
    // writing 2 bytes at position 10 makes the size 12 and bytes 4 to 9 zero.
    if (size > b.size) std::memset(grown + b.size, 0, size - b.size);
    b.data = grown;
  }
  b.size = size;
  return true;
}

// Starts with one reference, held by the creator. Only that count is atomic; the position has no
// lock, so threads sharing a stream must take turns.
class HGlobalStream final : public IStream {
 public:
  HGlobalStream(HGLOBAL block, bool deleteOnRelease) : m_block(block), m_deleteOnRelease(deleteOnRelease) {}

  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    // Kept in a local because the members are gone after `delete this`.
    const ULONG left = --m_references;
    if (left == 0) {
      if (m_deleteOnRelease) GlobalFree(m_block);
      delete this;
    }
    return left;
  }

  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && bytes) return E_POINTER;
    const SIZE_T size = GlobalSize(m_block);
    // A position at or past the end gives 0 instead of a wrapped subtraction. With size 10 and
    // position 6, a request for 8 copies 4 and returns S_FALSE.
    const SIZE_T count = m_position >= size ? 0 : std::min<SIZE_T>(bytes, size - m_position);
    // An empty movable block has no address to lock, so reading nothing must skip GlobalLock or it
    // would fail.
    if (count) {
      auto* data = static_cast<unsigned char*>(GlobalLock(m_block));
      if (!data) return E_FAIL;
      std::memcpy(buffer, data + m_position, count);
      GlobalUnlock(m_block);
    }
    m_position += count;
    if (read) *read = static_cast<ULONG>(count);
    return count == bytes ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && bytes) return E_POINTER;
    if (!bytes) return S_OK;
    SIZE_T end = 0;
    if (__builtin_add_overflow(m_position, bytes, &end)) return STG_E_MEDIUMFULL;
    // Must come before GlobalLock, since Resize refuses a locked block. A fixed block can be
    // overwritten in place but not grown.
    if (end > GlobalSize(m_block) && !Resize(m_block, end)) return STG_E_MEDIUMFULL;
    auto* data = static_cast<unsigned char*>(GlobalLock(m_block));
    if (!data) return E_FAIL;
    std::memcpy(data + m_position, buffer, bytes);
    GlobalUnlock(m_block);
    m_position = end;
    if (written) *written = bytes;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    std::int64_t base = 0;
    if (origin == STREAM_SEEK_CUR)
      base = static_cast<std::int64_t>(m_position);
    else if (origin == STREAM_SEEK_END)
      base = static_cast<std::int64_t>(GlobalSize(m_block));
    else if (origin != STREAM_SEEK_SET)
      return STG_E_INVALIDFUNCTION;
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) return STG_E_INVALIDFUNCTION;
    // Not limited to the size: Read finds nothing there, and Write grows the block up to it.
    m_position = static_cast<SIZE_T>(target);
    if (position) position->QuadPart = m_position;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    // An unchanged size succeeds even for a fixed or locked block, which Resize would refuse. The
    // position stays put in either case.
    if (size.QuadPart == GlobalSize(m_block)) return S_OK;
    return Resize(m_block, static_cast<SIZE_T>(size.QuadPart)) ? S_OK : STG_E_MEDIUMFULL;
  }

 private:
  ~HGlobalStream() override = default;

  HGLOBAL m_block;
  bool m_deleteOnRelease;
  SIZE_T m_position = 0;
  std::atomic<ULONG> m_references{1};
};

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if ((flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) != 0 || bytes > kLargest) return nullptr;
  const bool movable = flags & GMEM_MOVEABLE;
  if (!movable && bytes == 0) bytes = 1;  // a fixed block needs an address of its own
  Block b;
  b.movable = movable;
  b.size = bytes;
  if (bytes) {
    b.data = static_cast<unsigned char*>(flags & GMEM_ZEROINIT ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!b.data) return nullptr;
  }
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  // The token is raised before use, so the first movable handle is 0x20 and none is null. A fixed
  // block uses its own address.
  HGLOBAL handle = movable ? reinterpret_cast<HGLOBAL>(t.nextToken += 0x10) : static_cast<HGLOBAL>(b.data);
  t.blocks.emplace(handle, b);
  return handle;
}

void* GlobalLock(HGLOBAL block) {
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(block);
  if (it == t.blocks.end() || !it->second.data) return nullptr;
  // Fixed blocks are not counted, so GlobalUnlock returns FALSE for them.
  if (it->second.movable) ++it->second.locks;
  return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL block) {
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(block);
  if (it == t.blocks.end() || it->second.locks == 0) return FALSE;
  return --it->second.locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(block);
  if (it == t.blocks.end()) return block;
  std::free(it->second.data);
  t.blocks.erase(it);
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL block) {
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  auto it = t.blocks.find(block);
  return it == t.blocks.end() ? 0 : it->second.size;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (!block) {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  } else {
    // The lock ends with this branch, and the other one calls GlobalAlloc without holding it, as
    // that takes the same mutex.
    Table& t = Blocks();
    std::lock_guard lock(t.mutex);
    auto it = t.blocks.find(block);
    if (it == t.blocks.end()) return E_INVALIDARG;
  }
  *stream = new HGlobalStream(block, deleteOnRelease);
  return S_OK;
}

namespace win {
std::size_t LiveGlobalBlockCount() {
  Table& t = Blocks();
  std::lock_guard lock(t.mutex);
  return t.blocks.size();
}
}  // namespace win
