#include "engine/endpoint_fixing.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <iterator>
#include <vector>

#include <boost/any.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "engine/cancellation.h"
#include "engine/duplicates.h"
#include "engine/gap_bridging.h"
#include "engine/hull.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/curve2d.h"
#include "platform/win/debug_output.h"

namespace bgi = boost::geometry::index;

int FixEndPoints(GridPointArray& records) {
  if (records.size() < 2) return StatusOk;
  try {
    PointGrid grid(records);
    grid.setQueryPoints(records);
    GridQueryResult found;
    for (std::size_t t = 0; t < records.size(); ++t) {
      auto* own = records[t].payload.get<EndRecordData>();
      if (own && !own->m_Fixed) {
        const bool fromPoint = (*own->m_Element)->m_Type == PointType;
        grid.QueryNear(t, m_ElementalFuzz, found);
        for (GridPoint* g : found) {
          auto* c = g->payload.get<EndRecordData>();
          if (!c || c->m_Element == own->m_Element) continue;
          const bool toPoint = (*c->m_Element)->m_Type == PointType;
          if (fromPoint) {
            if (toPoint) c->m_Fixed = true;
          } else if (toPoint || std::hypot(g->x - records[t].x, g->y - records[t].y) < m_SubFuzz) {
            c->m_Fixed = true;
          }
        }
      }
      PollAbort();
    }
  } catch (const tnd_exception&) {
    for (GridPoint& r : records) r.payload.reset();
    throw;
  }
  RestoreGridPoints(records);
  return StatusOk;
}

namespace {

void TraceNonFinite(const CTndElement& e, std::size_t count) {
  char text[160];
  std::snprintf(text, sizeof text, "\n---Type: <%d>, Id: <%d>, DequeSize: <%d>", static_cast<int>(e.m_Type),
                static_cast<int>(e.m_Id), static_cast<int>(count));
  OutputDebugStringA(text);
  if (e.m_Type == ArcType && e.m_Curve) {
    std::snprintf(text, sizeof text, "\n---Interval1: <%f>, Interval2: <%f>", e.m_Curve->startParam(),
                  e.m_Curve->endParam());
    OutputDebugStringA(text);
  }
}

void UnregisterAll(HullList& hulls) {
  for (CTndConvexHull* h : hulls) h->Unregister();
  hulls.clear();
}

}  // namespace

int CleanUpStage2(ElementList& group, const CTndTolerance* /*tolerance*/) {
  if (group.empty()) return StatusFailed;
  const double M = m_MainFuzz;

  ElementList side;
  MoveElementsOfType(group, PointType, side);
  RemoveRedundantElements(group, m_SubFuzz);
  group.splice_back(side);
  ClearThreadHulls();

  // End records: a curve's start and end, a point element's point.
  GridPointArray records;
  // The grid's round trip (minus its origin, plus it again) can move a point by
  // a rounding step; the clustering works on the ends exactly as they are.
  std::vector<AcGePoint2d> exact;
  records.reserve(2 * group.size());
  exact.reserve(2 * group.size());
  {
    std::deque<AcGePoint2d> ends;
    for (auto it = group.begin(); it != group.end(); ++it) {
      (*it)->GetEndPoints(ends);
      for (const AcGePoint2d& p : ends) {
        if (!std::isfinite(p.x)) TraceNonFinite(**it, ends.size());
        if (!std::isfinite(p.y)) TraceNonFinite(**it, ends.size());
        records.push_back(GridPoint{p.x, p.y, EndRecordData{false, it}});
        exact.push_back(p);
      }
    }
  }
  try {
    FixEndPoints(records);
  } catch (const tnd_exception&) {
    records.clear();
    throw;
  }

  // Loose ends, each with an empty tag, in a point index.
  std::deque<boost::any> tags;
  using PointValue = HullPointValue;
  std::vector<PointValue> loose;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].payload.as<EndRecordData>().m_Fixed) continue;
    // A non-finite end clusters with nothing and would spoil the index's boxes.
    if (!std::isfinite(exact[i].x) || !std::isfinite(exact[i].y)) continue;
    tags.emplace_back();
    loose.emplace_back(exact[i], &tags.back());
  }
  // Released, not only emptied: the hulls and bridges that follow are the
  // stage's peak of memory.
  records = GridPointArray();
  exact = std::vector<AcGePoint2d>();
  bgi::rtree<PointValue, bgi::rstar<16, 4, 4, 32>> index(loose.begin(), loose.end());
  loose.clear();

  HullList hulls;
  ElementList made;  // pieces, hull edges and bridges
  try {
    // Clusters of loose ends within M of a point not yet in a hull.
    const double M2 = std::pow(M, 2.0);
    HullCluster cluster;
    std::vector<PointValue> near;
    for (const PointValue& W : index) {
      if (W.second->empty()) {
        near.clear();
        const BgBox square(AcGePoint2d(W.first.x - M, W.first.y - M), AcGePoint2d(W.first.x + M, W.first.y + M));
        index.query(bgi::intersects(square), std::back_inserter(near));
        cluster.clear();
        cluster.push_back(W);
        for (const PointValue& v : near) {
          if (v.second == W.second) continue;
          const bool inside = square.min_corner().x < v.first.x && v.first.x < square.max_corner().x &&
                              square.min_corner().y < v.first.y && v.first.y < square.max_corner().y;
          if (inside && (v.first - W.first).lengthSqrd() <= M2) cluster.push_back(v);
        }
        if (cluster.size() >= 2) hulls.push_back(new CTndConvexHull(cluster));
      }
      PollAbort();
    }
    if (!hulls.empty()) {
      for (auto it = hulls.begin(); it != hulls.end();) {
        if ((*it)->IsAbsorbed()) {
          (*it)->Unregister();
          it = hulls.erase(it);
        } else {
          (*it)->RemoveSmallHoles(M + m_ElementalFuzz);
          ++it;
        }
      }

      CutParameterMap cuts;
      try {
        BridgeShapeGaps(hulls, group, made, cuts);
      } catch (const tnd_exception&) {
        cuts.clear();
        throw;
      }
      while (!cuts.empty()) {
        const ElementPosition element = cuts.begin()->first;
        ParamList params;
        if (auto* list = boost::any_cast<ParamList>(&cuts.begin()->second)) params.swap(*list);
        // The map orders by the element, so its entry goes before the element.
        cuts.erase(cuts.begin());
        if (!params.empty() && (*element)->SplitAtParams(params, made) == StatusOk) group.erase(element);
      }

      std::uint16_t k = 0;
      for (CTndConvexHull* h : hulls) {
        if (!h->IsAbsorbed()) {
          ElementList edges;
          // A tree of its edges: the whole outline would enclose a face of its own.
          h->ToTreeElements(edges);
          if (++k > 250) k = 0;
          for (CTndElement* e : edges) e->SetTag(static_cast<std::int16_t>(k));
          made.splice_back(edges);
        }
        h->Unregister();
      }
      hulls.clear();
    }
  } catch (const tnd_exception&) {
    index.clear();
    tags.clear();
    UnregisterAll(hulls);
    DeleteAllElements(made);
    throw;
  }

  if (!made.empty()) {
    RemoveInvalidElements(made);
    if (!made.empty()) {
      ElementList shortOnes;
      for (auto it = group.begin(); it != group.end();) {
        const auto next = std::next(it);
        if ((*it)->m_Curve && (*it)->m_Length <= 2.0 * M) shortOnes.splice(shortOnes.end(), group, it);
        it = next;
      }
      shortOnes.splice_back(made);
      try {
        RemoveRedundantElements(shortOnes, m_ElementalFuzz);
      } catch (...) {
        group.splice_back(shortOnes);
        throw;
      }
      group.splice_back(shortOnes);
    }
  }

  ElementList points;
  MoveElementsOfType(group, PointType, points);
  DeleteAllElements(points);
  RemoveShortElements(group);
  return StatusOk;
}
