/*
 * Tests the grouping of elements that lie within the main tolerance of one another, and the list
 * steps around it: dropping points at curve ends, indexing end points, and replacing flat arcs by
 * chords and degenerate elements by points. Grouping is checked twice, on small drawings with
 * known group sizes and on random ones against a slow reference procedure written out here. The
 * tolerances are globals that the fixture sets before each test, and the distances near a limit
 * are written as multiples of them.
 */
#include <gtest/gtest.h>

#include <map>
#include <functional>
#include <set>

#include <boost/geometry/algorithms/intersects.hpp>

#include "cleanup_fixtures.h"
#include "engine/duplicates.h"
#include "engine/grouping.h"
#include "engine/status.h"

using namespace cleanuptest;

namespace {

class Grouping : public ::testing::Test {
 protected:
  void SetUp() override { SetTolerances(0.1); }
};

using IdGroups = std::vector<std::set<std::int32_t>>;

// Keeps the order of the groups but sorts the ids within each one, so a comparison notices a
// changed group order and ignores the order of members.
IdGroups Ids(const ElementGroupList& groups) {
  IdGroups ids;
  for (const ElementGroup& g : groups) {
    ids.emplace_back();
    for (ElementPosition p : g) ids.back().insert((*p)->m_Id);
  }
  return ids;
}

// The grouping as first described: every round tests every remaining segment
// against the grown box and re-envelopes the whole group.
IdGroups LiteralGroups(ElementList& sorted) {
  // One piece of an element's enclosing polygon; seed is the element's index in seeds, and alive
  // turns false once a group has taken the piece.
  struct Seg {
    Segment s;
    std::size_t seed;
    bool alive = true;
  };
  std::vector<ElementPosition> seeds;
  std::vector<Seg> segs;
  std::vector<std::pair<AcGePoint2d, ElementPosition>> points;
  // Points are kept apart because they never start or enlarge a group; they are only handed out to
  // finished boxes.
  for (auto it = sorted.begin(); it != sorted.end(); ++it) {
    if ((*it)->m_Type == PointType) {
      points.emplace_back(*(*it)->GetPoint(), it);
      continue;
    }
    seeds.push_back(it);
    std::vector<Segment> own;
    (*it)->BuildEnclosingPolygon(own, 4, 8);
    for (const Segment& s : own) segs.push_back({s, seeds.size() - 1});
  }
  std::vector<char> assigned(seeds.size(), 0), pointTaken(points.size(), 0);
  auto alive = [&] { return std::any_of(segs.begin(), segs.end(), [](const Seg& s) { return s.alive; }); };
  IdGroups groups;
  // An element already drawn into an earlier group cannot start another, and the search ends once
  // no segment is left to take.
  for (std::size_t i = 0; i < seeds.size() && alive(); ++i) {
    if (assigned[i]) continue;
    BgBox box = (*seeds[i])->m_Box;
    std::set<ElementPosition, CTndElement::ElementComparator2> group;
    for (;;) {
      const double m = m_MainFuzz;
      // The margin is added to a copy, so it does not pile up from round to round: box stays the
      // plain envelope of the members.
      const BgBox grown(P(MinX(box) - m, MinY(box) - m), P(MaxX(box) + m, MaxY(box) + m));
      bool any = false;
      // The grown box stays fixed during this pass, so the order of the segments cannot change
      // what a round takes.
      for (Seg& s : segs) {
        if (!s.alive || !boost::geometry::intersects(s.s, grown)) continue;
        s.alive = false;
        any = true;
        group.insert(seeds[s.seed]);
        assigned[s.seed] = 1;
      }
      if (!any) break;
      // The whole element counts, not just the segment that was hit, so its far end can bring in
      // new neighbours in the next round.
      for (ElementPosition p : group) boost::geometry::expand(box, (*p)->m_Box);
      if (!alive()) break;
    }
    std::set<std::int32_t> ids;
    for (ElementPosition p : group) ids.insert((*p)->m_Id);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const AcGePoint2d& q = points[k].first;
      // Strict comparisons against the box without its margin: a point on the edge stays out. A
      // point inside two boxes goes to the group formed first.
      if (pointTaken[k] || !(MinX(box) < q.x && q.x < MaxX(box) && MinY(box) < q.y && q.y < MaxY(box))) continue;
      pointTaken[k] = 1;
      ids.insert((*points[k].second)->m_Id);
    }
    groups.push_back(ids);
  }
  std::set<std::int32_t> rest;
  for (std::size_t k = 0; k < points.size(); ++k)
    if (!pointTaken[k]) rest.insert((*points[k].second)->m_Id);
  // Points that no box holds share one last group, however far apart they lie.
  if (!rest.empty()) groups.push_back(rest);
  return groups;
}

// With M = 0.1 the second parallel line lies at 0.09, inside the first one's box grown by 0.1, or
// at 0.11, outside it. In the point case the envelope is 0 to 4 both ways: (1, 3) joins the line,
// while (4, 2) and (9, 9) form the leftover group, hence sizes 2 and 2.
TEST_F(Grouping, Groups) {
  const double M = m_MainFuzz;
  struct Case {
    const char* name;
    std::function<void(ElementList&)> make;
    std::vector<std::size_t> sizes;  // group sizes in order
  } cases[] = {
      {"single element", [](ElementList& l) { AddLine(l, P(0, 0), P(1, 0)); }, {1}},
      {"parallel 0.9 M", [M](ElementList& l) { AddLine(l, P(0, 0), P(5, 0)); AddLine(l, P(0, 0.9 * M), P(5, 0.9 * M)); }, {2}},
      {"parallel 1.1 M", [M](ElementList& l) { AddLine(l, P(0, 0), P(5, 0)); AddLine(l, P(0, 1.1 * M), P(5, 1.1 * M)); }, {1, 1}},
      {"point inside, on the edge, outside",
       [](ElementList& l) {
         AddLine(l, P(0, 0), P(4, 4));
         AddPoint(l, P(1, 3));   // inside the envelope
         AddPoint(l, P(4, 2));   // on its edge
         AddPoint(l, P(9, 9));   // outside
       },
       {2, 2}},
      {"points only", [](ElementList& l) { AddPoint(l, P(0, 0)); AddPoint(l, P(5, 5)); }, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementList list;
    c.make(list);
    ElementGroupList groups;
    EXPECT_EQ(GroupElements(list, groups), StatusOk);
    std::vector<std::size_t> sizes;
    for (const ElementGroup& g : groups) sizes.push_back(g.size());
    EXPECT_EQ(sizes, c.sizes);
  }
}

// The fixed seed makes every run draw the same shapes.
TEST_F(Grouping, SameGroupsAsTheLiteralProcedureOnRandomDrawings) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    ElementList list;
    RandomShapes(list, rng, 60, 30.0);
    std::uniform_real_distribution<double> u(0, 30);
    for (int i = 0; i < 10; ++i) AddPoint(list, P(u(rng), u(rng)));
    ElementGroupList groups;
    GroupElements(list, groups);
    // The reference picks its seeds in list order, so it runs on the list as GroupElements has
    // left it; otherwise equal groups could come out in a different order.
    EXPECT_EQ(Ids(groups), LiteralGroups(list)) << "round " << round;
  }
}

TEST_F(Grouping, PointsAtCurveEnds) {
  const double e = m_ElementalFuzz;
  ElementList list;
  AddLine(list, P(0, 0), P(1, 0));
  AddPoint(list, P(1 + 2 * e, 0));  // within 3 e of the end: removed
  auto far = AddPoint(list, P(-4 * e, 0));
  auto first = AddPoint(list, P(5, 5));
  AddPoint(list, P(5, 5));  // the later of two coincident points goes
  EXPECT_EQ(RemovePointsAtCurveEnds(list), StatusOk);
  // Five elements went in; the line, the point 4 e away and the first of the coincident pair
  // remain.
  ASSERT_EQ(list.size(), 3u);
  std::set<CTndElement*> left(list.begin(), list.end());
  EXPECT_TRUE(left.count(*far));
  EXPECT_TRUE(left.count(*first));
}

TEST_F(Grouping, EndPointIndexPutsPointsLast) {
  ElementList list;
  AddPoint(list, P(9, 9));
  AddLine(list, P(0, 0), P(1, 0));
  AddPoint(list, P(1, 0));
  AddLine(list, P(1, 0), P(1, 1));
  EndPointIndex index;
  // 2 lines x 2 ends + 2 points = 6 records; the shared end claims one of the
  // three records at (1, 0)... each unclaimed query claims the others near it.
  const std::int64_t unclaimed = BuildEndPointIndex(list, 3 * m_ElementalFuzz, index);
  EXPECT_EQ(unclaimed, 6 - static_cast<std::int64_t>(index.size()));
  // Three records lie at (1, 0): one query there stays unclaimed and claims the other two. The
  // ends at (0, 0) and (1, 1) and the point at (9, 9) have no neighbour, so 4 are unclaimed and
  // the index holds 2.
  EXPECT_EQ(index.size(), 2u);
  auto it = list.begin();
  EXPECT_EQ((*it++)->m_Type, LineType);
  EXPECT_EQ((*it++)->m_Type, LineType);
  EXPECT_EQ((*it++)->m_Type, PointType);
  EXPECT_EQ((*it++)->m_Type, PointType);
}

TEST_F(Grouping, FlatArcsBecomeChords) {
  ElementList list;
  // Sagitta r (1 - cos(a / 2)) for a sweep a: 0.002 here, 0.5 for the other.
  const double r = 10, a = 2 * std::acos(1 - 0.002 / r);
  auto flat = Add(list, Arc(P(0, 0), r, 0, a));
  auto round = Add(list, Arc(P(0, 0), 1, 0, enginetest::kPi / 2));
  const std::int32_t oldId = (*flat)->m_Id;
  // The ends are copied before the call because the flat arc's element is replaced by a new one.
  const AcGePoint2d s = (*flat)->m_Curve->startPoint(), e = (*flat)->m_Curve->endPoint();
  EXPECT_EQ(FlatArcsToLines(list), StatusOk);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front()->m_Type, LineType);
  // A fresh id shows that the chord is a new element; it stands in the arc's old place, ahead of
  // the round arc, which remains the same object.
  EXPECT_NE(list.front()->m_Id, oldId);
  EXPECT_LT(list.front()->m_Curve->startPoint().distanceTo(s), 1e-12);
  EXPECT_LT(list.front()->m_Curve->endPoint().distanceTo(e), 1e-12);
  EXPECT_EQ(list.back(), *round);
  EXPECT_EQ(list.back()->m_Type, ArcType);
}

TEST_F(Grouping, DegenerateElementsBecomeNewPointsAtTheEnd) {
  ElementList list;
  auto point = AddPoint(list, P(3, 3));
  const std::int32_t pointId = (*point)->m_Id;
  AddLine(list, P(0, 0), P(0.5 * m_ElementalFuzz, 0));  // collapses to its mid point
  auto line = AddLine(list, P(0, 0), P(5, 0));
  const std::int64_t made = ReplaceDegenerateByPoints(list);
  // The point that was already there counts too: it is remade like the collapsed line, so both
  // points have ids above pointId and follow the untouched line.
  EXPECT_EQ(made, 2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.begin(), line);
  for (auto it = std::next(list.begin()); it != list.end(); ++it) {
    EXPECT_EQ((*it)->m_Type, PointType);
    EXPECT_GT((*it)->m_Id, pointId);
  }
}

}  // namespace
