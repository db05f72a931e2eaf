#pragma once
// A thread-safe dictionary from names to runtime objects, and the system
// registry: the one process-wide dictionary where services are found by name
// ("DynamicLinker", the command stack under "ACAD_REGISTERED_COMMANDS").
// The dictionary does not own its entries: whoever puts an object in takes it
// out again before destroying it.

#include <map>
#include <mutex>
#include <string>

#include "platform/rx/rx_object.h"

class AcRxDictionary : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(AcRxDictionary)

  // The object under key, or null.
  AcRxObject* at(const wchar_t* key) const;
  // Puts object under key and answers what was there before (or null).
  AcRxObject* atPut(const wchar_t* key, AcRxObject* object);
  // Takes the entry out and answers its object (or null).
  AcRxObject* remove(const wchar_t* key);
  bool has(const wchar_t* key) const;
  unsigned numEntries() const;

 private:
  mutable std::mutex m_mutex;
  std::map<std::wstring, AcRxObject*> m_entries;
};

AcRxDictionary* acrxSysRegistry();
