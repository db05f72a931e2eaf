#pragma once
// What deepCloneObjects copied: each original id with the id of its copy.

#include <map>

#include "platform/db/object_id.h"
#include "platform/rx/error_status.h"

class AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned)
      : m_key(key), m_value(value), m_cloned(isCloned) {}

  AcDbObjectId key() const { return m_key; }
  AcDbObjectId value() const { return m_value; }
  bool isCloned() const { return m_cloned; }
  void setKey(AcDbObjectId key) { m_key = key; }

 private:
  AcDbObjectId m_key;
  AcDbObjectId m_value;
  bool m_cloned = false;
};

class AcDbIdMapping {
 public:
  Acad::ErrorStatus assign(const AcDbIdPair& pair) {
    m_pairs[pair.key()] = pair;
    return Acad::eOk;
  }
  // Fills in the value of the pair whose key is pair.key(); false when none.
  bool compute(AcDbIdPair& pair) const {
    auto it = m_pairs.find(pair.key());
    if (it == m_pairs.end()) return false;
    pair = it->second;
    return true;
  }
  unsigned numEntries() const { return static_cast<unsigned>(m_pairs.size()); }

 private:
  std::map<AcDbObjectId, AcDbIdPair> m_pairs;
};
