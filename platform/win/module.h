#pragma once
// Loaded modules: a module's handle is its load address, found from any
// address inside it; its file name comes from the dynamic loader.

#include "platform/win/types.h"

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

// Only the from-address form: `name` is then any address inside the module.
BOOL GetModuleHandleExW(DWORD flags, const wchar_t* name, HMODULE* module);

// The module's full path (null: the program's), terminated. Returns its length;
// when it does not fit, the truncated path and `size`; 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, wchar_t* buffer, DWORD size);

// Why a module's entry function is called.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;
