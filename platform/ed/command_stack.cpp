/*
 * Stores commands in named groups and finds them by global or local name. One stack is put into
 * the system registry during static initialization, and acedRegCmds fetches it from there on each
 * call. The groups are kept in the order they were created and searched from the newest back, so a
 * later group can hide an older one's command. There is no locking here, and pointers handed out
 * die with their command.
 */
#include "platform/ed/command_stack.h"

#include <cwctype>

#include "platform/ed/text_case.h"
#include "platform/rx/rx_dictionary.h"

ORVELLE_RX_DEFINE(AcEdCommand, AcRxObject)
ORVELLE_RX_DEFINE(AcEdCommandStack, AcRxObject)

namespace {

constexpr const wchar_t* kRegistryKey = L"ACAD_REGISTERED_COMMANDS";

// Refuses null, empty text and any blank or control character. A lone "_" passes, so addCommand
// tests for that separately.
bool IsName(const wchar_t* name) {
  if (!name || !*name) return false;
  for (const wchar_t* p = name; *p; ++p)
    if (std::iswspace(static_cast<wint_t>(*p)) || std::iswcntrl(static_cast<wint_t>(*p))) return false;
  return true;
}

std::wstring_view WithoutUnderscore(std::wstring_view name) {
  if (!name.empty() && name.front() == L'_') name.remove_prefix(1);
  return name;
}

// Both sides lose one leading underscore, so a command registered as "_ORVL" is found by "orvl"
// and by "_orvl".
bool SameGlobal(const AcEdCommand& c, std::wstring_view name) {
  return ed::EqualsNoCase(WithoutUnderscore(c.globalName()), WithoutUnderscore(name));
}

bool SameLocal(const AcEdCommand& c, std::wstring_view name) { return ed::EqualsNoCase(c.localName(), name); }

// The stack is made with the platform and stays in the registry for the
// life of the process, so a module finds it whenever it is loaded.
[[maybe_unused]] const bool g_registered = [] {
  acrxSysRegistry()->atPut(kRegistryKey, new AcEdCommandStack);
  return true;
}();

}  // namespace

AcEdCommand::AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName, int flags,
                         AcRxFunctionPtr function, AcEdUIContext* uiContext, int functionCode, void* resourceHandle)
    : m_group(std::move(group)),
      m_global(std::move(globalName)),
      m_local(std::move(localName)),
      m_flags(flags),
      m_function(function),
      m_uiContext(uiContext),
      m_functionCode(functionCode),
      m_resourceHandle(resourceHandle) {}

Acad::ErrorStatus AcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                               const wchar_t* localName, int flags, AcRxFunctionPtr function,
                                               AcEdUIContext* uiContext, int functionCode, void* resourceHandle,
                                               AcEdCommand** commandOut) {
  // Cleared before any check, so the caller sees null on every error return.
  if (commandOut) *commandOut = nullptr;
  // The order matters: IsName has ruled out null before WithoutUnderscore builds a view from the
  // pointer.
  if (!IsName(groupName) || !IsName(globalName) || !IsName(localName) || !function ||
      WithoutUnderscore(globalName).empty())
    return Acad::eInvalidInput;
  Group* group = nullptr;
  // An existing group is reused whatever the case of its name, so no two groups differ by case
  // alone, and removeCmd can stop at the first match.
  for (Group& g : m_groups)
    if (ed::EqualsNoCase(g.name, groupName)) group = &g;
  if (group) {
    // Only this group is checked for duplicates. Another group may hold the same name, and the
    // search order then decides which one runs.
    for (const auto& c : group->commands)
      if (SameGlobal(*c, globalName) || SameLocal(*c, localName)) return Acad::eDuplicateKey;
  } else {
    // Growing the vector may move the groups, but each command is a separate heap object, so
    // command pointers given out earlier stay valid.
    group = &m_groups.emplace_back(Group{groupName, {}});
  }
  group->commands.push_back(std::make_unique<AcEdCommand>(group->name, globalName, localName, flags, function,
                                                          uiContext, functionCode, resourceHandle));
  if (commandOut) *commandOut = group->commands.back().get();
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const wchar_t* groupName, const wchar_t* globalName) {
  if (!groupName || !globalName) return Acad::eInvalidInput;
  for (Group& g : m_groups) {
    if (!ed::EqualsNoCase(g.name, groupName)) continue;
    // Erasing destroys the command, and with it the target of any pointer from a lookup. The group
    // stays even when empty and keeps its place in the search order.
    const auto removed = std::erase_if(g.commands, [&](const auto& c) { return SameGlobal(*c, globalName); });
    return removed ? Acad::eOk : Acad::eKeyNotFound;
  }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const wchar_t* groupName) {
  if (!groupName) return Acad::eInvalidInput;
  // Unlike removing the commands one by one, this gives up the group's place: added again, it
  // becomes the newest and is searched first.
  const auto removed = std::erase_if(m_groups, [&](const Group& g) { return ed::EqualsNoCase(g.name, groupName); });
  return removed ? Acad::eOk : Acad::eKeyNotFound;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const wchar_t* globalName) const {
  if (!globalName) return nullptr;
  for (auto g = m_groups.rbegin(); g != m_groups.rend(); ++g)
    for (const auto& c : g->commands)
      if (SameGlobal(*c, globalName)) return c.get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const wchar_t* localName) const {
  if (!localName) return nullptr;
  for (auto g = m_groups.rbegin(); g != m_groups.rend(); ++g)
    for (const auto& c : g->commands)
      if (SameLocal(*c, localName)) return c.get();
  return nullptr;
}

// "_LINE" looks only at global names, and "_" alone finds nothing. "LINE" tries the local names of
// all groups first, so a local name in an old group wins over a global name in a newer one.
AcEdCommand* AcEdCommandStack::lookupCmd(const wchar_t* typedName) const {
  if (!typedName || !*typedName) return nullptr;
  if (typedName[0] == L'_') return typedName[1] ? lookupGlobalCmd(typedName + 1) : nullptr;
  if (AcEdCommand* c = lookupLocalCmd(typedName)) return c;
  return lookupGlobalCmd(typedName);
}

std::vector<std::wstring> AcEdCommandStack::groupNames() const {
  std::vector<std::wstring> names;
  for (const Group& g : m_groups) names.push_back(g.name);
  return names;
}

AcEdCommandStack* acedRegCmds() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at(kRegistryKey));
}
