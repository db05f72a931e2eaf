// The module's version record, read back by GetModuleFileVersion.
#include "platform/win/version_info.h"

ORVELLE_VERSION_RESOURCE(
    "VarFileInfo\\Translation=0409 04B0\n"
    "StringFileInfo\\040904B0\\FileVersion=" ORVELLE_FILE_VERSION "\n"
    "StringFileInfo\\040904B0\\ProductName=Orvelle\n");
