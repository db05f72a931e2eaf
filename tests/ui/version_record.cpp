// The test program stands in for the module: its version record.
#include "platform/win/version_info.h"

ORVELLE_VERSION_RESOURCE(
    "VarFileInfo\\Translation=0409 04B0\n"
    "StringFileInfo\\040904B0\\FileVersion=2.5.0.7\n");
