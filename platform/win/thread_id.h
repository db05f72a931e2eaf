#pragma once
// The calling thread's system-wide id, as the per-thread tables of the engine
// key their entries.

#include "platform/win/types.h"

DWORD GetCurrentThreadId();
