#pragma once
// The module's outer shell: the entry points the host's loader looks for, the
// work of loading and unloading the module, and the four command callbacks,
// each of which runs the command body with its command code.

#include "platform/rx/acrx.h"
#include "platform/rx/rx_module.h"
#include "platform/win/types.h"

// The command group the four commands are registered in.
inline constexpr const wchar_t* CommandGroupName = L"TNDR_ORVELLE";

// The loader's contract; the module exports these and nothing else.
extern "C" {
// Load message: registers the commands; unload message: removes the group.
// Always 0.
AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);
// The host API version this build reports (one function under two names).
void acrxGetApiVersion(int& major, int& minor, int& third, int& fourth);
void odrxGetAPIVersion(int& major, int& minor, int& third, int& fourth);
// The one module object (made on the first call; the loader deletes it).
OdRxModule* odrxCreateModuleObject();
}

// Attach: the window machinery, the common controls, the dialog kit's module,
// ModuleInstance and GDI+; detach: GDI+ and the kit's module end. Always TRUE.
BOOL DllMain(HINSTANCE instance, DWORD reason, void* reserved);

// The command callbacks.
void cmdORVL();
void cmdORVL_PICK();
void cmdORVL_ALL();
void cmdORVL_CONFIG();

// The module object: its start-up and shut-down tell the loader the module's
// name, which brings the load and unload messages.
class CDrxModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};
