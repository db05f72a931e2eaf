// The whole clean-up hands the loop stage a planar graph: no two of its pieces
// meet at a point inside both. The referee works on the pieces' own lines and
// circles analytically (no sampling, no engine geometry).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "bench/workload.h"
#include "cleanup_fixtures.h"
#include "engine/duplicates.h"
#include "engine/endpoint_fixing.h"
#include "engine/grouping.h"
#include "engine/status.h"

namespace {

using namespace cleanuptest;

// One piece as the referee sees it: a segment, or an arc of a circle swept
// counter-clockwise from a0 by `sweep`.
struct Shape {
  bool arc = false;
  AcGePoint2d a, b;  // the ends
  AcGePoint2d c;
  double r = 0, a0 = 0, sweep = 0;
  double minX, minY, maxX, maxY;
};

bool MakeShape(const CTndElement& e, Shape& s) {
  if (!e.m_Curve) return false;
  s.a = e.m_Curve->evalPoint(e.m_Curve->startParam());
  s.b = e.m_Curve->evalPoint(e.m_Curve->endParam());
  if (const auto* arc = dynamic_cast<const AcGeCircArc2d*>(e.m_Curve.get())) {
    s.arc = true;
    s.c = arc->center();
    s.r = arc->radius();
    // Sweep from the start end through the mid point to the end end.
    const AcGePoint2d m = e.m_Curve->evalPoint(0.5 * (e.m_Curve->startParam() + e.m_Curve->endParam()));
    auto ang = [&](AcGePoint2d p) { return std::atan2(p.y - s.c.y, p.x - s.c.x); };
    auto ccw = [](double from, double to) {
      double d = std::fmod(to - from, 2 * enginetest::kPi);
      return d < 0 ? d + 2 * enginetest::kPi : d;
    };
    s.a0 = ang(s.a);
    const double toEnd = ccw(s.a0, ang(s.b)), toMid = ccw(s.a0, ang(m));
    if (toMid <= toEnd) {
      s.sweep = toEnd;
    } else {  // clockwise: sweep from the other end
      s.a0 = ang(s.b);
      s.sweep = ccw(s.a0, ang(s.a));
    }
    s.minX = s.c.x - s.r, s.maxX = s.c.x + s.r, s.minY = s.c.y - s.r, s.maxY = s.c.y + s.r;
  } else {
    s.minX = std::min(s.a.x, s.b.x), s.maxX = std::max(s.a.x, s.b.x);
    s.minY = std::min(s.a.y, s.b.y), s.maxY = std::max(s.a.y, s.b.y);
  }
  return true;
}

bool OnShape(const Shape& s, AcGePoint2d p) {
  if (!s.arc) return true;  // the line solutions are clipped already
  double d = std::fmod(std::atan2(p.y - s.c.y, p.x - s.c.x) - s.a0, 2 * enginetest::kPi);
  if (d < 0) d += 2 * enginetest::kPi;
  return d <= s.sweep;
}

// Points where the two carriers meet, clipped to the segments (not yet to the arcs).
std::vector<AcGePoint2d> Meet(const Shape& s, const Shape& t) {
  std::vector<AcGePoint2d> out;
  if (!s.arc && !t.arc) {
    // Segments from one end meet nowhere else unless they overlap, and then
    // along a line: a crossing found there is rounding.
    for (const AcGePoint2d& p : {s.a, s.b})
      for (const AcGePoint2d& q : {t.a, t.b})
        if (p.distanceTo(q) <= m_ElementalFuzz) return out;
    AcGePoint2d at;
    if (SegmentsCross(s.a, s.b, t.a, t.b, at)) out.push_back(at);
    return out;
  }
  if (s.arc && t.arc) {
    const AcGeVector2d d = t.c - s.c;
    const double l = d.length();
    if (l == 0 || l > s.r + t.r || l < std::fabs(s.r - t.r)) return out;
    const double x = (l * l + s.r * s.r - t.r * t.r) / (2 * l);
    const double h = std::sqrt(std::max(0.0, s.r * s.r - x * x));
    const AcGeVector2d u = d / l, n(-u.y, u.x);
    out.push_back(s.c + u * x + n * h);
    out.push_back(s.c + u * x - n * h);
    return out;
  }
  const Shape& line = s.arc ? t : s;
  const Shape& circle = s.arc ? s : t;
  const AcGeVector2d v = line.b - line.a, w = line.a - circle.c;
  const double A = v.dotProduct(v), B = 2 * v.dotProduct(w), C = w.dotProduct(w) - circle.r * circle.r;
  const double disc = B * B - 4 * A * C;
  if (A == 0 || disc < 0) return out;
  for (double sign : {-1.0, 1.0}) {
    const double u = (-B + sign * std::sqrt(disc)) / (2 * A);
    if (u >= 0 && u <= 1) out.push_back(line.a + v * u);
  }
  return out;
}

double EndDistance(const Shape& s, AcGePoint2d p) { return std::min(p.distanceTo(s.a), p.distanceTo(s.b)); }

// Pairs of pieces meeting at a point farther than `beyond` from every end of both.
std::vector<std::string> InteriorMeetings(const ElementList& list, double beyond) {
  std::vector<Shape> shapes;
  for (const CTndElement* e : list) {
    Shape s;
    if (MakeShape(*e, s)) shapes.push_back(s);
  }
  std::sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.minX < b.minX; });
  std::vector<std::string> found;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size() && shapes[j].minX <= shapes[i].maxX; ++j) {
      const Shape &s = shapes[i], &t = shapes[j];
      if (t.minY > s.maxY || t.maxY < s.minY) continue;
      for (const AcGePoint2d& p : Meet(s, t)) {
        if (!OnShape(s, p) || !OnShape(t, p)) continue;
        if (EndDistance(s, p) <= beyond || EndDistance(t, p) <= beyond) continue;
        std::ostringstream text;
        text.precision(10);
        text << "(" << p.x << ", " << p.y << ") ends " << EndDistance(s, p) << " / " << EndDistance(t, p);
        found.push_back(text.str());
      }
    }
  }
  return found;
}

double DistanceTo(const Shape& s, AcGePoint2d p) {
  if (s.arc) return OnShape(s, p) ? std::fabs(p.distanceTo(s.c) - s.r) : EndDistance(s, p);
  const AcGeVector2d v = s.b - s.a;
  const double l2 = v.dotProduct(v);
  const double u = l2 > 0 ? std::clamp((p - s.a).dotProduct(v) / l2, 0.0, 1.0) : 0.0;
  return p.distanceTo(s.a + v * u);
}

// Ends of pieces lying on another piece (within m_ElementalFuzz) farther than
// `beyond` from its ends: a junction the other piece has no node for.
std::vector<std::string> EndsOnInteriors(const ElementList& list, double beyond) {
  std::vector<Shape> shapes;
  for (const CTndElement* e : list) {
    Shape s;
    if (MakeShape(*e, s)) shapes.push_back(s);
  }
  std::sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.minX < b.minX; });
  std::vector<std::string> found;
  const double f = m_ElementalFuzz;
  auto check = [&](const Shape& s, const Shape& t) {
    for (const AcGePoint2d& e : {t.a, t.b}) {
      if (DistanceTo(s, e) > f || EndDistance(s, e) <= beyond) continue;
      std::ostringstream text;
      text.precision(10);
      text << "end (" << e.x << ", " << e.y << ") " << EndDistance(s, e) << " from the ends";
      found.push_back(text.str());
    }
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size() && shapes[j].minX <= shapes[i].maxX + f; ++j) {
      const Shape &s = shapes[i], &t = shapes[j];
      if (t.minY > s.maxY + f || t.maxY < s.minY - f) continue;
      check(s, t);
      check(t, s);
    }
  }
  return found;
}

// The driver's clean-up of one drawing: groups, the first stage, closed
// elements aside, the second stage. The open pieces stay in list.
void CleanUp(ElementList& list) {
  ElementGroupList groups;
  GroupElements(list, groups);
  ElementList gathered;
  for (ElementGroup& group : groups) {
    ElementList members;
    for (const ElementPosition& position : group) members.splice(members.end(), list, position);
    group.clear();
    CleanUpStage1(members);
    ElementList closed;
    MoveClosedElements(members, closed);
    CleanUpStage2(members);
    DeleteAllElements(closed);
    gathered.splice_back(members);
  }
  list.splice_back(gathered);
}

void AddWorkload(ElementList& list, const workload::Workload& w) {
  for (const workload::Segment& s : w.segments) AddLine(list, P(s.x0, s.y0), P(s.x1, s.y1));
  for (const workload::Circle& c : w.circles) Add(list, Circle(P(c.cx, c.cy), c.r));
}

void AutomaticTolerances(const workload::Workload& w) {
  std::vector<double> lengths;
  for (const workload::Segment& s : w.segments) lengths.push_back(s.Length());
  for (const workload::Circle& c : w.circles) lengths.push_back(2 * workload::Pi * c.r);
  CTndTolerance record;
  ComputeFuzz(record, lengths, ToleranceModeAutomaticValue, 0.0);
  FineTolerance.setEqualPoint(1e-8);
  FineTolerance.setEqualVector(1e-8);
}

std::string Listed(const std::vector<std::string>& found) {
  std::string text;
  for (std::size_t i = 0; i < found.size() && i < 8; ++i) text += "\n  " + found[i];
  return text;
}

// Two circles and a line crossing within the sub-tolerance of one another:
// the first circle keeps one cut of the two the others make on it, and both
// of them must end at that node, not off it.
TEST(CleanUpPlanarity, CrossingsCloserThanTheCircleKeeps) {
  SetTolerances(0.1);
  struct Case {
    double along;     // the line's crossing on the first circle, from the circles' crossing
    double lineTurn;  // the line's direction
  };
  for (const Case c : {Case{0.004, 0.2}, Case{-0.004, 0.2}, Case{0.007, -0.4}, Case{0.002, 1.3}}) {
    ElementList list;
    Add(list, Circle(P(0, 0), 1));
    Add(list, Circle(P(1.6, 0.5), std::hypot(0.6, 0.5)));
    const AcGePoint2d y(std::cos(c.along), std::sin(c.along));
    const AcGeVector2d d(std::cos(c.lineTurn), std::sin(c.lineTurn));
    AddLine(list, y - d * 0.8, y + d * 0.8);
    CleanUp(list);
    SCOPED_TRACE(testing::Message() << "along " << c.along << " turn " << c.lineTurn);
    const std::vector<std::string> crossings = InteriorMeetings(list, m_ElementalFuzz);
    EXPECT_TRUE(crossings.empty()) << Listed(crossings);
    const std::vector<std::string> ends = EndsOnInteriors(list, m_ElementalFuzz);
    EXPECT_TRUE(ends.empty()) << Listed(ends);
    EXPECT_GE(list.size(), 8u);
  }
}

// Random circles and segments, crowded so that crossings come within the
// sub-tolerance of each other and of ends. Where a circle kept one cut of
// several close ones, the others' pieces ended off its node: 138 crossings and
// 79 ends on interiors over these seeds. A few are left that come from
// elsewhere (chords standing for flat arcs, gap bridging); the bounds catch a
// return of the many.
TEST(CleanUpPlanarity, RandomCirclesAndSegments) {
  std::size_t crossings = 0, ends = 0;
  for (const std::uint64_t seed : {11u, 12u, 13u, 14u}) {
    workload::Workload w("crowd", 0);
    workload::Random rng(seed);
    for (int i = 0; i < 400; ++i) {
      const double r = i % 4 == 0 ? rng.Uniform(5, 20) : rng.Uniform(0.3, 3);
      w.circles.push_back({rng.Uniform(0, 100), rng.Uniform(0, 100), r});
    }
    for (int i = 0; i < 60; ++i)
      w.segments.push_back({rng.Uniform(0, 100), rng.Uniform(0, 100), rng.Uniform(0, 100), rng.Uniform(0, 100)});
    AutomaticTolerances(w);
    ElementList list;
    AddWorkload(list, w);
    CleanUp(list);
    const std::vector<std::string> crossed = InteriorMeetings(list, m_ElementalFuzz);
    const std::vector<std::string> onInteriors = EndsOnInteriors(list, m_ElementalFuzz);
    crossings += crossed.size();
    ends += onInteriors.size();
    SCOPED_TRACE(testing::Message() << "seed " << seed << Listed(crossed) << Listed(onInteriors));
  }
  EXPECT_LE(crossings, 10u);
  EXPECT_LE(ends, 10u);
}

// The bench's circles workload, a slice of it (137 crossings and 72 ends on
// interiors before the welding).
TEST(CleanUpPlanarity, BenchCirclesWorkload) {
  const workload::Workload w = workload::Make("circles", 600);
  AutomaticTolerances(w);
  ElementList list;
  AddWorkload(list, w);
  CleanUp(list);
  const std::vector<std::string> crossings = InteriorMeetings(list, m_ElementalFuzz);
  EXPECT_LE(crossings.size(), 4u) << Listed(crossings);
  const std::vector<std::string> ends = EndsOnInteriors(list, m_ElementalFuzz);
  EXPECT_LE(ends.size(), 4u) << Listed(ends);
}

}  // namespace
