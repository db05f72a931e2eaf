#include "platform/dxf/raw_record.h"

#include <stdexcept>

#include "platform/dxf/values.h"

std::string_view DxfRawRecord::type() const {
  if (m_items.empty() || m_items[0].code != 0) return {};
  return TrimDxfValue(value(0));
}

std::size_t DxfRawRecord::find(int code, std::size_t from) const {
  for (std::size_t i = from; i < m_items.size(); ++i)
    if (m_items[i].code == code) return i;
  return npos;
}

void DxfRawRecord::add(int code, std::string_view value) {
  // Records larger than 4 GiB cannot come from a file we accept (the reader caps
  // the input size), so 32-bit offsets are enough.
  if (m_text.size() + value.size() > UINT32_MAX) throw std::length_error("DXF record too large");
  m_items.push_back({code, static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(value.size())});
  m_text.append(value);
}

void DxfRawRecord::set(std::size_t i, std::string_view value) {
  Item& item = m_items.at(i);
  if (value.size() <= item.length) {
    // In place: the old text may alias `value`, so move, do not copy.
    m_text.replace(item.offset, value.size(), value.data(), value.size());
    item.length = static_cast<uint32_t>(value.size());
    return;
  }
  std::string copy(value);
  if (m_text.size() + copy.size() > UINT32_MAX) throw std::length_error("DXF record too large");
  item.offset = static_cast<uint32_t>(m_text.size());
  item.length = static_cast<uint32_t>(copy.size());
  m_text.append(copy);
}

void DxfRawRecord::insert(std::size_t i, int code, std::string_view value) {
  std::string copy(value);
  add(code, copy);
  Item item = m_items.back();
  m_items.pop_back();
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(i), item);
  m_firstLine = 0;  // pairs moved: file lines no longer follow from the index
}

void DxfRawRecord::erase(std::size_t first, std::size_t last) {
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(first),
                m_items.begin() + static_cast<std::ptrdiff_t>(last));
  m_firstLine = 0;
}

void DxfRawRecord::reserve(std::size_t pairs, std::size_t textBytes) {
  m_items.reserve(pairs);
  m_text.reserve(textBytes);
}

bool DxfRawRecord::operator==(const DxfRawRecord& other) const {
  if (m_items.size() != other.m_items.size()) return false;
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (code(i) != other.code(i) || value(i) != other.value(i)) return false;
  return true;
}
