/*
 * Connects the module to Windows and to the host's loader. Attaching sets up the window classes,
 * ModuleInstance and GDI+, which has to come before the load message, since the commands are
 * registered with that handle. The module object's start and stop calls pass its name to the
 * loader, and the entry point then adds or removes the command group. Each callback only hands its
 * command code to RunBoundaryCommand.
 */
#include "host/module.h"

#include "host/command.h"
#include "host/module_instance.h"
#include "platform/ed/command_stack.h"
#include "platform/rx/dynamic_linker.h"
#include "platform/rx/rx_dictionary.h"
#include "platform/win/controls.h"
#include "platform/win/gdiplus.h"
#include "platform/win/kit/module.h"
#include "platform/win/module.h"
#include "platform/win/window.h"

#define ORVELLE_EXPORT __attribute__((visibility("default")))

namespace {

// Filled by GdiplusStartup and needed again by GdiplusShutdown.
ULONG_PTR GdiplusToken = 0;
OdRxModule* ModuleObject = nullptr;

// Modal, with the pick-first set, with redraw.
constexpr int CommandFlags = ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW;

// One command to register: the underscore name is the global one, the other the local one.
struct CommandRow {
  const wchar_t* globalName;
  const wchar_t* localName;
  AcRxFunctionPtr callback;
};
constexpr CommandRow Commands[] = {
    {L"_ORVL", L"ORVL", cmdORVL},
    {L"_ORVL_PICK", L"ORVL_PICK", cmdORVL_PICK},
    {L"_ORVL_ALL", L"ORVL_ALL", cmdORVL_ALL},
    {L"_ORVL_CONFIG", L"ORVL_CONFIG", cmdORVL_CONFIG},
};

// Null when the registry has no such entry, so both callers test the result.
AcEdCommandStack* CommandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" ORVELLE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
  if (message == AcRx::kInitAppMsg) {
    if (AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"))) {
      // An application stays locked in memory by default; unlocking lets the user unload it. The
      // next call declares that it can work with several open documents.
      linker->unlockApplication(appId);
      linker->registerAppMDIAware(appId);
    }
    if (AcEdCommandStack* stack = CommandStack()) {
      for (const CommandRow& row : Commands)
        stack->addCommand(CommandGroupName, row.globalName, row.localName, CommandFlags, row.callback, nullptr, -1,
                          ModuleInstance, nullptr);
    }
  } else if (message == AcRx::kUnloadAppMsg) {
    // Removing the group takes all of its commands away at once, before their callbacks leave
    // memory.
    if (AcEdCommandStack* stack = CommandStack()) stack->removeGroup(CommandGroupName);
  }
  return AcRx::kRetOK;
}

extern "C" ORVELLE_EXPORT void acrxGetApiVersion(int& major, int& minor, int& third, int& fourth) {
  major = ORVELLE_API_VERSION_MAJOR;
  minor = ORVELLE_API_VERSION_MINOR;
  third = ORVELLE_API_VERSION_THIRD;
  fourth = ORVELLE_API_VERSION_FOURTH;
}

// An alias names its target by symbol, so the target must keep C linkage and be defined in this
// same translation unit.
extern "C" ORVELLE_EXPORT void odrxGetAPIVersion(int& major, int& minor, int& third, int& fourth)
    __attribute__((alias("acrxGetApiVersion")));

extern "C" ORVELLE_EXPORT OdRxModule* odrxCreateModuleObject() {
  if (!ModuleObject) ModuleObject = new OdRxWin32Module<CDrxModule>;
  return ModuleObject;
}

void CDrxModule::initApp() { onLoadArxApp(moduleName()); }
void CDrxModule::uninitApp() { onUnloadArxApp(moduleName()); }

BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Loads the window procedure machinery before the kit's windows use it.
    DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    _Module.Init(nullptr, instance);
    ModuleInstance = instance;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&GdiplusToken, &input, nullptr);
  } else if (reason == DLL_PROCESS_DETACH) {
    Gdiplus::GdiplusShutdown(GdiplusToken);
    GdiplusToken = 0;
    _Module.Term();
  }
  return TRUE;
}

// The command stack calls back without arguments, so each command needs its own function to supply
// its code.
void cmdORVL() { RunBoundaryCommand(CommandMainDialog); }
void cmdORVL_PICK() { RunBoundaryCommand(CommandPick); }
void cmdORVL_ALL() { RunBoundaryCommand(CommandBuildAll); }
void cmdORVL_CONFIG() { RunBoundaryCommand(CommandConfig); }
