/*
 * Defines the one handle that DllMain fills in on attach.
 */
#include "host/module_instance.h"

HINSTANCE ModuleInstance = nullptr;
