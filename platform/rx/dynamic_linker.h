#pragma once
// Loads and unloads plug-in modules and keeps what each module declared about
// itself. A module is locked (cannot be unloaded) until it unlocks itself,
// usually from its load message. Found in the system registry under
// "DynamicLinker".

#include <map>
#include <mutex>
#include <string>

#include "platform/rx/acrx.h"
#include "platform/rx/rx_module.h"
#include "platform/rx/rx_object.h"

class AcRxDynamicLinker : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(AcRxDynamicLinker)

  static AcRxDynamicLinker* instance();

  // A module's own declarations, keyed by the appId its entry point received.
  bool unlockApplication(void* appId);
  bool lockApplication(void* appId);
  bool isApplicationLocked(void* appId) const;
  bool registerAppMDIAware(void* appId);
  bool isAppMDIAware(void* appId) const;

  // Opens the shared object at path (UTF-8 on disk), finds acrxEntryPoint and
  // sends it kInitAppMsg: through the module object when the module exports
  // odrxCreateModuleObject (see rx_module.h), else directly. False, with the
  // reason in lastError(), when the file cannot be loaded, has no entry
  // point, reports two different API versions, its start-up never announced
  // it, or its entry point answers an error.
  bool loadModule(const wchar_t* path);
  // Sends kUnloadAppMsg and closes the module; false when it is not loaded
  // or still locked (the host's own shut-down unloads a locked one too).
  bool unloadModule(const wchar_t* path, bool evenWhenLocked = false);
  bool isModuleLoaded(const wchar_t* path) const;
  std::wstring lastError() const;
  // The host API version the module reports (acrxGetApiVersion); false when it
  // is not loaded or reports none.
  bool moduleApiVersion(const wchar_t* path, int version[4]) const;

  // The module of that name gets the message (onLoadArxApp, onUnloadArxApp).
  bool sendAppMessage(const wchar_t* path, AcRx::AppMsgCode message);

 private:
  AcRxDynamicLinker() = default;
  struct Module {
    void* handle = nullptr;
    AcRxEntryPointFunc entry = nullptr;
    OdRxModule* object = nullptr;
    int version[4] = {0, 0, 0, 0};
    bool hasVersion = false;
    int loadMessages = 0;  // load messages the entry point received
    AcRx::AppRetCode loadAnswer = AcRx::kRetOK;
  };
  void forget(const std::wstring& path);
  struct AppState {
    bool unlocked = false;
    bool mdiAware = false;
  };
  mutable std::mutex m_mutex;
  std::map<std::wstring, Module> m_modules;
  std::map<void*, AppState> m_apps;
  std::wstring m_lastError;
};
