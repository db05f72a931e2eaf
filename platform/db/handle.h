#pragma once
// An object's handle: its permanent number within its drawing, kept in files.
// 0 means "none yet".

#include <compare>
#include <cstdint>
#include <functional>

class AcDbHandle {
 public:
  AcDbHandle() = default;
  explicit AcDbHandle(std::uint64_t value) : m_value(value) {}

  bool isNull() const { return m_value == 0; }
  std::uint64_t value() const { return m_value; }

  friend bool operator==(const AcDbHandle&, const AcDbHandle&) = default;
  friend auto operator<=>(const AcDbHandle&, const AcDbHandle&) = default;

 private:
  std::uint64_t m_value = 0;
};

template <>
struct std::hash<AcDbHandle> {
  std::size_t operator()(const AcDbHandle& h) const noexcept { return std::hash<std::uint64_t>()(h.value()); }
};
