#pragma once
// One record of a DXF file: the group-code/value pairs from one 0 code up to the
// next, kept exactly as read (values as UTF-8 text), so that a record nobody
// changed is written back as it came.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DxfRawRecord {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  struct Pair {
    int code;
    std::string_view value;
  };

  DxfRawRecord() = default;
  // A new record of the given type (its 0 pair).
  explicit DxfRawRecord(std::string_view type) { add(0, type); }

  std::size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  // Bytes of value text held (a size estimate for writers).
  std::size_t textBytes() const { return m_text.size(); }
  int code(std::size_t i) const { return m_items[i].code; }
  // Views stay valid until the record is next changed.
  std::string_view value(std::size_t i) const {
    return std::string_view(m_text.data() + m_items[i].offset, m_items[i].length);
  }
  Pair operator[](std::size_t i) const { return {code(i), value(i)}; }

  // The record's type: the value of its leading 0 pair without padding; empty
  // when it has none (the comment lines before the first section).
  std::string_view type() const;

  // Index of the first pair with this code at or after `from`, or npos.
  std::size_t find(int code, std::size_t from = 0) const;

  void add(int code, std::string_view value);
  void set(std::size_t i, std::string_view value);
  void insert(std::size_t i, int code, std::string_view value);
  void erase(std::size_t first, std::size_t last);
  void reserve(std::size_t pairs, std::size_t textBytes);

  // File line of pair i's group code (1-based), or 0 for a record made in memory.
  int line(std::size_t i) const { return m_firstLine > 0 ? m_firstLine + 2 * static_cast<int>(i) : 0; }
  int firstLine() const { return m_firstLine; }
  void setFirstLine(int line) { m_firstLine = line; }

  bool operator==(const DxfRawRecord& other) const;

  class const_iterator {
   public:
    const_iterator(const DxfRawRecord* r, std::size_t i) : m_r(r), m_i(i) {}
    Pair operator*() const { return (*m_r)[m_i]; }
    const_iterator& operator++() { ++m_i; return *this; }
    bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
    bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }
   private:
    const DxfRawRecord* m_r;
    std::size_t m_i;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, m_items.size()}; }

 private:
  struct Item {
    int32_t code;
    uint32_t offset;
    uint32_t length;
  };
  std::string m_text;
  std::vector<Item> m_items;
  int m_firstLine = 0;
};
