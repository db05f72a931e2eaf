#pragma once
// Version resources. A module carries its version record in an ELF section of
// its file, put there by ORVELLE_VERSION_RESOURCE; the record is UTF-8 text,
// one "sub-block=value" line each, the sub-blocks named as VerQueryValueW takes
// them:
//
//   VarFileInfo\Translation=0409 04B0        language and code page, hex
//   StringFileInfo\040904B0\FileVersion=1.0.0.0
//
// GetFileVersionInfoW reads the record from the file (the module need not be
// loaded) into the caller's block, where VerQueryValueW finds the values.

#include "platform/win/types.h"

#define ORVELLE_VERSION_SECTION ".orvelle_version"

// Place once in a source file of the module: ORVELLE_VERSION_RESOURCE("...\n...");
#define ORVELLE_VERSION_RESOURCE(text) \
  [[gnu::used, gnu::section(ORVELLE_VERSION_SECTION)]] static const char orvelle_version_resource[] = text

// The block size GetFileVersionInfoW needs, 0 when the file has no readable
// record. `handle` (may be null) receives 0.
DWORD GetFileVersionInfoSizeW(const wchar_t* path, DWORD* handle);
BOOL GetFileVersionInfoW(const wchar_t* path, DWORD handle, DWORD size, void* block);

// `subBlock` is "\\VarFileInfo\\Translation" (pairs of WORD language, WORD code
// page; `length` in bytes) or "\\StringFileInfo\\LLLLCCCC\\Name" (a terminated
// wide string; `length` in characters, terminator included). Case-insensitive.
BOOL VerQueryValueW(const void* block, const wchar_t* subBlock, void** value, UINT* length);
