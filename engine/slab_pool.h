#pragma once
// SlabPool: slots of one size carved from slabs, for the records a run makes
// by the hundred thousand (elements, the nodes of element lists). A slot has
// no heap header, records made one after another lie side by side in the
// order they were made, and freeing one is a push on a list. The pool gives
// its slabs back to the heap when no slot is taken any more. Sanitizer builds
// take every record from the heap instead (SlabPoolsOn is false), so that a
// use after free is still caught.

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SlabPoolsOn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SlabPoolsOn = false;
#else
inline constexpr bool SlabPoolsOn = true;
#endif
#else
inline constexpr bool SlabPoolsOn = true;
#endif

template <std::size_t Size, std::size_t Align>
class SlabPool {
 public:
  // One pool per slot size in the process, never destroyed: records may
  // outlive static teardown.
  static SlabPool& Instance() {
    static SlabPool* pool = new SlabPool();
    return *pool;
  }

  void* Take() {
    const Lock lock(m_Busy);
    if (!m_Free) Grow();
    Slot* slot = m_Free;
    m_Free = slot->next;
    ++m_Live;
    return slot;
  }
  void Give(void* p) noexcept {
    const Lock lock(m_Busy);
    Push(p);
    if (--m_Live == 0) Release();
  }
  // The same for many slots under one lock, in the order given.
  void GiveMany(void* const* slots, std::size_t count) noexcept {
    if (count == 0) return;
    const Lock lock(m_Busy);
    for (std::size_t i = 0; i < count; ++i) Push(slots[i]);
    m_Live -= count;
    if (m_Live == 0) Release();
  }

 private:
  union Slot {
    Slot* next;
    alignas(Align) unsigned char bytes[Size];
  };
  static constexpr std::size_t SlabSlots = 512;

  // A taken slot or a freed one holds the pool for a few instructions only,
  // and another thread is rarely at it then: a flag spun on (yielding while
  // another holds it) costs a fraction of a mutex, which a run pays twice
  // per element and per list node.
  class Lock {
   public:
    explicit Lock(std::atomic_flag& busy) noexcept : m_Busy(busy) {
      while (m_Busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Lock() { m_Busy.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    std::atomic_flag& m_Busy;
  };

  SlabPool() = default;
  void Push(void* p) noexcept {
    auto* slot = static_cast<Slot*>(p);
    slot->next = m_Free;
    m_Free = slot;
  }
  void Grow() {
    m_Slabs.emplace_back(new Slot[SlabSlots]);  // left uninitialised: each slot is threaded below
    Slot* slab = m_Slabs.back().get();
    // Threaded so that the slab is taken from its start onwards.
    for (std::size_t i = SlabSlots; i-- > 0;) Push(&slab[i]);
  }
  void Release() noexcept {
    m_Slabs.clear();
    m_Free = nullptr;
  }

  std::atomic_flag m_Busy = ATOMIC_FLAG_INIT;
  std::vector<std::unique_ptr<Slot[]>> m_Slabs;
  Slot* m_Free = nullptr;
  std::size_t m_Live = 0;
};
