#pragma once
// A workload cut at every crossing: segments into segment pieces, circles into
// counter-clockwise arcs. It gives the engine's loop stage its input without
// the engine's own clean-up, and it counts the bounded faces by Euler's
// formula (faces = edges - vertices + components), a referee that shares no
// code with the engine or the peers.
//
// Crossings are computed once per pair in double precision and the point is
// given to both curves, so the pieces of a line work meet exactly; arcs meet
// segments to within rounding of cos/sin (far below the engine's node
// clustering). Collinear overlaps and tangencies do not occur in the
// workloads and are not handled.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "bench/workload.h"

namespace workload {

struct ArcPiece {
  double cx, cy, r;
  double a0, a1;  // counter-clockwise from a0 to a1, a0 < a1 <= a0 + 2 pi
};

struct Noded {
  std::vector<Segment> lines;
  std::vector<ArcPiece> arcs;
  std::vector<Circle> circles;  // circles that nothing crosses
  long long vertices = 0, edges = 0, components = 0;
  long long crossings = 0;
  // Bounded faces of the arrangement, whole circles included.
  long long Faces() const { return edges - vertices + components + (long long)circles.size(); }
};

namespace detail {

struct Box {
  double x0, y0, x1, y1;
  std::size_t item;
};

struct PointKey {
  double x, y;
  bool operator<(const PointKey& o) const { return x < o.x || (x == o.x && y < o.y); }
};

class Vertices {
 public:
  int Id(double x, double y) {
    auto [it, added] = m_ids.try_emplace(PointKey{x, y}, int(m_parent.size()));
    if (added) m_parent.push_back(it->second);
    return it->second;
  }
  int Fresh() {
    m_parent.push_back(int(m_parent.size()));
    return m_parent.back();
  }
  int Find(int v) {
    while (m_parent[v] != v) v = m_parent[v] = m_parent[m_parent[v]];
    return v;
  }
  void Join(int a, int b) { m_parent[Find(a)] = Find(b); }
  long long Count() const { return (long long)m_parent.size(); }
  long long Components() {
    long long c = 0;
    for (int v = 0; v < int(m_parent.size()); ++v) c += Find(v) == v;
    return c;
  }

 private:
  std::map<PointKey, int> m_ids;
  std::vector<int> m_parent;
};

// A point on a curve: its place along it (segment parameter or angle) and the point.
struct Mark {
  double at, x, y;
};

inline void CrossSegments(const Segment& a, const Segment& b, std::vector<Mark>& ma, std::vector<Mark>& mb,
                          long long& crossings) {
  const double dax = a.x1 - a.x0, day = a.y1 - a.y0, dbx = b.x1 - b.x0, dby = b.y1 - b.y0;
  const double den = dax * dby - day * dbx;
  if (den == 0.0) return;
  const double ex = b.x0 - a.x0, ey = b.y0 - a.y0;
  const double s = (ex * dby - ey * dbx) / den, t = (ex * day - ey * dax) / den;
  if (s < 0 || s > 1 || t < 0 || t > 1) return;
  // Ends that meet are already one vertex.
  if ((s == 0 || s == 1) && (t == 0 || t == 1)) return;
  const double x = a.x0 + s * dax, y = a.y0 + s * day;
  ma.push_back({s, x, y});
  mb.push_back({t, x, y});
  ++crossings;
}

inline double Angle(const Circle& c, double x, double y) {
  double a = std::atan2(y - c.cy, x - c.cx);
  return a < 0 ? a + 2 * Pi : a;
}

inline void CrossSegmentCircle(const Segment& s, const Circle& c, std::vector<Mark>& ms, std::vector<Mark>& mc,
                               long long& crossings) {
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, fx = s.x0 - c.cx, fy = s.y0 - c.cy;
  const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - c.r * c.r;
  const double disc = B * B - 4 * A * C;
  if (disc <= 0) return;
  const double root = std::sqrt(disc);
  for (double t : {(-B - root) / (2 * A), (-B + root) / (2 * A)}) {
    if (t < 0 || t > 1) continue;
    const double x = s.x0 + t * dx, y = s.y0 + t * dy;
    ms.push_back({t, x, y});
    mc.push_back({Angle(c, x, y), x, y});
    ++crossings;
  }
}

inline void CrossCircles(const Circle& a, const Circle& b, std::vector<Mark>& ma, std::vector<Mark>& mb,
                         long long& crossings) {
  const double dx = b.cx - a.cx, dy = b.cy - a.cy, d = std::hypot(dx, dy);
  if (d == 0 || d >= a.r + b.r || d <= std::abs(a.r - b.r)) return;
  const double along = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, a.r * a.r - along * along));
  const double mx = a.cx + along * dx / d, my = a.cy + along * dy / d;
  for (double sign : {1.0, -1.0}) {
    const double x = mx - sign * h * dy / d, y = my + sign * h * dx / d;
    ma.push_back({Angle(a, x, y), x, y});
    mb.push_back({Angle(b, x, y), x, y});
    ++crossings;
  }
}

}  // namespace detail

// Cuts the workload's segments and circles at their crossings.
inline Noded Node(const std::vector<Segment>& segments, const std::vector<Circle>& circles) {
  using namespace detail;
  const std::size_t ns = segments.size(), n = ns + circles.size();
  std::vector<Box> boxes;
  boxes.reserve(n);
  for (std::size_t i = 0; i < ns; ++i) {
    const Segment& s = segments[i];
    boxes.push_back({std::min(s.x0, s.x1), std::min(s.y0, s.y1), std::max(s.x0, s.x1), std::max(s.y0, s.y1), i});
  }
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const Circle& c = circles[i];
    boxes.push_back({c.cx - c.r, c.cy - c.r, c.cx + c.r, c.cy + c.r, ns + i});
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });

  Noded out;
  std::vector<std::vector<Mark>> marks(n);
  // A sweep over x: each curve is tested against the later ones whose boxes overlap it.
  for (std::size_t i = 0; i < n; ++i) {
    const Box& bi = boxes[i];
    for (std::size_t j = i + 1; j < n && boxes[j].x0 <= bi.x1; ++j) {
      const Box& bj = boxes[j];
      if (bj.y0 > bi.y1 || bj.y1 < bi.y0) continue;
      std::size_t p = bi.item, q = bj.item;
      if (p > q) std::swap(p, q);
      if (q < ns) CrossSegments(segments[p], segments[q], marks[p], marks[q], out.crossings);
      else if (p < ns) CrossSegmentCircle(segments[p], circles[q - ns], marks[p], marks[q], out.crossings);
      else CrossCircles(circles[p - ns], circles[q - ns], marks[p], marks[q], out.crossings);
    }
  }

  Vertices vertices;
  auto edge = [&](int a, int b) {
    vertices.Join(a, b);
    ++out.edges;
  };
  auto byPlace = [](const Mark& a, const Mark& b) { return a.at < b.at; };
  for (std::size_t i = 0; i < ns; ++i) {
    const Segment& s = segments[i];
    std::vector<Mark>& m = marks[i];
    std::sort(m.begin(), m.end(), byPlace);
    m.insert(m.begin(), Mark{0, s.x0, s.y0});
    m.push_back({1, s.x1, s.y1});
    for (std::size_t k = 0; k + 1 < m.size(); ++k) {
      if (m[k].x == m[k + 1].x && m[k].y == m[k + 1].y) continue;
      out.lines.push_back({m[k].x, m[k].y, m[k + 1].x, m[k + 1].y});
      edge(vertices.Id(m[k].x, m[k].y), vertices.Id(m[k + 1].x, m[k + 1].y));
    }
  }
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const Circle& c = circles[i];
    std::vector<Mark>& m = marks[ns + i];
    if (m.empty()) {
      out.circles.push_back(c);
      continue;
    }
    std::sort(m.begin(), m.end(), byPlace);
    std::vector<int> ids;
    for (const Mark& k : m) ids.push_back(vertices.Id(k.x, k.y));
    if (m.size() == 1) {
      // One crossing: cut at the opposite point too, so no arc is a whole turn.
      const double a = m[0].at + Pi;
      m.push_back({a, c.cx + c.r * std::cos(a), c.cy + c.r * std::sin(a)});
      ids.push_back(vertices.Fresh());
    }
    for (std::size_t k = 0; k < m.size(); ++k) {
      const std::size_t next = (k + 1) % m.size();
      const double a1 = next == 0 ? m[0].at + 2 * Pi : m[next].at;
      out.arcs.push_back({c.cx, c.cy, c.r, m[k].at, a1});
      edge(ids[k], ids[next]);
    }
  }
  out.vertices = vertices.Count();
  out.components = vertices.Components();
  return out;
}

inline Noded Node(const Workload& w) { return Node(w.segments, w.circles); }

}  // namespace workload
