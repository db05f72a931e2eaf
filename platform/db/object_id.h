#pragma once
// The identity of an object of a drawing database. Ids are values: copying
// one never touches the object. Ids order by creation (the drawing first,
// then the object within it), so maps keyed by id are deterministic. An id
// stays safe to ask after its drawing is gone: it then answers null / not
// valid.

#include <compare>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/db/handle.h"

class AcDbDatabase;
class AcRxClass;
struct AcDbStub;

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  static const AcDbObjectId kNull;

  bool isNull() const { return m_stub == nullptr; }
  // Non-null and naming an object that exists in a live drawing (erased or not).
  bool isValid() const;
  bool isErased() const;
  AcDbDatabase* database() const;
  // The object's handle; an object that has none yet gets the next free one.
  AcDbHandle handle() const;
  // The class of the object without opening it; null when not valid.
  const AcRxClass* objectClass() const;
  // A number for traces: unique in the process, stable for the object's life.
  std::int64_t asOldId() const { return static_cast<std::int64_t>(m_serial); }

  friend bool operator==(const AcDbObjectId& a, const AcDbObjectId& b) { return a.m_serial == b.m_serial; }
  friend std::strong_ordering operator<=>(const AcDbObjectId& a, const AcDbObjectId& b) {
    return a.m_serial <=> b.m_serial;
  }

 private:
  friend struct AcDbStub;
  friend class AcDbDatabase;
  AcDbObjectId(AcDbStub* stub, std::uint64_t serial) : m_stub(stub), m_serial(serial) {}
  // The stub when its drawing is alive, else null.
  AcDbStub* liveStub() const;

  AcDbStub* m_stub = nullptr;
  std::uint64_t m_serial = 0;  // drawing number << 40 | object number
};

using AcDbObjectIdArray = std::vector<AcDbObjectId>;

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept {
    return std::hash<std::int64_t>()(id.asOldId());
  }
};
