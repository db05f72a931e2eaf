#include "engine/point_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/status.h"
#include "engine/tolerance.h"
#include "host/messages.h"
#include "platform/win/debug_output.h"
#include "platform/win/thread_id.h"

CGridOriginMap GridOriginMap;

void CGridOriginMap::Set(DWORD thread, const AcGePoint2d& origin) {
  boost::mutex::scoped_lock lock(m_Mutex);
  m_Origins[thread] = origin;
}

std::optional<AcGePoint2d> CGridOriginMap::Find(DWORD thread) const {
  boost::mutex::scoped_lock lock(m_Mutex);
  const auto it = m_Origins.find(thread);
  if (it == m_Origins.end()) return std::nullopt;
  return it->second;
}

std::size_t CGridOriginMap::size() const {
  boost::mutex::scoped_lock lock(m_Mutex);
  return m_Origins.size();
}

void CGridOriginMap::clear() {
  boost::mutex::scoped_lock lock(m_Mutex);
  m_Origins.clear();
}

AcGePoint2d CurrentGridOrigin() { return GridOriginMap.Find(GetCurrentThreadId()).value_or(AcGePoint2d(0.0, 0.0)); }

int TranslatePoints(GridPointArray& points, const AcGePoint2d& offset) {
  for (GridPoint& p : points) {
    p.x -= offset.x;
    p.y -= offset.y;
  }
  return StatusOk;
}

int RestoreGridPoints(GridPointArray& points) {
  const AcGePoint2d origin = CurrentGridOrigin();
  return TranslatePoints(points, AcGePoint2d(-origin.x, -origin.y));
}

namespace {

void TraceNonFinite(const GridPointArray& points) {
  for (const GridPoint& p : points) {
    if (!std::isfinite(p.x)) OutputDebugStringA("\nQNAN_1!");
    if (!std::isfinite(p.y)) OutputDebugStringA("\nQNAN!_2");
  }
}

// Column or row of one coordinate: floor(a * v / extent); a negative or
// undefined value counts as beyond the far edge, and everything beyond it lands
// in the last column or row.
std::uint64_t CellCoordinate(std::uint64_t a, double v, double extent) {
  const double f = std::floor(static_cast<double>(a) * v / extent);
  if (!(f >= 0.0) || f >= static_cast<double>(a)) return a - 1;
  return static_cast<std::uint64_t>(f);
}

std::uint64_t FloorSqrt(std::uint64_t n) {
  auto a = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (a > 0 && a * a > n) --a;
  while ((a + 1) * (a + 1) <= n) ++a;
  return a;
}

// Cell coordinates of the radius index are clamped far outside any drawing so
// that the integer conversion is defined; clamping keeps the key monotonic.
constexpr double kKeyLimit = 0x1p62;

std::int64_t KeyCoordinate(double v, double cellSize) {
  const double f = std::floor(v / cellSize);
  return static_cast<std::int64_t>(std::clamp(f, -kKeyLimit, kKeyLimit));
}

bool IsFinitePoint(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::size_t PointGrid::CellTable::Slot(const CellKey& k) const {
  std::uint64_t h = static_cast<std::uint64_t>(k.col) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(k.row) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & m_Mask;
}

void PointGrid::CellTable::Reserve(std::size_t cells) {
  std::size_t capacity = 16;
  while (capacity < 2 * cells) capacity *= 2;
  m_Keys.assign(capacity, CellKey{0, 0});
  m_Values.assign(capacity, npos);
  m_Mask = capacity - 1;
}

std::size_t PointGrid::CellTable::FindOrAdd(const CellKey& key, std::size_t next, bool& added) {
  for (std::size_t i = Slot(key);; i = (i + 1) & m_Mask) {
    if (m_Values[i] == npos) {
      m_Keys[i] = key;
      m_Values[i] = next;
      added = true;
      return next;
    }
    if (m_Keys[i] == key) {
      added = false;
      return m_Values[i];
    }
  }
}

std::size_t PointGrid::CellTable::Find(const CellKey& key) const {
  if (m_Values.empty()) return npos;
  for (std::size_t i = Slot(key);; i = (i + 1) & m_Mask) {
    if (m_Values[i] == npos) return npos;
    if (m_Keys[i] == key) return m_Values[i];
  }
}

PointGrid::PointGrid(GridPointArray& points) : m_Points(points) {
  try {
    if (points.empty()) {
      GridOriginMap.Set(GetCurrentThreadId(), m_Origin);
      Build();
      return;
    }
    // The extremes of the finite coordinates only: one infinite record must not
    // carry the origin, and with it every other point, off to infinity.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (const GridPoint& p : points) {
      if (std::isfinite(p.x)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
      }
      if (std::isfinite(p.y)) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    }
    if (minX > maxX) minX = maxX = 0.0;
    if (minY > maxY) minY = maxY = 0.0;

    const double margin = m_GridMargin;
    m_Origin.set(minX - margin, minY - margin);
    GridOriginMap.Set(GetCurrentThreadId(), m_Origin);
    TraceNonFinite(points);
    TranslatePoints(points, m_Origin);
    m_Width = (maxX - m_Origin.x) + margin;
    m_Height = (maxY - m_Origin.y) + margin;
    TraceNonFinite(points);
    SizeCells();
  } catch (...) {
    ShowWarningBox(L"Error #PO01");
  }
}

PointGrid::~PointGrid() = default;

std::uint64_t PointGrid::CellIndex(const AcGePoint2d& p) const {
  if (m_CellsPerSide == 0) return 0;
  const std::uint64_t a = m_CellsPerSide;
  return a * CellCoordinate(a, p.x, m_Width) + CellCoordinate(a, p.y, m_Height);
}

int PointGrid::Build() {
  m_Radius.reset();
  const int status = SizeCells();
  FileCells();
  return status;
}

int PointGrid::SizeCells() {
  m_Sorted.clear();
  m_Filed = false;
  const std::uint64_t n = m_Points.size();
  if (n == 0) {
    m_CellsPerSide = 0;
    m_CellCount = 0;
    m_CellStarts.assign(1, 0);
    m_Filed = true;
    return StatusMissing;
  }
  m_CellsPerSide = FloorSqrt(n);
  m_CellCount = m_CellsPerSide * m_CellsPerSide;
  return StatusOk;
}

void PointGrid::FileCells() const {
  if (m_Filed) return;
  m_Filed = true;
  try {
    const std::uint64_t n = m_Points.size();
    // Counting sort of the records into the cells.
    std::vector<std::uint64_t> counts(m_CellCount, 0);
    std::vector<std::uint64_t> cellOf(n);
    for (std::uint64_t i = 0; i < n; ++i) {
      const std::uint64_t c = CellIndex(AcGePoint2d(m_Points[i].x, m_Points[i].y));
      cellOf[i] = c;
      if (c >= m_CellCount) {
        ShowWarningBox(L"Error: BIG!");
        continue;
      }
      ++counts[c];
    }
    m_CellStarts.assign(m_CellCount + 1, 0);
    for (std::uint64_t c = 0; c < m_CellCount; ++c) m_CellStarts[c + 1] = m_CellStarts[c] + counts[c];
    if (m_CellStarts[m_CellCount] != n) ShowWarningBox(L"Error #PO1");

    std::fill(counts.begin(), counts.end(), 0);
    m_Sorted.assign(m_CellStarts[m_CellCount], nullptr);
    for (std::uint64_t i = 0; i < n; ++i) {
      const std::uint64_t c = cellOf[i];
      if (c >= m_CellCount) continue;
      m_Sorted[m_CellStarts[c] + counts[c]] = &m_Points[i];
      ++counts[c];
    }
  } catch (...) {
    ShowWarningBox(L"Error #PO03");
  }
}

std::optional<AcGePoint2d> PointGrid::QueryPoint(std::size_t q) const {
  if (!m_QueryPoints || q >= m_QueryPoints->size()) return std::nullopt;
  return AcGePoint2d((*m_QueryPoints)[q].x, (*m_QueryPoints)[q].y);
}

std::size_t PointGrid::QueryCell(std::uint64_t c, std::size_t q, double r, GridQueryResult& result) const {
  result.clear();
  try {
    FileCells();
    const std::optional<AcGePoint2d> query = QueryPoint(q);
    if (!query || c >= m_CellCount) {
      ShowWarningBox(L"Error #PO04");
      return result.size();
    }
    for (std::uint64_t i = m_CellStarts[c]; i < m_CellStarts[c + 1]; ++i) {
      GridPoint* p = m_Sorted[i];
      if (AcGePoint2d(p->x, p->y).distanceTo(*query) <= r) result.push_back(p);
    }
  } catch (...) {
    ShowWarningBox(L"Error #PO04");
  }
  return result.size();
}

int PointGrid::QueryRing(std::uint64_t d, std::uint64_t c, std::size_t q, GridQueryResult& result, double r) const {
  try {
    if (m_CellsPerSide == 0) return StatusOk;
    const auto a = static_cast<std::int64_t>(m_CellsPerSide);
    const auto col = static_cast<std::int64_t>(c / m_CellsPerSide);
    const auto row = static_cast<std::int64_t>(c % m_CellsPerSide);
    const auto dd = static_cast<std::int64_t>(std::min<std::uint64_t>(d, 2 * m_CellsPerSide));
    GridQueryResult scratch;
    auto visit = [&](std::int64_t i, std::int64_t j) {
      if (i < 0 || i >= a || j < 0 || j >= a) return;
      QueryCell(static_cast<std::uint64_t>(a * i + j), q, r, scratch);
      result.insert(result.end(), scratch.begin(), scratch.end());
    };
    if (dd == 0) {
      visit(col, row);
      return StatusOk;
    }
    for (std::int64_t i = col - dd; i <= col + dd; ++i) {
      visit(i, row - dd);
      visit(i, row + dd);
    }
    for (std::int64_t j = row - dd + 1; j <= row + dd - 1; ++j) visit(col - dd, j);
    for (std::int64_t j = row - dd + 1; j <= row + dd - 1; ++j) visit(col + dd, j);
  } catch (...) {
    ShowWarningBox(L"Error #PO06");
  }
  return StatusOk;
}

void PointGrid::MakeRadiusIndex(double r) {
  RadiusIndex index;
  index.radius = r;
  // A cell four times as wide as the (slightly widened) radius: a query spans
  // at most two cells a side and mostly one (2.25 look-ups on average, against
  // four with cells twice the radius), and the points of a run are far sparser
  // than the radius. The floor keeps the cell coordinates of the gridded area
  // well inside the integer range for a radius of 0.
  const double scale = std::max(std::fabs(m_Width), std::fabs(m_Height));
  index.cellSize = std::max({4.0 * r * (1.0 + 1e-9), scale * 0x1p-40, std::numeric_limits<double>::min()});

  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  const std::size_t n = m_Points.size();
  std::vector<std::size_t> cellOf(n, none);
  std::vector<std::size_t> counts;
  index.cells.Reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const AcGePoint2d p(m_Points[i].x, m_Points[i].y);
    if (!IsFinitePoint(p)) continue;  // never within a finite radius of anything
    const CellKey key{KeyCoordinate(p.x, index.cellSize), KeyCoordinate(p.y, index.cellSize)};
    bool added = false;
    const std::size_t cell = index.cells.FindOrAdd(key, counts.size(), added);
    if (added) counts.push_back(0);
    cellOf[i] = cell;
    ++counts[cell];
  }
  index.starts.assign(counts.size() + 1, 0);
  for (std::size_t c = 0; c < counts.size(); ++c) index.starts[c + 1] = index.starts[c] + counts[c];
  index.records.assign(index.starts.back(), 0);
  std::fill(counts.begin(), counts.end(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (cellOf[i] == none) continue;
    index.records[index.starts[cellOf[i]] + counts[cellOf[i]]++] = i;
  }
  m_Radius = std::move(index);
}

std::size_t PointGrid::ScanAll(const AcGePoint2d& q, double r, GridQueryResult& result) const {
  for (GridPoint& p : m_Points) {
    if (AcGePoint2d(p.x, p.y).distanceTo(q) <= r) result.push_back(&p);
  }
  return result.size();
}

std::size_t PointGrid::QueryNear(const AcGePoint2d& q, double r, GridQueryResult& result) {
  result.clear();
  try {
    if (!(r >= 0.0)) {
      // A negative or undefined radius matches nothing.
    } else if (!std::isfinite(r) || !IsFinitePoint(q)) {
      ScanAll(q, r, result);
    } else {
      if (!m_Radius || m_Radius->radius != r) MakeRadiusIndex(r);
      const RadiusIndex& index = *m_Radius;
      // Every record that distanceTo puts within r lies inside q +- the widened
      // radius, and the key is monotonic in the coordinate, so these cells hold
      // all of them.
      const double reach = r * (1.0 + 1e-9);
      const std::int64_t c0 = KeyCoordinate(q.x - reach, index.cellSize);
      const std::int64_t c1 = KeyCoordinate(q.x + reach, index.cellSize);
      const std::int64_t r0 = KeyCoordinate(q.y - reach, index.cellSize);
      const std::int64_t r1 = KeyCoordinate(q.y + reach, index.cellSize);
      std::vector<std::size_t>& found = m_Found;
      found.clear();
      for (std::int64_t col = c0; col <= c1; ++col) {
        for (std::int64_t row = r0; row <= r1; ++row) {
          const std::size_t cell = index.cells.Find(CellKey{col, row});
          if (cell == CellTable::npos) continue;
          for (std::size_t k = index.starts[cell]; k < index.starts[cell + 1]; ++k) {
            const std::size_t i = index.records[k];
            if (AcGePoint2d(m_Points[i].x, m_Points[i].y).distanceTo(q) <= r) found.push_back(i);
          }
        }
      }
      std::sort(found.begin(), found.end());
      for (std::size_t i : found) result.push_back(&m_Points[i]);
    }
    if (result.empty()) {
      char text[160];
      std::snprintf(text, sizeof text, "ERROR: querying out in rings found no points at all. Point: (%f, %f).",
                    q.x, q.y);
      ShowWarningBox(std::wstring(text, text + std::char_traits<char>::length(text)));
    }
  } catch (...) {
    ShowWarningBox(L"Error #PO05");
  }
  return result.size();
}

std::size_t PointGrid::QueryNear(std::size_t q, double r, GridQueryResult& result) {
  const std::optional<AcGePoint2d> query = QueryPoint(q);
  if (!query) {
    result.clear();
    ShowWarningBox(L"Error #PO05");
    return 0;
  }
  return QueryNear(*query, r, result);
}

int PointGrid::QueryAll(GridQueryResult& result, double r) {
  result.clear();
  const std::size_t count = m_QueryPoints ? m_QueryPoints->size() : 0;
  for (std::size_t i = 0; i < count; ++i) QueryNear(i, r, result);
  return StatusOk;
}

std::vector<const GridPoint*> PointGrid::CellRecords(std::uint64_t c) const {
  std::vector<const GridPoint*> out;
  FileCells();
  if (c >= m_CellCount) return out;
  for (std::uint64_t i = m_CellStarts[c]; i < m_CellStarts[c + 1]; ++i) out.push_back(m_Sorted[i]);
  return out;
}
