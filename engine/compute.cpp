/*
 * Takes the input curves of a context through one run in a fixed order: filter, choose a layer,
 * flatten into one plane, make elements, trace loops, nest islands. Lists of map iterators carry
 * the curves up to the move into XY; from there a list of raw entity pointers feeds the elements,
 * while the input map goes on holding the curves. That map must therefore live until the elements
 * have dropped their source links. Besides the context, the steps share the globals WorkPlane,
 * GlobalSettings, RunMode and RunState. The exceptions caught in the driver end in one common
 * clean-up that leaves the context empty.
 */
#include "engine/compute.h"

#include <deque>
#include <list>
#include <map>

#include "engine/cancellation.h"
#include "engine/closed_loop.h"
#include "engine/curve_preparation.h"
#include "engine/duplicates.h"
#include "engine/element_list.h"
#include "engine/endpoint_fixing.h"
#include "engine/graph_report.h"
#include "engine/grouping.h"
#include "engine/intersection.h"
#include "engine/islands.h"
#include "engine/loop_passes.h"
#include "engine/loop_tracing.h"
#include "engine/node_graph.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/app_context.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/text_constants.h"
#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/curve.h"
#include "platform/db/database.h"
#include "platform/db/ellipse.h"
#include "platform/db/host_services.h"
#include "platform/db/spline.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"

namespace {

// Serves two outcomes: no curve gave a plane, or tracing ended without a loop.
constexpr int MessageNoClosedArea = 1500;

// Compares the class itself, so an object of a derived class does not match, though a cast would
// accept it. Null gives false.
bool IsExactly(const AcRxObject* object, const AcRxClass* cls) { return object && object->isA() == cls; }

}  // namespace

// The length pass comes second, so lengths are asked only of curves already found finite and
// planar. Both passes go on from the iterator that erase returns, as the erased one is no longer
// valid.
int FilterInputCurves(InputEntityMap& map) {
  for (auto it = map.begin(); it != map.end();)
    it = (!IsCurveDataFinite(it->m_Entity) || !IsCurvePlanar(it->m_Entity)) ? map.erase(it) : std::next(it);
  // CurveLength gives 0 when a length cannot be read, so those curves are dropped here too. A
  // length of exactly MinCurveLength stays.
  for (auto it = map.begin(); it != map.end();)
    it = CurveLength(it->m_Entity) < MinCurveLength ? map.erase(it) : std::next(it);
  for (const InputEntity& entry : map) {
    const auto* arc = AcDbArc::cast(entry.m_Entity);
    if (arc && arc->isClosed()) OutputDebugStringW(L"\n--ARC IS CLOSED---");
  }
  return StatusOk;
}

namespace {

// The output layer: the current one, the favourite one, or the default.
void ChooseOutputLayer(CDivData& context) {
  // A null id means "not chosen yet". No working database, a refused name or a layer that yields
  // no id all leave it null, and the last line then falls back to the default layer.
  context.m_LayerId = AcDbObjectId();
  const BoundarySettings settings = GlobalSettings ? *GlobalSettings : BoundarySettings();
  if (settings.m_layer_mode == LayerModeCurrent) {
    if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
      context.m_LayerId = db->clayer();
      MakeLayerUsable(context.m_LayerId);
    }
  } else if (settings.m_layer_mode == LayerModeFavorite) {
    const std::wstring name = settings.GetFavoriteLayer();
    if (IsUsableLayerName(name)) {
      FindOrCreateLayer(name, context.m_LayerId);
    } else {
      ShowWarningBox(L"The layer name \"" + name + L"\" cannot be used; the boundaries go to layer \"" +
                     DefaultLayerName + L"\".");
    }
  }
  if (context.m_LayerId.isNull()) FindOrCreateLayer(DefaultLayerName, context.m_LayerId);
}

// Turns a plane over about its own origin when its normal points down: (0, 0, -1) becomes (0, 0,
// 1). A vertical plane has z = 0 and keeps the direction it came with. The two axes are fetched
// only because the origin comes with them.
AcGePlane FacingUp(const AcGePlane& plane) {
  if (plane.normal().z >= 0.0) return plane;
  AcGePoint3d origin;
  AcGeVector3d x, y;
  plane.getCoordSystem(origin, x, y);
  return AcGePlane(origin, -plane.normal());
}

bool IsCircularKind(const AcRxObject* entity) {
  return AcDbArc::cast(entity) || AcDbCircle::cast(entity) || AcDbEllipse::cast(entity);
}

// The main plane, the other planes projected onto it, and all
// of them moved into XY. Fills the source list; StatusFailed without a plane.
int PrepareWorkingCurves(CDivData& context, InputCurveList& curves, CurveList& sources) {
  // Keyed by the number of curves on each plane, so the last entry is the plane with the most.
  // With three curves on one plane and two on another the keys are 2 and 3, and the second entry
  // wins. Of equal counts the one found last wins.
  std::multimap<int, AcGePlane> planes;
  {
    // A copy of the iterators, so erasing from it leaves the caller's list and the map alone.
    InputCurveList search = curves;
    while (!search.empty()) {
      AcGePlane plane;
      // The front curve seeds each round. A line that finds no partner returns StatusCollinear and
      // adds no plane, so input made only of collinear lines ends below with StatusFailed.
      if (FindCommonPlane(search, plane) == StatusOk) {
        int count = 1;
        for (auto it = std::next(search.begin()); it != search.end();) {
          // Curves counted for this plane leave the search, so they do not seed the same plane
          // again. The seed is the 1 that count starts with.
          if (IsCurveOnPlane((*it)->m_Entity, plane)) {
            ++count;
            it = search.erase(it);
          } else {
            ++it;
          }
        }
        planes.emplace(count, plane);
      }
      search.pop_front();
      PollAbort();
    }
  }
  if (planes.empty()) return StatusFailed;

  // Copied by value, because clearing the map destroys the entry.
  const AcGePlane found = planes.rbegin()->second;
  planes.clear();
  InputCurveList working;
  // Moves the curves on the main plane into working; what stays in curves belongs to other planes
  // and is projected below.
  SplitCurvesOnPlane(curves, working, found);
  const AcGePlane main = FacingUp(found);
  for (const auto& entry : working) AlignCurveNormal(entry->m_Entity, main.normal());

  InputEntityMap& map = context.m_InputEntities;
  // Ends because each successful call takes at least the front curve out of the list; a failed
  // call means that none was left.
  while (!curves.empty()) {
    InputCurveList group;
    AcGePlane plane;
    if (TakeNextPlaneGroup(curves, group, plane) != StatusOk) break;
    plane = FacingUp(plane);
    for (auto it = group.begin(); it != group.end();) {
      AlignCurveNormal((*it)->m_Entity, plane.normal());
      AcDbCurve* projected = nullptr;
      const auto* curve = AcDbCurve::cast((*it)->m_Entity);
      const Acad::ErrorStatus es =
          curve ? curve->getOrthoProjectedCurve(main, projected) : Acad::eNotApplicable;
      if (es == Acad::eOk && projected) {
        // The entry stays and gets the projected curve, so the iterator held in the group still
        // names it.
        map.replace(*it, projected);
        ++it;
        continue;
      }
      char text[64];
      std::snprintf(text, sizeof text, "\ngetOrthoProjectedCurve Error: (%d)", static_cast<int>(es));
      OutputDebugStringA(text);
      // A circle seen edge on left in its own plane would be drawn as a circle
      // in the main one: leave it out of the run.
      if (IsCircularKind((*it)->m_Entity)) {
        // The map entry goes first, since the list node holds the iterator needed to erase it.
        map.erase(*it);
        it = group.erase(it);
      } else {
        ++it;
      }
    }
    working.splice(working.end(), group);
  }

  // TransformToWorkPlane reads this global to carry entities back, so it has to be the same plane
  // that TransformToXY uses here.
  WorkPlane = main;
  context.m_WorkPlane = main;
  TransformToXY(working, main);
  for (const auto& entry : working) {
    // In XY the main normal has become +Z. Aligning once more also covers the projected curves,
    // whose normals were last aligned before projection.
    AlignCurveNormal(entry->m_Entity, AcGeVector3d::kZAxis);
    sources.push_back(entry->m_Entity);
  }
  return StatusOk;
}

// A spline that crosses itself becomes its pieces, in the source list and in
// the input map (under the spline's id). Runs in XY with the run's tolerances.
void SplitSelfCrossingSplines(CDivData& context, CurveList& sources) {
  InputEntityMap& map = context.m_InputEntities;
  for (auto it = sources.begin(); it != sources.end();) {
    if (!AcDbSpline::cast(*it)) {
      ++it;
      continue;
    }
    std::list<AcRxObject*> pieces;
    SplitSelfIntersectingSplines(*it, pieces);
    // No pieces means that the spline stays as it is.
    if (pieces.empty()) {
      ++it;
      continue;
    }
    const auto entry = map.find(static_cast<AcDbEntity*>(*it));
    // The id is copied before the entry is erased, because the pieces are inserted under it.
    const AcDbObjectId id = entry->m_Id;
    // Now at the curve after the spline. Pieces go in before it, so they take the spline's place
    // and are not visited again: line, spline, circle becomes line, piece, piece, circle, with the
    // loop going on at the circle.
    it = sources.erase(it);
    map.erase(entry);
    for (AcRxObject* piece : pieces) {
      auto* entity = AcDbEntity::cast(piece);
      if (!entity || !map.insert(id, entity)) {
        // Until the map accepts a piece nothing else holds it, so a refused one is deleted here.
        delete piece;
        continue;
      }
      sources.insert(it, entity);
    }
  }
}

// The elements, cleaned group by group.
void MakeElements(CDivData& context, CurveList& sources) {
  try {
    ConvertCurvesToElements(sources, context.m_Elements);
    GroupElements(context.m_Elements, context.m_ElementGroups);
    ElementList gathered;
    for (ElementGroup& group : context.m_ElementGroups) {
      ElementList members;
      // Pulls one group out of the context's list, so each clean-up stage gets the members of a
      // single group. The group is cleared next, as its positions no longer refer to that list.
      for (const ElementPosition& position : group) members.splice(members.end(), context.m_Elements, position);
      group.clear();
      CleanUpStage1(members, &context.m_Tolerance);
      ElementList closed;
      // Closed elements leave between the stages, so the second stage gets only what remains in
      // members.
      MoveClosedElements(members, closed);
      ProcessClosedElements(closed);
      CleanUpStage2(members, &context.m_Tolerance);
      context.m_ClosedElements.splice_back(closed);
      gathered.splice_back(members);
    }
    context.m_ElementGroups.clear();
    context.m_Elements.splice_back(gathered);
  } catch (...) {
    // The groups hold positions in the element list, so they go before it. Rethrowing lets
    // ComputeBoundaries finish the clean-up.
    context.m_ElementGroups.clear();
    context.m_Elements.clear();
    context.m_ClosedElements.clear();
    throw;
  }
}

// Closed arcs become circles, every closed element a loop.
void MakeClosedElementLoops(CDivData& context, CurveList& sources) {
  for (auto it = context.m_Elements.begin(); it != context.m_Elements.end();) {
    // Taken before the splice: afterwards the iterator belongs to the closed list, and stepping on
    // from it would walk that list.
    auto next = std::next(it);
    if ((*it)->IsArc() && (*it)->IsClosed()) {
      (*it)->ArcToCircle();
      context.m_ClosedElements.splice(context.m_ClosedElements.end(), context.m_Elements, it);
    }
    it = next;
  }
  for (CTndElement* element : context.m_ClosedElements)
    if (element->IsArc() && element->IsClosed()) element->ArcToCircle();
  context.m_Loops.clear();
  for (CTndElement* element : context.m_ClosedElements) context.m_Loops.emplace_back(element);
  // Source links are positions in the list cleared below, so they must be dropped before it is.
  for (CTndElement* element : context.m_Elements) element->ClearSourceEntity();
  for (CTndElement* element : context.m_ClosedElements) element->ClearSourceEntity();
  sources.clear();
}

// Outer loops for the pick preview, the disjoint picks, the faces and
// their islands.
void TraceLoops(CDivData& context) {
  try {
    NodeMap graph = BuildNodeGraph(context.m_Elements);
    if (!RunMode.IsBuildAll()) {
      // Outer loops are traced on a copy, so TraceFaceLoops below still gets the whole graph.
      NodeMap copy = CopyNodeMap(graph);
      TraceOuterLoops(copy, context.m_OuterLoops);
    }
    if (!context.m_Loops.empty()) {
      // At this point m_Loops holds only loops of single closed elements. They are copied, not
      // moved, because they also take part in the island search; the outer loops are moved. Picked
      // candidates then go back to m_OuterLoops, and the rest die with this list.
      LoopList candidates(context.m_Loops.begin(), context.m_Loops.end());
      candidates.splice(candidates.end(), context.m_OuterLoops);
      std::deque<LoopRef> picked;
      SelectDisjointLoops(candidates, picked);
      for (const LoopRef& loop : picked) context.m_OuterLoops.splice(context.m_OuterLoops.end(), candidates, loop);
    }
    TraceFaceLoops(graph, context.m_Loops);
    if (!context.m_Loops.empty()) {
      std::vector<LoopRef> holders;  // the other loops have no islands to outline
      // Runs after the faces are traced, so that they and the single-element loops are nested
      // together.
      FindIslands(context.m_Loops, holders);
      if (GlobalSettings && GlobalSettings->IsIslandDetectionOn())
        for (const LoopRef& loop : holders) BuildIslandOutlines(*loop);
      RunState = RunStateLoopsFound;
    } else if (RunMode.IsDialog()) {
      ShowWarningById(MessageNoClosedArea);
    }
  } catch (...) {
    context.m_Loops.clear();
    throw;
  }
}

// A cancelled or abandoned run leaves nothing behind but an empty context.
int Abandon(CDivData& context, CurveList& sources) {
  // Clears users before what they refer to: groups hold element positions, loops point at
  // elements, and elements hold positions in the source list, whose curves belong to the input
  // map.
  context.m_ElementGroups.clear();
  context.m_Loops.clear();
  context.m_OuterLoops.clear();
  context.m_Elements.clear();
  context.m_ClosedElements.clear();
  sources.clear();
  ResetInput(context);
  OutputDebugStringW(L"\nTHROW 2\n");
  return StatusOk;
}

}  // namespace

int ComputeBoundaries(CDivData& context) {
  // Each coded box of the stages once per run; repeats go to the trace.
  CGraphReportScope reports;
  InputEntityMap& map = context.m_InputEntities;
  // Must come before the iterators are collected below, since erasing an entry would leave its
  // iterator in the list dangling.
  FilterInputCurves(map);
  ChooseOutputLayer(context);

  // In id order, so that a run is repeatable; arcs and circles first.
  InputCurveList curves;
  for (auto it = map.begin(); it != map.end(); ++it) {
    const AcDbEntity* e = it->m_Entity;
    if (IsExactly(e, AcDbArc::desc()) || IsExactly(e, AcDbCircle::desc())) curves.push_front(it);
    else curves.push_back(it);
  }

  CurveList sources;
  try {
    if (PrepareWorkingCurves(context, curves, sources) != StatusOk) {
      ResetInput(context);
      if (RunMode.IsDialog()) ShowWarningById(MessageNoClosedArea);
      return StatusFailed;
    }
    // Measured on the curves already in XY, and before the splines are split, as that step works
    // with these tolerances.
    context.m_Tolerance = InitTolerances(sources);
    if (context.m_Tolerance.m_Status == StatusFailed) ShowWarningBox(L"Critical FUZZ error.");
    SplitSelfCrossingSplines(context, sources);
    MakeElements(context, sources);
    MakeClosedElementLoops(context, sources);
    TraceLoops(context);
  } catch (const tnd_exception&) {
    // Cancelled, or abandoned by the graph stage: the only code there is.
    return Abandon(context, sources);
  } catch (TndExceptions) {
    return Abandon(context, sources);
  } catch (const std::exception& e) {
    // Nothing may leave the compute worker: report, and end the run empty.
    ShowWarningBox(L"Internal Error: " + WideFromUtf8(e.what()));
    return Abandon(context, sources);
  }
  // The elements have dropped their source links by now, so the host curves can go.
  ResetInput(context);
  return StatusOk;
}
