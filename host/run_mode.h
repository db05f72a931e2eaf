#pragma once
// Which command is running and how far its run has come. Both are plain
// process-wide ints: the run mode is written on the command thread before any
// worker starts, and the run state by one worker at a time, read only after
// that worker has been joined.

#include <cstdint>

// m_Variant: what follows the run when it was started from the command line.
inline constexpr std::int32_t VariantPickPoints = 500;
inline constexpr std::int32_t VariantBuildAll = 510;
// m_InterfaceMode: where the run was started.
inline constexpr std::int32_t InterfaceDialog = 100;
inline constexpr std::int32_t InterfaceCommandLine = 110;
inline constexpr std::int32_t InterfaceConfiguration = 120;

struct CRunMode {
  std::int32_t m_Variant = VariantPickPoints;
  std::int32_t m_InterfaceMode = InterfaceDialog;

  // The build-all command: outer loops for the pick preview are not traced.
  bool IsBuildAll() const { return m_InterfaceMode == InterfaceCommandLine && m_Variant == VariantBuildAll; }
  bool IsDialog() const { return m_InterfaceMode == InterfaceDialog; }
};

// {500, 100} at load; each command writes only the fields it sets, so the
// variant outlives the commands that do not name one.
extern CRunMode RunMode;

// RunState values.
inline constexpr std::int32_t RunStateNothing = 0;
inline constexpr std::int32_t RunStateCollected = 1;
inline constexpr std::int32_t RunStateLoopsFound = 2;

// 0 at load and at every new processing context; 1 after a collect that found
// entities; 2 after a compute that found loops. A cancelled run keeps what it
// had reached.
extern std::int32_t RunState;
