/*
 * Tests convex hulls built from clusters of tagged points: their shape (an open chain or a closed
 * ring), the merging of overlapping rings, the removal of holes, cutting by an element and
 * conversion to elements. Each point carries a pointer to a tag, and a new hull writes itself into
 * the tags of its points; that is how a later hull sharing a point finds an earlier one.
 * Construction also enters the hull in a registry of the current thread, which the fixture empties
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include <boost/geometry/algorithms/area.hpp>

#include "cleanup_fixtures.h"
#include "engine/hull.h"
#include "engine/status.h"

using namespace cleanuptest;

namespace {

// Points with tags of their own, as the second stage hands them to hulls.
class Points {
 public:
  // The tag starts empty, so a point belongs to no hull until a constructor or the test itself
  // writes to it. Copies of the returned value share that one tag.
  HullPointValue Add(double x, double y) {
    m_Tags.emplace_back();
    return {P(x, y), &m_Tags.back()};
  }
  // A deque keeps its elements in place when it grows at the end; in a vector, a later Add could
  // move the tags and leave earlier points with dangling pointers. The object must outlive the use
  // of its points' tags.
  std::deque<boost::any> m_Tags;
};

// The pointer form of any_cast yields null for an empty tag or one of another type, such as the
// bool that marks a point, so those give nullptr instead of an exception.
CTndConvexHull* TagHull(const HullPointValue& v) {
  CTndConvexHull* const* h = boost::any_cast<CTndConvexHull*>(v.second);
  return h ? *h : nullptr;
}

class Hulls : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTolerances(0.1);
    ClearThreadHulls();
  }
  void TearDown() override { ClearThreadHulls(); }
};

// The points are given as x = 2, 0, 1 and must come out sorted along their line.
TEST_F(Hulls, CollinearPointsMakeAChainFromTheLowEnd) {
  Points pts;
  const HullCluster cluster{pts.Add(2, 1.0), pts.Add(0, 0.0), pts.Add(1, 0.5)};
  auto* hull = new CTndConvexHull(cluster);
  EXPECT_FALSE(hull->IsRing());
  EXPECT_EQ(hull->m_Chain, (std::deque<AcGePoint2d>{P(0, 0), P(1, 0.5), P(2, 1)}));
  for (const HullPointValue& v : cluster) EXPECT_EQ(TagHull(v), hull);
  EXPECT_EQ(ThreadHullCount(), 1u);
  hull->Unregister();
  EXPECT_EQ(ThreadHullCount(), 0u);
}

TEST_F(Hulls, EachThreadHasItsOwnRegistry) {
  Points mine;
  new CTndConvexHull({mine.Add(0, 0), mine.Add(1, 0)});
  // 99 is a count neither check expects, so a thread body that failed to store its results would
  // be noticed.
  std::size_t seenThere = 99, leftThere = 99;
  std::thread other([&] {
    Points theirs;
    new CTndConvexHull({theirs.Add(0, 0), theirs.Add(1, 0)});
    new CTndConvexHull({theirs.Add(5, 0), theirs.Add(6, 0)});
    seenThere = ThreadHullCount();
    ClearThreadHulls();
    leftThere = ThreadHullCount();
  });
  // Joining first makes the captured counts safe to read here. The other thread saw its own 2
  // hulls, not 3, and its clearing left this thread's hull registered.
  other.join();
  EXPECT_EQ(seenThere, 2u);
  EXPECT_EQ(leftThere, 0u);
  EXPECT_EQ(ThreadHullCount(), 1u);
}

// A bool tag marks a point beforehand. At either end of the chain it drops the point and stays as
// it was; in the middle the point is kept and its tag is overwritten with the hull.
TEST_F(Hulls, ChainLeavesOutTaggedEndsAndRetagsItsMiddle) {
  Points pts;
  const HullCluster cluster{pts.Add(0, 0), pts.Add(1, 0), pts.Add(2, 0), pts.Add(3, 0), pts.Add(4, 0)};
  *cluster[0].second = true;
  *cluster[4].second = true;
  *cluster[2].second = true;
  auto* hull = new CTndConvexHull(cluster);
  EXPECT_EQ(hull->m_Chain, (std::deque<AcGePoint2d>{P(1, 0), P(2, 0), P(3, 0)}));
  EXPECT_EQ(TagHull(cluster[2]), hull);
  EXPECT_NE(boost::any_cast<bool>(cluster[0].second), nullptr);
}

TEST_F(Hulls, SquareWithAPointNearItsCentreIsARingOfItsCorners) {
  Points pts;
  const HullCluster cluster{pts.Add(0, 0), pts.Add(1.1, 0.9), pts.Add(2, 0), pts.Add(0, 2), pts.Add(2, 2)};
  auto* hull = new CTndConvexHull(cluster);
  ASSERT_TRUE(hull->IsRing());
  // The mean of all five points would be (1.02, 0.98), so this tolerance tells the centre of the
  // square from a plain average.
  EXPECT_NEAR(hull->m_Centre.x, 1, 1e-12);
  EXPECT_NEAR(hull->m_Centre.y, 1, 1e-12);
  const auto& ring = hull->m_Polygon.outer();
  EXPECT_EQ(std::vector<AcGePoint2d>(ring.begin(), ring.end()),
            (std::vector<AcGePoint2d>{P(2, 2), P(0, 2), P(0, 0), P(2, 0), P(2, 2)}));
  // The inner point is no vertex: its tag becomes true instead of naming the hull.
  EXPECT_TRUE(boost::any_cast<bool>(*cluster[1].second));
  for (std::size_t i : {0u, 2u, 3u, 4u}) EXPECT_EQ(TagHull(cluster[i]), hull);
  ElementList edges;
  hull->ToElements(edges);
  EXPECT_EQ(edges.size(), 4u);
}

TEST_F(Hulls, ShallowNotchStaysAndDeeperOneGoes) {
  struct Case {
    double turnDegrees;
    std::size_t vertices;  // closing repeat included
  } cases[] = {{2.0, 6}, {3.0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turnDegrees);
    Points pts;
    // Both halves of the bottom side slope by half the turn, so the direction changes by the full
    // angle at (1, dy). At 2 degrees the notch stays a vertex, giving 5 and the closing repeat; at
    // 3 degrees only the 4 corners and the repeat are left.
    const double dy = std::tan(c.turnDegrees / 2 * enginetest::kPi / 180);
    auto* hull = new CTndConvexHull({pts.Add(0, 0), pts.Add(1, dy), pts.Add(2, 0), pts.Add(2, 2), pts.Add(0, 2)});
    EXPECT_EQ(hull->m_Polygon.outer().size(), c.vertices);
  }
}

TEST_F(Hulls, OverlappingRingsAreAbsorbedAlongTheChain) {
  Points pts;
  // Each shared value goes into two clusters, and both copies point to the same tag, which links
  // the hulls.
  const HullPointValue shared12 = pts.Add(2, 2), shared23 = pts.Add(3, 3);
  auto* first = new CTndConvexHull({pts.Add(0, 0), pts.Add(2, 0), shared12, pts.Add(0, 2)});
  auto* second = new CTndConvexHull({shared12, pts.Add(1, 1), pts.Add(3, 1), shared23, pts.Add(1, 3)});
  EXPECT_TRUE(first->IsAbsorbed());
  EXPECT_EQ(first->AbsorbingHull(), second);
  EXPECT_FALSE(second->IsAbsorbed());
  // Two squares of side 2 overlap in a unit square: 4 + 4 - 1 = 7. The newer hull is the one that
  // survives.
  EXPECT_NEAR(boost::geometry::area(second->m_Polygon), 4 + 4 - 1, 1e-9);

  auto* third = new CTndConvexHull({shared23, pts.Add(2.5, 2.5), pts.Add(4, 2.5), pts.Add(4, 4), pts.Add(2.5, 4)});
  EXPECT_TRUE(second->IsAbsorbed());
  EXPECT_EQ(second->AbsorbingHull(), third);
  // The first hull now leads straight to the third, so an old pointer to it still finds the
  // surviving hull.
  EXPECT_EQ(first->AbsorbingHull(), third);
  EXPECT_EQ(third->m_Absorbed.size(), 2u);
  EXPECT_NEAR(boost::geometry::area(third->m_Polygon), 7 + 2.25 - 0.25, 1e-9);
}

// The squares touch at (2, 2) alone and have no area in common, so a shared tag by itself does not
// merge them.
TEST_F(Hulls, RingsSharingOnlyAPointStayApart) {
  Points pts;
  const HullPointValue shared = pts.Add(2, 2);
  auto* first = new CTndConvexHull({pts.Add(0, 0), pts.Add(2, 0), shared, pts.Add(0, 2)});
  auto* second = new CTndConvexHull({shared, pts.Add(4, 2), pts.Add(4, 4), pts.Add(2, 4)});
  EXPECT_FALSE(first->IsAbsorbed());
  EXPECT_FALSE(second->IsAbsorbed());
  EXPECT_NEAR(boost::geometry::area(second->m_Polygon), 4, 1e-12);
}

TEST_F(Hulls, SmallHolesGoAndLargeOnesStay) {
  Points pts;
  auto* hull = new CTndConvexHull({pts.Add(0, 0), pts.Add(10, 0), pts.Add(10, 10), pts.Add(0, 10)});
  auto hole = [](double x, double y, double r) {
    // Corners run clockwise, against the outer ring's counter-clockwise order, and the first is
    // repeated to close the ring.
    HullRing ring{P(x - r, y - r), P(x - r, y + r), P(x + r, y + r), P(x + r, y - r), P(x - r, y - r)};
    return ring;
  };
  hull->m_Polygon.inners().push_back(hole(2, 2, 0.05));  // corners 0.07 from the centre
  hull->m_Polygon.inners().push_back(hole(6, 6, 1.0));
  hull->RemoveSmallHoles(0.1 + m_ElementalFuzz);
  ASSERT_EQ(hull->m_Polygon.inners().size(), 1u);
  // (5, 5) is the first corner of the hole around (6, 6), so the larger one survived; its corners
  // lie 1.41 from the centre.
  EXPECT_EQ(hull->m_Polygon.inners().front().front(), P(5, 5));
}

TEST_F(Hulls, ElementCrossingOneEdgeTwiceAddsTwoVerticesInOrder) {
  Points pts;
  auto* hull = new CTndConvexHull({pts.Add(0, 0), pts.Add(4, 0), pts.Add(4, 4), pts.Add(0, 4)});
  auto arc = Arc(P(2, -1), 1.5, 0, enginetest::kPi);  // crosses y = 0 at x = 2 -+ sqrt(1.25)
  ParamList params;
  EXPECT_EQ(hull->CutByElement(*arc, params), StatusOk);
  EXPECT_EQ(params.size(), 2u);
  const auto& ring = hull->m_Polygon.outer();
  ASSERT_EQ(ring.size(), 7u);
  const double h = std::sqrt(1.25);
  // The edge runs from (0, 0) to (4, 0), while the arc passes from right to left. The new vertices
  // must follow the edge, about 0.88 then 3.12, not the order of the arc's parameters.
  EXPECT_EQ(ring[2], P(0, 0));
  EXPECT_NEAR(ring[3].x, 2 - h, 1e-9);
  EXPECT_NEAR(ring[4].x, 2 + h, 1e-9);
  EXPECT_EQ(ring[5], P(4, 0));
  for (double t : params) EXPECT_NEAR(arc->m_Curve->evalPoint(t).y, 0, 1e-9);
}

TEST_F(Hulls, OpenRingLeavesOutItsLongestEdge) {
  Points pts;
  auto* hull = new CTndConvexHull({pts.Add(0, 0), pts.Add(3, 0), pts.Add(3, 1), pts.Add(0, 2)});
  ElementList all, open;
  hull->ToElements(all);
  hull->ToOpenElements(open);
  ASSERT_EQ(all.size(), 4u);
  ASSERT_EQ(open.size(), 3u);
  double total = 0, kept = 0;
  for (const CTndElement* e : all) total += e->m_Length;
  for (const CTndElement* e : open) kept += e->m_Length;
  // The sides measure 3, 1, about 3.16 and 2, so the missing length identifies the slanted one.
  EXPECT_NEAR(total - kept, std::hypot(3, 1), 1e-12);  // the slanted side (0, 2)-(3, 1)

  // With a hole the ring is given whole.
  hull->m_Polygon.inners().push_back(HullRing{P(1, 0.5), P(1, 1), P(2, 1), P(2, 0.5), P(1, 0.5)});
  ElementList holed;
  hull->ToOpenElements(holed);
  // Four outer edges and four around the hole, with none left out.
  EXPECT_EQ(holed.size(), 8u);
}

}  // namespace
