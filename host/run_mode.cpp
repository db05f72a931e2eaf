/*
 * Defines the process-wide run mode and run state, with their load-time values.
 */
#include "host/run_mode.h"

CRunMode RunMode;
std::int32_t RunState = RunStateNothing;
