#pragma once
// The version of the system the plug-in runs on, as GetVersionExW reports
// it: an NT system, version 10.0.

#include "platform/win/types.h"

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  wchar_t szCSDVersion[128] = {};
};

// FALSE (and nothing filled) when dwOSVersionInfoSize is not the record's size.
BOOL GetVersionExW(OSVERSIONINFOW* info);
