/*
 * Keeps the cursor and the list of monitors in one static state behind a mutex; the manager's
 * methods work on that state, so all manager objects share one list. MoveCursor stores the raw
 * point, copies the list and calls the monitors with the lock released. A monitor can therefore
 * add or remove monitors or ask for the cursor without a deadlock.
 */
#include "platform/ed/input_point.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ed/command_line.h"
#include "platform/ed/document.h"
#include "platform/ed/system_variables.h"
#include "platform/rx/utf8.h"

namespace {

struct CursorState {
  std::mutex mutex;
  std::vector<AcEdInputPointMonitor*> monitors;
  AcGePoint3d cursor;
};

CursorState& State() {
  static CursorState s;
  return s;
}

// Goes to the nearest base + k * unit: 7.3 with base 1 and unit 2 gives 6.3 / 2 = 3.15, rounded to
// 3, so 7. A unit of zero, below zero or NaN leaves the value as it is, which also avoids a
// division by zero.
double Snap(double value, double base, double unit) {
  if (!(unit > 0.0)) return value;
  return base + std::round((value - base) / unit) * unit;
}

}  // namespace

Acad::ErrorStatus AcEdInputPointManager::addPointMonitor(AcEdInputPointMonitor* monitor) {
  if (!monitor) return Acad::eNullObjectPointer;
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  if (std::find(s.monitors.begin(), s.monitors.end(), monitor) != s.monitors.end()) return Acad::eDuplicateKey;
  s.monitors.push_back(monitor);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdInputPointManager::removePointMonitor(AcEdInputPointMonitor* monitor) {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = std::find(s.monitors.begin(), s.monitors.end(), monitor);
  if (it == s.monitors.end()) return Acad::eKeyNotFound;
  s.monitors.erase(it);
  return Acad::eOk;
}

namespace ed {

void MoveCursor(const AcGePoint3d& point) {
  AcGePoint3d computed = point;
  if (IntegerVariable(L"SNAPMODE") != 0) {
    const AcGePoint3d unit = PointVariable(L"SNAPUNIT");
    const AcGePoint3d base = PointVariable(L"SNAPBASE");
    // Only x and y snap; z keeps the value of the point given.
    computed.x = Snap(point.x, base.x, unit.x);
    computed.y = Snap(point.y, base.y, unit.y);
  }
  CursorState& s = State();
  std::vector<AcEdInputPointMonitor*> monitors;
  {
    std::lock_guard lock(s.mutex);
    s.cursor = point;
    // Walking a copy keeps the loop valid when a call changes the list. A monitor added during the
    // calls first hears of the next move.
    monitors = s.monitors;
  }
  const AcEdInputPoint input(curDoc(), point, computed, AcEdInputPoint::kGotDigitizerPoint);
  for (AcEdInputPointMonitor* monitor : monitors) {
    {
      // A monitor may remove another one (or itself) while being called.
      std::lock_guard lock(s.mutex);
      // Only the pointer's value is compared, so a monitor already removed and deleted is not
      // touched.
      if (std::find(s.monitors.begin(), s.monitors.end(), monitor) == s.monitors.end()) continue;
    }
    try {
      monitor->monitorInputPoint(input);
    } catch (const std::exception& e) {
      Print(L"\nAn input point monitor failed: " + WideFromUtf8(e.what()) + L"\n");
    } catch (...) {
      Print(L"\nAn input point monitor failed.\n");
    }
  }
}

AcGePoint3d CursorPosition() {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  return s.cursor;
}

std::size_t PointMonitorCount() {
  CursorState& s = State();
  std::lock_guard lock(s.mutex);
  return s.monitors.size();
}

}  // namespace ed
