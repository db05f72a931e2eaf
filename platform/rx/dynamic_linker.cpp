/*
 * Opens plug-in modules with dlopen, runs their start-up and keeps their records until they are
 * unloaded. Modules are keyed by path, while their own declarations are keyed by the dlopen
 * handle, which the entry point receives as appId. loadModule accepts a module only if its
 * start-up led to sendAppMessage, which counts the load messages and stores the answer. One mutex
 * guards both maps and the last error, and it is released before module code runs, since that code
 * may call back.
 */
#include "platform/rx/dynamic_linker.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/rx/utf8.h"

ORVELLE_RX_DEFINE(AcRxDynamicLinker, AcRxObject)

AcRxDynamicLinker* AcRxDynamicLinker::instance() {
  // The linker is never deleted, so it can still be used during static destruction.
  static AcRxDynamicLinker* linker = new AcRxDynamicLinker;
  return linker;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) {
  std::lock_guard lock(m_mutex);
  // operator[] creates the record when this is the first declaration under that appId.
  m_apps[appId].unlocked = true;
  return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) {
  std::lock_guard lock(m_mutex);
  m_apps[appId].unlocked = false;
  return true;
}

bool AcRxDynamicLinker::isApplicationLocked(void* appId) const {
  std::lock_guard lock(m_mutex);
  auto it = m_apps.find(appId);
  // An appId with no record counts as locked, the same rule that unloadModule applies.
  return it == m_apps.end() || !it->second.unlocked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) {
  std::lock_guard lock(m_mutex);
  m_apps[appId].mdiAware = true;
  return true;
}

bool AcRxDynamicLinker::isAppMDIAware(void* appId) const {
  std::lock_guard lock(m_mutex);
  auto it = m_apps.find(appId);
  return it != m_apps.end() && it->second.mdiAware;
}

namespace {

using ApiVersionFunc = void (*)(int&, int&, int&, int&);

// Leaves version untouched and returns false when the module does not export the symbol.
bool ReadVersion(void* handle, const char* symbol, int version[4]) {
  auto get = reinterpret_cast<ApiVersionFunc>(dlsym(handle, symbol));
  if (!get) return false;
  get(version[0], version[1], version[2], version[3]);
  return true;
}

}  // namespace

bool AcRxDynamicLinker::loadModule(const wchar_t* path) {
  auto fail = [this](std::wstring why) {
    std::lock_guard lock(m_mutex);
    m_lastError = std::move(why);
    return false;
  };
  if (!path || !*path) return fail(L"no module path");
  const std::wstring name(path);
  {
    std::lock_guard lock(m_mutex);
    // A second load of the same path succeeds without sending another load message.
    if (m_modules.count(name)) return true;
  }
  const std::string file = Utf8FromWide(path);
  // RTLD_NOW makes unresolved functions fail here instead of at a later call, and RTLD_LOCAL keeps
  // the module's symbols from resolving those of modules loaded later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return fail(WideFromUtf8(why ? why : "cannot load module"));
  }
  Module module;
  module.handle = handle;
  module.entry = reinterpret_cast<AcRxEntryPointFunc>(dlsym(handle, "acrxEntryPoint"));
  if (!module.entry) {
    dlclose(handle);
    return fail(L"module has no acrxEntryPoint: " + name);
  }
  // The two names of the version export answer alike in a sound build.
  int other[4] = {0, 0, 0, 0};
  module.hasVersion = ReadVersion(handle, "acrxGetApiVersion", module.version);
  const bool hasOther = ReadVersion(handle, "odrxGetAPIVersion", other);
  if (module.hasVersion && hasOther && !std::equal(other, other + 4, module.version)) {
    dlclose(handle);
    return fail(L"module reports two different API versions: " + name);
  }
  if (!module.hasVersion && hasOther) {
    std::copy(other, other + 4, module.version);
    module.hasVersion = true;
  }
  auto create = reinterpret_cast<OdRxCreateModuleFunc>(dlsym(handle, "odrxCreateModuleObject"));
  {
    std::lock_guard lock(m_mutex);
    // The record must exist before start-up, because sendAppMessage finds the entry point by this
    // path and counts the message there.
    m_modules[name] = module;
  }
  // The entry point and the module object call back into this linker
  // (unlockApplication, onLoadArxApp), so the mutex is not held while they run.
  OdRxModule* object = create ? create() : nullptr;
  if (create && !object) {
    forget(name);
    return fail(L"module made no module object: " + name);
  }
  if (object) {
    object->setModuleName(name.c_str());
    object->setModuleHandle(handle);
    {
      std::lock_guard lock(m_mutex);
      // From here on forget() deletes the object together with the record.
      m_modules[name].object = object;
    }
    object->initApp();
  } else {
    sendAppMessage(name.c_str(), AcRx::kInitAppMsg);
  }
  Module loaded;
  {
    std::lock_guard lock(m_mutex);
    // Read the record again: sendAppMessage updated the one in the map, not the local copy made
    // before start-up.
    loaded = m_modules[name];
  }
  // loadAnswer starts as kRetOK, so the count is needed to tell an accepted load from a message
  // that never arrived.
  if (loaded.loadMessages == 0 || loaded.loadAnswer != AcRx::kRetOK) {
    forget(name);
    return fail(loaded.loadMessages == 0 ? L"module's start-up never announced it: " + name
                                         : L"module refused to load: " + name);
  }
  return true;
}

// True means that the message was delivered, not that the module accepted it; a load answer is
// kept in the record, while the answer to other messages is dropped.
bool AcRxDynamicLinker::sendAppMessage(const wchar_t* path, AcRx::AppMsgCode message) {
  AcRxEntryPointFunc entry = nullptr;
  void* handle = nullptr;
  {
    std::lock_guard lock(m_mutex);
    auto it = path ? m_modules.find(path) : m_modules.end();
    if (it == m_modules.end()) return false;
    entry = it->second.entry;
    handle = it->second.handle;
  }
  const AcRx::AppRetCode answer = entry(message, handle);
  if (message == AcRx::kInitAppMsg) {
    std::lock_guard lock(m_mutex);
    // The map was unlocked during the call, so the record is looked up again and may be gone.
    auto it = m_modules.find(path);
    if (it != m_modules.end()) {
      ++it->second.loadMessages;
      it->second.loadAnswer = answer;
    }
  }
  return true;
}

// Removes the record under the mutex, then destroys the object and closes the library without it,
// so a destructor can call the linker.
void AcRxDynamicLinker::forget(const std::wstring& path) {
  Module module;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_modules.find(path);
    if (it == m_modules.end()) return;
    module = it->second;
    m_modules.erase(it);
    // A later dlopen may return the same handle value; it must not inherit the old unlocked state.
    m_apps.erase(module.handle);
  }
  // The object's code lives in the module: it goes before the module does.
  delete module.object;
  dlclose(module.handle);
}

bool AcRxDynamicLinker::unloadModule(const wchar_t* path, bool evenWhenLocked) {
  Module module;
  {
    std::lock_guard lock(m_mutex);
    auto it = path ? m_modules.find(path) : m_modules.end();
    if (it == m_modules.end()) {
      m_lastError = L"module not loaded";
      return false;
    }
    auto app = m_apps.find(it->second.handle);
    if (!evenWhenLocked && (app == m_apps.end() || !app->second.unlocked)) {
      m_lastError = L"module is locked: " + std::wstring(path);
      return false;
    }
    module = it->second;
  }
  // The record stays in the map until the module has been told, since sendAppMessage needs it to
  // find the entry point.
  if (module.object) module.object->uninitApp();
  else sendAppMessage(path, AcRx::kUnloadAppMsg);
  forget(path);
  return true;
}

// version must have room for four ints and is left unchanged when the result is false.
bool AcRxDynamicLinker::moduleApiVersion(const wchar_t* path, int version[4]) const {
  std::lock_guard lock(m_mutex);
  auto it = path ? m_modules.find(path) : m_modules.end();
  if (it == m_modules.end() || !it->second.hasVersion) return false;
  std::copy(it->second.version, it->second.version + 4, version);
  return true;
}

bool AcRxDynamicLinker::isModuleLoaded(const wchar_t* path) const {
  std::lock_guard lock(m_mutex);
  return path && m_modules.count(path) != 0;
}

// Returns a copy taken under the mutex. A later success does not clear the text, so read it only
// after a failure.
std::wstring AcRxDynamicLinker::lastError() const {
  std::lock_guard lock(m_mutex);
  return m_lastError;
}

ORVELLE_RX_DEFINE(OdRxModule, AcRxObject)

bool onLoadArxApp(const wchar_t* moduleName) {
  return AcRxDynamicLinker::instance()->sendAppMessage(moduleName, AcRx::kInitAppMsg);
}

bool onUnloadArxApp(const wchar_t* moduleName) {
  return AcRxDynamicLinker::instance()->sendAppMessage(moduleName, AcRx::kUnloadAppMsg);
}
