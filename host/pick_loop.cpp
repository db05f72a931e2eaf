/*
 * Lets the user pick points and turns the area around each one into hatch or polyline entities,
 * with an optional live preview. PickInternalPoints switches the snaps off, indexes the run's
 * loops by box, registers the input point monitor and loops on the point prompt. The monitor
 * stores the loop under the cursor, which the prompt loop reads when a pick arrives. Preview
 * entities sit in lists of the context; the monitor fills them, the timer callback rewidens them,
 * and both reach them only while the prompt runs. A cleanup step common to normal and failing
 * exits takes down timer, monitor and transients and restores the snaps.
 */
#include "host/pick_loop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/cancellation.h"
#include "engine/curve_preparation.h"
#include "engine/loop_entities.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/output.h"
#include "host/processing_context.h"
#include "host/settings.h"
#include "platform/db/hatch.h"
#include "platform/db/polyline.h"
#include "platform/db/transparency.h"
#include "platform/db/view_table_record.h"
#include "platform/ed/ads.h"
#include "platform/ed/coordinate_transform.h"
#include "platform/ed/current_view.h"
#include "platform/ed/document.h"
#include "platform/ed/printf.h"
#include "platform/ed/prompts.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/transient_manager.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace bg = boost::geometry;

namespace {

// Message ids of the pick loop.
constexpr MessageId PickPrompt = 5;
constexpr MessageId PolylineCreatedText = 1400, HatchCreatedText = 1401, AreaText = 1405, IslandsText = 1415,
                    NoBoundaryText = 1420, PolylineExistsText = 1425, HatchExistsText = 1426;

// Colour indices and opacities of the preview.
constexpr std::uint16_t OuterHatchColor = 4, HoverHatchColor = 2, OutlineColor = 10, ThinOutlineColor = 11;
// The hovered area is the more opaque of the two, so it stands out from the outer hatch it lies
// over.
constexpr double OuterHatchAlpha = 0.2, HoverHatchAlpha = 0.45;
// Sub-mode of every transient: drawn in all of its viewports' views.
constexpr int TransientSubMode = 128;

// On failure the value is left untouched, so callers preset the default they want. Only for
// variables stored as short integers, since it reads rint without looking at restype.
bool GetInteger(const wchar_t* name, int& value) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM) return false;
  value = rb.resval.rint;
  return true;
}
// The host tells the value's type by restype, so it must be set along with the number. Values have
// to fit a short.
void SetInteger(const wchar_t* name, int value) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}
bool GetReal(const wchar_t* name, double& value) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM) return false;
  value = rb.resval.rreal;
  return true;
}
bool GetPoint(const wchar_t* name, ads_point value) {
  resbuf rb;
  if (acedGetVar(name, &rb) != RTNORM) return false;
  std::copy(rb.resval.rpoint, rb.resval.rpoint + 3, value);
  return true;
}

// The drawing length of 2.4 screen pixels in the current view; nullopt when
// the view cannot tell.
std::optional<double> PreviewWidthNow() {
  double viewSize = 0.0;
  ads_point screen{0, 0, 0};
  if (!GetReal(L"VIEWSIZE", viewSize) || !GetPoint(L"SCREENSIZE", screen)) return std::nullopt;
  // The negated comparison refuses a NaN height as well as zero, which would otherwise reach the
  // division below.
  if (!(screen[1] > 0.0) || !std::isfinite(viewSize)) return std::nullopt;
  // VIEWSIZE is the view height in drawing units and SCREENSIZE's y the same height in pixels. 500
  // units over 1000 pixels are 0.5 units per pixel, so the result is 0.5 * 3.0 * 0.8 = 1.2.
  return viewSize / screen[1] * 3.0 * 0.8;
}

// Hands the editor the view its own system variables describe, so the screen is redrawn with the
// changed transients while the user's view stays where it is.
void RefreshView() {
  AcDbViewTableRecord view;
  ViewFromSystemVariables(view);
  acedSetCurrentView(&view, nullptr);
}

// The point of the picked or hovered position in the working XY coordinates.
AcGePoint2d ToWorkingXY(const AcGePoint3d& world, const AcGePlane& plane) {
  // The z left after the transform is dropped, so points that differ only in height over the plane
  // give the same answer.
  const AcGePoint3d p = WorkPlaneToXY(plane) * world;
  return AcGePoint2d(p.x, p.y);
}

// A point on the boundary or in a hole of the polygon does not count as inside. A loop without an
// outer ring holds nothing.
bool StrictlyInside(const AcGePoint2d& p, const CTndClosedLoop& loop) {
  return !loop.OuterRing().empty() && bg::within(p, loop.m_Polygon);
}

// The smallest loop whose polygon holds the point strictly, or none.
LoopRef SmallestLoopAt(const LoopIndex& index, const AcGePoint2d& p, LoopRef none) {
  // The box query only narrows the choice, with the fuzz as margin on every side; the exact
  // polygon test below decides. If loops of area 100 and 4 both hold the point, the one of area 4
  // is returned.
  const BgBox near(AcGePoint2d(p.x - m_ElementalFuzz, p.y - m_ElementalFuzz),
                   AcGePoint2d(p.x + m_ElementalFuzz, p.y + m_ElementalFuzz));
  std::vector<LoopRef> candidates;
  for (auto it = index.qbegin(bg::index::intersects(near)); it != index.qend(); ++it)
    if (StrictlyInside(p, *it->second)) candidates.push_back(it->second);
  if (candidates.empty()) return none;
  return *std::min_element(candidates.begin(), candidates.end(), LoopAreaLess);
}

// A point answered at the prompt, in world coordinates.
AcGePoint3d PickedPoint(const ads_point picked) {
  ads_point world{0, 0, 0};
  // The last argument 0 converts a position, so the origin of the user coordinate system counts; 1
  // would convert a direction.
  acdbUcs2Wcs(picked, world, 0);
  return AcGePoint3d(world[0], world[1], world[2]);
}

void SetAlpha(AcDbEntity* entity, double fraction) {
  AcCmTransparency transparency;
  transparency.setAlphaPercent(fraction);
  entity->setTransparency(transparency);
}

// The list owns its entities. Each is withdrawn from the transient manager before it is deleted,
// because the manager draws through the same pointer. An empty list is fine, so repeated calls do
// no harm.
void EraseTransients(std::list<AcDbEntity*>& entities, const std::vector<int>& viewports) {
  for (AcDbEntity* entity : entities) {
    acgiGetTransientManager()->eraseTransient(entity, viewports);
    delete entity;
  }
  entities.clear();
}

// Appends an output entity; a failed append deletes it (the failure was
// reported there). The new id, or null.
AcDbObjectId AppendPicked(AcDbObjectId block, AcDbEntity* entity) {
  const AcDbObjectId id = AppendToBlock(block, entity);
  // An entity that has an id belongs to the database and must not be deleted here, even when no id
  // was returned.
  if (id.isNull() && entity->objectId().isNull()) delete entity;
  return id;
}

// Creates the entities of the picked loop and reports them.
void CreatePickedLoop(CDivData& context, CTndClosedLoop& loop, const BoundarySettings& settings,
                      OutputColorSource& colors) {
  const bool hatchOutput = settings.m_output_kind == OutputKindSolidHatch;
  EntityList entities;
  try {
    CreateLoopEntities(loop, hatchOutput ? LoopEntitiesHatch : LoopEntitiesPolylines, entities);
  } catch (...) {
    // Entities made before the failure are still owned by this list and would leak.
    for (AcDbEntity* e : entities) delete e;
    throw;
  }
  if (entities.empty()) {
    // An area whose outline could not be made: nothing was created, so the
    // pick is answered as one outside every area, and the area stays free.
    acutPrintf(L"\n%s\n", GetMessageText(NoBoundaryText).c_str());
    return;
  }
  const AcCmColor color = OutputLoopColor(settings, colors);
  std::vector<AcDbObjectId> ids;
  std::vector<double> areas;
  int hatchIslands = 0;
  bool hatchMade = false;
  for (AcDbEntity* entity : entities) {
    // Styling comes first because it gives polylines the normal (0, 0, 1), which is right only
    // while they lie in XY. After the transform it would overwrite the working plane's normal.
    StyleOutputEntity(entity, color, settings, context.m_LayerId);
    TransformToWorkPlane(entity);
    if (auto* hatch = AcDbHatch::cast(entity)) {
      // One loop is the outline and the rest are islands: 3 loops mean 2 islands. It is read
      // before the append, which may delete the hatch.
      hatchIslands = hatch->numLoops() - 1;
      hatchMade = true;
      AppendPicked(context.m_OwnerBlockId, entity);
    } else if (auto* polyline = AcDbPolyline::cast(entity)) {
      double area = 0.0;
      polyline->getArea(area);
      areas.push_back(area);
      const AcDbObjectId id = AppendPicked(context.m_OwnerBlockId, entity);
      if (!id.isNull()) ids.push_back(id);
    } else {
      AppendPicked(context.m_OwnerBlockId, entity);
    }
  }
  // Later picks in this loop are answered with the "exists" text instead of drawing it twice.
  loop.m_Output = true;
  // Only polylines put their ids in the list, so a hatch is never grouped, and a single outline
  // needs no group.
  if (settings.m_combine_polyline > 0 && ids.size() >= 2) GroupEntities(ids);

  if (hatchMade) {
    acutPrintf(L"\n%s\n%s %d", GetMessageText(HatchCreatedText).c_str(), GetMessageText(IslandsText).c_str(),
               hatchIslands);
  } else if (!areas.empty()) {
    // The first polyline counts as the outline, the others as islands to subtract. Areas 100, 10
    // and 5 are reported as 85 with 2 islands.
    double net = areas.front();
    for (std::size_t i = 1; i < areas.size(); ++i) net -= areas[i];
    acutPrintf(L"\n%s\n%s %f\n%s %d\n", GetMessageText(PolylineCreatedText).c_str(),
               GetMessageText(AreaText).c_str(), net, GetMessageText(IslandsText).c_str(),
               static_cast<int>(areas.size()) - 1);
  }
}

}  // namespace

bool LoopAreaLess(LoopRef a, LoopRef b) { return a->Area() < b->Area(); }

// The plane is copied, but the index, viewports, outline list and widths are references, so both
// the index and the context must outlive the monitor. All three loop references start at the
// list's end, meaning no loop.
AsdkInputPointMonitor::AsdkInputPointMonitor(const LoopIndex& index, const AcGePlane& plane, CDivData& context)
    : m_Index(index),
      m_Plane(plane),
      m_None(context.m_Loops.end()),
      m_CurrentLoop(context.m_Loops.end()),
      m_ShownLoop(context.m_Loops.end()),
      m_Viewports(context.m_Viewports),
      m_PreviewOutlines(context.m_PreviewOutlines),
      m_PreviewWidth(context.m_PreviewWidth),
      m_AppliedPreviewWidth(context.m_AppliedPreviewWidth) {}

AsdkInputPointMonitor::~AsdkInputPointMonitor() = default;

// Leaves its result in m_CurrentLoop for the pick loop and rebuilds the preview only when the loop
// changes, so moving the cursor within one area creates nothing new. An input without a computed
// point keeps the last loop.
Acad::ErrorStatus AsdkInputPointMonitor::monitorInputPoint(const AcEdInputPoint& input) {
  if (input.pointComputed()) {
    m_CurrentLoop = SmallestLoopAt(m_Index, ToWorkingXY(input.computedPoint(), m_Plane), m_None);
    if (m_CurrentLoop == m_None) {
      m_ShownLoop = m_None;
      ClearLoopPreview(*this);
    } else {
      if (m_CurrentLoop != m_ShownLoop) {
        // ShowLoopPreview registers everything in the outline list, so the previous loop's
        // entities must be gone before it runs.
        ClearLoopPreview(*this);
        ShowLoopPreview(*this, m_CurrentLoop);
        m_ShownLoop = m_CurrentLoop;
      }
    }
  } else if (input.history() & AcEdInputPoint::kCyclingPoint) {
    const AcGePoint3d& o = input.osnappedPoint();
    acutPrintf(L"\nNo point computed, but new cycling osnap: %.2f, %.2f, %.2f\n", o.x, o.y, o.z);
  }
  return Acad::eOk;
}

// Expects an empty outline list and fills it with the hatch, the wide outlines and their thin
// copies. The list then owns them until ClearLoopPreview.
int ShowLoopPreview(AsdkInputPointMonitor& monitor, LoopRef loop) {
  EntityList made;
  try {
    CreateLoopEntities(*loop, LoopEntitiesHatchAndPolylines, made);
  } catch (...) {
    for (AcDbEntity* e : made) delete e;
    throw;
  }
  // The copies need a list of their own: added to the one being walked, they would be visited and
  // cloned in turn without end.
  EntityList copies;
  for (AcDbEntity* entity : made) {
    if (auto* hatch = AcDbHatch::cast(entity)) {
      hatch->setNormal(AcGeVector3d::kZAxis);
      hatch->setColorIndex(HoverHatchColor);
      hatch->setVisibility(AcDb::kVisible);
      SetAlpha(hatch, HoverHatchAlpha);
      AlignEntityToPlane(hatch, monitor.m_Plane);
    } else if (auto* polyline = AcDbPolyline::cast(entity)) {
      polyline->setNormal(AcGeVector3d::kZAxis);
      polyline->setColorIndex(OutlineColor);
      polyline->setConstantWidth(monitor.m_PreviewWidth);
      // Noting the width as applied keeps the timer from redrawing until the zoom really changes.
      monitor.m_AppliedPreviewWidth = monitor.m_PreviewWidth;
      polyline->setVisibility(AcDb::kVisible);
      AlignEntityToPlane(polyline, monitor.m_Plane);
      // A thin copy keeps the outline visible however the wide one is drawn.
      auto* thin = static_cast<AcDbPolyline*>(polyline->clone());
      // Width 0 is also the mark by which OnPreviewTimer recognises the thin copies and leaves
      // them thin.
      thin->setConstantWidth(0.0);
      thin->setColorIndex(ThinOutlineColor);
      copies.push_back(thin);
    }
  }
  monitor.m_PreviewOutlines.splice(monitor.m_PreviewOutlines.end(), made);
  monitor.m_PreviewOutlines.splice(monitor.m_PreviewOutlines.end(), copies);
  for (AcDbEntity* entity : monitor.m_PreviewOutlines) {
    // Outlines go on top of everything, while the hatch is drawn among the normal graphics and
    // cannot cover them.
    const auto mode = AcDbHatch::cast(entity) ? kAcGiMain : kAcGiDirectTopmost;
    acgiGetTransientManager()->addTransient(entity, mode, TransientSubMode, monitor.m_Viewports);
  }
  RefreshView();
  return StatusOk;
}

void ClearLoopPreview(AsdkInputPointMonitor& monitor) { EraseTransients(monitor.m_PreviewOutlines, monitor.m_Viewports); }

int AlignEntityToPlane(AcDbEntity* entity, const AcGePlane& plane) {
  entity->transformBy(XYToWorkPlane(plane));
  return StatusOk;
}

// A variable that cannot be read or converted leaves its field as the record had it.
void ViewFromSystemVariables(AcDbViewTableRecord& view) {
  resbuf ucs, wcs, dcs;
  ucs.restype = wcs.restype = dcs.restype = RTSHORT;
  // Coordinate system codes for acedTrans: 1 is the user system, 0 the world and 2 the display
  // system of the current viewport.
  ucs.resval.rint = 1;
  wcs.resval.rint = 0;
  dcs.resval.rint = 2;
  int mode = 0;
  GetInteger(L"VIEWMODE", mode);
  view.setPerspectiveEnabled((mode & 1) != 0);
  view.setFrontClipEnabled((mode & 2) != 0);
  view.setBackClipEnabled((mode & 4) != 0);
  // Bit 16 means the front clip plane is not at the eye, hence the inverted test. A VIEWMODE of 17
  // gives perspective on, both clips off and front clip not at the eye.
  view.setFrontClipAtEye((mode & 16) == 0);
  double value = 0.0;
  if (GetReal(L"BACKZ", value)) view.setBackClipDistance(value);
  ads_point point{0, 0, 0}, converted{0, 0, 0};
  // VIEWCTR comes in user coordinates, but the record wants its centre in display coordinates.
  // Target and direction below go to world coordinates instead, the direction with 1 as fourth
  // argument so that it is not shifted by the origin.
  if (GetPoint(L"VIEWCTR", point) && acedTrans(point, &ucs, &dcs, 0, converted) == RTNORM)
    view.setCenterPoint(AcGePoint2d(converted[0], converted[1]));
  if (GetReal(L"FRONTZ", value)) view.setFrontClipDistance(value);
  if (GetReal(L"LENSLENGTH", value)) view.setLensLength(value);
  if (GetPoint(L"TARGET", point) && acedTrans(point, &ucs, &wcs, 0, converted) == RTNORM)
    view.setTarget(AcGePoint3d(converted[0], converted[1], converted[2]));
  if (GetPoint(L"VIEWDIR", point) && acedTrans(point, &ucs, &wcs, 1, converted) == RTNORM)
    view.setViewDirection(AcGeVector3d(converted[0], converted[1], converted[2]));
  if (GetReal(L"VIEWSIZE", value)) view.setHeight(value);
  view.setWidth(1.0);
  if (GetReal(L"VIEWTWIST", value)) view.setViewTwist(value);
}

// Does nothing between runs, when there is no context. Thin copies keep width 0; wide outlines get
// the new width and are redrawn.
void OnPreviewTimer(HWND, UINT, UINT_PTR, DWORD) {
  CDivData* context = CurrentDivData;
  if (!context) return;
  const std::optional<double> width = PreviewWidthNow();
  if (!width) return;
  // Stored even when nothing is redrawn, because the next hovered loop takes its width from here.
  context->m_PreviewWidth = *width;
  // Without this test the view would be redrawn at every tick, even while the zoom stands still.
  if (std::fabs(*width - context->m_AppliedPreviewWidth) <= 1e-6) return;
  for (AcDbEntity* entity : context->m_PreviewOutlines) {
    auto* polyline = AcDbPolyline::cast(entity);
    if (!polyline) continue;
    double current = 0.0;
    if (polyline->getConstantWidth(current) == Acad::eOk && current != 0.0) polyline->setConstantWidth(*width);
  }
  for (AcDbEntity* entity : context->m_PreviewOutlines)
    if (AcDbPolyline::cast(entity)) acgiGetTransientManager()->updateTransient(entity, context->m_Viewports);
  RefreshView();
  context->m_AppliedPreviewWidth = *width;
}

int PickInternalPoints(CDivData& context) { return PickInternalPoints(context, PickPreviewBuilt); }

int PickInternalPoints(CDivData& context, bool preview) {
  // One source serves all picks, so random colours carry on from pick to pick instead of starting
  // again at the seed.
  OutputColorSource colors;
  // A copy, so the settings stay the same for the whole pick loop; defaults serve when there are
  // none.
  const BoundarySettings settings = GlobalSettings ? *GlobalSettings : BoundarySettings();

  int snapMode = 0, osMode = 0;
  const bool snapRead = GetInteger(L"SNAPMODE", snapMode);
  const bool snapChanged = snapRead && snapMode != 0;
  if (snapChanged) SetInteger(L"SNAPMODE", 0);
  const bool osRead = GetInteger(L"OSMODE", osMode);
  SetInteger(L"OSMODE", 0);

  // The entries hold iterators into m_Loops, so no loop may be removed from that list while the
  // index or the monitor is in use.
  std::vector<LoopIndexEntry> entries;
  for (auto it = context.m_Loops.begin(); it != context.m_Loops.end(); ++it) entries.emplace_back(it->m_Box, it);
  const LoopIndex index(entries.begin(), entries.end());

  bool timerSet = false;
  std::optional<AsdkInputPointMonitor> monitor;
  if (preview) {
    int viewport = 0;
    if (GetInteger(L"CVPORT", viewport)) context.m_Viewports.push_back(viewport);
    if (const std::optional<double> width = PreviewWidthNow()) context.m_PreviewWidth = *width;
    // If no timer can be had, the preview still works, but a shown outline keeps its width in
    // drawing units when the user zooms.
    timerSet = SetTimer(adsw_acadMainWnd(), PreviewTimerId, 50, OnPreviewTimer) != 0;
    context.m_PreviewOutlines.clear();
    monitor.emplace(index, WorkPlane, context);
  }

  // Whatever ends the loop, the preview goes and the snaps come back.
  auto finish = [&] {
    // The timer stops before the outlines it works on are deleted. The monitor is unregistered
    // here because the host holds only a pointer to it, and it dies with this function.
    if (preview) {
      if (timerSet) KillTimer(adsw_acadMainWnd(), PreviewTimerId);
      ClearLoopPreview(*monitor);
      curDoc()->inputPointManager()->removePointMonitor(&*monitor);
      EraseTransients(context.m_OuterLoopHatches, context.m_Viewports);
    }
    if (osRead) SetInteger(L"OSMODE", osMode);
    if (snapChanged) SetInteger(L"SNAPMODE", snapMode);
    context.m_RunStatus = 2;
  };

  try {
    if (preview) {
      curDoc()->inputPointManager()->addPointMonitor(&*monitor);
      for (const CTndClosedLoop& outer : context.m_OuterLoops) {
        EntityList hatches;
        CreateLoopEntities(outer, LoopEntitiesHatch, hatches);
        // Handed to the context at once, so that finish erases and deletes them even if a later
        // step throws.
        context.m_OuterLoopHatches.splice(context.m_OuterLoopHatches.end(), hatches);
      }
      for (AcDbEntity* hatch : context.m_OuterLoopHatches) {
        // Like the hover preview, the hatch is given its XY normal before the transform turns it
        // into the working plane.
        if (auto* h = AcDbHatch::cast(hatch)) h->setNormal(AcGeVector3d::kZAxis);
        hatch->setColorIndex(OuterHatchColor);
        hatch->setVisibility(AcDb::kVisible);
        SetAlpha(hatch, OuterHatchAlpha);
        TransformToWorkPlane(hatch);
        acgiGetTransientManager()->addTransient(hatch, kAcGiMain, TransientSubMode, context.m_Viewports);
      }
    }

    const std::wstring prompt = GetMessageText(PickPrompt);
    ads_point picked{0, 0, 0};
    // Any answer but a point, such as Enter or Esc, ends the loop normally.
    while (acedGetPoint(nullptr, prompt.c_str(), picked) == RTNORM) {
      LoopRef loop = context.m_Loops.end();
      if (preview) {
        loop = monitor->m_CurrentLoop;
        // The monitor sees the cursor only when it moves: a pick where it
        // already stood when the prompt began finds the area by its point.
        if (loop == context.m_Loops.end()) loop = SmallestLoopAt(index, ToWorkingXY(PickedPoint(picked), WorkPlane), context.m_Loops.end());
      } else {
        // Without a monitor the loops are searched in list order and the first one holding the
        // point is taken, with no comparison of areas.
        const AcGePoint2d p = ToWorkingXY(PickedPoint(picked), WorkPlane);
        loop = std::find_if(context.m_Loops.begin(), context.m_Loops.end(),
                            [&p](const CTndClosedLoop& l) { return StrictlyInside(p, l); });
      }
      if (loop == context.m_Loops.end()) {
        acutPrintf(L"\n%s\n", GetMessageText(NoBoundaryText).c_str());
      } else if (loop->m_Output) {
        // The wording follows the output kind set now.
        const MessageId text = settings.m_output_kind == OutputKindSolidHatch ? HatchExistsText : PolylineExistsText;
        acutPrintf(L"\n%s\n", GetMessageText(text).c_str());
      } else {
        CreatePickedLoop(context, *loop, settings, colors);
      }
    }
  } catch (...) {
    // The snaps are the user's own settings and the monitor is about to be destroyed, so cleanup
    // has to come before the exception leaves.
    finish();
    throw;
  }
  finish();
  return StatusOk;
}
