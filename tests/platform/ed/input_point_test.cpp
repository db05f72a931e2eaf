/*
 * Runs acedGetPoint from script lines and checks what happens while it waits: cursor moves reach
 * the point monitors, and a timer on the main window ticks. Recorders append their calls to
 * g_calls and CountTick counts into g_ticks. Both are globals shared by the tests, so the fixture
 * resets them before a test runs, and the tests compare them with what the script should have
 * caused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "editor_fixture.h"
#include "platform/ed/document.h"
#include "platform/ed/input_point.h"
#include "platform/ed/prompts.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace {

struct Call {
  int monitor;
  AcGePoint3d raw, computed;
};
std::vector<Call> g_calls;

class Recorder : public AcEdInputPointMonitor {
 public:
  explicit Recorder(int number) : m_number(number) {}
  Acad::ErrorStatus monitorInputPoint(const AcEdInputPoint& input) override {
    EXPECT_TRUE(input.pointComputed());
    EXPECT_EQ(input.document(), curDoc());
    EXPECT_EQ(input.osnappedPoint(), input.computedPoint());
    EXPECT_FALSE(input.history() & AcEdInputPoint::kCyclingPoint);
    // Recorded before anything else, so the call counts even when the monitor then throws. The
    // removal comes before the throw, so a single move can exercise both.
    g_calls.push_back({m_number, input.rawPoint(), input.computedPoint()});
    if (m_removeOther) curDoc()->inputPointManager()->removePointMonitor(m_removeOther);
    if (m_throw) throw std::runtime_error("monitor broke");
    return Acad::eOk;
  }
  AcEdInputPointMonitor* m_removeOther = nullptr;
  bool m_throw = false;

 private:
  int m_number;
};

int g_ticks = 0;
UINT_PTR g_lastId = 0;
void CountTick(HWND, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(message, WM_TIMER);
  g_lastId = id;
  ++g_ticks;
}

class InputPoints : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    g_calls.clear();
    g_ticks = 0;
  }
  void TearDown() override {
    // The monitors are members of the fixture and must be unregistered before they are destroyed.
    // A test may already have removed them or killed the timer, so the results are ignored here.
    curDoc()->inputPointManager()->removePointMonitor(&m_first);
    curDoc()->inputPointManager()->removePointMonitor(&m_second);
    KillTimer(adsw_acadMainWnd(), 25);
    EditorTest::TearDown();
  }
  Recorder m_first{1}, m_second{2};
};

// What the pick loop relies on: while acedGetPoint waits, cursor lines call
// the monitors in the order they were added with the computed point, and the
// main window's timers tick, but no longer once killed.
TEST_F(InputPoints, MonitorsAndTimersRunWhileAPointPromptWaits) {
  AcEdInputPointManager* manager = curDoc()->inputPointManager();
  ASSERT_EQ(manager->addPointMonitor(&m_first), Acad::eOk);
  ASSERT_EQ(manager->addPointMonitor(&m_second), Acad::eOk);
  EXPECT_EQ(manager->addPointMonitor(&m_first), Acad::eDuplicateKey);
  ASSERT_EQ(SetTimer(adsw_acadMainWnd(), 25, 50, CountTick), 25u);

  resbuf on;
  on.restype = RTSHORT;
  on.resval.rint = 1;
  ASSERT_EQ(acedSetVar(L"SNAPMODE", &on), RTNORM);  // grid of 0.5

  // The first prompt ends at 7.1,8.2 after 2 + 1 ticks. The four ticks and the empty line are left
  // for the second prompt, which returns RTNONE with the count at 7.
  script({L"!hover 1,1", L"!tick 2", L"!hover 2.3,4.6", L"!tick", L"7.1,8.2", L"!tick 4", L""});
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"\nPick internal point:", p), RTNORM);
  // Typed coordinates are not snapped; the cursor that went there is.
  EXPECT_EQ(AcGePoint3d(p[0], p[1], p[2]), AcGePoint3d(7.1, 8.2, 0));
  EXPECT_EQ(g_ticks, 3);
  EXPECT_EQ(g_lastId, 25u);
  ASSERT_EQ(g_calls.size(), 6u);
  const AcGePoint3d raw[] = {{1, 1, 0}, {2.3, 4.6, 0}, {7.1, 8.2, 0}};
  const AcGePoint3d snapped[] = {{1, 1, 0}, {2.5, 4.5, 0}, {7, 8, 0}};
  // Two calls for each move: i = 3 is monitor 2 on the second move, raw (2.3, 4.6), snapped to
  // (2.5, 4.5).
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(g_calls[i].monitor, i % 2 == 0 ? 1 : 2);
    EXPECT_EQ(g_calls[i].raw, raw[i / 2]);
    EXPECT_TRUE(g_calls[i].computed.isEqualTo(snapped[i / 2])) << i;
  }
  EXPECT_EQ(ed::CursorPosition(), AcGePoint3d(7.1, 8.2, 0));

  EXPECT_EQ(acedGetPoint(nullptr, L"\nPick internal point:", p), RTNONE);
  EXPECT_EQ(g_ticks, 7);
  ASSERT_EQ(KillTimer(adsw_acadMainWnd(), 25), TRUE);
  EXPECT_EQ(KillTimer(adsw_acadMainWnd(), 25), FALSE);

  // With the timer killed, five more ticks leave the count at 7. Only the hover to 3,3 adds calls,
  // one for each monitor: 6 + 2 = 8.
  script({L"!tick 5", L"!hover 3,3", L"3,3", L""});
  ASSERT_EQ(acedGetPoint(nullptr, L"\nPick internal point:", p), RTNORM);
  EXPECT_EQ(g_ticks, 7);
  // A click where the cursor already is does not move it again.
  EXPECT_EQ(g_calls.size(), 8u);
  EXPECT_EQ(ed::ScriptFailure(), L"");
}

TEST_F(InputPoints, AMonitorMayRemoveAnotherAndOneThatThrowsStopsNothing) {
  AcEdInputPointManager* manager = curDoc()->inputPointManager();
  m_first.m_removeOther = &m_second;
  m_first.m_throw = true;
  manager->addPointMonitor(&m_first);
  manager->addPointMonitor(&m_second);
  ed::MoveCursor(AcGePoint3d(1, 2, 0));
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].monitor, 1);
  EXPECT_NE(shown().find(L"monitor broke"), std::wstring::npos);
  EXPECT_EQ(ed::PointMonitorCount(), 1u);
  EXPECT_EQ(manager->removePointMonitor(&m_second), Acad::eKeyNotFound);
  EXPECT_EQ(manager->removePointMonitor(&m_first), Acad::eOk);
  // Both monitors are gone by now, so this move records nothing.
  ed::MoveCursor(AcGePoint3d(3, 4, 0));
  EXPECT_EQ(g_calls.size(), 1u);
}

}  // namespace
