#pragma once
// PointGrid: a bucket grid over a caller's array of point records that answers
// "which records lie within r of this point". The clustering passes of the
// engine (coincident closed elements, end-point fixing, welding of crossings,
// bridge pruning, graph nodes) each build one over their own array.
//
// Building moves the caller's points in place so that the grid's lower-left
// corner becomes (0, 0), and files that origin for the calling thread in
// GridOriginMap; callers that need working coordinates again move the points
// back (RestoreGridPoints).
//
// Two indexes sit over the records. The cell tables (a x a cells over the
// extent, a = floor(sqrt(n))) answer CellIndex, QueryCell and QueryRing; they
// are filed on first use. Near queries use cells a few times the query radius
// wide, hashed by cell coordinates and made on the first query with that
// radius: every record within the radius
// is found whatever the spread of the points, and a far outlier cannot pack the
// rest into one cell. The records are filed with their coordinates in cell
// order; cells are many radii wide, so most queries read one cell, and a query
// at a record of the array (QueryNearRecord) looks no cell up to do so.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <boost/thread/mutex.hpp>

#include "platform/ge/point2d.h"
#include "platform/win/types.h"

// The caller's payload of a record: one value of any copyable type, or none.
// Values of up to two words that move without throwing (an index, an end
// record) live in the record itself; larger ones on the heap. Runs file a
// record per end point or crossing, so an allocation per record would be most
// of a grid's cost.
class GridPayload {
 public:
  GridPayload() = default;
  template <class T, class V = std::decay_t<T>, class = std::enable_if_t<!std::is_same_v<V, GridPayload>>>
  GridPayload(T&& value) {  // NOLINT: implicit, as records are brace-initialised with their payload
    Emplace<V>(std::forward<T>(value));
  }
  GridPayload(const GridPayload& other) { CopyFrom(other); }
  GridPayload(GridPayload&& other) noexcept { MoveFrom(other); }
  GridPayload& operator=(const GridPayload& other) {
    if (this != &other) {
      GridPayload copy(other);
      reset();
      MoveFrom(copy);
    }
    return *this;
  }
  GridPayload& operator=(GridPayload&& other) noexcept {
    if (this != &other) {
      reset();
      MoveFrom(other);
    }
    return *this;
  }
  ~GridPayload() { reset(); }

  bool empty() const { return m_Ops == nullptr; }
  void reset() {
    if (m_Ops) m_Ops->destroy(*this);
    m_Ops = nullptr;
  }
  // The value, which must be a T (std::bad_cast otherwise).
  template <class T>
  T& as() {
    if (T* value = get<T>()) return *value;
    throw std::bad_cast();
  }
  template <class T>
  const T& as() const {
    if (const T* value = get<T>()) return *value;
    throw std::bad_cast();
  }
  // The value when it is a T, else null.
  template <class T>
  T* get() {
    return m_Ops == &kOps<T> ? Address<T>() : nullptr;
  }
  template <class T>
  const T* get() const {
    return m_Ops == &kOps<T> ? const_cast<GridPayload*>(this)->Address<T>() : nullptr;
  }

 private:
  struct Ops {
    void (*copy)(const GridPayload& from, GridPayload& to);
    void (*move)(GridPayload& from, GridPayload& to) noexcept;
    void (*destroy)(GridPayload& payload) noexcept;
  };
  static constexpr std::size_t kInPlaceSize = 2 * sizeof(void*);
  template <class T>
  static constexpr bool kInPlace =
      sizeof(T) <= kInPlaceSize && alignof(T) <= alignof(void*) && std::is_nothrow_move_constructible_v<T>;

  template <class T>
  T* Address() {
    if constexpr (kInPlace<T>) return std::launder(reinterpret_cast<T*>(m_Buffer));
    else return *reinterpret_cast<T**>(m_Buffer);
  }
  template <class T, class... Args>
  void Emplace(Args&&... args) {
    if constexpr (kInPlace<T>) ::new (static_cast<void*>(m_Buffer)) T(std::forward<Args>(args)...);
    else *reinterpret_cast<T**>(m_Buffer) = new T(std::forward<Args>(args)...);
    m_Ops = &kOps<T>;
  }
  void CopyFrom(const GridPayload& other) {
    if (other.m_Ops) other.m_Ops->copy(other, *this);
  }
  void MoveFrom(GridPayload& other) noexcept {
    if (other.m_Ops) other.m_Ops->move(other, *this);
  }

  template <class T>
  static void CopyValue(const GridPayload& from, GridPayload& to) {
    to.Emplace<T>(*const_cast<GridPayload&>(from).Address<T>());
  }
  template <class T>
  static void MoveValue(GridPayload& from, GridPayload& to) noexcept {
    if constexpr (kInPlace<T>) {
      to.Emplace<T>(std::move(*from.Address<T>()));
      from.Address<T>()->~T();
    } else {
      *reinterpret_cast<T**>(to.m_Buffer) = from.Address<T>();
      to.m_Ops = &kOps<T>;
    }
    from.m_Ops = nullptr;
  }
  template <class T>
  static void DestroyValue(GridPayload& payload) noexcept {
    if constexpr (kInPlace<T>) payload.Address<T>()->~T();
    else delete payload.Address<T>();
  }
  template <class T>
  static constexpr Ops kOps{&CopyValue<T>, &MoveValue<T>, &DestroyValue<T>};

  alignas(void*) unsigned char m_Buffer[kInPlaceSize];
  const Ops* m_Ops = nullptr;
};

// An allocator whose containers leave elements default-initialised (for the
// trivial records of the indexes: indeterminate) on resize, for arrays that
// are written whole right after: clearing them first would be a pass over
// memory for nothing.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// One record of the arrays the grid works on. The payload is the caller's; the
// grid never reads, copies or changes it.
struct GridPoint {
  double x = 0.0;
  double y = 0.0;
  GridPayload payload;
};
using GridPointArray = std::vector<GridPoint>;
// Matches of a query: records of the points array, in grid coordinates.
using GridQueryResult = std::deque<GridPoint*>;

// The origin of the last grid built on each thread, keyed by GetCurrentThreadId.
// Entries are inserted or overwritten, never removed until the module unloads.
class CGridOriginMap {
 public:
  void Set(DWORD thread, const AcGePoint2d& origin);
  std::optional<AcGePoint2d> Find(DWORD thread) const;
  std::size_t size() const;
  void clear();

 private:
  mutable boost::mutex m_Mutex;  // cheap, and keeps two runs on two threads sound
  std::map<DWORD, AcGePoint2d> m_Origins;
};
extern CGridOriginMap GridOriginMap;

// The calling thread's grid origin, (0, 0) when it has built no grid.
AcGePoint2d CurrentGridOrigin();

// Every record's point becomes point - offset. Always StatusOk.
int TranslatePoints(GridPointArray& points, const AcGePoint2d& offset);
// Moves records back from grid coordinates: plus the calling thread's origin.
// Always StatusOk.
int RestoreGridPoints(GridPointArray& points);

class PointGrid {
 public:
  // Translates the points, files the origin and builds the cell tables. The
  // array must stay where it is (no reallocation) while the grid lives. An
  // empty array gives an empty grid with origin (0, 0). The points must not
  // move either once the near queries have begun: their index holds copies.
  explicit PointGrid(GridPointArray& points);
  ~PointGrid();
  PointGrid(const PointGrid&) = delete;
  PointGrid& operator=(const PointGrid&) = delete;

  void setQueryPoints(const GridPointArray& queryPoints) { m_QueryPoints = &queryPoints; }

  std::uint64_t CellIndex(const AcGePoint2d& point) const;
  // StatusOk, or StatusMissing for an empty array.
  int Build();
  // The records of cell c within r of query point q, in array order. Empties
  // the result first.
  std::size_t QueryCell(std::uint64_t c, std::size_t q, double r, GridQueryResult& result) const;
  // Appends the matches of the in-grid cells at Chebyshev distance d from c.
  int QueryRing(std::uint64_t d, std::uint64_t c, std::size_t q, GridQueryResult& result, double r) const;
  // Every record within r of query point q (a distance equal to r matches), in
  // array order. Empties the result first.
  std::size_t QueryNear(std::size_t q, double r, GridQueryResult& result);
  // The same for a point given in grid coordinates.
  std::size_t QueryNear(const AcGePoint2d& point, double r, GridQueryResult& result);
  // Runs QueryNear for every query point; the result holds the last one's matches.
  int QueryAll(GridQueryResult& result, double r);
  // QueryNear with record i of the points array as query point, the matches
  // given as ascending indexes into that array: the form for the passes that
  // query the records of their own array. Empties found first.
  std::size_t QueryNearRecord(std::size_t i, double r, std::vector<std::size_t>& found);

  std::uint64_t CellsPerSide() const { return m_CellsPerSide; }
  std::uint64_t CellCount() const { return m_CellCount; }
  double Width() const { return m_Width; }
  double Height() const { return m_Height; }
  const AcGePoint2d& Origin() const { return m_Origin; }
  // The records of one cell of the cell tables, in array order.
  std::vector<const GridPoint*> CellRecords(std::uint64_t c) const;

 private:
  struct CellKey {
    std::int64_t col;
    std::int64_t row;
    bool operator==(const CellKey&) const = default;
  };
  // Open addressing over the occupied cells: cell key -> cell number, the
  // numbers given in the order the keys are first met.
  class CellTable {
   public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Empties the table, sized for about that many cells (it grows as needed).
    void Reserve(std::size_t cells);
    // The number of the key's cell; a new key gets the next number.
    std::size_t FindOrAdd(const CellKey& key) {
      if (4 * (m_Size + 1) > 3 * m_Slots.size()) Grow();  // at most three quarters full
      const std::size_t mask = m_Slots.size() - 1;
      for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& slot = m_Slots[i];
        if (slot.value == npos) {
          slot = Slot{key, m_Size};
          return m_Size++;
        }
        if (slot.key == key) return slot.value;
      }
    }
    std::size_t Find(const CellKey& key) const {
      if (m_Slots.empty()) return npos;
      const std::uint64_t h = Hash(key);
      if (!m_Filter.empty()) {
        const std::uint64_t bit = h >> m_FilterShift;
        if (!(m_Filter[bit >> 6] >> (bit & 63) & 1)) return npos;
      }
      const std::size_t mask = m_Slots.size() - 1;
      for (std::size_t i = static_cast<std::size_t>(h >> m_Shift);; i = (i + 1) & mask) {
        const Slot& slot = m_Slots[i];
        if (slot.value == npos) return npos;
        if (slot.key == key) return slot.value;
      }
    }
    std::size_t size() const { return m_Size; }
    // Makes room for about that many cells in one step, when the table would
    // otherwise grow to hold them: growing early rehashes fewer cells.
    void Expect(std::size_t cells) {
      std::size_t slots = std::max<std::size_t>(16, m_Slots.size());
      while (4 * cells > 3 * slots) slots *= 2;  // as far as growing would take it
      if (slots > m_Slots.size()) Rehash(slots);
    }
    // Starts loading the key's home slot.
    void Prefetch(const CellKey& key) const { __builtin_prefetch(m_Slots.data() + Home(key)); }
    // Once every cell is in: a bit per hash class, sixteen a cell, that Find
    // reads before the slots. Most cells a query asks for are empty, and the
    // bits stay in the cache where the slots do not. keyOf(c) gives the key of
    // cell c.
    template <class KeyOf>
    void MakeFilter(KeyOf&& keyOf) {
      std::size_t bits = 64;
      int log = 6;
      while (bits < 16 * m_Size) bits *= 2, ++log;
      m_Filter.assign(bits / 64, 0);
      m_FilterShift = 64 - log;
      for (std::size_t c = 0; c < m_Size; ++c) {
        const std::uint64_t bit = Hash(keyOf(c)) >> m_FilterShift;
        m_Filter[bit >> 6] |= std::uint64_t{1} << (bit & 63);
      }
    }

   private:
    struct Slot {
      CellKey key;
      std::size_t value;  // npos: free
    };
    static std::uint64_t Hash(const CellKey& k) {
      const std::uint64_t h =
          (static_cast<std::uint64_t>(k.col) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(k.row);
      return h * 0xBF58476D1CE4E5B9ull;
    }
    std::size_t Home(const CellKey& k) const { return static_cast<std::size_t>(Hash(k) >> m_Shift); }
    void Grow() { Rehash(2 * std::max<std::size_t>(8, m_Slots.size())); }
    // The cells so far in a table of that many slots (a power of two, 16 or
    // more, more than the cells).
    void Rehash(std::size_t slots);
    std::vector<Slot> m_Slots;
    std::size_t m_Size = 0;
    int m_Shift = 64;
    std::vector<std::uint64_t> m_Filter;
    int m_FilterShift = 64;
  };
  struct RadiusEntry {
    double x;
    double y;
    std::size_t record;  // index into the points array
  };
  struct RadiusIndex {
    double radius = 0.0;                 // the radius it was made for
    double cellSize = 0.0;               // a little wider than 16 (or, for dense points, 4) radii
    double inverse = 0.0;                // 1 / cellSize
    CellTable cells;
    std::vector<std::size_t> starts;     // cell number -> first entry; one more at the end
    std::vector<RadiusEntry, DefaultInitAllocator<RadiusEntry>> entries;  // by cell, within a cell in array order
    // Record -> its cell, so that a query at a record reads no table first
    // (kNoCell for a record that is not finite).
    static constexpr std::uint32_t kNoCell = UINT32_MAX;
    std::vector<std::uint32_t, DefaultInitAllocator<std::uint32_t>> cellOf;
  };

  std::optional<AcGePoint2d> QueryPoint(std::size_t q) const;
  // The radius index for r, made when the last one was for another radius;
  // null when r needs the full scan (negative, undefined or vast).
  const RadiusIndex* IndexFor(double r) {
    if (m_Radius && m_Radius->radius == r) return &*m_Radius;
    return MakeRadiusIndex(r);
  }
  const RadiusIndex* MakeRadiusIndex(double r);
  // Files every finite record into cells of that size; the mean number of
  // records in a record's cell.
  double FileRadiusIndex(RadiusIndex& index, double cellSize) const;
  std::size_t ScanAll(const AcGePoint2d& q, double r, GridQueryResult& result) const;
  // Appends the indexes of the records within r of q, ascending; record is q's
  // index when q is a record of the array, else npos.
  void NearRecords(const RadiusIndex& index, const AcGePoint2d& q, std::size_t record, double r,
                   std::vector<std::size_t>& found) const;
  std::size_t QueryNear(const AcGePoint2d& q, double r, GridQueryResult& result, std::size_t record);
  static void WarnNothingFound(const AcGePoint2d& q);

  // Sizes the cell tables; StatusMissing for an empty array.
  int SizeCells();
  // Files the records into the cell tables, once: the near queries never read
  // them, so a grid that only answers those never pays for them.
  void FileCells() const;

  std::uint64_t m_CellsPerSide = 0;
  std::uint64_t m_CellCount = 0;
  GridPointArray& m_Points;
  const GridPointArray* m_QueryPoints = nullptr;
  mutable std::vector<std::uint64_t> m_CellStarts;
  mutable std::vector<GridPoint*> m_Sorted;
  mutable bool m_Filed = false;
  double m_Width = 0.0;
  double m_Height = 0.0;
  AcGePoint2d m_Origin;
  std::optional<RadiusIndex> m_Radius;
  std::vector<std::size_t> m_Found;  // scratch of the near queries
};
