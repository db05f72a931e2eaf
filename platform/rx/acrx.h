#pragma once
// Messages the runtime sends to a module's entry point, and its answers.
//   extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);

namespace AcRx {

enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,    // the module was loaded; appId names it from now on
  kUnloadAppMsg = 2,  // the module is about to be unloaded
};

enum AppRetCode : int {
  kRetOK = 0,
  kRetError = 3,
};

}  // namespace AcRx

using AcRxEntryPointFunc = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
