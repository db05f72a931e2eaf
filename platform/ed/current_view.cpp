/*
 * Copies a view record field by field into an ed::View, checks the copy, and only then makes it
 * current, so a refused record leaves the view and the change count as they were. The count goes
 * up after the view is set, and it is atomic, so reading it needs no lock.
 */
#include "platform/ed/current_view.h"

#include <atomic>
#include <cmath>

#include "platform/db/view_table_record.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/view.h"

namespace {

std::atomic<unsigned> g_changes{0};

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

int acedSetCurrentView(const AcDbViewTableRecord* record, const int* vpnum) {
  if (!record) return RTERROR;
  // A null vpnum skips this test; a given number must equal CVPORT.
  if (vpnum && *vpnum != ed::IntegerVariable(L"CVPORT")) return RTERROR;
  ed::View view;
  view.center = record->centerPoint();
  view.height = record->height();
  view.width = record->width();
  view.target = record->target();
  view.direction = record->viewDirection();
  view.twist = record->viewTwist();
  view.lensLength = record->lensLength();
  view.frontClip = record->frontClipDistance();
  view.backClip = record->backClipDistance();
  view.perspective = record->perspectiveEnabled();
  view.frontClipOn = record->frontClipEnabled();
  view.backClipOn = record->backClipEnabled();
  view.frontClipAtEye = record->frontClipAtEye();
  // A view that shows nothing is refused rather than made current.
  if (!(view.height > 0.0) || !std::isfinite(view.height) || !std::isfinite(view.width) ||
      !std::isfinite(view.center.x) || !std::isfinite(view.center.y) || !Finite(view.target) ||
      !(view.direction.length() > 0.0) || !std::isfinite(view.direction.length()) || !std::isfinite(view.twist))
    return RTERROR;
  // Reached only with a positive, finite height and a direction of positive, finite length. The
  // checks above are written as !(x > 0.0) because each comparison with NaN is false, so NaN is
  // refused too.
  ed::SetCurrentView(view);
  ++g_changes;
  return RTNORM;
}

namespace ed {

unsigned ViewChangeCount() { return g_changes.load(); }

}  // namespace ed
