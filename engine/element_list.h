#pragma once
// ElementList: a list of element pointers that owns its elements. An element
// leaves a list either destroyed (erase, clear, replace, the destructor) or
// moved into another list by splice; release hands it out unowned. Iterators
// stay valid while their element is in a list, also across splices, so they
// serve as element keys throughout the engine.

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

#include <boost/container/list.hpp>

#include "engine/element.h"
#include "engine/slab_pool.h"

// The allocator of the element lists' nodes: a run makes and drops them with
// its elements, by the hundred thousand, so they come from a slab pool too
// (no heap header, freeing is a push). Every instance is equal, so lists
// splice into each other freely.
template <class T>
struct ElementNodeAllocator {
  using value_type = T;
  static constexpr std::size_t NodeSize = 3 * sizeof(void*);  // two links and the element pointer
  static constexpr bool Pooled = SlabPoolsOn && sizeof(T) <= NodeSize && alignof(T) <= alignof(void*);
  using Pool = SlabPool<NodeSize, alignof(void*)>;

  ElementNodeAllocator() noexcept = default;
  template <class U>
  ElementNodeAllocator(const ElementNodeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (Pooled && n == 1) return static_cast<T*>(Pool::Instance().Take());
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (Pooled && n == 1) Pool::Instance().Give(p);
    else ::operator delete(p);
  }
  friend bool operator==(const ElementNodeAllocator&, const ElementNodeAllocator&) noexcept { return true; }
  friend bool operator!=(const ElementNodeAllocator&, const ElementNodeAllocator&) noexcept { return false; }
};

class ElementList {
  using List = boost::container::list<CTndElement*, ElementNodeAllocator<CTndElement*>>;

 public:
  using value_type = CTndElement*;
  using iterator = List::iterator;
  using const_iterator = List::const_iterator;
  using reverse_iterator = List::reverse_iterator;
  using const_reverse_iterator = List::const_reverse_iterator;
  using size_type = List::size_type;

  ElementList() = default;
  ElementList(const ElementList&) = delete;
  ElementList& operator=(const ElementList&) = delete;
  ElementList(ElementList&& other) noexcept : m_list(std::move(other.m_list)) {}
  ElementList& operator=(ElementList&& other) noexcept {
    if (this != &other) {
      clear();
      m_list.swap(other.m_list);
    }
    return *this;
  }
  ~ElementList() { clear(); }

  iterator begin() noexcept { return m_list.begin(); }
  iterator end() noexcept { return m_list.end(); }
  const_iterator begin() const noexcept { return m_list.begin(); }
  const_iterator end() const noexcept { return m_list.end(); }
  const_iterator cbegin() const noexcept { return m_list.cbegin(); }
  const_iterator cend() const noexcept { return m_list.cend(); }
  reverse_iterator rbegin() noexcept { return m_list.rbegin(); }
  reverse_iterator rend() noexcept { return m_list.rend(); }
  bool empty() const noexcept { return m_list.empty(); }
  size_type size() const noexcept { return m_list.size(); }
  CTndElement* front() const { return m_list.front(); }
  CTndElement* back() const { return m_list.back(); }

  // Each takes ownership of the element (also when the insertion throws).
  iterator insert(const_iterator pos, CTndElement* element) {
    std::unique_ptr<CTndElement> guard(element);
    iterator it = m_list.insert(pos, element);
    guard.release();
    return it;
  }
  iterator push_back(CTndElement* element) { return insert(m_list.cend(), element); }
  iterator push_front(CTndElement* element) { return insert(m_list.cbegin(), element); }
  iterator push_back(std::unique_ptr<CTndElement> element) { return push_back(element.release()); }

  // Destroys the element and returns the next position.
  iterator erase(const_iterator pos) {
    delete *pos;
    return m_list.erase(pos);
  }
  // Destroys the element at pos and puts another in its place (same iterator).
  void replace(iterator pos, CTndElement* element) {
    delete *pos;
    *pos = element;
  }
  // Removes the element without destroying it; the caller owns it.
  CTndElement* release(const_iterator pos) {
    CTndElement* e = *pos;
    m_list.erase(pos);
    return e;
  }
  // Destroys every element.
  void clear() noexcept {
    CTndElement* batch[256];
    std::size_t n = 0;
    for (CTndElement* e : m_list) {
      batch[n++] = e;
      if (n == std::size(batch)) {
        CTndElement::DeleteMany(batch, n);
        n = 0;
      }
    }
    CTndElement::DeleteMany(batch, n);
    m_list.clear();
  }

  // Moves elements in from another list; their iterators stay valid.
  void splice(const_iterator pos, ElementList& other) noexcept { m_list.splice(pos, other.m_list); }
  void splice(const_iterator pos, ElementList& other, const_iterator it) noexcept {
    m_list.splice(pos, other.m_list, it);
  }
  void splice(const_iterator pos, ElementList& other, const_iterator first, const_iterator last) noexcept {
    m_list.splice(pos, other.m_list, first, last);
  }
  void splice_back(ElementList& other) noexcept { m_list.splice(m_list.cend(), other.m_list); }

  // Stable sort; iterators stay valid.
  template <class Less>
  void sort(Less less) {
    m_list.sort([&less](const CTndElement* a, const CTndElement* b) { return less(a, b); });
  }
  // Sorts by id.
  void sort_by_id() { m_list.sort([](const CTndElement* a, const CTndElement* b) { return a->m_Id < b->m_Id; }); }

 private:
  List m_list;
};

// Position of an element in its list: the element key of the engine's sets and maps.
using ElementPosition = ElementList::iterator;

// Calls f(place, position) for every position of the list, place being its
// index in the list's order, taking the positions from both ends at once:
// two chains of links followed side by side, where one walk would wait on
// memory at every link of a list whose nodes lie out of order.
template <class List, class F>
void ForEachPositionFromBothEnds(List& list, F f) {
  std::size_t front = 0, back = list.size();
  if (back == 0) return;
  auto ahead = list.begin(), behind = std::prev(list.end());
  for (--back; front < back; ++front, --back) {
    f(front, ahead);
    f(back, behind);
    ++ahead;
    --behind;
  }
  if (front == back) f(front, ahead);
}

// ---- list operations of the clean-up stages (engine/element_list.cpp)

// StatusFailed for an empty list; otherwise destroys every element whose
// m_Invalid is set and returns StatusOk. Polls AbortFlag after each element.
int RemoveInvalidElements(ElementList& list);
// StatusFailed for an empty source; otherwise moves every element of the type
// to the end of the destination, in source order, and returns StatusOk. On
// cancellation every element of the destination is destroyed first.
int MoveElementsOfType(ElementList& source, ElementType type, ElementList& destination);
// Destroys every element; StatusOk.
int DeleteAllElements(ElementList& list);
// StatusFailed (700) for an empty list; otherwise destroys every non-point
// element whose m_Length is not above m_ElementalFuzz and returns how many.
std::int64_t RemoveShortElements(ElementList& list);
