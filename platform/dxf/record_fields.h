#pragma once
// Typed access to the pairs of a raw record, for the classes that read and
// write entities and objects. Reading checks every value it takes and throws
// DxfError naming the line; writing formats numbers so that they read back
// exactly.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "platform/dxf/raw_record.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class DxfFieldReader {
 public:
  explicit DxfFieldReader(const DxfRawRecord& record) : m_r(record) {}
  // Only the pairs of the named subclasses (in R12 records, which have no
  // subclass markers, every pair), extended data aside: a class reads its own
  // codes, not a code that happens to stand in another subclass.
  DxfFieldReader(const DxfRawRecord& record, std::initializer_list<std::string_view> subclasses);

  std::size_t size() const { return m_filtered ? m_idx.size() : m_r.size(); }
  int code(std::size_t i) const { return m_r.code(at(i)); }
  std::string_view value(std::size_t i) const { return m_r.value(at(i)); }
  int line(std::size_t i) const { return m_r.line(at(i)); }
  const DxfRawRecord& record() const { return m_r; }

  double real(std::size_t i) const;
  // A whole number in [lo, hi].
  int64_t integer(std::size_t i, int64_t lo, int64_t hi) const;
  uint64_t handle(std::size_t i) const;
  std::wstring text(std::size_t i) const;

  // Throws DxfError at pair i.
  [[noreturn]] void fail(std::size_t i, const std::string& message) const;

 private:
  std::size_t at(std::size_t i) const { return m_filtered ? m_idx[i] : i; }
  const DxfRawRecord& m_r;
  bool m_filtered = false;
  std::vector<std::size_t> m_idx;  // record indices of the pairs read, when filtered
};

// The first whole number of a code in the named subclasses of a record (the
// old record of an object written anew), if there is one.
std::optional<int64_t> DxfOldInteger(const DxfRawRecord* old, std::initializer_list<std::string_view> subclasses,
                                     int code);

// The handle a record's head gives for a code (5 its own, 330 its owner),
// outside its 102 groups (reactors, extension dictionary); nullopt when the
// head has none. A 330 in a subclass is some other reference.
std::optional<uint64_t> DxfHeadHandle(const DxfRawRecord& r, int code);

// Appending typed pairs to a record that is being written anew.
class DxfFieldWriter {
 public:
  explicit DxfFieldWriter(DxfRawRecord& record) : m_r(record) {}

  void text(int code, std::string_view utf8) { m_r.add(code, utf8); }
  void text(int code, const std::wstring& wide);
  void real(int code, double v);
  void integer(int code, int64_t v);
  void handle(int code, uint64_t h);
  // x at code, y at code + 10, z at code + 20.
  void point(int code, const AcGePoint3d& p);
  void point(int code, const AcGePoint2d& p);
  void vector(int code, const AcGeVector3d& v);
  // The extrusion direction (210) unless it is +Z, which readers assume.
  void normal(const AcGeVector3d& n);

  DxfRawRecord& record() { return m_r; }

 private:
  DxfRawRecord& m_r;
};
