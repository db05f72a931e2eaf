#pragma once
// The host's commands: groups of commands that modules add and remove, found
// in the system registry under "ACAD_REGISTERED_COMMANDS".
//
// A typed name matches without regard to case. With a leading underscore it
// names a command by its global name; without one, by its local name first
// and then by its global name. A global name registered with a leading
// underscore of its own ("_ORVL") is the same name without it. Groups added
// later are searched first.

#include <memory>
#include <string>
#include <vector>

#include "platform/rx/error_status.h"
#include "platform/rx/rx_object.h"

using AcRxFunctionPtr = void (*)();
class AcEdUIContext;

// Command flags.
inline constexpr int ACRX_CMD_MODAL = 0x0;
inline constexpr int ACRX_CMD_TRANSPARENT = 0x1;
// The command takes the objects selected before it started (the pick-first
// set); without this flag the host clears that set when the command starts.
inline constexpr int ACRX_CMD_USEPICKSET = 0x2;
inline constexpr int ACRX_CMD_REDRAW = 0x4;

class AcEdCommand : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(AcEdCommand)

  AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName, int flags,
              AcRxFunctionPtr function, AcEdUIContext* uiContext, int functionCode, void* resourceHandle);

  const wchar_t* groupName() const { return m_group.c_str(); }
  const wchar_t* globalName() const { return m_global.c_str(); }
  const wchar_t* localName() const { return m_local.c_str(); }
  int commandFlags() const { return m_flags; }
  AcRxFunctionPtr functionAddr() const { return m_function; }
  AcEdUIContext* UIContext() const { return m_uiContext; }
  int functionCode() const { return m_functionCode; }
  void* resourceHandle() const { return m_resourceHandle; }

 private:
  std::wstring m_group, m_global, m_local;
  int m_flags;
  AcRxFunctionPtr m_function;
  AcEdUIContext* m_uiContext;
  int m_functionCode;
  void* m_resourceHandle;
};

class AcEdCommandStack : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(AcEdCommandStack)

  // eInvalidInput for a missing name or function or a name with blanks;
  // eDuplicateKey when the group already has a command of that global or
  // local name. commandOut, when given, receives the command (owned by the
  // stack until its group is removed).
  Acad::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
                               int flags, AcRxFunctionPtr function, AcEdUIContext* uiContext = nullptr,
                               int functionCode = -1, void* resourceHandle = nullptr,
                               AcEdCommand** commandOut = nullptr);
  // eKeyNotFound when there is no such group (or command).
  Acad::ErrorStatus removeCmd(const wchar_t* groupName, const wchar_t* globalName);
  Acad::ErrorStatus removeGroup(const wchar_t* groupName);

  // The command a name typed at the command prompt runs, or null. The
  // pointer is the stack's and holds until the command's group is removed.
  AcEdCommand* lookupCmd(const wchar_t* typedName) const;
  AcEdCommand* lookupGlobalCmd(const wchar_t* globalName) const;
  AcEdCommand* lookupLocalCmd(const wchar_t* localName) const;

  std::vector<std::wstring> groupNames() const;

 private:
  struct Group {
    std::wstring name;
    std::vector<std::unique_ptr<AcEdCommand>> commands;
  };
  std::vector<Group> m_groups;  // oldest first
};

// The command stack of the system registry.
AcEdCommandStack* acedRegCmds();
