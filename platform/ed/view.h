#pragma once
// The view of the one viewport the host program shows: what the view system
// variables report, what acedSetCurrentView changes and what acedTrans's
// display coordinate system (DCS) is. The DCS has its origin at the target,
// its Z axis along the view direction and its X and Y axes by the
// arbitrary-axis rule, turned by the twist angle.

#include "platform/ge/matrix3d.h"
#include "platform/ge/point2d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

namespace ed {

struct View {
  AcGePoint2d center;     // DCS
  double height = 10.0;   // drawing units
  double width = 16.0;
  AcGePoint3d target;     // world
  AcGeVector3d direction{0.0, 0.0, 1.0};  // from the target towards the eye, world
  double twist = 0.0;
  double lensLength = 50.0;
  double frontClip = 0.0;
  double backClip = 0.0;
  bool perspective = false;
  bool frontClipOn = false;
  bool backClipOn = false;
  bool frontClipAtEye = true;
};

View CurrentView();
void SetCurrentView(const View& view);

// A plan view of the box (world coordinates) with a margin, its shape the
// screen's.
void ZoomToBox(const AcGePoint3d& min, const AcGePoint3d& max);

// The viewport's size in pixels.
struct ScreenSize {
  int width = 1280;
  int height = 800;
};
ScreenSize CurrentScreenSize();
void SetScreenSize(ScreenSize size);

// DCS to world coordinates of a view.
AcGeMatrix3d DisplayToWorld(const View& view);

}  // namespace ed
