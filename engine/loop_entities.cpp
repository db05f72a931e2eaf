/*
 * Turns a traced loop into a hatch and closed polylines appended to the caller's list. The loop's
 * edges become one vertex list, each vertex carrying the bulge of the segment that leaves it, and
 * that list feeds both kinds of entity. Island outlines arrive ready-made in the loop and are only
 * checked and copied. All checks come before the first entity is made, so a loop that fails them
 * leaves the list as it was.
 */
#include "engine/loop_entities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/db/hatch.h"
#include "platform/db/polyline.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/win/debug_output.h"

namespace {

AcGePoint2d To2d(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// Counter-clockwise angle from a to b about +Z, in [0, 2 pi).
double CcwAngle(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& centre) {
  // The order of a and b matters: with the centre at (0,0), from (1,0) to (0,1) is pi/2, but from
  // (0,1) to (1,0) is 3 pi/2.
  const AcGeVector3d u(a.x - centre.x, a.y - centre.y, 0.0);
  const AcGeVector3d v(b.x - centre.x, b.y - centre.y, 0.0);
  return u.angleTo(v, AcGeVector3d::kZAxis);
}

// Encloses some area: two vertices with an arc between them, or three.
bool IsWholeOutline(const VertexList& outline) {
  if (outline.size() < 2) return false;
  if (outline.size() >= 3) return true;
  return std::any_of(outline.begin(), outline.end(), [](const PolylineVertex& v) { return v.bulge != 0.0; });
}

// Repeats the first vertex at the end to close the ring, so 4 vertices give 5 points and 5 bulges.
// The outline must not be empty, since front() is read. Clearing first lets one pair of buffers
// serve several rings.
void HatchBoundary(const VertexList& outline, std::vector<AcGePoint2d>& points, std::vector<double>& bulges) {
  points.clear();
  bulges.clear();
  for (const PolylineVertex& v : outline) {
    points.push_back(v.point);
    bulges.push_back(v.bulge);
  }
  points.push_back(outline.front().point);
  bulges.push_back(outline.front().bulge);
}

}  // namespace

namespace {

// Each edge adds its departure point but not its arrival, which the next edge adds as its own
// departure; the last edge ends at the first vertex. A failed edge sets the status and the loop
// carries on, so the vertices are usable only on StatusOk.
template <class Chain>
int ChainToVertices(const Chain& chain, VertexList& vertices) {
  int status = StatusOk;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const auto& entry = chain[i].entry;
    const CTndElement& element = entry.Element();
    const AcGePoint2d departure = To2d(EdgeEndPoint(entry, static_cast<std::int16_t>(1 - entry.m_End)));
    const AcGePoint2d arrival = To2d(EdgeEndPoint(entry, entry.m_End));
    switch (element.GetType()) {
      case LineType:
        vertices.push_back(PolylineVertex{departure, 0.0});
        break;
      case ArcType: {
        const auto* arc = dynamic_cast<const AcGeCircArc2d*>(element.GetCurve());
        if (!arc) {
          vertices.push_back(PolylineVertex{departure, 0.0});
          break;
        }
        // The arc runs to the next edge's departure: its own arrival, or
        // farther when arcs were merged into it.
        const bool last = i + 1 == chain.size();
        AcGePoint2d end = arrival;
        // Steps of neighbouring entries normally differ by 1. Steps 3 and 5 mean that the entry
        // between them is gone, so this arc has to reach the departure of the entry at step 5. The
        // last entry has no successor and takes the departure of the first.
        if (last || chain[i + 1].step - chain[i].step > 1.0f) {
          const auto& following = chain[last ? 0 : i + 1].entry;
          end = To2d(EdgeEndPoint(following, static_cast<std::int16_t>(1 - following.m_End)));
        }
        // Walking with the element (end 1) turns as the arc turns; against it, the other way.
        const bool walkCounterClockwise = (entry.m_End == 1) != arc->isClockWise();
        // A bulge is the tangent of a quarter of the swept angle, positive when counter-clockwise:
        // a half circle gives tan(pi/4) = 1, a quarter circle about 0.414. For a clockwise walk
        // the angle is measured from end back to departure, which yields the same sweep, and then
        // negated.
        const double bulge = walkCounterClockwise ? std::tan(CcwAngle(departure, end, arc->center()) / 4.0)
                                                  : -std::tan(CcwAngle(end, departure, arc->center()) / 4.0);
        vertices.push_back(PolylineVertex{departure, bulge});
        break;
      }
      case SplineType:
      case EllipseType: {
        std::deque<AcGePoint2d> samples;
        element.GetSamplePoints(samples);
        if (samples.size() < 2) {
          ReportGraphError(L"Error 181-12");
          status = StatusFailed;
        } else if (departure.distanceTo(samples.front()) < m_SubFuzz) {
          // Samples run with the walk here; the last is left out because the next edge starts
          // there. Five samples add four vertices.
          for (std::size_t k = 0; k + 1 < samples.size(); ++k) vertices.push_back(PolylineVertex{samples[k], 0.0});
        } else if (arrival.distanceTo(samples.front()) < m_SubFuzz) {
          // Samples run against the walk, so they are read backwards, and index 0, the arrival, is
          // the one left out.
          for (std::size_t k = samples.size() - 1; k > 0; --k) vertices.push_back(PolylineVertex{samples[k], 0.0});
        } else {
          ReportGraphError(L"Error 181-11");
          status = StatusFailed;
        }
        break;
      }
      default:  // circles and points add nothing
        break;
    }
    PollAbort();
  }
  return status;
}

}  // namespace

int LoopToVertices(const EdgeChain& chain, VertexList& vertices) { return ChainToVertices(chain, vertices); }
int LoopToVertices(const LoopChain& chain, VertexList& vertices) { return ChainToVertices(chain, vertices); }

void CreateSolidHatch(const CTndClosedLoop& loop, const VertexList& outline, EntityList& entities) {
  if (outline.empty()) return;
  auto hatch = std::make_unique<AcDbHatch>();
  hatch->setNormal(AcGeVector3d::kZAxis);
  hatch->setElevation(0.0);
  hatch->setAssociative(false);
  hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  hatch->setHatchStyle(AcDbHatch::kNormal);
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;
  HatchBoundary(outline, points, bulges);
  hatch->appendLoop(AcDbHatch::kExternal, points, bulges);
  for (const VertexList& island : loop.m_IslandOutlines) {
    if (island.empty()) continue;
    HatchBoundary(island, points, bulges);
    hatch->appendLoop(AcDbHatch::kDefault, points, bulges);
  }
  hatch->evaluateHatch(false);
  // The list takes the pointer before the unique_ptr lets go of it, so a push_back that throws
  // still frees the hatch.
  entities.push_back(hatch.get());
  hatch.release();
}

int CreateClosedPolyline(const VertexList& vertices, EntityList& entities) {
  if (vertices.empty()) return StatusOk;
  auto polyline = std::make_unique<AcDbPolyline>(static_cast<unsigned>(vertices.size()));
  unsigned i = 0;
  for (const PolylineVertex& v : vertices) {
    polyline->addVertexAt(i, v.point, 0.0, -1.0, -1.0);
    polyline->setBulgeAt(i, v.bulge);
    ++i;
  }
  // Closing supplies the segment from the last vertex to the first, using the last vertex's bulge,
  // so the first vertex is not repeated as it is for a hatch.
  polyline->setClosed(true);
  entities.push_back(polyline.get());
  polyline.release();
  return StatusOk;
}

int CreateLoopEntities(const CTndClosedLoop& loop, const int& mode, EntityList& entities) {
  // Several edges failing with the same code in one loop show its error box once.
  CGraphReportScope reports;
  VertexList outline;
  bool whole = true;
  // A loop made from a single element takes its outline from that element; only chains of two or
  // more edges are converted edge by edge.
  if (loop.m_SourceElement) {
    loop.m_SourceElement->GetExtremePoints(outline);
  } else if (loop.m_Chain.size() >= 2) {
    whole = LoopToVertices(loop.m_Chain, outline) == StatusOk;
  } else if (loop.m_Chain.size() == 1) {
    loop.m_Chain.front().entry.Element().GetExtremePoints(outline);
  }
  if (outline.empty()) return StatusOk;
  if (mode != LoopEntitiesHatchAndPolylines && mode != LoopEntitiesPolylines && mode != LoopEntitiesHatch)
    return StatusOk;

  // A hatch or outline with a piece missing would be a wrong area: nothing
  // is made for the loop rather than that.
  whole = whole && IsWholeOutline(outline) && !loop.m_IslandOutlineFault;
  // One bad island rejects the whole loop, an empty island outline included.
  for (const VertexList& island : loop.m_IslandOutlines) whole = whole && IsWholeOutline(island);
  if (!whole) {
    char text[96];
    std::snprintf(text, sizeof text, "\nLoop outline not whole: %d vertices, %d island outlines",
                  static_cast<int>(outline.size()), static_cast<int>(loop.m_IslandOutlines.size()));
    OutputDebugStringA(text);
    return StatusFailed;
  }

  if (mode == LoopEntitiesHatchAndPolylines || mode == LoopEntitiesHatch) CreateSolidHatch(loop, outline, entities);
  if (mode == LoopEntitiesHatchAndPolylines || mode == LoopEntitiesPolylines) {
    CreateClosedPolyline(outline, entities);
    for (const VertexList& island : loop.m_IslandOutlines) CreateClosedPolyline(island, entities);
  }
  return StatusOk;
}
