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
// that the integer conversion is defined; clamping keeps the key monotonic, and
// the key only has to be monotonic and the same for filing and querying.
constexpr double kKeyLimit = 0x1p62;

std::int64_t KeyCoordinate(double v, double inverseCell) {
  // floor by truncation and a step down for negative fractions: std::floor is
  // a dozen instructions here, and this runs several times a record.
  const double f = std::clamp(v * inverseCell, -kKeyLimit, kKeyLimit);
  const auto t = static_cast<std::int64_t>(f);
  return t - (static_cast<double>(t) > f ? 1 : 0);
}

bool IsFinitePoint(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Radius index cells are up to this many radii wide: the points of a run are
// far sparser than the radius, and a query then stays in its own cell seven
// times in eight in each direction, so that it mostly reads one cell, and a
// query at a record of the array (whose cell is known) looks nothing up.
constexpr double kCellRadii = 16.0;
// Beyond this the radius leaves no room for the cell arithmetic; queries with
// such a radius scan every record instead.
constexpr double kLargestIndexed = 1e300;

}  // namespace

void PointGrid::CellTable::Reserve(std::size_t cells) {
  std::size_t capacity = 16;
  int bits = 4;
  while (capacity < 2 * cells) capacity *= 2, ++bits;
  m_Slots.assign(capacity, Slot{CellKey{0, 0}, npos});
  m_Shift = 64 - bits;
  m_Size = 0;
  m_Filter.clear();
}

void PointGrid::CellTable::Rehash(std::size_t slots) {
  std::vector<Slot> old;
  old.swap(m_Slots);
  const std::size_t size = m_Size;
  Reserve(slots / 2);  // exactly that many slots
  m_Size = size;
  const std::size_t mask = m_Slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.value == npos) continue;
    std::size_t i = Home(slot.key);
    while (m_Slots[i].value != npos) i = (i + 1) & mask;
    m_Slots[i] = slot;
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
    bool nonFinite = false;
    for (const GridPoint& p : points) {
      if (std::isfinite(p.x)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
      } else {
        nonFinite = true;
      }
      if (std::isfinite(p.y)) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      } else {
        nonFinite = true;
      }
    }
    if (minX > maxX) minX = maxX = 0.0;
    if (minY > maxY) minY = maxY = 0.0;

    const double margin = m_GridMargin;
    m_Origin.set(minX - margin, minY - margin);
    GridOriginMap.Set(GetCurrentThreadId(), m_Origin);
    if (nonFinite) TraceNonFinite(points);
    // TranslatePoints, noting whether the move left a coordinate non-finite
    // (a huge spread can overflow), so that the second trace pass is rare too.
    nonFinite = false;
    for (GridPoint& p : points) {
      p.x -= m_Origin.x;
      p.y -= m_Origin.y;
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) nonFinite = true;
    }
    m_Width = (maxX - m_Origin.x) + margin;
    m_Height = (maxY - m_Origin.y) + margin;
    if (nonFinite) TraceNonFinite(points);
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

const PointGrid::RadiusIndex* PointGrid::MakeRadiusIndex(double r) {
  // The cell numbers of the records are 32 bits wide; an array too large for
  // them (it would fill the memory many times over) is scanned.
  if (!(r >= 0.0) || !(r <= kLargestIndexed) || m_Points.size() >= RadiusIndex::kNoCell) return nullptr;
  m_Radius.reset();
  RadiusIndex& index = m_Radius.emplace();
  index.radius = r;
  // The floor keeps the cell coordinates of the gridded area well inside the
  // integer range for a radius of 0.
  const double scale = std::max(std::fabs(m_Width), std::fabs(m_Height));
  auto cellWidth = [&](double radii) {
    return std::max({radii * r * (1.0 + 1e-9), scale * 0x1p-40, std::numeric_limits<double>::min()});
  };
  // Wide cells pay where the points are sparse against the radius, as they
  // are in a run. Where they are dense, a query would test the crowd of a
  // wide cell: when a record's cell holds more than kCrowd records on the
  // average, the records are filed again in cells four radii wide.
  constexpr double kCrowd = 16.0;
  try {
    if (FileRadiusIndex(index, cellWidth(kCellRadii)) > kCrowd && cellWidth(4.0) < index.cellSize)
      FileRadiusIndex(index, cellWidth(4.0));
  } catch (...) {
    // Half filed (out of memory), it would answer the next query at this
    // radius with records missing: the next one files it anew.
    m_Radius.reset();
    throw;
  }
  return &index;
}

double PointGrid::FileRadiusIndex(RadiusIndex& index, double cellSize) const {
  index.cellSize = cellSize;
  index.inverse = 1.0 / index.cellSize;
  const std::size_t n = m_Points.size();

  // Counting sort of the records by cell, in array order within a cell.
  std::vector<std::size_t> counts;
  auto& cellOf = index.cellOf;
  cellOf.clear();
  cellOf.resize(n);  // every record's entry is written below
  index.cells.Reserve(n / 4);
  // The table is far larger than the caches and the records come in no
  // spatial order, so the slot of a record a few places ahead is fetched while
  // this one is filed.
  constexpr std::size_t kAhead = 16;  // a power of two: the ring of keys below
  CellKey ahead[kAhead];
  auto keyOf = [&](std::size_t i) {
    return CellKey{KeyCoordinate(m_Points[i].x, index.inverse), KeyCoordinate(m_Points[i].y, index.inverse)};
  };
  for (std::size_t i = 0; i < std::min(n, kAhead); ++i) ahead[i] = keyOf(i);
  // Records in a row often share a cell (the ends that pieces share): the
  // last cell is tried before the table.
  CellKey lastKey{0, 0};
  std::size_t lastCell = CellTable::npos;
  // An eighth of the way in, the cells met so far tell about how many there
  // will be (three quarters of the straight guess: ends met later often join
  // cells met before).
  const std::size_t probe = n >= 1024 ? n / 8 : n;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == probe) index.cells.Expect(counts.size() / 4 * 3 * (n / probe));
    const CellKey key = ahead[i % kAhead];
    if (i + kAhead < n) {
      ahead[i % kAhead] = keyOf(i + kAhead);
      index.cells.Prefetch(ahead[i % kAhead]);
    }
    if (!IsFinitePoint(AcGePoint2d(m_Points[i].x, m_Points[i].y))) {
      cellOf[i] = RadiusIndex::kNoCell;  // never within r of anything
      continue;
    }
    const std::size_t cell = lastCell != CellTable::npos && key == lastKey ? lastCell : index.cells.FindOrAdd(key);
    lastKey = key;
    lastCell = cell;
    if (cell == counts.size()) counts.push_back(0);
    ++counts[cell];
    cellOf[i] = static_cast<std::uint32_t>(cell);
  }
  index.starts.resize(counts.size() + 1);
  index.starts[0] = 0;
  for (std::size_t c = 0; c < counts.size(); ++c) {
    index.starts[c + 1] = index.starts[c] + counts[c];
    counts[c] = index.starts[c];  // from here on: the cell's next free entry
  }
  index.entries.clear();
  index.entries.resize(index.starts.back());  // every entry is written below
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t cell = cellOf[i];
    if (cell != RadiusIndex::kNoCell) index.entries[counts[cell]++] = RadiusEntry{m_Points[i].x, m_Points[i].y, i};
  }
  index.cells.MakeFilter([&](std::size_t c) {
    const RadiusEntry& first = index.entries[index.starts[c]];  // any record of the cell gives its key
    return CellKey{KeyCoordinate(first.x, index.inverse), KeyCoordinate(first.y, index.inverse)};
  });
  // The mean number of records in a record's cell.
  double crowd = 0.0;
  for (std::size_t c = 0; c + 1 < index.starts.size(); ++c) {
    const auto k = static_cast<double>(index.starts[c + 1] - index.starts[c]);
    crowd += k * k;
  }
  return index.entries.empty() ? 0.0 : crowd / static_cast<double>(index.entries.size());
}

void PointGrid::NearRecords(const RadiusIndex& index, const AcGePoint2d& q, std::size_t record, double r,
                            std::vector<std::size_t>& found) const {
  auto scan = [&](std::size_t begin, std::size_t end) {
    const std::size_t before = found.size();
    for (const RadiusEntry* entry = index.entries.data() + begin; entry != index.entries.data() + end; ++entry) {
      if (AcGePoint2d(entry->x, entry->y).distanceTo(q) <= r) found.push_back(entry->record);
    }
    return found.size() > before;
  };
  auto scanCell = [&](std::size_t cell) { return scan(index.starts[cell], index.starts[cell + 1]); };
  auto findCell = [&](const CellKey& key) {
    const std::size_t cell = index.cells.Find(key);
    return cell != CellTable::npos && scanCell(cell);
  };
  // Every record that distanceTo puts within r lies inside q +- the widened
  // radius, rounding is monotonic and so is the key, so these cells hold all
  // of them.
  const double reach = r * (1.0 + 1e-9);
  const std::int64_t c0 = KeyCoordinate(q.x - reach, index.inverse), c1 = KeyCoordinate(q.x + reach, index.inverse);
  const std::int64_t r0 = KeyCoordinate(q.y - reach, index.inverse), r1 = KeyCoordinate(q.y + reach, index.inverse);
  if (c0 == c1 && r0 == r1) {
    // Mostly so: the cells are many radii wide.
    if (record != CellTable::npos) scanCell(index.cellOf[record]);
    else findCell(CellKey{c0, r0});
    return;
  }
  if (static_cast<std::uint64_t>(c1) - static_cast<std::uint64_t>(c0) > 2 ||
      static_cast<std::uint64_t>(r1) - static_cast<std::uint64_t>(r0) > 2) {
    // A query point so far beyond the records that one unit in its last place
    // spans cells: scan them all rather than the cells.
    for (std::size_t i = 0; i < m_Points.size(); ++i) {
      if (AcGePoint2d(m_Points[i].x, m_Points[i].y).distanceTo(q) <= r) found.push_back(i);
    }
    return;
  }
  const CellKey own{c0 == c1 ? c0 : KeyCoordinate(q.x, index.inverse),
                    r0 == r1 ? r0 : KeyCoordinate(q.y, index.inverse)};
  int filled = 0;
  for (std::int64_t col = c0; col <= c1; ++col) {
    for (std::int64_t row = r0; row <= r1; ++row) {
      const CellKey key{col, row};
      if (record != CellTable::npos && key == own ? scanCell(index.cellOf[record]) : findCell(key)) ++filled;
    }
  }
  if (filled > 1) std::sort(found.begin(), found.end());
}

std::size_t PointGrid::ScanAll(const AcGePoint2d& q, double r, GridQueryResult& result) const {
  for (GridPoint& p : m_Points) {
    if (AcGePoint2d(p.x, p.y).distanceTo(q) <= r) result.push_back(&p);
  }
  return result.size();
}

void PointGrid::WarnNothingFound(const AcGePoint2d& q) {
  char text[160];
  std::snprintf(text, sizeof text, "ERROR: querying out in rings found no points at all. Point: (%f, %f).", q.x, q.y);
  ShowWarningBox(std::wstring(text, text + std::char_traits<char>::length(text)));
}

std::size_t PointGrid::QueryNear(const AcGePoint2d& q, double r, GridQueryResult& result, std::size_t record) {
  result.clear();
  try {
    const RadiusIndex* index = nullptr;
    if (!(r >= 0.0)) {
      // A negative or undefined radius matches nothing.
    } else if (IsFinitePoint(q) && (index = IndexFor(r)) != nullptr) {
      m_Found.clear();
      NearRecords(*index, q, record, r, m_Found);
      for (std::size_t i : m_Found) result.push_back(&m_Points[i]);
    } else {
      ScanAll(q, r, result);
    }
    if (result.empty()) WarnNothingFound(q);
  } catch (...) {
    ShowWarningBox(L"Error #PO05");
  }
  return result.size();
}

std::size_t PointGrid::QueryNear(const AcGePoint2d& q, double r, GridQueryResult& result) {
  return QueryNear(q, r, result, CellTable::npos);
}

std::size_t PointGrid::QueryNear(std::size_t q, double r, GridQueryResult& result) {
  const std::optional<AcGePoint2d> query = QueryPoint(q);
  if (!query) {
    result.clear();
    ShowWarningBox(L"Error #PO05");
    return 0;
  }
  // A query point that is a record of the points array is in its own cell.
  const bool own = m_QueryPoints == &m_Points && q < m_Points.size();
  return QueryNear(*query, r, result, own ? q : CellTable::npos);
}

std::size_t PointGrid::QueryNearRecord(std::size_t i, double r, std::vector<std::size_t>& found) {
  found.clear();
  if (i >= m_Points.size()) {
    ShowWarningBox(L"Error #PO05");
    return 0;
  }
  const AcGePoint2d q(m_Points[i].x, m_Points[i].y);
  try {
    const RadiusIndex* index = r >= 0.0 && IsFinitePoint(q) ? IndexFor(r) : nullptr;
    if (index) {
      // Callers mostly query their records in order: start loading the cell of
      // a record a few places on.
      constexpr std::size_t kAhead = 8;
      if (i + kAhead < index->cellOf.size() && index->cellOf[i + kAhead] != RadiusIndex::kNoCell)
        __builtin_prefetch(index->entries.data() + index->starts[index->cellOf[i + kAhead]]);
      NearRecords(*index, q, i, r, found);
      if (found.empty()) WarnNothingFound(q);
      return found.size();
    }
  } catch (...) {
    ShowWarningBox(L"Error #PO05");
    return found.size();
  }
  // The rare cases (a record that is not finite, a radius the index does not
  // serve) take the general path.
  GridQueryResult result;
  QueryNear(q, r, result, CellTable::npos);
  for (const GridPoint* p : result) found.push_back(static_cast<std::size_t>(p - m_Points.data()));
  return found.size();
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
