// The run controller's steps: which workers run for each run mode, the status
// texts announced before each, and a cancel tripped inside the compute.

#include <gtest/gtest.h>

#include <vector>

#include "engine/cancellation.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "ui/run_controller.h"
#include "ui_fixture.h"

namespace {

class RunControllerTest : public UiTest {
 protected:
  // Sets the poll count back to -1 after each test, so the 1 set inside the cancel test does not
  // carry over into the next one.
  void TearDown() override {
    SetAbortAtPoll(-1);
    UiTest::TearDown();
  }
  std::vector<MessageId> Run(CDivData& context) {
    std::vector<MessageId> posted;
    // The callback records ids in the order they are posted, so a test can compare the whole
    // sequence at once, including texts that must not appear.
    RunCalculationSteps(context, [&](MessageId id) { posted.push_back(id); });
    return posted;
  }
};

TEST_F(RunControllerTest, StatusTextsFollowTheRunMode) {
  struct Case {
    const char* name;
    std::int32_t interfaceMode, variant;
    int squares;
    std::vector<MessageId> texts;
    std::int32_t runState;
    std::size_t created;  // polylines the run added to model space
  };
  // Two squares under build all post four texts and add two polylines. The same squares under pick
  // points stop after 120 with nothing added, yet end in the same state 2.
  const Case cases[] = {
      {"build all with loops", InterfaceCommandLine, VariantBuildAll, 2, {115, 120, 140, 130}, 2, 2},
      {"pick points", InterfaceCommandLine, VariantPickPoints, 2, {115, 120}, 2, 0},
      {"dialog collects only", InterfaceDialog, VariantBuildAll, 2, {115}, 1, 0},
      {"build all without loops", InterfaceCommandLine, VariantBuildAll, 0, {115, 120}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddSquares(c.squares);
    if (c.squares == 0) AddLine(0, 0, 5, 0);  // input, but nothing closed
    SelectAll();
    // Counted after the input is drawn, so the difference taken later covers what the run created
    // and not the squares.
    const std::size_t before = ModelSpaceCount();
    RunMode.m_InterfaceMode = c.interfaceMode;
    RunMode.m_Variant = c.variant;
    {
      // This context is destroyed at the end of the block, before the model space is counted and
      // erased.
      CDivData context;
      EXPECT_EQ(Run(context), c.texts);
      EXPECT_EQ(RunState, c.runState);
      if (c.interfaceMode == InterfaceDialog) {
        EXPECT_FALSE(context.m_InputEntities.empty());
      }
    }
    EXPECT_EQ(ModelSpaceCount() - before, c.created);
    // Squares left here would be picked up by the next case's SelectAll and change its result.
    EraseModelSpace();
  }
}

TEST_F(RunControllerTest, NothingCollectedRunsNoCompute) {
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  RunMode.m_Variant = VariantBuildAll;
  CDivData context;  // no pick-first set and no selection
  EXPECT_EQ(Run(context), std::vector<MessageId>{115});
  EXPECT_EQ(RunState, RunStateNothing);
}

TEST_F(RunControllerTest, CancelDuringComputeEndsWithoutOutput) {
  AddSquares(3);
  SelectAll();
  const std::size_t before = ModelSpaceCount();
  RunMode.m_InterfaceMode = InterfaceCommandLine;
  RunMode.m_Variant = VariantBuildAll;
  CDivData context;
  std::vector<MessageId> posted;
  // Calls the steps directly instead of through Run, because this callback must also arm the
  // cancel while the run is under way.
  RunCalculationSteps(context, [&](MessageId id) {
    posted.push_back(id);
    // The compute's first poll trips the cancel flag.
    if (id == StatusProcessingText) SetAbortAtPoll(1);
  });
  EXPECT_TRUE(IsAbortRequested());
  EXPECT_EQ(posted, (std::vector<MessageId>{115, 120}));
  EXPECT_EQ(RunState, RunStateCollected);
  EXPECT_TRUE(context.m_Loops.empty());
  // A cancelled run empties the input as well as the loops, unlike the dialog mode above, which
  // ends with its collected entities still in the context.
  EXPECT_TRUE(context.m_InputEntities.empty());
  EXPECT_EQ(ModelSpaceCount(), before);
}

}  // namespace
