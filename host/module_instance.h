#pragma once
// The module's own instance handle, stored when the module is attached. Null
// (the program itself) until then, as in the tests.

#include "platform/win/types.h"

extern HINSTANCE ModuleInstance;
