#include "platform/dxf/record_fields.h"

#include "platform/dxf/encoding.h"
#include "platform/dxf/report.h"
#include "platform/dxf/values.h"

namespace {
std::string Shown(std::string_view s) {
  std::string out(s.substr(0, 40));
  if (s.size() > 40) out += "...";
  return out;
}
}  // namespace

void DxfFieldReader::fail(std::size_t i, const std::string& message) const { throw DxfError(line(i), message); }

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

void DxfFieldWriter::normal(const AcGeVector3d& n) {
  if (n.x == 0 && n.y == 0 && n.z == 1) return;
  vector(210, n);
}
