#pragma once
// Checks of the open/close and ownership protocol. Each fault is recorded
// with the class name of the object (and its handle when it has one), echoed
// to standard error as it happens, and kept until cleared, so that the host
// program shows it and a test fails on it.
//
// Faults: an object left open at the end of a command (CheckOpenObjects,
// called by the command loop when a command ends), a write to a database
// object not open for write, a second open for write, deleting an object the
// database owns, closing an object that is not open, and objects outside any
// database still alive at exit (reported when the process ends, and by
// ProtocolScope for a test).

#include <string>
#include <vector>

class AcDbObject;

enum class ProtocolFault {
  LeftOpen,
  WriteNotOpenForWrite,
  SecondOpenForWrite,
  DeletedResident,
  CloseNotOpen,
  AliveOutsideDatabase,
};

struct ProtocolViolation {
  ProtocolFault fault;
  std::wstring className;
  std::wstring text;  // one line: what happened, to which object, where
};

std::vector<ProtocolViolation> ProtocolViolations();
void ClearProtocolViolations();
// Whether faults are echoed to standard error as they happen (default on).
void SetProtocolEcho(bool on);

void ReportProtocolFault(ProtocolFault fault, const AcDbObject* object, const std::wstring& detail);
// For an object whose class can no longer be asked (its destructor has begun).
class AcRxClass;
class AcDbHandle;
void ReportProtocolFault(ProtocolFault fault, const AcRxClass* cls, const AcDbHandle& handle,
                         const std::wstring& detail);

// Reports every object still open in a live database as LeftOpen (where
// names the command) and closes it, so the next command starts clean.
// Returns how many were open.
std::size_t CheckOpenObjects(const wchar_t* where);

// The objects outside any database that are alive now.
std::vector<const AcDbObject*> ObjectsOutsideDatabase();
// Reports each of them as AliveOutsideDatabase (when names the moment); the
// process runs this as it ends. Returns how many there were.
std::size_t ReportObjectsOutsideDatabase(const wchar_t* when);

// A test's view of the protocol: what went wrong since the scope began.
// faults() reports objects left open and objects made outside a database
// since then and still alive, and lists every fault recorded since; empty
// means a clean protocol.
class ProtocolScope {
 public:
  ProtocolScope();
  std::wstring faults() const;
  // The faults recorded since the scope began, without running the checks.
  std::vector<ProtocolViolation> violations() const;

 private:
  std::size_t m_violationsBefore;
  std::vector<const AcDbObject*> m_outsideBefore;
};
