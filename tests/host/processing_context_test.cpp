/*
 * Checks that a new CDivData starts with no abort request, run state or run status left over from
 * the one before, and that destroying one ends its worker thread.
 */
#include "host/processing_context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/cancellation.h"
#include "host/run_mode.h"
#include "host_fixture.h"

namespace {

using ProcessingContextTest = HostTest;

TEST_F(ProcessingContextTest, EachContextStartsClean) {
  RunMode = {};
  {
    CDivData first;
    EXPECT_EQ(CurrentDivData, &first);
    RequestAbort();
    RunState = RunStateLoopsFound;
    // The build-all command followed by the dialog: the variant stays.
    RunMode.m_Variant = VariantBuildAll;
    RunMode.m_InterfaceMode = InterfaceCommandLine;
  }
  EXPECT_EQ(CurrentDivData, nullptr);
  RunMode.m_InterfaceMode = InterfaceDialog;
  CDivData second;
  EXPECT_FALSE(IsAbortRequested());
  EXPECT_EQ(RunState, RunStateNothing);
  EXPECT_EQ(second.m_RunStatus, 0);
  EXPECT_FALSE(second.m_Busy);
  EXPECT_EQ(RunMode.m_Variant, VariantBuildAll);
  // IsBuildAll needs more than the variant: with the interface mode set to dialog it is false.
  EXPECT_FALSE(RunMode.IsBuildAll());
  RunMode = {};
}

TEST_F(ProcessingContextTest, DestroyingStopsAWorkerStillRunning) {
  bool stopped = false;
  {
    CDivData context;
    context.m_ComputeThread = boost::thread([&stopped] {
      while (!IsAbortRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // A plain bool is enough because it is read after the context is destroyed, which must have
      // waited for the worker.
      stopped = true;
    });
  }
  EXPECT_TRUE(stopped);
  ClearAbort();
}

}  // namespace
