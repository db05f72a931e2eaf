/*
 * Turns the text of raw pairs into typed values and back. A filtered reader works out once, when
 * built, which pairs belong to the named subclasses; indices passed to it then count within that
 * selection, not within the record. Values that do not parse end in fail(), which finds the file
 * line. The writer only appends, in call order. Both hold a reference, so the record must outlive
 * them.
 */
#include "platform/dxf/record_fields.h"

#include <algorithm>

#include "platform/dxf/encoding.h"
#include "platform/dxf/report.h"
#include "platform/dxf/values.h"

namespace {
// Keeps messages short: a value of 41 bytes shows its first 40 and three dots.
std::string Shown(std::string_view s) {
  std::string out(s.substr(0, 40));
  if (s.size() > 40) out += "...";
  return out;
}
}  // namespace

// The first pass finds where extended data starts (1001) and whether there are markers; the second
// collects indices. For codes 0, 5, 100 AcDbEntity, 8, 100 AcDbPolyline, 90, 70 and the name
// AcDbPolyline, m_idx is {5, 6}.
DxfFieldReader::DxfFieldReader(const DxfRawRecord& record, std::initializer_list<std::string_view> subclasses)
    : m_r(record), m_filtered(true) {
  std::size_t end = record.size();
  bool markers = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record.code(i) == 1001) {
      end = i;
      break;
    }
    markers = markers || record.code(i) == 100;
  }
  // With markers present, the pairs before the first one belong to no subclass and are left out.
  bool in = !markers;
  m_idx.reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    if (record.code(i) == 100) {
      in = false;
      for (std::string_view s : subclasses) in = in || record.value(i) == s;
      continue;
    }
    if (in) m_idx.push_back(i);
  }
}

// The index is clamped, and an empty selection reports the record's first line, so callers may
// pass 0 without checking size().
void DxfFieldReader::fail(std::size_t i, const std::string& message) const {
  throw DxfError(size() == 0 ? m_r.firstLine() : line(std::min(i, size() - 1)), message);
}

std::optional<int64_t> DxfOldInteger(const DxfRawRecord* old, std::initializer_list<std::string_view> subclasses,
                                     int code) {
  if (!old) return std::nullopt;
  DxfFieldReader f(*old, subclasses);
  // The first match decides, even if its value does not parse.
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f.code(i) == code) return ParseDxfInt(f.value(i));
  return std::nullopt;
}

std::optional<uint64_t> DxfHeadHandle(const DxfRawRecord& r, int code) {
  bool inGroup = false;
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r.code(i) == 100) break;
    if (r.code(i) == 102) {
      // A 102 starting with a brace opens a group; any other closes it. In 102 {ACAD_REACTORS, 330
      // 1F, 102 }, 330 2A, the owner is 2A.
      inGroup = !r.value(i).empty() && r.value(i)[0] == '{';
      continue;
    }
    if (!inGroup && r.code(i) == code) return ParseDxfHandle(r.value(i));
  }
  return std::nullopt;
}

double DxfFieldReader::real(std::size_t i) const {
  auto v = ParseDxfDouble(value(i));
  if (!v) fail(i, "group code " + std::to_string(code(i)) + ": \"" + Shown(value(i)) + "\" is not a finite number");
  return *v;
}

int64_t DxfFieldReader::integer(std::size_t i, int64_t lo, int64_t hi) const {
  auto v = ParseDxfInt(value(i));
  if (!v) fail(i, "group code " + std::to_string(code(i)) + ": \"" + Shown(value(i)) + "\" is not a whole number");
  if (*v < lo || *v > hi)
    fail(i, "group code " + std::to_string(code(i)) + ": " + std::to_string(*v) + " is out of range [" +
                std::to_string(lo) + ", " + std::to_string(hi) + "]");
  return *v;
}

uint64_t DxfFieldReader::handle(std::size_t i) const {
  auto v = ParseDxfHandle(value(i));
  if (!v) fail(i, "group code " + std::to_string(code(i)) + ": \"" + Shown(value(i)) + "\" is not a handle");
  return *v;
}

std::wstring DxfFieldReader::text(std::size_t i) const { return DxfTextToWide(value(i)); }

void DxfFieldWriter::text(int code, const std::wstring& wide) { m_r.add(code, WideToDxfText(wide)); }
void DxfFieldWriter::real(int code, double v) { m_r.add(code, FormatDxfDouble(v)); }
void DxfFieldWriter::integer(int code, int64_t v) { m_r.add(code, std::to_string(v)); }
void DxfFieldWriter::handle(int code, uint64_t h) { m_r.add(code, FormatDxfHandle(h)); }

void DxfFieldWriter::point(int code, const AcGePoint3d& p) {
  real(code, p.x);
  real(code + 10, p.y);
  real(code + 20, p.z);
}

void DxfFieldWriter::point(int code, const AcGePoint2d& p) {
  real(code, p.x);
  real(code + 10, p.y);
}

void DxfFieldWriter::vector(int code, const AcGeVector3d& v) {
  real(code, v.x);
  real(code + 10, v.y);
  real(code + 20, v.z);
}

// The comparison is exact, so a normal only slightly off +Z is still written.
void DxfFieldWriter::normal(const AcGeVector3d& n) {
  if (n.x == 0 && n.y == 0 && n.z == 1) return;
  vector(210, n);
}
