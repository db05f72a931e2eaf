// Whole runs on outlines whose corners are left open by less than the
// tolerance: the ends at a corner are joined once, so each outline gives its
// own face and nothing else (no face of the joint's own at the corner).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/db/line.h"
#include "run_fixture.h"
#include "support/generated_drawings.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double M = 0.05;  // the run's tolerance (custom)

struct Corner {
  double gap;    // the opening at the corner, as a share of M
  double split;  // how much of it the edge arriving there leaves (the rest the leaving edge)
};

// A regular k-gon about (cx, cy), circumradius r, turned by a; corner j is
// opened as corners[j % corners.size()] says. The area is the k-gon's.
std::vector<AcDbEntity*> OpenPolygon(double cx, double cy, double r, int k, double a,
                                     const std::vector<Corner>& corners) {
  std::vector<AcGePoint3d> c;
  for (int j = 0; j < k; ++j) c.emplace_back(cx + r * std::cos(a + 2 * Pi * j / k), cy + r * std::sin(a + 2 * Pi * j / k), 0);
  std::vector<AcDbEntity*> lines;
  for (int j = 0; j < k; ++j) {
    const AcGePoint3d &p = c[j], &q = c[(j + 1) % k];
    const AcGeVector3d u = (q - p).normal();
    const Corner& atStart = corners[j % corners.size()];
    const Corner& atEnd = corners[(j + 1) % k % corners.size()];
    const double startGap = atStart.gap * M * (1 - atStart.split), endGap = atEnd.gap * M * atEnd.split;
    lines.push_back(new AcDbLine(p + u * startGap, q - u * endGap));
  }
  return lines;
}

double PolygonArea(double r, int k) { return 0.5 * k * r * r * std::sin(2 * Pi / k); }

class CornerGapsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    m_settings.m_tolerance_mode = ToleranceModeCustomValue;
    m_settings.m_custom_tol_value = M;
  }

  // Runs the drawing and checks one face per outline with the outline's area.
  void ExpectFaces(const std::vector<AcDbObjectId>& ids, std::vector<double> areas, double tol) {
    const RunOutcome outcome = Run(ids);
    EXPECT_EQ(outcome.status, StatusOk);
    std::vector<double> found = PolylineAreas(outcome.created);
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(found.size(), areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(found[i], areas[i], tol) << i;
    EXPECT_TRUE(Boxes().empty());
  }
};

// An open triangle (its sharp corners put the arriving edge's end within the
// tolerance of the leaving edge, which is split there) and an open square.
TEST_F(CornerGapsTest, OpenTriangleAndSquareGiveOneFaceEach) {
  const struct {
    const char* name;
    Corner corner;
  } cases[] = {
      {"a tenth of the tolerance, at the arriving end", {0.1, 1.0}},
      {"a tenth of the tolerance, at the leaving end", {0.1, 0.0}},
      {"just under the tolerance", {0.95, 1.0}},
      {"just under the tolerance, shared by both ends", {0.95, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AcDbEntity*> shapes = OpenPolygon(0, 0, 6, 3, 0.3, {c.corner});
    const std::vector<AcDbEntity*> square = OpenPolygon(20, 0, 5, 4, 0.2, {c.corner});
    shapes.insert(shapes.end(), square.begin(), square.end());
    ExpectFaces(generated::AppendAll(m_db, shapes), {PolygonArea(6, 3), PolygonArea(5, 4)}, 3 * M * M);
  }
}

// Random polygons of 3 to 8 sides, every corner opened by its own gap below
// the tolerance and shared between the two ends at random.
TEST_F(CornerGapsTest, RandomOpenPolygonsGiveOneFaceEach) {
  std::mt19937 rng(8150);
  std::uniform_real_distribution<double> gap(0.05, 0.95), split(0.0, 1.0), turn(0.0, 2 * Pi), radius(2.0, 8.0);
  std::uniform_int_distribution<int> sides(3, 8);
  std::vector<AcDbEntity*> shapes;
  std::vector<double> areas;
  for (int i = 0; i < 40; ++i) {
    const int k = sides(rng);
    const double r = radius(rng), a = turn(rng);
    std::vector<Corner> corners;
    for (int j = 0; j < k; ++j) {
      const double s = split(rng);
      corners.push_back({gap(rng), s < 0.2 ? 0.0 : s > 0.8 ? 1.0 : s});
    }
    const std::vector<AcDbEntity*> lines = OpenPolygon(20.0 * (i % 8), 20.0 * (i / 8), r, k, a, corners);
    shapes.insert(shapes.end(), lines.begin(), lines.end());
    areas.push_back(PolygonArea(r, k));
  }
  ExpectFaces(generated::AppendAll(m_db, shapes), areas, 8 * M * M);
}

// Closed outlines whose corners come within the tolerance of each other:
// the corners are joined, and every outline keeps its face.
TEST_F(CornerGapsTest, CornersOfClosedOutlinesNearlyMeeting) {
  {
    SCOPED_TRACE("two triangles tip to tip, half the tolerance apart");
    std::vector<AcDbEntity*> shapes = OpenPolygon(-6, 0, 6, 3, 0, {{0, 0}});
    const std::vector<AcDbEntity*> other = OpenPolygon(6 + 0.5 * M, 0, 6, 3, Pi, {{0, 0}});
    shapes.insert(shapes.end(), other.begin(), other.end());
    ExpectFaces(generated::AppendAll(m_db, shapes), {PolygonArea(6, 3), PolygonArea(6, 3)}, 1e-6);
  }
  {
    // Three closed triangles whose tips lie about a point, each 0.3 M from
    // it: three loose meeting points within the tolerance, joined by a ring.
    SCOPED_TRACE("three triangles tip to tip to tip");
    std::vector<AcDbEntity*> shapes;
    for (int i = 0; i < 3; ++i) {
      const double a = 2 * Pi * i / 3;
      const AcGePoint3d tip(0.3 * M * std::cos(a + Pi / 6), 0.3 * M * std::sin(a + Pi / 6), 0);
      const AcGePoint3d p = tip + 10 * AcGeVector3d(std::cos(a), std::sin(a), 0);
      const AcGePoint3d q = tip + 10 * AcGeVector3d(std::cos(a + Pi / 3), std::sin(a + Pi / 3), 0);
      for (auto* line : {new AcDbLine(tip, p), new AcDbLine(p, q), new AcDbLine(q, tip)}) shapes.push_back(line);
    }
    // Every tip joins two lines, as where three lines nearly meet in one
    // point and the ring stands for the small face between them: the ring
    // stays whole and gives its face too.
    const RunOutcome outcome = Run(generated::AppendAll(m_db, shapes));
    const std::vector<double> areas = PolylineAreas(outcome.created);
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_LT(areas[0], M * M);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(areas[i], 25 * std::sqrt(3.0), 1e-6);
  }
}

}  // namespace
