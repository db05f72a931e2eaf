#include "platform/rx/dynamic_linker.h"

#include <dlfcn.h>

#include "platform/rx/utf8.h"

ORVELLE_RX_DEFINE(AcRxDynamicLinker, AcRxObject)

AcRxDynamicLinker* AcRxDynamicLinker::instance() {
  static AcRxDynamicLinker* linker = new AcRxDynamicLinker;
  return linker;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) {
  std::lock_guard lock(m_mutex);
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

bool AcRxDynamicLinker::loadModule(const wchar_t* path) {
  if (!path || !*path) {
    std::lock_guard lock(m_mutex);
    m_lastError = L"no module path";
    return false;
  }
  {
    std::lock_guard lock(m_mutex);
    if (m_modules.count(path)) return true;
  }
  const std::string file = Utf8FromWide(path);
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::lock_guard lock(m_mutex);
    const char* why = dlerror();
    m_lastError = WideFromUtf8(why ? why : "cannot load module");
    return false;
  }
  auto entry = reinterpret_cast<AcRxEntryPointFunc>(dlsym(handle, "acrxEntryPoint"));
  if (!entry) {
    dlclose(handle);
    std::lock_guard lock(m_mutex);
    m_lastError = L"module has no acrxEntryPoint: " + std::wstring(path);
    return false;
  }
  {
    std::lock_guard lock(m_mutex);
    m_modules[path] = Module{handle, entry};
  }
  // The entry point calls back into this linker (unlockApplication), so the
  // mutex is not held while it runs.
  if (entry(AcRx::kInitAppMsg, handle) != AcRx::kRetOK) {
    std::lock_guard lock(m_mutex);
    m_modules.erase(path);
    m_apps.erase(handle);
    m_lastError = L"module refused to load: " + std::wstring(path);
    dlclose(handle);
    return false;
  }
  return true;
}

bool AcRxDynamicLinker::unloadModule(const wchar_t* path) {
  Module module;
  {
    std::lock_guard lock(m_mutex);
    auto it = path ? m_modules.find(path) : m_modules.end();
    if (it == m_modules.end()) {
      m_lastError = L"module not loaded";
      return false;
    }
    auto app = m_apps.find(it->second.handle);
    if (app == m_apps.end() || !app->second.unlocked) {
      m_lastError = L"module is locked: " + std::wstring(path);
      return false;
    }
    module = it->second;
    m_modules.erase(it);
    m_apps.erase(module.handle);
  }
  module.entry(AcRx::kUnloadAppMsg, module.handle);
  dlclose(module.handle);
  return true;
}

bool AcRxDynamicLinker::isModuleLoaded(const wchar_t* path) const {
  std::lock_guard lock(m_mutex);
  return path && m_modules.count(path) != 0;
}

std::wstring AcRxDynamicLinker::lastError() const {
  std::lock_guard lock(m_mutex);
  return m_lastError;
}
