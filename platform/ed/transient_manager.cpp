#include "platform/ed/transient_manager.h"

#include <algorithm>
#include <mutex>

namespace {

struct TransientTable {
  std::mutex mutex;
  std::vector<ed::TransientEntry> entries;  // in the order added
};

TransientTable& Table() {
  static TransientTable t;
  return t;
}

std::vector<ed::TransientEntry>::iterator FindEntry(TransientTable& t, AcGiDrawable* drawable) {
  return std::find_if(t.entries.begin(), t.entries.end(),
                      [drawable](const ed::TransientEntry& e) { return e.drawable == drawable; });
}

bool Names(const std::vector<int>& viewports, int viewport) {
  return std::find(viewports.begin(), viewports.end(), viewport) != viewports.end();
}

}  // namespace

bool AcGiTransientManager::addTransient(AcGiDrawable* drawable, AcGiTransientDrawingMode mode, int subDrawingMode,
                                        const std::vector<int>& viewportNumbers) {
  if (!drawable || viewportNumbers.empty()) return false;
  TransientTable& t = Table();
  std::lock_guard lock(t.mutex);
  if (FindEntry(t, drawable) != t.entries.end()) return false;
  std::vector<int> viewports;
  for (int v : viewportNumbers)
    if (!Names(viewports, v)) viewports.push_back(v);
  t.entries.push_back({drawable, mode, subDrawingMode, std::move(viewports), 0});
  return true;
}

bool AcGiTransientManager::eraseTransient(AcGiDrawable* drawable, const std::vector<int>& viewportNumbers) {
  TransientTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = FindEntry(t, drawable);
  if (it == t.entries.end()) return false;
  std::erase_if(it->viewports, [&](int v) { return Names(viewportNumbers, v); });
  if (it->viewports.empty()) t.entries.erase(it);
  return true;
}

bool AcGiTransientManager::updateTransient(AcGiDrawable* drawable, const std::vector<int>& /*viewportNumbers*/) {
  TransientTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = FindEntry(t, drawable);
  if (it == t.entries.end()) return false;
  ++it->updates;
  return true;
}

AcGiTransientManager* acgiGetTransientManager() {
  static AcGiTransientManager manager;
  return &manager;
}

namespace ed {

std::vector<TransientEntry> TransientsInViewport(int viewport) {
  TransientTable& t = Table();
  std::lock_guard lock(t.mutex);
  std::vector<TransientEntry> shown;
  for (const TransientEntry& e : t.entries)
    if (Names(e.viewports, viewport)) shown.push_back(e);
  std::stable_sort(shown.begin(), shown.end(), [](const TransientEntry& a, const TransientEntry& b) {
    return (a.mode != kAcGiMain) < (b.mode != kAcGiMain);
  });
  return shown;
}

std::size_t TransientCount() {
  TransientTable& t = Table();
  std::lock_guard lock(t.mutex);
  return t.entries.size();
}

void ClearTransients() {
  TransientTable& t = Table();
  std::lock_guard lock(t.mutex);
  t.entries.clear();
}

}  // namespace ed
