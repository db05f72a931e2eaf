/*
 * Records breaches of the rules for opening, closing and owning database objects, and tracks the
 * objects that are in no database. Faults go through ReportProtocolFault, which builds the text,
 * echoes it to stderr if asked and appends it to one process-wide list. TrackOutside and
 * UntrackOutside keep a second list, linked through fields in the objects themselves.
 * ProtocolScope notes the state of both lists when it is made, so that it can later tell what was
 * added since.
 */
#include "platform/db/protocol_check.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>

#include "platform/db/db_internal.h"
#include "platform/rx/utf8.h"

namespace {

// One lock for each list. No function here holds both at once, so there is no locking order to
// keep; keep it that way, or fix an order.
struct State {
  std::mutex mutex;
  std::vector<ProtocolViolation> violations;
  // Objects outside any database: an intrusive list, so that making and
  // deleting one costs two pointer updates.
  std::mutex outsideMutex;
  // The newest object, or null when the list is empty. The list does not own its objects.
  const AcDbObject* outsideHead = nullptr;
};

// Never destroyed: objects are deleted during static destruction too.
State& TheState() {
  static State* s = new State;
  return *s;
}

// Atomic because it is read while reporting without taking a lock.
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
  // The handle is written in hexadecimal: 47 appears as 2F. A null handle is left out.
  if (!h.isNull()) out << L" (handle " << std::hex << std::uppercase << h.value() << L")";
  return out.str();
}

// Reports every object alive outside a database when the process ends.
struct ExitReport {
  // Runs during static destruction, which works because the state it reads is never freed.
  ~ExitReport() { ReportObjectsOutsideDatabase(L"at exit"); }
} g_exitReport;

}  // namespace

void dbdetail::TrackOutside(const AcDbObject* obj) {
  State& s = TheState();
  std::lock_guard lock(s.outsideMutex);
  // Makes a repeated call harmless: linking the head a second time would point it at itself, and
  // walking the list would never end.
  if (AcDbObjectAccess::outsideListed(obj)) return;
  AcDbObjectAccess::outsideListed(obj) = true;
  AcDbObjectAccess::outsidePrev(obj) = nullptr;
  AcDbObjectAccess::outsideNext(obj) = s.outsideHead;
  // The old head must get its back link before outsideHead moves on to the new object.
  if (s.outsideHead) AcDbObjectAccess::outsidePrev(s.outsideHead) = obj;
  s.outsideHead = obj;
}

void dbdetail::UntrackOutside(const AcDbObject* obj) {
  State& s = TheState();
  std::lock_guard lock(s.outsideMutex);
  // An object not on the list has no links to follow, so a second removal does nothing.
  if (!AcDbObjectAccess::outsideListed(obj)) return;
  const AcDbObject* prev = AcDbObjectAccess::outsidePrev(obj);
  const AcDbObject* next = AcDbObjectAccess::outsideNext(obj);
  // No previous object means this one is the head, so the head moves instead of a neighbour's
  // link.
  if (prev) AcDbObjectAccess::outsideNext(prev) = next;
  else s.outsideHead = next;
  if (next) AcDbObjectAccess::outsidePrev(next) = prev;
  AcDbObjectAccess::outsideListed(obj) = false;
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
  // A null object is allowed and is reported with no class and a null handle.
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
  // Locked only now, so that formatting and writing to stderr do not hold up other threads.
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.violations.push_back(std::move(v));
}

std::size_t CheckOpenObjects(const wchar_t* where) {
  // The loop walks its own vector, so closing objects does not disturb it. The result counts what
  // was found open, though all have been through ForceClose by then.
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
  std::lock_guard lock(s.outsideMutex);
  // Copied under the lock so that callers can report without holding it. The pointers are borrowed
  // and hold only while the objects live.
  std::vector<const AcDbObject*> out;
  for (const AcDbObject* o = s.outsideHead; o; o = AcDbObjectAccess::outsideNext(o)) out.push_back(o);
  return out;
}

std::size_t ReportObjectsOutsideDatabase(const wchar_t* when) {
  // Objects are neither deleted nor taken off the list, so a second call reports them again.
  const auto objects = ObjectsOutsideDatabase();
  for (const AcDbObject* obj : objects)
    ReportProtocolFault(ProtocolFault::AliveOutsideDatabase, obj, std::wstring(L"still alive ") + when);
  return objects.size();
}

ProtocolScope::ProtocolScope()
    : m_violationsBefore(ProtocolViolations().size()), m_outsideBefore(ObjectsOutsideDatabase()) {
  // Sorted for the binary search in faults().
  std::sort(m_outsideBefore.begin(), m_outsideBefore.end());
}

std::wstring ProtocolScope::faults() const {
  // Both checks come first because they add to the violation list that is read below. Despite
  // being const, this force-closes objects and records faults.
  CheckOpenObjects(L"the test");
  for (const AcDbObject* obj : ObjectsOutsideDatabase())
    if (!std::binary_search(m_outsideBefore.begin(), m_outsideBefore.end(), obj))
      ReportProtocolFault(ProtocolFault::AliveOutsideDatabase, obj, L"made during the test and not deleted");
  std::wstring text;
  const auto all = ProtocolViolations();
  // The minimum covers a list cleared since the scope was made: with 5 before and 0 now, the start
  // is 0 and not past the end.
  for (std::size_t i = std::min(m_violationsBefore, all.size()); i < all.size(); ++i) text += all[i].text + L"\n";
  return text;
}

std::vector<ProtocolViolation> ProtocolScope::violations() const {
  auto all = ProtocolViolations();
  // Drops what was recorded before the scope. Unlike faults(), this runs no checks, so objects
  // still open show up only if a check has already reported them.
  all.erase(all.begin(), all.begin() + static_cast<long>(std::min(m_violationsBefore, all.size())));
  return all;
}
