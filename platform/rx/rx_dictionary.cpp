/*
 * Maps names to runtime objects under a mutex and provides the process-wide registry. Replacing or
 * removing an entry hands the old object back to the caller and does not delete it.
 */
#include "platform/rx/rx_dictionary.h"

#include "platform/rx/dynamic_linker.h"

ORVELLE_RX_DEFINE(AcRxDictionary, AcRxObject)

AcRxObject* AcRxDictionary::at(const wchar_t* key) const {
  if (!key) return nullptr;
  std::lock_guard lock(m_mutex);
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const wchar_t* key, AcRxObject* object) {
  if (!key) return nullptr;
  std::lock_guard lock(m_mutex);
  // A new key gets a null slot, so null is returned when nothing was replaced.
  AcRxObject*& slot = m_entries[key];
  AcRxObject* previous = slot;
  slot = object;
  return previous;
}

AcRxObject* AcRxDictionary::remove(const wchar_t* key) {
  if (!key) return nullptr;
  std::lock_guard lock(m_mutex);
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return nullptr;
  AcRxObject* object = it->second;
  m_entries.erase(it);
  return object;
}

// A key stored with a null object counts as absent here, yet numEntries() includes it.
bool AcRxDictionary::has(const wchar_t* key) const { return at(key) != nullptr; }

unsigned AcRxDictionary::numEntries() const {
  std::lock_guard lock(m_mutex);
  return static_cast<unsigned>(m_entries.size());
}

AcRxDictionary* acrxSysRegistry() {
  // Made on first use and never destroyed, so that objects leaving the
  // registry during static destruction still find it.
  static AcRxDictionary* registry = [] {
    auto* r = new AcRxDictionary;
    // The linker is entered before the registry is first returned, so every caller finds it there.
    r->atPut(L"DynamicLinker", AcRxDynamicLinker::instance());
    return r;
  }();
  return registry;
}
