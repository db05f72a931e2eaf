#pragma once
// The workloads that the engine and its peers (GEOS, CGAL) are measured on.
// Every program builds its input from here, so all of them see the same
// coordinates: plain segments and circles in a 1000 x 1000 square, made from
// fixed seeds by a generator whose output does not depend on the standard
// library's distributions.
//
// The engine gets the true circles; the peers get each circle as a closed
// polygon of CirclePieces segments (LineWork).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace workload {

struct Segment {
  double x0, y0, x1, y1;
  double Length() const { return std::hypot(x1 - x0, y1 - y0); }
};

struct Circle {
  double cx, cy, r;
};

inline constexpr double Side = 1000.0;      // the square every workload fills
inline constexpr int CirclePieces = 64;     // segments of a circle for the peers

struct Workload {
  Workload() = default;
  Workload(std::string k, int n) : kind(std::move(k)), size(n) {}

  std::string kind;
  int size = 0;
  std::vector<Segment> segments;
  std::vector<Circle> circles;
  // The engine's main tolerance in automatic mode for these curves.
  double tolerance = 0.0;
  // Bounded faces when known without computing them (-1 otherwise).
  long long expectedFaces = -1;
  // Bounded faces the peers find, when known (-1 otherwise); differs from
  // expectedFaces where the engine closes gaps that the peers leave open.
  long long expectedPeerFaces = -1;

  std::string Name() const { return kind + "/" + std::to_string(size); }
};

// SplitMix64: a fixed sequence from a seed, the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (double(Next() >> 11) * 0x1.0p-53); }

 private:
  std::uint64_t m_state;
};

inline constexpr double Pi = 3.14159265358979323846;

inline double CircleLength(const Circle& c) { return 2.0 * Pi * c.r; }

// The engine's automatic main tolerance for a set of curve lengths: the
// MaxLen statistic (the largest length below 200 curves; above, the mean of the
// n/50 lengths under the n/200 largest) over 1800.
inline double AutomaticTolerance(std::vector<double> lengths) {
  std::erase_if(lengths, [](double l) { return !(l > 0.0); });
  if (lengths.empty()) return 0.01;
  std::sort(lengths.begin(), lengths.end());
  const std::size_t n = lengths.size();
  double maxLen = lengths.back();
  if (n >= 200) {
    const std::size_t k = n / 50, s = n - n / 200;
    double sum = 0.0;
    for (std::size_t i = 1; i <= k; ++i) sum += lengths[s - i];
    maxLen = sum / double(k);
  }
  return maxLen / 1800.0;
}

inline double AutomaticTolerance(const Workload& w) {
  std::vector<double> lengths;
  for (const Segment& s : w.segments) lengths.push_back(s.Length());
  for (const Circle& c : w.circles) lengths.push_back(CircleLength(c));
  return AutomaticTolerance(std::move(lengths));
}

// n horizontal and n vertical lines 1000/(n-1) apart, each reaching a quarter
// spacing past the outer ones: (n-1)^2 cells.
inline Workload Grid(int n) {
  Workload w("grid", n);
  const double step = Side / (n - 1), over = step / 4;
  for (int i = 0; i < n; ++i) {
    const double c = i == n - 1 ? Side : i * step;
    w.segments.push_back({-over, c, Side + over, c});
    w.segments.push_back({c, -over, c, Side + over});
  }
  w.expectedFaces = w.expectedPeerFaces = (long long)(n - 1) * (n - 1);
  return w;
}

// n segments of one length at random positions and angles, inside the square.
inline Workload RandomSegments(std::string kind, int n, double length, std::uint64_t seed) {
  Workload w(std::move(kind), n);
  Random rng(seed);
  const double half = length / 2;
  for (int i = 0; i < n; ++i) {
    const double mx = rng.Uniform(half, Side - half), my = rng.Uniform(half, Side - half);
    const double a = rng.Uniform(0.0, Pi);
    const double dx = half * std::cos(a), dy = half * std::sin(a);
    w.segments.push_back({mx - dx, my - dy, mx + dx, my + dy});
  }
  return w;
}

// Short segments: length 5000 / sqrt(n), so the crossings grow linearly with n.
inline Workload ShortSegments(int n) { return RandomSegments("short", n, 5000.0 / std::sqrt(double(n)), 1001); }

// Long segments: both ends anywhere in the square, so the crossings grow with n^2.
inline Workload LongSegments(int n) {
  Workload w("long", n);
  Random rng(2002);
  for (int i = 0; i < n; ++i) {
    const double x0 = rng.Uniform(0, Side), y0 = rng.Uniform(0, Side);
    const double x1 = rng.Uniform(0, Side), y1 = rng.Uniform(0, Side);
    w.segments.push_back({x0, y0, x1, y1});
  }
  return w;
}

// n curves: n/2 circles (radius 0.2 to 0.6 of the short-segment length) and
// n/2 short segments, all at random.
inline Workload CirclesAndSegments(int n) {
  const double length = 5000.0 / std::sqrt(double(n));
  Workload w = RandomSegments("circles", n - n / 2, length, 3003);
  w.size = n;
  Random rng(3004);
  for (int i = 0; i < n / 2; ++i) {
    const double r = rng.Uniform(0.2 * length, 0.6 * length);
    w.circles.push_back({rng.Uniform(r, Side - r), rng.Uniform(r, Side - r), r});
  }
  return w;
}

// A regular polygon of k sides (circumradius r, turned by a) whose every edge
// stops gap short of the next corner: closed up to gaps of that width.
inline void PolygonWithGaps(std::vector<Segment>& out, double cx, double cy, double r, int k, double a,
                            double gap) {
  for (int i = 0; i < k; ++i) {
    const double a0 = a + 2 * Pi * i / k, a1 = a + 2 * Pi * (i + 1) / k;
    const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
    const double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
    const double len = std::hypot(x1 - x0, y1 - y0);
    out.push_back({x0, y0, x1 - gap * (x1 - x0) / len, y1 - gap * (y1 - y0) / len});
  }
}

// n disjoint triangles, squares, pentagons and hexagons on a lattice, each
// open at every corner by a tenth of the engine's main tolerance: the engine
// closes them (n faces), the peers find none.
inline Workload ShapesWithGaps(int n) {
  Workload w("gaps", n);
  const int side = int(std::ceil(std::sqrt(double(n))));
  const double cell = Side / side, r = 0.35 * cell;
  // Every edge is close to the polygon's side (the gap shortens it by a
  // millionth), so the tolerance follows from the side lengths of the kinds.
  std::vector<double> lengths;
  for (int i = 0; i < n; ++i) {
    const int k = 3 + i % 4;
    lengths.insert(lengths.end(), k, 2 * r * std::sin(Pi / k));
  }
  const double gap = AutomaticTolerance(lengths) / 10;
  Random rng(4004);
  for (int i = 0; i < n; ++i) {
    const double cx = (i % side + 0.5) * cell, cy = (i / side + 0.5) * cell;
    PolygonWithGaps(w.segments, cx, cy, r, 3 + i % 4, rng.Uniform(0, 2 * Pi), gap);
  }
  w.expectedFaces = n;
  w.expectedPeerFaces = 0;
  return w;
}

// n disjoint closed squares on a lattice.
inline Workload Squares(int n) {
  Workload w("squares", n);
  const int side = int(std::ceil(std::sqrt(double(n))));
  const double cell = Side / side, h = cell / 4;
  for (int i = 0; i < n; ++i) {
    const double cx = (i % side + 0.5) * cell, cy = (i / side + 0.5) * cell;
    const double x0 = cx - h, x1 = cx + h, y0 = cy - h, y1 = cy + h;
    w.segments.push_back({x0, y0, x1, y0});
    w.segments.push_back({x1, y0, x1, y1});
    w.segments.push_back({x1, y1, x0, y1});
    w.segments.push_back({x0, y1, x0, y0});
  }
  w.expectedFaces = w.expectedPeerFaces = n;
  return w;
}

inline Workload Make(std::string_view kind, int size) {
  Workload w;
  if (kind == "grid") w = Grid(size);
  else if (kind == "short") w = ShortSegments(size);
  else if (kind == "long") w = LongSegments(size);
  else if (kind == "circles") w = CirclesAndSegments(size);
  else if (kind == "gaps") w = ShapesWithGaps(size);
  else if (kind == "squares") w = Squares(size);
  else throw std::invalid_argument("unknown workload " + std::string(kind));
  w.tolerance = AutomaticTolerance(w);
  return w;
}

// The rows of the comparison, smaller before larger: in each kind the work of
// a row is twice that of the row before it (grid: twice the cells and
// crossings, n x sqrt 2; grid 150 is there to show the n^2 of doubling n).
inline const std::vector<std::pair<std::string, int>>& StandardRuns() {
  static const std::vector<std::pair<std::string, int>> runs{
      {"grid", 150},     {"grid", 212},      {"grid", 300},   {"short", 5000},  {"short", 10000},
      {"long", 500},     {"long", 1000},     {"circles", 2000}, {"circles", 4000}, {"gaps", 5000},
      {"gaps", 10000},   {"squares", 5000},  {"squares", 10000}};
  return runs;
}

// The circle as a closed polygon of pieces segments (corners on the circle).
inline void AppendPolygon(std::vector<Segment>& out, const Circle& c, int pieces = CirclePieces) {
  double px = c.cx + c.r, py = c.cy;
  for (int i = 1; i <= pieces; ++i) {
    const double a = 2 * Pi * i / pieces;
    const double x = i == pieces ? c.cx + c.r : c.cx + c.r * std::cos(a);
    const double y = i == pieces ? c.cy : c.cy + c.r * std::sin(a);
    out.push_back({px, py, x, y});
    px = x;
    py = y;
  }
}

// What the peers get: the segments, then every circle as a polygon.
inline std::vector<Segment> LineWork(const Workload& w) {
  std::vector<Segment> out = w.segments;
  for (const Circle& c : w.circles) AppendPolygon(out, c);
  return out;
}

}  // namespace workload
