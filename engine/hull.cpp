/*
 * Builds hulls from clusters of tagged points and answers geometric questions about them.
 * Construction registers the hull under its thread, picks ring or chain with a centre, sorts the
 * points into an index around that centre, then consumes the index to lay the outline. Tags link
 * successive hulls: a ring reads the older owners from its points' tags, collects them as
 * candidates and tries to unite with each. The registry owns the hulls, so one must be created
 * with new and leaves through Unregister or ClearThreadHulls. The registry mutex guards the tables
 * and the id counter, not a hull's own fields.
 */
#include "engine/hull.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/geometry/algorithms/centroid.hpp>
#include <boost/geometry/algorithms/convex_hull.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/thread/lock_guard.hpp>

#include "engine/approximation.h"
#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/vector3d.h"
#include "platform/win/thread_id.h"

namespace bg = boost::geometry;

std::map<DWORD, HullTable> HullRegistry;
boost::mutex HullRegistryMutex;
// Incremented under HullRegistryMutex and shared by the threads, so an id is unique across their
// tables; the first hull gets 1.
std::int32_t HullIdCounter = 0;

namespace {

// The hull a tag names, followed to the hull that now holds it; null for a
// tag that names no ring.
CTndConvexHull* RingOfTag(const boost::any& tag) {
  // The pointer form of any_cast gives null for an empty tag or a bool instead of throwing.
  CTndConvexHull* const* hull = boost::any_cast<CTndConvexHull*>(&tag);
  if (!hull || !*hull || !(*hull)->IsRing()) return nullptr;
  // One step is enough, because Absorb points everything a swallowed ring had absorbed straight at
  // the new holder.
  return (*hull)->IsAbsorbed() ? (*hull)->AbsorbingHull() : *hull;
}

// Counter-clockwise angle about +Z from u to v, in [0, 2 pi).
double CcwAngle(const AcGeVector2d& u, const AcGeVector2d& v) {
  // The 3D call with a reference axis tells left from right over a full turn, which an unsigned
  // angle up to pi cannot.
  return AcGeVector3d(u.x, u.y, 0.0).angleTo(AcGeVector3d(v.x, v.y, 0.0), AcGeVector3d::kZAxis);
}

template <class Ring>
AcGePoint2d CentreOf(const Ring& ring) {
  // The fallback is set first and gives way only to a finite centroid, so empty and degenerate
  // rings still yield a point.
  AcGePoint2d centre = ring.empty() ? AcGePoint2d() : ring.front();
  try {
    AcGePoint2d c;
    bg::centroid(ring, c);
    if (std::isfinite(c.x) && std::isfinite(c.y)) centre = c;
  } catch (const bg::exception&) {
    // no area: the first point stands in
  }
  return centre;
}

}  // namespace

void ComputeHullCentre(std::int32_t& kind, const HullCluster& cluster, AcGePoint2d& centre) {
  if (cluster.empty()) {
    kind = HullChain;
    centre = AcGePoint2d();
    return;
  }
  const auto [minX, maxX] = std::pair(std::min_element(cluster.begin(), cluster.end(), QueryPointLessX()),
                                      std::max_element(cluster.begin(), cluster.end(), QueryPointLessX()));
  const auto [minY, maxY] = std::pair(std::min_element(cluster.begin(), cluster.end(), QueryPointLessY()),
                                      std::max_element(cluster.begin(), cluster.end(), QueryPointLessY()));
  // Full squared distances between the extreme points are compared, not just their x or y extents;
  // a tie takes the y pair.
  const double dx = (maxX->first - minX->first).lengthSqrd();
  const double dy = (maxY->first - minY->first).lengthSqrd();
  const AcGePoint2d low = dx > dy ? minX->first : minY->first;
  const AcGePoint2d high = dx > dy ? maxX->first : maxY->first;
  // With extremes (0,0) and (10,0) the threshold is 0.5: a third point at (5,0.4) leaves a chain,
  // one at (5,0.6) makes a ring. Coincident points give 0 > 0, hence a chain.
  const double threshold = 0.05 * low.distanceTo(high);
  const bool ring = std::any_of(cluster.begin(), cluster.end(), [&](const HullPointValue& v) {
    return DistanceToSegment(v.first, low, high) > threshold;
  });
  if (!ring) {
    kind = HullChain;
    // Measuring from one extreme end lets AddPoint's distance key put the chain's points in order
    // along the line.
    centre = low;
    return;
  }
  kind = HullRingKind;
  bg::model::multi_point<AcGePoint2d> points;
  for (const HullPointValue& v : cluster) points.push_back(v.first);
  HullRing hull;
  bg::convex_hull(points, hull);
  centre = CentreOf(hull);
}

CTndConvexHull::CTndConvexHull(const HullCluster& cluster) {
  {
    boost::lock_guard<boost::mutex> lock(HullRegistryMutex);
    m_Id = ++HullIdCounter;
    m_Thread = GetCurrentThreadId();
    std::int32_t key = m_Id;
    HullRegistry[m_Thread].insert(key, this);
  }
  try {
    // Kind and centre must be known before AddPoint, which chooses its index by the one and
    // computes its keys from the other.
    ComputeHullCentre(m_Kind, cluster, m_Centre);
    for (const HullPointValue& v : cluster) AddPoint(v);
    if (m_Kind == HullChain) {
      BuildChain();
    } else {
      BuildRing();
      Absorb();
    }
  } catch (...) {
    // The table must not delete an object whose construction failed.
    boost::lock_guard<boost::mutex> lock(HullRegistryMutex);
    auto table = HullRegistry.find(m_Thread);
    if (table != HullRegistry.end()) {
      // The first release takes the entry out of the table, the second gives up ownership;
      // otherwise the table would delete storage that the failed new expression frees itself.
      auto it = table->second.find(m_Id);
      if (it != table->second.end()) table->second.release(it).release();
    }
    throw;
  }
}

CTndConvexHull::~CTndConvexHull() = default;

int CTndConvexHull::AddPoint(const HullPointValue& value) {
  const AcGeVector2d d = value.first - m_Centre;
  if (m_Kind == HullRingKind) {
    // Points at the same angle are ordered from near to far by the second key.
    m_RingIndex.emplace(std::pair(CcwAngle(AcGeVector2d::kXAxis, d), d.lengthSqrd()), value);
  } else {
    m_ChainIndex.emplace(d.lengthSqrd(), value);
  }
  return StatusOk;
}

// Trims points that already have a tag from both ends only. For tags used, free, used, free, used
// the middle three stay, and the inner used one is retagged to this chain. If no tag is empty, the
// chain ends up empty.
void CTndConvexHull::BuildChain() {
  while (!m_ChainIndex.empty() && !m_ChainIndex.begin()->second.second->empty()) m_ChainIndex.erase(m_ChainIndex.begin());
  while (!m_ChainIndex.empty() && !std::prev(m_ChainIndex.end())->second.second->empty())
    m_ChainIndex.erase(std::prev(m_ChainIndex.end()));
  for (const auto& [d2, v] : m_ChainIndex) {
    m_Chain.push_back(v.first);
    *v.second = this;
  }
  m_ChainIndex.clear();
}

void CTndConvexHull::BuildRing() {
  std::vector<HullPointValue> entries;
  std::vector<double> d2;
  for (const auto& [key, v] : m_RingIndex) {
    entries.push_back(v);
    d2.push_back(key.second);
  }
  m_RingIndex.clear();
  const std::size_t n = entries.size();
  // An empty ring must leave here, as the scan below reads entries[h].
  if (n == 0) return;
  std::vector<std::size_t> next(n), prev(n);
  std::vector<char> alive(n, 1);
  for (std::size_t i = 0; i < n; ++i) {
    next[i] = (i + 1) % n;
    prev[i] = (i + n - 1) % n;
  }
  std::size_t h = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (d2[i] > d2[h]) h = i;

  auto take = [&](const boost::any& tag) {
    if (CTndConvexHull* ring = RingOfTag(tag)) m_Candidates.insert(ring);
  };
  // The farthest point is on the outline and never removed; every step either
  // moves on or removes a point, so the scan ends after at most 3n steps.
  std::size_t c = h, nn = next[c], d = next[nn];
  while (nn != h) {
    const AcGePoint2d& P = entries[c].first;
    const AcGePoint2d& Q = entries[nn].first;
    const AcGePoint2d& R = entries[d].first;
    const AcGeVector2d u = P - Q, v = R - Q;
    const double crossZ = v.x * u.y - v.y * u.x;  // (R - Q) x (P - Q)
    // A negative cross product is a right turn, a dent in a counter-clockwise outline. P (0,0), Q
    // (1,0), R (2,-1) gives -1 and an angle of about 2.36, so Q goes; with R (2,-0.01) the angle
    // is about 3.13 and Q stays, so nearly straight dents remain as vertices.
    if (crossZ < 0.0 && CcwAngle(u, v) < 3.1) {
      boost::any& tag = *entries[nn].second;
      if (tag.empty()) {
        tag = true;
      } else {
        // The tag keeps naming the older hull; only an empty one is marked as swallowed.
        take(tag);
      }
      alive[nn] = 0;
      next[prev[nn]] = next[nn];
      prev[next[nn]] = prev[nn];
      // Removing a point can turn the one before it into a dent, so the scan steps back to test it
      // again, except at h, which must stay.
      if (c == h) {
        nn = d;
        d = next[d];
      } else {
        nn = c;
        c = prev[c];
      }
    } else {
      c = nn;
      nn = d;
      d = next[d];
    }
  }
  auto& outer = m_Polygon.outer();
  for (std::size_t i = 0; i < n; ++i) {
    if (!alive[i]) continue;
    outer.push_back(entries[i].first);
    // The former owner has to be read before the tag is overwritten with this hull.
    take(*entries[i].second);
    *entries[i].second = this;
  }
  outer.push_back(outer.front());
}

void CTndConvexHull::Absorb() {
  // The set is ordered by id, so the unions run in creation order, each against the outline grown
  // so far. A candidate that does not unite into one polygon stays independent.
  for (CTndConvexHull* q : m_Candidates) {
    // When two entries share one tag, the second read finds this hull itself.
    if (q == this) continue;
    HullPolygon united;
    if (!UniteHullPolygons(m_Polygon, q->m_Polygon, united)) continue;
    m_Polygon = std::move(united);
    // If B holds A and this ring takes B, both move here, and the loop below redirects both to
    // this ring.
    m_Absorbed.insert(q->m_Absorbed.begin(), q->m_Absorbed.end());
    m_Absorbed.insert(q);
    q->m_Absorbed.clear();
  }
  for (CTndConvexHull* q : m_Absorbed) {
    q->m_IsAbsorbed = true;
    q->m_AbsorbingHull = this;
  }
  m_Candidates.clear();
}

// The registry is locked for every look-up too: it costs nothing next to a
// hull's construction and keeps two threads' runs apart.
void CTndConvexHull::Unregister() {
  // Looks only in the calling thread's table, so a call from another thread does nothing. After
  // the erase no member may be touched.
  boost::lock_guard<boost::mutex> lock(HullRegistryMutex);
  auto table = HullRegistry.find(GetCurrentThreadId());
  if (table == HullRegistry.end()) return;
  auto it = table->second.find(m_Id);
  if (it != table->second.end()) table->second.erase(it);  // destroys this hull
}

void ClearThreadHulls() {
  boost::lock_guard<boost::mutex> lock(HullRegistryMutex);
  auto table = HullRegistry.find(GetCurrentThreadId());
  // Dropping the table deletes its hulls, so tags that still point to them must not be followed
  // afterwards.
  if (table != HullRegistry.end()) HullRegistry.erase(table);
}

std::size_t ThreadHullCount() {
  boost::lock_guard<boost::mutex> lock(HullRegistryMutex);
  auto table = HullRegistry.find(GetCurrentThreadId());
  // Absorbed hulls still count, since absorbing does not unregister them.
  return table == HullRegistry.end() ? 0 : table->second.size();
}

BgBox& CTndConvexHull::GetExtents(BgBox& box) const {
  if (m_Kind == HullRingKind) {
    bg::envelope(m_Polygon, box);
    return box;
  }
  constexpr double big = std::numeric_limits<double>::max();
  box = BgBox(AcGePoint2d(big, big), AcGePoint2d(-big, -big));
  for (const AcGePoint2d& p : m_Chain) {
    box.min_corner().x = std::min(box.min_corner().x, p.x);
    box.min_corner().y = std::min(box.min_corner().y, p.y);
    box.max_corner().x = std::max(box.max_corner().x, p.x);
    box.max_corner().y = std::max(box.max_corner().y, p.y);
  }
  return box;
}

int CTndConvexHull::CutByElement(const CTndElement& element, ParamList& params) {
  if (m_Kind != HullRingKind || !element.m_Curve) return StatusOk;
  auto& ring = m_Polygon.outer();
  std::vector<std::pair<double, AcGePoint2d>> hits;
  for (std::size_t i = 0; i + 1 < ring.size();) {
    // Copies, because inserting into the deque below invalidates references to its points.
    const AcGePoint2d A = ring[i], B = ring[i + 1];
    const AcGeLineSeg2d edge(A, B);
    const AcGeCurveCurveInt2d crossings(edge, *element.m_Curve, AcGeContext::gTol);
    hits.clear();
    for (int k = 0; k < crossings.numIntPoints(); ++k) {
      double onEdge = 0.0, onElement = 0.0;
      crossings.getIntParams(k, onEdge, onElement);
      // Recorded for every crossing, including those too close to an end to become a vertex.
      params.push_back(onElement);
      hits.emplace_back(onEdge, crossings.intPoint(k));
    }
    // Insertion runs from A to B, so the hits must ascend along the edge.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t at = i;
    AcGePoint2d before = A;
    for (const auto& [t, p] : hits) {
      if (p.distanceTo(before) > m_ElementalFuzz && p.distanceTo(B) > m_ElementalFuzz) {
        ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(at + 1), p);
        ++at;
        before = p;
      }
    }
    // With i = 0 and two points inserted, at is 2 and B has moved to index 3, where the next edge
    // starts.
    i = at + 1;  // the edge that follows B
  }
  return StatusOk;
}

int CTndConvexHull::RemoveSmallHoles(double threshold) {
  if (m_Kind != HullRingKind) return StatusOk;
  auto& inners = m_Polygon.inners();
  for (auto it = inners.begin(); it != inners.end();) {
    const AcGePoint2d centre = CentreOf(*it);
    double radius = 0.0;
    for (const AcGePoint2d& p : *it) radius = std::max(radius, centre.distanceTo(p));
    // A 2 by 2 square hole has radius about 1.41: a threshold of 1.5 removes it, 1.4 keeps it.
    it = radius <= threshold ? inners.erase(it) : std::next(it);
  }
  return StatusOk;
}

int CTndConvexHull::ToElements(ElementList& out) const {
  auto edges = [&out](const auto& points) {
    // Rings repeat their first point at the end, so this also yields the closing edge; a
    // single-point chain yields nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      out.push_back(new CTndElement(std::vector<AcGePoint2d>{points[i], points[i + 1]}));
  };
  if (m_Kind == HullRingKind) {
    edges(m_Polygon.outer());
    for (const auto& inner : m_Polygon.inners()) edges(inner);
  } else {
    edges(m_Chain);
  }
  return StatusOk;
}

int CTndConvexHull::ToOpenElements(ElementList& out) const {
  const HullRing& ring = m_Polygon.outer();
  // Fewer than four stored points means fewer than three corners, as the closing point repeats the
  // first.
  if (m_Kind != HullRingKind || !m_Polygon.inners().empty() || ring.size() < 4) return ToElements(out);
  // The strict comparison keeps the first of equal edges: a 4 by 3 rectangle loses one side of 4
  // and gives three elements.
  std::size_t longest = 0;
  for (std::size_t i = 1; i + 1 < ring.size(); ++i)
    if (ring[i].distanceTo(ring[i + 1]) > ring[longest].distanceTo(ring[longest + 1])) longest = i;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    if (i != longest) out.push_back(new CTndElement(std::vector<AcGePoint2d>{ring[i], ring[i + 1]}));
  return StatusOk;
}
