#pragma once
// The module object a plug-in may hand the loader through its export
// odrxCreateModuleObject. The loader names it (the module's path) and calls
// its start-up; the module's start-up announces itself with onLoadArxApp, on
// which the loader sends the module's entry point the load message. Shut-down
// and onUnloadArxApp go the same way with the unload message. A module
// without the export gets its entry point's messages directly.

#include <string>

#include "platform/rx/rx_object.h"

class OdRxModule : public AcRxObject {
 public:
  ORVELLE_RX_DECLARE(OdRxModule)

  virtual void initApp() = 0;
  virtual void uninitApp() = 0;

  const wchar_t* moduleName() const { return m_name.c_str(); }
  void setModuleName(const wchar_t* name) { m_name = name ? name : L""; }
  // The handle the module was loaded under.
  void* moduleHandle() const { return m_handle; }
  void setModuleHandle(void* handle) { m_handle = handle; }

 private:
  std::wstring m_name;
  void* m_handle = nullptr;
};

// The module object of a plug-in whose entry points are those of a loaded
// shared object: T is the module's own class.
template <class T>
class OdRxWin32Module : public T {};

// The signature of the export "odrxCreateModuleObject".
using OdRxCreateModuleFunc = OdRxModule* (*)();

// Called by a module's start-up and shut-down with its name: the loader sends
// the entry point of the module of that name the load or unload message.
// False when no loaded module has the name.
bool onLoadArxApp(const wchar_t* moduleName);
bool onUnloadArxApp(const wchar_t* moduleName);
