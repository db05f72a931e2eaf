/*
 * Shows lines as transients and checks which viewport draws them, in what order, and what happens
 * when a command forgets one. The manager is shared by all tests and holds plain pointers to
 * drawables that the tests own, so the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "platform/db/line.h"
#include "platform/ed/command_loop.h"
#include "platform/ed/command_stack.h"
#include "platform/ed/transient_manager.h"

namespace {

class Transients : public EditorTest {
 protected:
  void TearDown() override {
    // The lines were locals of the test body and are gone by now, so clearing must not look into
    // them.
    ed::ClearTransients();
    ed::ClearCommandFaults();
    EditorTest::TearDown();
  }
};

TEST_F(Transients, ShownPerViewportInDrawingOrderUntilErased) {
  AcDbLine topmost(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), main1(AcGePoint3d(), AcGePoint3d(1, 0, 0)),
      main2(AcGePoint3d(), AcGePoint3d(0, 1, 0));
  AcGiTransientManager* tm = acgiGetTransientManager();
  ASSERT_TRUE(tm->addTransient(&topmost, kAcGiDirectTopmost, 0, {2}));
  // Viewport 2 is named twice, but main1 may appear there only once.
  ASSERT_TRUE(tm->addTransient(&main1, kAcGiMain, 0, {2, 3, 2}));
  ASSERT_TRUE(tm->addTransient(&main2, kAcGiMain, 0, {3}));
  EXPECT_FALSE(tm->addTransient(&main1, kAcGiMain, 0, {2}));  // shown already
  EXPECT_FALSE(tm->addTransient(nullptr, kAcGiMain, 0, {2}));
  AcDbLine other;
  EXPECT_FALSE(tm->addTransient(&other, kAcGiMain, 0, {}));

  auto order = [](int viewport) {
    std::vector<AcGiDrawable*> out;
    for (const auto& e : ed::TransientsInViewport(viewport)) out.push_back(e.drawable);
    return out;
  };
  // Main-mode transients are drawn under the others.
  EXPECT_EQ(order(2), (std::vector<AcGiDrawable*>{&main1, &topmost}));
  // Within one mode the order of adding decides.
  EXPECT_EQ(order(3), (std::vector<AcGiDrawable*>{&main1, &main2}));

  EXPECT_TRUE(tm->updateTransient(&topmost, {2}));
  EXPECT_EQ(ed::TransientsInViewport(2).back().updates, 1u);
  EXPECT_FALSE(tm->updateTransient(&other, {2}));

  // Erasing works per viewport: main1 leaves viewport 2 and stays in 3.
  EXPECT_TRUE(tm->eraseTransient(&main1, {2}));
  EXPECT_EQ(order(2), (std::vector<AcGiDrawable*>{&topmost}));
  EXPECT_EQ(order(3), (std::vector<AcGiDrawable*>{&main1, &main2}));
  EXPECT_TRUE(tm->eraseTransient(&main1, {3}));
  EXPECT_FALSE(tm->eraseTransient(&main1, {3}));
  EXPECT_TRUE(tm->eraseTransient(&main2, {3}));
  EXPECT_TRUE(tm->eraseTransient(&topmost, {2}));
  EXPECT_EQ(ed::TransientCount(), 0u);
}

// A command function takes no arguments, so the test passes its line through this global, which
// must be set before the command runs.
AcDbLine* g_forgotten = nullptr;
void ForgetTransient() { acgiGetTransientManager()->addTransient(g_forgotten, kAcGiMain, 0, {2}); }

// A command that leaves a transient behind has failed; the transient is not
// drawn again (its owner may delete it at any time).
TEST_F(Transients, LeftBehindByACommandIsAFault) {
  AcDbLine line;
  g_forgotten = &line;
  acedRegCmds()->addCommand(L"TRANSIENT_TEST", L"FORGET", L"FORGET", 0, ForgetTransient);
  EXPECT_EQ(ed::RunCommand(L"FORGET"), ed::CommandOutcome::Failed);
  EXPECT_NE(ed::CommandFaults().find(L"FORGET: 1 transient(s) still shown after the command"), std::wstring::npos);
  // The command loop has dropped the transient as well as reported it, before the line goes out of
  // scope.
  EXPECT_EQ(ed::TransientCount(), 0u);
  acedRegCmds()->removeGroup(L"TRANSIENT_TEST");
}

}  // namespace
