/*
 * Filters and moves elements by relinking or erasing list nodes in place, so a cancellation thrown
 * between steps finds every element still owned by one list.
 */
#include "engine/element_list.h"

#include "engine/cancellation.h"
#include "engine/status.h"
#include "engine/tolerance.h"

int RemoveInvalidElements(ElementList& list) {
  if (list.empty()) return StatusFailed;
  for (auto it = list.begin(); it != list.end();) {
    it = (*it)->m_Invalid ? list.erase(it) : std::next(it);
    PollAbort();
  }
  return StatusOk;
}

int MoveElementsOfType(ElementList& source, ElementType type, ElementList& destination) {
  if (source.empty()) return StatusFailed;
  try {
    for (auto it = source.begin(); it != source.end();) {
      // Taken before the splice, since it then belongs to the destination and stepping from it
      // would walk that list.
      const auto next = std::next(it);
      if ((*it)->m_Type == type) destination.splice(destination.end(), source, it);
      it = next;
      PollAbort();
    }
  } catch (const tnd_exception&) {
    // Elements the destination held before the call go too; those not yet moved stay in source.
    DeleteAllElements(destination);
    throw;
  }
  return StatusOk;
}

int DeleteAllElements(ElementList& list) {
  list.clear();
  return StatusOk;
}

std::int64_t RemoveShortElements(ElementList& list) {
  if (list.empty()) return StatusFailed;
  std::int64_t removed = 0;
  for (auto it = list.begin(); it != list.end();) {
    // A NaN length fails this comparison, so such an element stays.
    if ((*it)->m_Type != PointType && (*it)->m_Length <= m_ElementalFuzz) {
      it = list.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}
