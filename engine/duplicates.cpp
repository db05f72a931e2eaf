#include "engine/duplicates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/cancellation.h"
#include "engine/point_grid.h"
#include "engine/radix_sort.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/win/debug_output.h"

double GrownBoxArea(const CTndElement& element) {
  const double e = m_ElementalFuzz;
  const BgBox& b = element.m_Box;
  const double area = ((MaxY(b) + e) - (MinY(b) - e)) * ((MaxX(b) + e) - (MinX(b) - e));
  if (area < 0.0) {
    OutputDebugStringA("\nArea Error");
    return -area;
  }
  return area;
}

namespace {

// The pairs stably sorted by their keys (none a NaN).
std::vector<std::pair<double, ElementPosition>> StableSortByKey(std::vector<std::pair<double, ElementPosition>> keyed) {
  struct Item {
    std::uint64_t key;
    std::uint32_t at;
  };
  const std::size_t n = keyed.size();
  std::vector<Item> items(n);
  for (std::size_t i = 0; i < n; ++i) items[i] = Item{OrderedKey(keyed[i].first), static_cast<std::uint32_t>(i)};
  StableRadixSort(items, [](const Item& item) { return item.key; });
  std::vector<std::pair<double, ElementPosition>> sorted;
  sorted.reserve(n);
  for (const Item& item : items) sorted.push_back(keyed[item.at]);
  return sorted;
}

}  // namespace

void SortByGrownBoxArea(ElementList& list, std::vector<ElementPosition>* order) {
  std::vector<std::pair<double, ElementPosition>> keyed;
  keyed.reserve(list.size());
  ForEachElement(list, [&](ElementPosition it) { keyed.emplace_back(GrownBoxArea(**it), it); });
  // A stable radix sort on the keys' bits puts them in the order a stable
  // sort by < gives (the merge sort's branches on random keys cost more than
  // the whole walk); a NaN has no place in that order, so then the sort by <
  // decides as it always did. A short list is sorted by < at once: the
  // radix sort's counts would cost more than the sort.
  if (keyed.size() < 1024 || keyed.size() > UINT32_MAX ||
      std::any_of(keyed.begin(), keyed.end(), [](const auto& k) { return std::isnan(k.first); })) {
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    keyed = StableSortByKey(std::move(keyed));
  }
  // Relinking keeps every iterator valid, as the list's own sort does.
  for (const auto& [area, it] : keyed) list.splice(list.end(), list, it);
  if (order) {
    order->clear();
    order->reserve(keyed.size());
    for (const auto& [area, it] : keyed) order->push_back(it);
  }
}

int MoveClosedElements(ElementList& group, ElementList& closed) {
  for (auto it = group.begin(); it != group.end();) {
    const auto next = std::next(it);
    if ((*it)->IsClosed()) closed.splice(closed.end(), group, it);
    it = next;
  }
  return StatusOk;
}

namespace {

// Destroys the elements of a set of positions. The set is emptied first: its
// ordering reads the elements.
template <class PositionSet>
std::int64_t EraseAll(ElementList& list, PositionSet& positions) {
  std::vector<ElementPosition> doomed(positions.begin(), positions.end());
  positions.clear();
  for (ElementPosition p : doomed) list.erase(p);
  return static_cast<std::int64_t>(doomed.size());
}

}  // namespace

std::int64_t ProcessClosedElements(ElementList& closed) {
  if (closed.empty()) return 0;

  // Sample records, five per closed element (one when its interval is empty),
  // consecutive per element. The record's owner is kept beside the array.
  GridPointArray records;
  std::vector<ElementPosition> owner;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // per element: first record, count
  for (auto it = closed.begin(); it != closed.end(); ++it) {
    if (!(*it)->IsClosed()) continue;
    PointList points;
    (*it)->DivideIntoPoints(5, points);
    if (points.size() > 1) points.pop_back();  // the repeat of the first
    spans.emplace_back(records.size(), points.size());
    for (const AcGePoint2d& p : points) {
      records.push_back(GridPoint{p.x, p.y, {}});
      owner.push_back(it);
    }
  }
  if (records.empty()) return 0;

  PointGrid grid(records);
  grid.setQueryPoints(records);
  std::set<ElementPosition, CTndElement::ElementComparator2> removal;
  std::map<std::int32_t, std::size_t> matches;  // other element's id -> pairs found
  std::map<std::int32_t, ElementPosition> byId;
  GridQueryResult found;
  for (const auto& [first, count] : spans) {
    if (count == 0) continue;
    const ElementPosition e = owner[first];
    if (removal.count(e)) continue;
    for (std::size_t r = first; r < first + count; ++r) {
      grid.QueryNear(r, m_ElementalFuzz, found);
      for (GridPoint* g : found) {
        const ElementPosition q = owner[static_cast<std::size_t>(g - records.data())];
        if (q == e) continue;
        ++matches[(*q)->m_Id];
        byId.emplace((*q)->m_Id, q);
      }
    }
    for (const auto& [id, pairs] : matches)
      if (pairs == count) removal.insert(byId.at(id));
    matches.clear();
    byId.clear();
    PollAbort();
  }
  return EraseAll(closed, removal);
}

void ReadRedundancyRecord(const CTndElement& element, GridPointArray& mids, std::vector<RedundancyEnds>& ends) {
  AcGePoint2d mid;
  element.GetMidPoint(mid);
  mids.push_back(GridPoint{mid.x, mid.y, {}});
  RedundancyEnds& e = ends.emplace_back();
  e.ok = element.GetEndPoints(e.start, e.end) == StatusOk;
}

void FlagRedundantElements(GridPointArray& mids, const std::vector<RedundancyEnds>& ends, double tolerance,
                           std::vector<char>& redundant) {
  if (mids.empty()) return;
  PointGrid grid(mids);
  grid.setQueryPoints(mids);
  std::vector<std::size_t> found;
  for (std::size_t q = 0; q < mids.size(); ++q) {
    if (!redundant[q]) grid.QueryNearRecord(q, tolerance, found);
    if (!redundant[q] && ends[q].ok) {
      const AcGePoint2d& F = ends[q].start;
      const AcGePoint2d& L = ends[q].end;
      const PointDistanceLess nearerF(F);
      for (std::size_t r : found) {
        if (r == q || !ends[r].ok) continue;  // one record per element
        // r's two ends ordered by their distance from F (a tie keeps them as they are).
        AcGePoint2d near = ends[r].start, far = ends[r].end;
        if (nearerF(far, near)) std::swap(near, far);
        if (F.distanceTo(near) < tolerance && L.distanceTo(far) < tolerance) redundant[r] = 1;
      }
    }
    PollAbort();
  }
}

std::int64_t RemoveRedundantElements(ElementList& list, double tolerance) {
  GridPointArray mids;
  std::vector<RedundancyEnds> ends;
  std::vector<ElementPosition> owner;
  ForEachElement(list, [&](ElementPosition it) {
    if ((*it)->m_Type == PointType) return;
    ReadRedundancyRecord(**it, mids, ends);
    owner.push_back(it);
  });
  if (mids.empty()) return 0;

  std::vector<char> redundant(mids.size(), 0);
  auto removeFlagged = [&] {
    std::int64_t removed = 0;
    for (std::size_t i = 0; i < owner.size(); ++i)
      if (redundant[i]) list.erase(owner[i]), ++removed;
    return removed;
  };
  try {
    FlagRedundantElements(mids, ends, tolerance, redundant);
  } catch (const tnd_exception&) {
    removeFlagged();
    throw;
  }
  return removeFlagged();
}
