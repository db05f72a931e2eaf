#include "engine/point_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/status.h"
#include "engine/tolerance.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/terminal.h"
#include "platform/win/thread_id.h"
#include "support/sanitized_heap.h"

// Allocation failures on demand: the allocation numbered g_FailAt (counting
// from 0 on this thread once armed) throws. Unarmed, it is the plain heap
// (the library's operator delete gives the block back to it).
// The sanitizer's allocator keeps its own account of what new gave, so the
// heap is left to it there.
namespace {
thread_local long g_FailAt = -1;
}  // namespace

#if !ORVELLE_SANITIZED_HEAP
void* operator new(std::size_t n) {
  if (g_FailAt >= 0 && g_FailAt-- == 0) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
#endif

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PointGridTest : ::testing::Test {
  void SetUp() override {
    win::SetTerminalSink([](std::string_view) {});
    win::TakeMessageBoxes();
    win::TakeTraces();
    savedMargin = m_GridMargin;
    m_GridMargin = 0.5;
  }
  void TearDown() override {
    m_GridMargin = savedMargin;
    win::SetTerminalSink(nullptr);
  }
  static std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const auto& b : win::TakeMessageBoxes()) texts.push_back(b.text);
    return texts;
  }
  double savedMargin = 0.0;
};

GridPointArray Points(std::initializer_list<std::pair<double, double>> xy) {
  GridPointArray a;
  for (auto [x, y] : xy) a.push_back(GridPoint{x, y, {}});
  return a;
}

std::vector<std::size_t> Indexes(const GridPointArray& points, const GridQueryResult& result) {
  std::vector<std::size_t> out;
  for (const GridPoint* p : result) out.push_back(static_cast<std::size_t>(p - points.data()));
  return out;
}

// The answer a near query must give: every record within r, by distanceTo, in array order.
std::vector<std::size_t> BruteForce(const GridPointArray& points, const AcGePoint2d& q, double r) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (AcGePoint2d(points[i].x, points[i].y).distanceTo(q) <= r) out.push_back(i);
  }
  return out;
}

TEST_F(PointGridTest, CellsPerSideIsTheFloorOfTheRootOfTheCount) {
  const std::uint64_t expected[] = {1, 1, 1, 2, 2, 2, 2, 2, 3};
  for (std::size_t n = 1; n <= 9; ++n) {
    GridPointArray points;
    for (std::size_t i = 0; i < n; ++i) points.push_back(GridPoint{double(i), double(i % 3), {}});
    PointGrid grid(points);
    EXPECT_EQ(grid.CellsPerSide(), expected[n - 1]) << n << " points";
    EXPECT_EQ(grid.CellCount(), expected[n - 1] * expected[n - 1]);
    std::size_t filed = 0;
    for (std::uint64_t c = 0; c < grid.CellCount(); ++c) filed += grid.CellRecords(c).size();
    EXPECT_EQ(filed, n);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PointGridTest, OneRecordFindsItself) {
  GridPointArray points = Points({{3, 4}});
  PointGrid grid(points);
  grid.setQueryPoints(points);
  GridQueryResult result;
  ASSERT_EQ(grid.QueryNear(std::size_t{0}, 0.0, result), 1u);
  EXPECT_EQ(result.front(), &points[0]);
}

TEST_F(PointGridTest, TranslationIsFiledForTheThreadAndUndone) {
  GridPointArray points = Points({{10.25, -3.5}, {12.0, 7.75}, {11.0, 0.1}});
  const GridPointArray original = points;
  PointGrid grid(points);
  EXPECT_EQ(grid.Origin(), AcGePoint2d(10.25 - 0.5, -3.5 - 0.5));
  EXPECT_EQ(CurrentGridOrigin(), grid.Origin());
  EXPECT_DOUBLE_EQ(grid.Width(), 1.75 + 1.0);
  EXPECT_DOUBLE_EQ(grid.Height(), 11.25 + 1.0);
  EXPECT_DOUBLE_EQ(points[0].x, 0.5);
  EXPECT_DOUBLE_EQ(points[0].y, 0.5);
  RestoreGridPoints(points);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, original[i].x, 1e-12);
    EXPECT_NEAR(points[i].y, original[i].y, 1e-12);
  }

  // A second grid on this thread overwrites the origin; another thread's entry stays its own.
  GridPointArray second = Points({{100, 200}});
  PointGrid later(second);
  EXPECT_EQ(CurrentGridOrigin(), AcGePoint2d(99.5, 199.5));
  AcGePoint2d other;
  std::thread([&] {
    EXPECT_EQ(CurrentGridOrigin(), AcGePoint2d(0, 0));
    GridPointArray p = Points({{-7, -7}});
    PointGrid g(p);
    other = CurrentGridOrigin();
  }).join();
  EXPECT_EQ(other, AcGePoint2d(-7.5, -7.5));
  EXPECT_EQ(CurrentGridOrigin(), AcGePoint2d(99.5, 199.5));
}

TEST_F(PointGridTest, RingVisitsEachInGridCellOnceInItsOrder) {
  // 25 points, one per cell of a 5 x 5 grid: the record of cell (col, row) is at index 5 col + row.
  GridPointArray points;
  for (int col = 0; col < 5; ++col)
    for (int row = 0; row < 5; ++row) points.push_back(GridPoint{col + 0.5, row + 0.5, {}});
  m_GridMargin = 0.5;
  PointGrid grid(points);
  ASSERT_EQ(grid.CellsPerSide(), 5u);
  for (std::uint64_t c = 0; c < 25; ++c) ASSERT_EQ(grid.CellRecords(c).front(), &points[c]);
  GridPointArray query = Points({{2.5, 2.5}});  // cell (2, 2) in grid coordinates
  grid.setQueryPoints(query);
  auto cell = [](int col, int row) { return std::size_t(5 * col + row); };

  struct Case {
    std::uint64_t d;
    std::uint64_t centre;
    std::vector<std::size_t> order;
  };
  const Case cases[] = {
      {0, cell(2, 2), {cell(2, 2)}},
      {1, cell(2, 2),
       {cell(1, 1), cell(1, 3), cell(2, 1), cell(2, 3), cell(3, 1), cell(3, 3), cell(1, 2), cell(3, 2)}},
      // A corner cell: only the three in-grid neighbours.
      {1, cell(0, 0), {cell(0, 1), cell(1, 1), cell(1, 0)}},
      {2, cell(4, 4), {cell(2, 2), cell(3, 2), cell(4, 2), cell(2, 3), cell(2, 4)}},
  };
  for (const Case& c : cases) {
    GridQueryResult result;
    EXPECT_EQ(grid.QueryRing(c.d, c.centre, 0, result, 100.0), StatusOk);
    EXPECT_EQ(Indexes(points, result), c.order) << "d " << c.d << " centre " << c.centre;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PointGridTest, NearQueryMatchesTheDistanceExactlyAndListsEachRecordOnce) {
  // Four points in a 2 x 2 grid, and one at exactly r from the first.
  GridPointArray points = Points({{0, 0}, {3, 4}, {0, 1}, {10, 10}, {1, 0}});
  PointGrid grid(points);
  ASSERT_EQ(grid.CellsPerSide(), 2u);
  grid.setQueryPoints(points);
  GridQueryResult result;
  EXPECT_EQ(grid.QueryNear(std::size_t{0}, 5.0, result), 4u);
  EXPECT_EQ(Indexes(points, result), (std::vector<std::size_t>{0, 1, 2, 4}));
  EXPECT_EQ(grid.QueryNear(std::size_t{0}, std::nextafter(5.0, 0.0), result), 3u);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PointGridTest, NearQueryReachesBeyondOneRingOfCells) {
  // Cells here are 0.1 wide; a radius of 1 spans ten of them.
  GridPointArray points;
  for (int i = 0; i < 100; ++i) points.push_back(GridPoint{0.1 * (i % 10), 0.1 * (i / 10), {}});
  m_GridMargin = 0.05;
  PointGrid grid(points);
  ASSERT_EQ(grid.CellsPerSide(), 10u);
  grid.setQueryPoints(points);
  GridQueryResult result;
  grid.QueryNear(std::size_t{0}, 1.0, result);
  EXPECT_EQ(Indexes(points, result), BruteForce(points, AcGePoint2d(points[0].x, points[0].y), 1.0));
  EXPECT_GT(result.size(), 50u);
}

TEST_F(PointGridTest, FarOutlierDoesNotLoseNeighbours) {
  // One record a million units to the right makes the cell tables' rows very
  // short and their columns very wide; the near query still finds everything.
  GridPointArray points;
  for (int i = 0; i < 50; ++i) points.push_back(GridPoint{0.0, 0.3 * i, {}});
  points.push_back(GridPoint{1e6, 0.0, {}});
  PointGrid grid(points);
  grid.setQueryPoints(points);
  GridQueryResult result;
  for (std::size_t q = 0; q < 50; ++q) {
    grid.QueryNear(q, 0.7, result);
    const std::size_t expected = (q == 0 || q == 49) ? 3 : (q == 1 || q == 48) ? 4 : 5;
    EXPECT_EQ(result.size(), expected) << q;
  }
}

TEST_F(PointGridTest, NearQueriesAgreeWithBruteForceOnRandomSpreads) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 40; ++round) {
    const std::size_t n = 1 + rng() % 400;
    const double spread = std::pow(10.0, -3.0 + 6.0 * unit(rng));
    GridPointArray points;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = spread * unit(rng), y = spread * (round % 3 == 0 ? 1e-3 : 1.0) * unit(rng);
      points.push_back(GridPoint{x, y, {}});
      if (unit(rng) < 0.1) points.push_back(GridPoint{x, y, {}});  // coincident records
    }
    if (round % 4 == 1) points.push_back(GridPoint{spread * 1e7, -spread * 1e5, {}});
    m_GridMargin = spread * 1e-3 * unit(rng);
    PointGrid grid(points);
    grid.setQueryPoints(points);
    const double r = spread * std::pow(10.0, -3.0 + 3.0 * unit(rng));
    GridQueryResult result;
    for (std::size_t q = 0; q < points.size(); ++q) {
      grid.QueryNear(q, r, result);
      ASSERT_EQ(Indexes(points, result), BruteForce(points, AcGePoint2d(points[q].x, points[q].y), r))
          << "round " << round << " query " << q;
    }
    // Points that are not records, and a second radius on the same grid.
    for (int k = 0; k < 50; ++k) {
      const AcGePoint2d q(spread * (1.2 * unit(rng) - 0.1), spread * (1.2 * unit(rng) - 0.1));
      grid.QueryNear(q, 2 * r, result);
      ASSERT_EQ(Indexes(points, result), BruteForce(points, q, 2 * r)) << "round " << round;
    }
  }
  Boxes();
}

TEST_F(PointGridTest, IndexLeftHalfFiledByAFailedAllocationIsNotUsedAgain) {
  if (ORVELLE_SANITIZED_HEAP) GTEST_SKIP() << "allocation failures are injected through the plain heap";
  std::mt19937_64 rng(20270103);
  std::uniform_real_distribution<double> unit(0.0, 100.0);
  GridPointArray points;
  for (int i = 0; i < 3000; ++i) points.push_back(GridPoint{unit(rng), unit(rng), {}});
  const double r = 2.0;
  const AcGePoint2d q(50.0, 50.0);
  // The answer of a grid whose filing did not fail (the other tests hold
  // that one to testing every record).
  GridPointArray plain = points;
  PointGrid reference(plain);
  GridQueryResult result;
  reference.QueryNear(q, r, result);
  const std::vector<std::size_t> expected = Indexes(plain, result);
  ASSERT_FALSE(expected.empty());
  // Each allocation the filing makes fails in turn; the query after a failed
  // one must still find every record.
  bool filedWithoutFailure = false;
  for (long failAt = 0; failAt < 64 && !filedWithoutFailure; ++failAt) {
    GridPointArray copy = points;
    PointGrid grid(copy);
    g_FailAt = failAt;
    grid.QueryNear(q, r, result);
    filedWithoutFailure = g_FailAt >= 0;  // the failure was never reached
    g_FailAt = -1;
    grid.QueryNear(q, r, result);
    ASSERT_EQ(Indexes(copy, result), expected) << "allocation " << failAt << " failed";
  }
  EXPECT_TRUE(filedWithoutFailure) << "the filing makes more allocations than the test tries";
  Boxes();
}

TEST_F(PointGridTest, RecordQueriesAgreeWithBruteForce) {
  // Spreads of every density against the radius, clusters of coincident
  // records, a far outlier, and lattices whose spacing is a fraction of the
  // radius at coordinates where the radius is a few hundred units in the last
  // place, so that many records sit at rounding distance from a cell's edge.
  std::mt19937_64 rng(7340033);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 60; ++round) {
    GridPointArray points;
    double r = 0.0;
    const std::size_t n = 1 + rng() % 300;
    if (round % 3 == 2) {
      const double base = std::pow(10.0, 1.0 + 4.0 * unit(rng));
      r = base * std::pow(2.0, -40.0 + 4.0 * unit(rng));
      const double step = r * (0.2 + 0.5 * unit(rng));
      for (std::size_t i = 0; i < n; ++i)
        points.push_back(GridPoint{base + step * double(i % 17), base + step * double(i / 17), {}});
    } else {
      const double spread = std::pow(10.0, -2.0 + 5.0 * unit(rng));
      for (std::size_t i = 0; i < n; ++i) {
        const double x = spread * unit(rng), y = spread * unit(rng);
        const int copies = unit(rng) < 0.2 ? 4 : 1;
        for (int c = 0; c < copies; ++c) points.push_back(GridPoint{x, y, {}});
      }
      if (round % 5 == 1) points.push_back(GridPoint{spread * 1e8, spread, {}});
      r = round % 7 == 3 ? 0.0 : spread * std::pow(10.0, -4.0 + 3.5 * unit(rng));
    }
    m_GridMargin = r * unit(rng);
    PointGrid grid(points);
    grid.setQueryPoints(points);
    std::vector<std::size_t> found;
    GridQueryResult result;
    for (double radius : {r, 3.0 * r}) {  // a second radius remakes the index
      for (std::size_t q = 0; q < points.size(); ++q) {
        const AcGePoint2d at(points[q].x, points[q].y);
        const auto expected = BruteForce(points, at, radius);
        ASSERT_EQ(grid.QueryNearRecord(q, radius, found), expected.size()) << "round " << round << " query " << q;
        ASSERT_EQ(found, expected) << "round " << round << " query " << q;
        grid.QueryNear(q, radius, result);
        ASSERT_EQ(Indexes(points, result), expected) << "round " << round << " query " << q;
      }
    }
    // Query points far beyond every record.
    const AcGePoint2d far(points[0].x * 1e9 + 1e9, -points[0].y * 1e9);
    grid.QueryNear(far, r, result);
    EXPECT_EQ(Indexes(points, result), BruteForce(points, far, r)) << "round " << round;
  }
  Boxes();
}

// Arrays large enough for the index to size its cell table from the first
// eighth of the records and to grow it later, with runs of records in one
// cell (as the ends that pieces share), cells that records far apart in the
// array share, and mostly distinct cells.
TEST_F(PointGridTest, LargeArraysWithSharedCellsAgreeWithBruteForce) {
  std::mt19937_64 rng(977);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const double shared : {0.0, 0.5, 0.9}) {
    SCOPED_TRACE(shared);
    GridPointArray points;
    while (points.size() < 6000) {
      const double x = 100.0 * unit(rng), y = 100.0 * unit(rng);
      const double u = unit(rng);
      if (u < shared / 2 || points.empty()) {
        points.push_back(GridPoint{x, y, {}});
        points.push_back(GridPoint{x, y, {}});  // the next record, in the same place
      } else if (u < shared) {
        const GridPoint& earlier = points[static_cast<std::size_t>(unit(rng) * double(points.size()))];
        points.push_back(GridPoint{earlier.x + 1e-4, earlier.y, {}});  // an earlier record's cell
      } else {
        points.push_back(GridPoint{x, y, {}});
      }
    }
    m_GridMargin = 0.01;
    PointGrid grid(points);
    std::vector<std::size_t> found;
    const double r = 2e-3;
    for (std::size_t q = 0; q < points.size(); ++q) {
      const auto expected = BruteForce(points, AcGePoint2d(points[q].x, points[q].y), r);
      grid.QueryNearRecord(q, r, found);
      ASSERT_EQ(found, expected) << "query " << q;
    }
  }
  Boxes();
}

TEST_F(PointGridTest, RecordQueriesReportWhatNearQueriesReport) {
  GridPointArray points = Points({{0, 0}, {1, 1}, {kNaN, 0.5}, {1, 1.5}});
  PointGrid grid(points);
  win::TakeTraces();
  std::vector<std::size_t> found;
  EXPECT_EQ(grid.QueryNearRecord(1, 0.5, found), 2u);
  EXPECT_EQ(found, (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(grid.QueryNearRecord(0, kInf, found), 3u);  // the NaN record is never within reach
  EXPECT_EQ(found, (std::vector<std::size_t>{0, 1, 3}));
  EXPECT_TRUE(Boxes().empty());

  // A record that is not finite finds nothing and says so; so does a negative radius.
  EXPECT_EQ(grid.QueryNearRecord(2, 1.0, found), 0u);
  EXPECT_EQ(grid.QueryNearRecord(1, -1.0, found), 0u);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) EXPECT_EQ(box.rfind(L"ERROR: querying out in rings found no points at all.", 0), 0u);
  EXPECT_EQ(grid.QueryNearRecord(4, 1.0, found), 0u);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Error #PO05"});
}

TEST_F(PointGridTest, NonFiniteRecordsAreTracedAndLandInTheLastCell) {
  GridPointArray points = Points({{0, 0}, {1, 1}, {kNaN, 0.5}, {0.5, kInf}, {2, 2}});
  PointGrid grid(points);
  EXPECT_EQ(win::TakeTraces(), L"\nQNAN_1!\nQNAN!_2\nQNAN_1!\nQNAN!_2");
  ASSERT_EQ(grid.CellsPerSide(), 2u);
  EXPECT_EQ(grid.CellIndex(AcGePoint2d(kNaN, 0.0)), 2u);  // last column, first row
  EXPECT_EQ(grid.CellIndex(AcGePoint2d(0.0, kInf)), 1u);  // first column, last row
  EXPECT_EQ(grid.CellIndex(AcGePoint2d(-1.0, -1.0)), 3u);
  // The finite records kept their places: the origin comes from them alone.
  EXPECT_EQ(grid.Origin(), AcGePoint2d(-0.5, -0.5));
  grid.setQueryPoints(points);
  GridQueryResult result;
  EXPECT_EQ(grid.QueryNear(std::size_t{1}, 1.5, result), 3u);
  EXPECT_TRUE(Boxes().empty());
  // A query at a non-finite record finds nothing and says so.
  EXPECT_EQ(grid.QueryNear(std::size_t{2}, 1.0, result), 0u);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(L"ERROR: querying out in rings found no points at all. Point: (", 0), 0u);
}

TEST_F(PointGridTest, QueryAllKeepsTheLastQueryPointsMatches) {
  GridPointArray points = Points({{0, 0}, {0.1, 0}, {5, 5}, {5.1, 5}, {5.2, 5}});
  PointGrid grid(points);
  GridPointArray query = {points[0], points[3]};
  grid.setQueryPoints(query);
  GridQueryResult result;
  EXPECT_EQ(grid.QueryAll(result, 0.15), StatusOk);
  EXPECT_EQ(Indexes(points, result), (std::vector<std::size_t>{2, 3, 4}));
}

TEST_F(PointGridTest, EmptyArrayAndBadQueriesAreReportedNotFatal) {
  GridPointArray empty;
  PointGrid grid(empty);
  EXPECT_EQ(grid.CellCount(), 0u);
  EXPECT_EQ(grid.Build(), StatusMissing);
  EXPECT_EQ(grid.Origin(), AcGePoint2d(0, 0));
  GridQueryResult result;
  grid.setQueryPoints(empty);
  EXPECT_EQ(grid.QueryNear(std::size_t{0}, 1.0, result), 0u);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Error #PO05"});

  GridPointArray points = Points({{0, 0}, {1, 1}});
  PointGrid two(points);
  two.setQueryPoints(points);
  EXPECT_EQ(two.QueryCell(7, 0, 1.0, result), 0u);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Error #PO04"});
  EXPECT_EQ(two.QueryNear(std::size_t{0}, -1.0, result), 0u);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(two.QueryNear(std::size_t{0}, kInf, result), 2u);
}

}  // namespace

// Counts its live instances, so a payload that leaks or destroys twice shows.
template <std::size_t Words>
struct Counted {
  static inline int live = 0;
  std::size_t value[Words] = {};
  explicit Counted(std::size_t v) {
    value[0] = v;
    ++live;
  }
  Counted(const Counted& o) : Counted(o.value[0]) {}
  Counted(Counted&& o) noexcept : Counted(o.value[0]) {}
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
};
using SmallValue = Counted<2>;  // held in the record
using LargeValue = Counted<5>;  // held on the heap

TEST(GridPayload, KeepsValuesThroughCopiesMovesAndRegrowth) {
  {
    GridPointArray records;
    for (std::size_t i = 0; i < 200; ++i) {  // regrowth moves every payload many times
      if (i % 3 == 0) records.push_back(GridPoint{double(i), 0.0, SmallValue(i)});
      else if (i % 3 == 1) records.push_back(GridPoint{double(i), 0.0, LargeValue(i)});
      else records.push_back(GridPoint{double(i), 0.0, {}});
    }
    GridPointArray copy = records;
    copy[0].payload = records[1].payload;       // a small one becomes a large one
    copy[1].payload = std::move(copy[3].payload);
    copy[4].payload.reset();
    records = copy;                             // assignment over live payloads
    for (std::size_t i = 5; i < records.size(); ++i) {
      const GridPayload& p = records[i].payload;
      switch (i % 3) {
        case 0:
          ASSERT_NE(p.get<SmallValue>(), nullptr) << i;
          EXPECT_EQ(p.get<SmallValue>()->value[0], i);
          EXPECT_EQ(p.get<LargeValue>(), nullptr);
          break;
        case 1:
          EXPECT_EQ(p.as<LargeValue>().value[0], i);
          EXPECT_THROW((void)p.as<SmallValue>(), std::bad_cast);
          break;
        default:
          EXPECT_TRUE(p.empty());
      }
    }
    EXPECT_EQ(records[0].payload.as<LargeValue>().value[0], 1u);
    EXPECT_EQ(records[1].payload.as<SmallValue>().value[0], 3u);
    EXPECT_TRUE(records[3].payload.empty());  // moved from
    EXPECT_TRUE(records[4].payload.empty());
    // Both arrays hold the same 134 values less the one moved from and the one reset.
    EXPECT_EQ(SmallValue::live + LargeValue::live, 2 * (67 + 67 - 2));
  }
  EXPECT_EQ(SmallValue::live, 0);
  EXPECT_EQ(LargeValue::live, 0);
}
