#include "platform/ed/view.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ed {
namespace {

struct ViewState {
  std::mutex mutex;
  View view;
  ScreenSize screen;
};

ViewState& State() {
  static ViewState s;
  return s;
}

}  // namespace

View CurrentView() {
  std::lock_guard lock(State().mutex);
  return State().view;
}

void SetCurrentView(const View& view) {
  std::lock_guard lock(State().mutex);
  State().view = view;
}

ScreenSize CurrentScreenSize() {
  std::lock_guard lock(State().mutex);
  return State().screen;
}

void SetScreenSize(ScreenSize size) {
  std::lock_guard lock(State().mutex);
  if (size.width > 0 && size.height > 0) State().screen = size;
}

void ZoomToBox(const AcGePoint3d& min, const AcGePoint3d& max) {
  std::lock_guard lock(State().mutex);
  ViewState& s = State();
  const double aspect = static_cast<double>(s.screen.width) / s.screen.height;
  double w = std::abs(max.x - min.x);
  double h = std::abs(max.y - min.y);
  if (!(w > 0.0) && !(h > 0.0)) w = h = 1.0;
  h = std::max(h, w / aspect) * 1.05;
  View v;
  v.center = AcGePoint2d((min.x + max.x) / 2.0, (min.y + max.y) / 2.0);
  v.height = h;
  v.width = h * aspect;
  s.view = v;
}

AcGeMatrix3d DisplayToWorld(const View& view) {
  AcGeVector3d x, y, z;
  arbitraryAxes(view.direction, x, y, z);
  // A twisted view shows the drawing turned by the twist: its axes turn the other way.
  x.rotateBy(-view.twist, z);
  y.rotateBy(-view.twist, z);
  return AcGeMatrix3d().setCoordSystem(view.target, x, y, z);
}

}  // namespace ed
