#include "engine/loop_entities.h"

#include <cmath>
#include <vector>

#include "engine/cancellation.h"
#include "engine/graph_report.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/circ_arc2d.h"

namespace {

AcGePoint2d To2d(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// Counter-clockwise angle from a to b about +Z, in [0, 2 pi).
double CcwAngle(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& centre) {
  const AcGeVector3d u(a.x - centre.x, a.y - centre.y, 0.0);
  const AcGeVector3d v(b.x - centre.x, b.y - centre.y, 0.0);
  return u.angleTo(v, AcGeVector3d::kZAxis);
}

}  // namespace

int LoopToVertices(const EdgeChain& chain, VertexList& vertices) {
  const auto entries = ChainInStepOrder(chain);
  int status = StatusOk;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CTndBoundaryNode& entry = *entries[i].second;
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
        const bool last = i + 1 == entries.size();
        AcGePoint2d end = arrival;
        if (last || entries[i + 1].first - entries[i].first > 1.0f) {
          const CTndBoundaryNode& following = *entries[last ? 0 : i + 1].second;
          end = To2d(EdgeEndPoint(following, static_cast<std::int16_t>(1 - following.m_End)));
        }
        // Walking with the element (end 1) turns as the arc turns; against it, the other way.
        const bool walkCounterClockwise = (entry.m_End == 1) != arc->isClockWise();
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
          for (std::size_t k = 0; k + 1 < samples.size(); ++k) vertices.push_back(PolylineVertex{samples[k], 0.0});
        } else if (arrival.distanceTo(samples.front()) < m_SubFuzz) {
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
