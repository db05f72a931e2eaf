// HATCH and MPOLYGON records. Their boundary paths are polylines with bulges
// or chains of edges (lines, circular and elliptical arcs, splines); the
// database holds every loop as a polyline with bulges, so edge paths are
// turned into one: lines and circular arcs exactly, elliptical arcs and
// splines as fine chords. A hatch written anew whose loops are still the ones
// read writes its boundary paths as they were read, edges and all.

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/db/hatch.h"
#include "platform/db/mpolygon.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/ge/nurb_eval.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Loop {
  int type = 0;
  std::vector<AcGePoint2d> vertices;
  std::vector<double> bulges;
};

// A sequential reader of a record's pairs: boundary paths repeat the same
// codes in different roles, so they are read in order, not by code.
class Cursor {
 public:
  Cursor(const DxfFieldReader& f, std::size_t at) : m_f(f), m_i(at) {}
  bool at(int code) const { return m_i < m_f.size() && m_f.code(m_i) == code; }
  std::size_t index() const { return m_i; }
  void seek(std::size_t i) { m_i = i; }
  double real(int code) { return m_f.real(take(code)); }
  int64_t integer(int code, int64_t lo, int64_t hi) { return m_f.integer(take(code), lo, hi); }
  std::optional<double> optReal(int code) { return at(code) ? std::optional<double>(real(code)) : std::nullopt; }
  AcGePoint2d point(int code) {
    const double x = real(code);
    return {x, real(code + 10)};
  }
  uint64_t handle(int code) { return m_f.handle(take(code)); }
  [[noreturn]] void fail(const std::string& what) const { m_f.fail(std::min(m_i, m_f.size() - 1), what); }

 private:
  std::size_t take(int code) {
    if (!at(code))
      fail("boundary data: expected group code " + std::to_string(code) +
           (m_i < m_f.size() ? ", found " + std::to_string(m_f.code(m_i)) : ", found the end of the record"));
    return m_i++;
  }
  const DxfFieldReader& m_f;
  std::size_t m_i;
};

// The sweep of an arc edge from a to b (degrees), counter-clockwise in (0, 360].
double Sweep(double a, double b) {
  double s = std::fmod(b - a, 360.0);
  if (s <= 1e-12) s += 360.0;
  return s;
}

// Chords along a curve given by a point function over [t0, t1]: n pieces,
// the start point and the inner points pushed (the end belongs to the next edge).
template <class F>
void Chords(Loop& loop, F pointAt, double t0, double t1, int n) {
  for (int k = 0; k < n; ++k) {
    loop.vertices.push_back(pointAt(t0 + (t1 - t0) * k / n));
    loop.bulges.push_back(0.0);
  }
}

void ReadEdges(Cursor& c, Loop& loop) {
  const int64_t edges = c.integer(93, 0, INT32_MAX);
  for (int64_t e = 0; e < edges; ++e) {
    const int64_t type = c.integer(72, 0, 4);
    switch (type) {
      case 1: {
        loop.vertices.push_back(c.point(10));
        loop.bulges.push_back(0.0);
        c.point(11);
        break;
      }
      case 2: {
        const AcGePoint2d center = c.point(10);
        const double r = c.real(40);
        const double a0 = c.real(50), a1 = c.real(51);
        const bool ccw = c.at(73) ? c.integer(73, 0, 1) != 0 : true;
        // A clockwise arc is stored with its angles mirrored.
        const double start = (ccw ? a0 : -a0) * kDxfDegree;
        const double sweep = (ccw ? 1 : -1) * Sweep(a0, a1) * kDxfDegree;
        loop.vertices.push_back({center.x + r * std::cos(start), center.y + r * std::sin(start)});
        loop.bulges.push_back(std::tan(sweep / 4));
        break;
      }
      case 3: {
        const AcGePoint2d center = c.point(10);
        const AcGePoint2d major = c.point(11);
        const double ratio = c.real(40);
        const double a0 = c.real(50), a1 = c.real(51);
        const bool ccw = c.at(73) ? c.integer(73, 0, 1) != 0 : true;
        const double t0 = (ccw ? a0 : -a0) * kDxfDegree;
        const double sweep = (ccw ? 1 : -1) * Sweep(a0, a1) * kDxfDegree;
        const AcGePoint2d minor(-major.y * ratio, major.x * ratio);
        auto at = [&](double t) {
          return AcGePoint2d(center.x + major.x * std::cos(t) + minor.x * std::sin(t),
                             center.y + major.y * std::cos(t) + minor.y * std::sin(t));
        };
        const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * kDxfDegree))));
        Chords(loop, at, t0, t0 + sweep, n);
        break;
      }
      case 4: {
        const int degree = static_cast<int>(c.integer(94, 1, nurbs::kMaxDegree));
        const bool rational = c.integer(73, 0, 1) != 0;
        c.integer(74, 0, 1);  // periodic: the knots say all
        const int64_t numKnots = c.integer(95, 0, INT32_MAX);
        const int64_t numCtrl = c.integer(96, 0, INT32_MAX);
        std::vector<double> knots, weights;
        std::vector<AcGePoint2d> ctrl;
        for (int64_t k = 0; k < numKnots; ++k) knots.push_back(c.real(40));
        for (int64_t k = 0; k < numCtrl; ++k) {
          ctrl.push_back(c.point(10));
          if (rational || c.at(42)) weights.push_back(c.at(42) ? c.real(42) : 1.0);
        }
        if (c.at(97)) {
          const int64_t fit = c.integer(97, 0, INT32_MAX);
          for (int64_t k = 0; k < fit; ++k) c.point(11);
          if (c.at(12)) c.point(12);
          if (c.at(13)) c.point(13);
        }
        if (!nurbs::isValidData(degree, knots, ctrl.size(), weights)) c.fail("a spline edge is not valid");
        const double lo = nurbs::domainStart(degree, knots), hi = nurbs::domainEnd(knots, ctrl.size());
        auto at = [&](double t) {
          auto p = nurbs::point<2, AcGePoint2d>(degree, knots, ctrl, weights, t);
          return AcGePoint2d(p[0], p[1]);
        };
        Chords(loop, at, lo, hi, static_cast<int>(std::min<std::size_t>(4096, 16 * ctrl.size())));
        break;
      }
      default: c.fail("an edge of unknown type");
    }
  }
}

// One boundary path: a polyline or a chain of edges, then its source objects.
Loop ReadPath(Cursor& c, bool mpolygon) {
  Loop loop;
  loop.type = static_cast<int>(c.integer(92, INT32_MIN, INT32_MAX));
  if (loop.type & AcDbHatch::kPolyline) {
    const bool bulged = c.integer(72, 0, 1) != 0;
    if (c.at(73)) c.integer(73, 0, 1);
    const int64_t n = c.integer(93, 0, INT32_MAX);
    for (int64_t k = 0; k < n; ++k) {
      loop.vertices.push_back(c.point(10));
      loop.bulges.push_back(bulged && c.at(42) ? c.real(42) : 0.0);
    }
  } else {
    ReadEdges(c, loop);
  }
  if (!mpolygon || c.at(97)) {
    const int64_t sources = c.integer(97, 0, INT32_MAX);
    for (int64_t k = 0; k < sources; ++k) c.handle(330);
  }
  // A closing vertex that repeats the first adds nothing.
  while (loop.vertices.size() > 2 && loop.vertices.back().isEqualTo(loop.vertices.front()) &&
         loop.bulges.back() == 0.0) {
    loop.vertices.pop_back();
    loop.bulges.pop_back();
  }
  return loop;
}

struct HatchData {
  double elevation = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::wstring pattern = L"SOLID";
  bool solid = true, associative = false;
  int style = 0, patternType = 1;
  std::vector<Loop> loops;
  std::size_t pathsBegin = 0, pathsEnd = 0;  // the 91 pair and one past the last path
};

HatchData ReadHatchData(const DxfFieldReader& f, bool mpolygon) {
  HatchData h;
  std::size_t i = 0;
  for (; i < f.size() && f.code(i) != 91; ++i) {
    switch (f.code(i)) {
      case 30: h.elevation = f.real(i); break;
      case 210: h.normal.x = f.real(i); break;
      case 220: h.normal.y = f.real(i); break;
      case 230: h.normal.z = f.real(i); break;
      case 2: h.pattern = f.text(i); break;
      case 70: if (!mpolygon) h.solid = f.integer(i, -32768, 65535) != 0; break;
      case 71:
        if (mpolygon) h.solid = f.integer(i, -32768, 65535) != 0;
        else h.associative = f.integer(i, -32768, 65535) != 0;
        break;
      default: break;
    }
  }
  h.normal = DxfNormal(h.normal);
  if (i == f.size()) return h;
  h.pathsBegin = i;
  Cursor c(f, i);
  const int64_t paths = c.integer(91, 0, INT32_MAX);
  for (int64_t k = 0; k < paths; ++k) h.loops.push_back(ReadPath(c, mpolygon));
  h.pathsEnd = c.index();
  for (i = c.index(); i < f.size(); ++i) {
    if (f.code(i) == 75) h.style = static_cast<int>(f.integer(i, -32768, 65535));
    if (f.code(i) == 76) h.patternType = static_cast<int>(f.integer(i, -32768, 65535));
  }
  return h;
}

AcDbEntity* ReadHatch(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbHatch"});
  HatchData h = ReadHatchData(f, false);
  auto hatch = std::make_unique<AcDbHatch>();
  DxfRequire(f, hatch->setNormal(h.normal), "the extrusion direction is not valid");
  DxfRequire(f, hatch->setElevation(h.elevation), "the elevation is not valid");
  if (h.pattern.empty()) h.pattern = h.solid ? L"SOLID" : L"ANSI31";
  const int type = h.patternType >= 0 && h.patternType <= 2 ? h.patternType : 1;
  DxfRequire(f, hatch->setPattern(static_cast<AcDbHatch::HatchPatternType>(type), h.pattern.c_str()),
             "the pattern is not valid");
  hatch->setHatchStyle(h.style >= 0 && h.style <= 2 ? static_cast<AcDbHatch::HatchStyle>(h.style) : AcDbHatch::kNormal);
  hatch->setAssociative(h.associative);
  for (const Loop& l : h.loops) {
    // A path of fewer than two vertices encloses nothing; it stays in the record.
    if (l.vertices.size() < 2) continue;
    DxfRequire(f, hatch->appendLoop(l.type & ~AcDbHatch::kPolyline, l.vertices, l.bulges),
               "a boundary path is not valid");
  }
  return hatch.release();
}

// The loops of the database in the form they are compared and written in.
template <class GetLoop>
std::vector<Loop> ModelLoops(int n, GetLoop get) {
  std::vector<Loop> out(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) get(k, out[static_cast<std::size_t>(k)]);
  return out;
}

bool SameLoops(const std::vector<Loop>& model, const std::vector<Loop>& read) {
  std::vector<const Loop*> kept;
  for (const Loop& l : read)
    if (l.vertices.size() >= 2) kept.push_back(&l);
  if (kept.size() != model.size()) return false;
  for (std::size_t k = 0; k < model.size(); ++k) {
    const Loop& a = model[k];
    const Loop& b = *kept[k];
    if ((a.type | AcDbHatch::kPolyline) != (b.type | AcDbHatch::kPolyline) || a.vertices.size() != b.vertices.size())
      return false;
    for (std::size_t v = 0; v < a.vertices.size(); ++v)
      if (!(a.vertices[v] == b.vertices[v]) || a.bulges[v] != b.bulges[v]) return false;
  }
  return true;
}

void WritePaths(DxfFieldWriter& out, const std::vector<Loop>& loops, bool mpolygon) {
  out.integer(91, static_cast<int64_t>(loops.size()));
  for (const Loop& l : loops) {
    out.integer(92, l.type | AcDbHatch::kPolyline);
    bool bulged = false;
    for (double b : l.bulges) bulged = bulged || b != 0;
    out.integer(72, bulged ? 1 : 0);
    out.integer(73, 1);
    out.integer(93, static_cast<int64_t>(l.vertices.size()));
    for (std::size_t v = 0; v < l.vertices.size(); ++v) {
      out.point(10, l.vertices[v]);
      if (bulged) out.real(42, l.bulges[v]);
    }
    if (!mpolygon) out.integer(97, 0);
  }
}

// Everything of the old AcDbHatch section after the boundary paths (style,
// pattern lines, seeds, gradient), with the style and pattern type replaced;
// the defaults when the old record had no boundary paths (tailBegin 0).
void WriteTail(DxfFieldWriter& out, const DxfFieldReader* old, std::size_t tailBegin, int style, int patternType,
               bool solid) {
  bool wroteStyle = false;
  if (old && tailBegin > 0) {
    for (std::size_t i = tailBegin; i < old->size(); ++i) {
      const int code = old->code(i);
      if (code == 75) {
        out.integer(75, style);
        wroteStyle = true;
      } else if (code == 76) {
        out.integer(76, patternType);
      } else {
        out.text(code, old->value(i));
      }
    }
  }
  if (wroteStyle) return;
  out.integer(75, style);
  out.integer(76, patternType);
  if (!solid) {
    out.real(52, 0.0);
    out.real(41, 1.0);
    out.integer(77, 0);
    out.integer(78, 0);
  }
  out.integer(98, 0);
}

void WriteHatch(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                std::vector<DxfRawRecord>&) {
  const auto& hatch = static_cast<const AcDbHatch&>(e);
  const std::vector<Loop> loops = ModelLoops(hatch.numLoops(), [&](int k, Loop& l) {
    hatch.getLoopAt(k, l.type, l.vertices, l.bulges);
  });
  out.text(100, "AcDbHatch");
  out.point(10, AcGePoint3d(0, 0, hatch.elevation()));
  out.vector(210, hatch.normal());
  out.text(2, std::wstring(hatch.patternName()));
  out.integer(70, hatch.isSolidFill() ? 1 : 0);
  out.integer(71, hatch.associative() ? 1 : 0);
  std::optional<DxfFieldReader> oldFields;
  std::optional<HatchData> read;
  if (old) {
    oldFields.emplace(old->main, std::initializer_list<std::string_view>{"AcDbHatch"});
    try {
      read = ReadHatchData(*oldFields, false);
    } catch (const DxfError&) {
    }
  }
  if (read && read->pathsEnd > read->pathsBegin && SameLoops(loops, read->loops)) {
    for (std::size_t i = read->pathsBegin; i < read->pathsEnd; ++i) out.text(oldFields->code(i), oldFields->value(i));
  } else {
    WritePaths(out, loops, false);
  }
  WriteTail(out, read ? &*oldFields : nullptr, read ? read->pathsEnd : 0, hatch.hatchStyle(), hatch.patternType(),
            hatch.isSolidFill());
}

// ---- MPOLYGON: the same boundary paths; 71 is its fill flag.

AcDbEntity* ReadMPolygon(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbMPolygon"});
  HatchData h = ReadHatchData(f, true);
  auto mp = std::make_unique<AcDbMPolygon>();
  DxfRequire(f, mp->setNormal(h.normal), "the extrusion direction is not valid");
  DxfRequire(f, mp->setElevation(h.elevation), "the elevation is not valid");
  for (const Loop& l : h.loops) {
    if (l.vertices.size() < 2) continue;
    DxfRequire(f, mp->appendLoop(l.vertices, l.bulges), "a boundary path is not valid");
  }
  return mp.release();
}

void WriteMPolygon(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                   std::vector<DxfRawRecord>&) {
  const auto& mp = static_cast<const AcDbMPolygon&>(e);
  const std::vector<Loop> loops = ModelLoops(mp.numLoops(), [&](int k, Loop& l) {
    mp.getLoopAt(k, l.vertices, l.bulges);
  });
  std::optional<DxfFieldReader> oldFields;
  std::optional<HatchData> read;
  if (old) {
    oldFields.emplace(old->main, std::initializer_list<std::string_view>{"AcDbMPolygon"});
    try {
      read = ReadHatchData(*oldFields, true);
    } catch (const DxfError&) {
    }
  }
  out.text(100, "AcDbMPolygon");
  out.integer(70, 1);
  out.point(10, AcGePoint3d(0, 0, mp.elevation()));
  out.vector(210, mp.normal());
  out.text(2, read ? read->pattern : std::wstring(L"SOLID"));
  out.integer(71, read ? read->solid : 1);
  std::vector<Loop> typed = loops;
  if (read && read->pathsEnd > read->pathsBegin && SameLoops(loops, read->loops)) {
    for (std::size_t i = read->pathsBegin; i < read->pathsEnd; ++i) out.text(oldFields->code(i), oldFields->value(i));
  } else {
    WritePaths(out, typed, true);
  }
  WriteTail(out, read ? &*oldFields : nullptr, read ? read->pathsEnd : 0, read ? read->style : 0,
            read ? read->patternType : 1, read ? read->solid : true);
}

const AcRxClass* HatchClass() { return AcDbHatch::desc(); }
const AcRxClass* MPolygonClass() { return AcDbMPolygon::desc(); }

}  // namespace

// The whole subclass is written by the codec: its repeated codes have roles
// by position, which a merge by code could not keep apart.
const DxfEntityCodec kHatchCodec{"HATCH", HatchClass, ReadHatch, WriteHatch, {{"AcDbHatch", {}, true}}};
const DxfEntityCodec kMPolygonCodec{"MPOLYGON", MPolygonClass, ReadMPolygon, WriteMPolygon, {{"AcDbMPolygon", {}, true}}};
