#pragma once
// The dialog kit's module object: the instance a module's dialogs and images
// are loaded from, and its object map (the kit's per-module registrations).
// Each module that includes this header has its own _Module; until Init names
// an instance it answers the module that holds it.

#include "platform/win/module.h"
#include "platform/win/types.h"

struct ObjectMapEntry {
  void (*term)() = nullptr;  // run by CComModule::Term; null ends the map
};

#define BEGIN_OBJECT_MAP(name) static ObjectMapEntry name[] = {
#define END_OBJECT_MAP() \
  ObjectMapEntry {}      \
  }                      \
  ;

class CComModule {
 public:
  HRESULT Init(ObjectMapEntry* objectMap, HINSTANCE instance, const void* libraryId = nullptr) {
    m_objectMap = objectMap;
    m_instance = instance;
    m_resourceInstance = instance;
    m_initialized = true;
    return S_OK;
  }
  void Term() {
    if (m_objectMap)
      for (ObjectMapEntry* e = m_objectMap; e->term; ++e) e->term();
    m_objectMap = nullptr;
    m_initialized = false;
  }
  HINSTANCE GetModuleInstance() const { return m_instance ? m_instance : HoldingModule(); }
  HINSTANCE GetResourceInstance() const { return m_resourceInstance ? m_resourceInstance : HoldingModule(); }
  HINSTANCE SetResourceInstance(HINSTANCE instance) {
    HINSTANCE old = m_resourceInstance;
    m_resourceInstance = instance;
    return old;
  }
  bool IsInitialized() const { return m_initialized; }

 private:
  HINSTANCE HoldingModule() const {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(this), &module);
    return module;
  }

  ObjectMapEntry* m_objectMap = nullptr;
  HINSTANCE m_instance = nullptr;
  HINSTANCE m_resourceInstance = nullptr;
  bool m_initialized = false;
};

// One per module: the plug-in's and each test program's own.
inline CComModule _Module;
