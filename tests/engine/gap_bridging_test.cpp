/*
 * Builds small hulls from literal points, hands them to BridgeShapeGaps with a list of elements,
 * and checks the bridges, the cut parameters and the elements that remain. The fixture fixes the
 * tolerances and clears the thread's hulls around each test, so no test starts with the hulls of
 * another. The last two tests also call ShapesTouch and the direction ordering directly.
 */
#include <gtest/gtest.h>

#include "cleanup_fixtures.h"
#include "engine/gap_bridging.h"
#include "engine/hull.h"
#include "engine/status.h"

using namespace cleanuptest;

namespace {

class Bridging : public ::testing::Test {
 protected:
  void SetUp() override {
    // This makes m_MainFuzz 0.1. The literal gaps below (0.04, 0.05, 0.09) count as bridgeable
    // only against that value.
    SetTolerances(0.1);
    ClearThreadHulls();
  }
  void TearDown() override { ClearThreadHulls(); }

  // A hull made from its own points.
  CTndConvexHull* Shape(std::initializer_list<AcGePoint2d> points) {
    HullCluster cluster;
    for (const AcGePoint2d& p : points) {
      m_Tags.emplace_back();
      cluster.emplace_back(p, &m_Tags.back());
    }
    return new CTndConvexHull(cluster);
  }
  // A triangle whose vertex tip points along dx (+1 or -1).
  CTndConvexHull* Wedge(double x, double dx) { return Shape({P(x, 0), P(x + dx * 0.05, 0.03), P(x + dx * 0.05, -0.03)}); }

  // A deque, because the clusters keep the address of each tag: emplace_back leaves earlier
  // elements in place, where a vector could move them. The tags outlive TearDown, which clears the
  // hulls.
  std::deque<boost::any> m_Tags;
};

// The bridges with an end at the origin.
std::vector<const CTndElement*> FromOrigin(const ElementList& bridges) {
  std::vector<const CTndElement*> found;
  for (const CTndElement* b : bridges) {
    const auto ends = Ends(*b);
    // A bridge may run either way, so both of its ends are compared.
    if (ends.front() == P(0, 0) || ends.back() == P(0, 0)) found.push_back(b);
  }
  return found;
}

TEST_F(Bridging, NoShapesFailAndLeaveTheElements) {
  HullList shapes;
  ElementList elements, bridges;
  auto line = AddLine(elements, P(0, 0), P(1, 0));
  CutParameterMap cuts;
  EXPECT_EQ(BridgeShapeGaps(shapes, elements, bridges, cuts), StatusFailed);
  EXPECT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements.begin(), line);
  EXPECT_TRUE(bridges.empty());
}

TEST_F(Bridging, BridgeFormsBelowTheReachOnly) {
  const double M = m_MainFuzz, e = m_ElementalFuzz;
  struct Case {
    const char* name;
    double gap;
    std::size_t bridges;
  } cases[] = {{"gap M", M, 1}, {"gap M + e", M + e, 0}, {"gap 0.5 M", 0.5 * M, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tips face each other across the gap. At 0.5 M the next nearest vertices, a tip and a
    // base corner, are sqrt(0.1² + 0.03²) = 0.104 apart, beyond M, so one bridge is the most that
    // can form.
    HullList shapes{Wedge(0, -1), Wedge(c.gap, 1)};
    ElementList elements, bridges;
    CutParameterMap cuts;
    EXPECT_EQ(BridgeShapeGaps(shapes, elements, bridges, cuts), StatusOk);
    ASSERT_EQ(bridges.size(), c.bridges);
    if (c.bridges) {
      EXPECT_EQ(bridges.front()->m_Tag, BridgeTag);
      EXPECT_NEAR(bridges.front()->m_Length, c.gap, 1e-12);
    }
    ClearThreadHulls();
  }
}

TEST_F(Bridging, TouchingShapesGetNoBridge) {
  // At a point, and along an edge.
  HullList atPoint{Wedge(0, -1), Wedge(0, 1)};
  HullList alongEdge{Shape({P(0, 0), P(0.05, 0), P(0.05, 0.05), P(0, 0.05)}),
                     Shape({P(0.05, 0), P(0.1, 0), P(0.1, 0.05), P(0.05, 0.05)})};
  for (HullList* shapes : {&atPoint, &alongEdge}) {
    ElementList elements, bridges;
    CutParameterMap cuts;
    BridgeShapeGaps(*shapes, elements, bridges, cuts);
    EXPECT_TRUE(bridges.empty());
  }
}

TEST_F(Bridging, LineCrossingARingIsCutAndTheRingGainsTheCrossings) {
  CTndConvexHull* ring = Shape({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
  HullList shapes{ring};
  ElementList elements, bridges;
  auto line = AddLine(elements, P(-1, 0.5), P(2, 0.5));
  Add(elements, Circle(P(0.5, 0.5), 0.2));
  AddPoint(elements, P(9, 9));
  CutParameterMap cuts;
  EXPECT_EQ(BridgeShapeGaps(shapes, elements, bridges, cuts), StatusOk);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts.begin()->first, line);
  const auto& params = boost::any_cast<const ParamList&>(cuts.begin()->second);
  ASSERT_EQ(params.size(), 2u);
  // The sum holds whichever crossing is listed first.
  EXPECT_NEAR(params.front() + params.back(), 1.0, 1e-9);  // 1/3 and 2/3 along the line
  EXPECT_EQ(ring->m_Polygon.outer().size(), 7u);
  // Points and circles come back at the end.
  EXPECT_EQ(elements.back()->m_Type, CircleType);
}

TEST_F(Bridging, OfBridgesFromOnePointInOneDirectionTheShortestStays) {
  // Two wedges in line to the right of a wedge at the origin.
  HullList shapes{Wedge(0, -1), Wedge(0.04, 1), Wedge(0.09, 1)};
  ElementList elements, bridges;
  CutParameterMap cuts;
  BridgeShapeGaps(shapes, elements, bridges, cuts);
  const auto fromOrigin = FromOrigin(bridges);
  ASSERT_EQ(fromOrigin.size(), 1u);
  EXPECT_NEAR(fromOrigin.front()->m_Length, 0.04, 1e-12);
}

TEST_F(Bridging, BridgesInOppositeDirectionsBothStay) {
  // The middle shape is a chain of two points. Its upper end is 0.064 from either tip, but a
  // bridge from there does not touch the origin and is not counted.
  HullList shapes{Shape({P(0, 0), P(0, 0.05)}), Wedge(0.04, 1), Wedge(-0.04, -1)};
  ElementList elements, bridges;
  CutParameterMap cuts;
  BridgeShapeGaps(shapes, elements, bridges, cuts);
  EXPECT_EQ(FromOrigin(bridges).size(), 2u);
}

// A chain whose points all coincide is a point: on a ring's outline it
// touches the ring, off it it does not.
TEST_F(Bridging, ChainOfOneDistinctPointIsAPoint) {
  CTndConvexHull* ring = Shape({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
  CTndConvexHull* onOutline = Shape({P(1, 0.5), P(1, 0.5)});
  CTndConvexHull* apart = Shape({P(1.05, 0), P(1.05, 0)});
  EXPECT_TRUE(ShapesTouch(*ring, *onOutline));
  EXPECT_FALSE(ShapesTouch(*ring, *apart));
  EXPECT_FALSE(ShapesTouch(*onOutline, *apart));
  HullList shapes{ring, apart};
  ElementList elements, bridges;
  CutParameterMap cuts;
  BridgeShapeGaps(shapes, elements, bridges, cuts);
  // The repeated point yields one bridge, not two, and every other ring vertex is farther than M.
  ASSERT_EQ(bridges.size(), 1u);
  EXPECT_NEAR(bridges.front()->m_Length, 0.05, 1e-12);  // to the nearest ring vertex, (1, 0)
}

TEST_F(Bridging, DirectionsSortByAngleFromZero) {
  const DirectionAngleLess less;
  EXPECT_TRUE(less(AcGeVector2d(1, -1e-300), AcGeVector2d(1, 1e-3)));  // just below 2 pi counts as 0
  EXPECT_FALSE(less(AcGeVector2d(1, 0), AcGeVector2d(1, -1e-300)));
  EXPECT_TRUE(less(AcGeVector2d(0, 1), AcGeVector2d(-1, 0)));
  // The angles run from 0 to 2 pi: straight down is 3/2 pi and follows pi, where a signed angle of
  // -pi/2 would put it first.
  EXPECT_TRUE(less(AcGeVector2d(-1, 0), AcGeVector2d(0, -1)));
}

}  // namespace
