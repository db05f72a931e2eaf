// The loader of this platform has no entry function for a module's own
// attach and detach: the module's load and unload run DllMain instead, with
// the module's handle as its instance.
#include "host/module.h"
#include "host/module_instance.h"
#include "platform/win/module.h"

namespace {

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<const wchar_t*>(&ThisModule), &module);
  return module;
}

__attribute__((constructor)) void AttachModule() { DllMain(ThisModule(), DLL_PROCESS_ATTACH, nullptr); }
__attribute__((destructor)) void DetachModule() { DllMain(ModuleInstance, DLL_PROCESS_DETACH, nullptr); }

}  // namespace
