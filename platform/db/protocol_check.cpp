#include "platform/db/protocol_check.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include "platform/db/db_internal.h"
#include "platform/rx/utf8.h"

namespace {

struct State {
  std::mutex mutex;
  std::vector<ProtocolViolation> violations;
  std::unordered_set<const AcDbObject*> outside;
};

// Never destroyed: objects are deleted during static destruction too.
State& TheState() {
  static State* s = new State;
  return *s;
}

std::atomic<bool> g_echo{true};

std::wstring FaultName(ProtocolFault fault) {
  switch (fault) {
    case ProtocolFault::LeftOpen: return L"left open";
    case ProtocolFault::WriteNotOpenForWrite: return L"write without open for write";
    case ProtocolFault::SecondOpenForWrite: return L"second open for write";
    case ProtocolFault::DeletedResident: return L"deleted database object";
    case ProtocolFault::CloseNotOpen: return L"close without open";
    case ProtocolFault::AliveOutsideDatabase: return L"alive outside a database";
  }
  return L"protocol fault";
}

std::wstring Describe(const AcRxClass* cls, const AcDbHandle& h) {
  std::wostringstream out;
  out << (cls ? cls->name() : L"?");
  if (!h.isNull()) out << L" (handle " << std::hex << std::uppercase << h.value() << L")";
  return out.str();
}

// Reports every object alive outside a database when the process ends.
struct ExitReport {
  ~ExitReport() {
    auto objects = ObjectsOutsideDatabase();
    for (const AcDbObject* obj : objects)
      ReportProtocolFault(ProtocolFault::AliveOutsideDatabase, obj, L"still alive at exit");
  }
} g_exitReport;

}  // namespace

void dbdetail::TrackOutside(const AcDbObject* obj) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.outside.insert(obj);
}

void dbdetail::UntrackOutside(const AcDbObject* obj) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.outside.erase(obj);
}

std::vector<ProtocolViolation> ProtocolViolations() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.violations;
}

void ClearProtocolViolations() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.violations.clear();
}

void SetProtocolEcho(bool on) { g_echo = on; }

void ReportProtocolFault(ProtocolFault fault, const AcDbObject* object, const std::wstring& detail) {
  ReportProtocolFault(fault, object ? object->isA() : nullptr,
                      object ? dbdetail::HandleIfAny(object->objectId()) : AcDbHandle(), detail);
}

void ReportProtocolFault(ProtocolFault fault, const AcRxClass* cls, const AcDbHandle& handle,
                         const std::wstring& detail) {
  ProtocolViolation v;
  v.fault = fault;
  v.className = cls ? cls->name() : L"";
  v.text = FaultName(fault) + L": " + Describe(cls, handle) + L": " + detail;
  if (g_echo) std::fprintf(stderr, "orvelle: protocol: %s\n", Utf8FromWide(v.text).c_str());
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.violations.push_back(std::move(v));
}

std::size_t CheckOpenObjects(const wchar_t* where) {
  std::vector<AcDbObject*> open = dbdetail::OpenObjects();
  for (AcDbObject* obj : open) {
    ReportProtocolFault(ProtocolFault::LeftOpen, obj,
                        std::wstring(L"still open at the end of ") + (where ? where : L"a command"));
    dbdetail::ForceClose(obj);
  }
  return open.size();
}

std::vector<const AcDbObject*> ObjectsOutsideDatabase() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return {s.outside.begin(), s.outside.end()};
}

ProtocolScope::ProtocolScope()
    : m_violationsBefore(ProtocolViolations().size()), m_outsideBefore(ObjectsOutsideDatabase()) {
  std::sort(m_outsideBefore.begin(), m_outsideBefore.end());
}

std::wstring ProtocolScope::faults() const {
  CheckOpenObjects(L"the test");
  for (const AcDbObject* obj : ObjectsOutsideDatabase())
    if (!std::binary_search(m_outsideBefore.begin(), m_outsideBefore.end(), obj))
      ReportProtocolFault(ProtocolFault::AliveOutsideDatabase, obj, L"made during the test and not deleted");
  std::wstring text;
  const auto all = ProtocolViolations();
  for (std::size_t i = std::min(m_violationsBefore, all.size()); i < all.size(); ++i) text += all[i].text + L"\n";
  return text;
}

std::vector<ProtocolViolation> ProtocolScope::violations() const {
  auto all = ProtocolViolations();
  all.erase(all.begin(), all.begin() + static_cast<long>(std::min(m_violationsBefore, all.size())));
  return all;
}
