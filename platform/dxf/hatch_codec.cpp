// HATCH and MPOLYGON records. Their boundary paths are polylines with bulges
// or chains of edges (lines, circular and elliptical arcs, splines). A hatch
// keeps both kinds as they are; a multi-polygon holds polylines only, so its
// edge paths become one: lines and circular arcs exactly, elliptical arcs and
// splines as fine chords. A hatch or multi-polygon written anew whose loops
// are still the ones read writes its boundary paths as they were read.

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "platform/db/hatch.h"
#include "platform/db/mpolygon.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "platform/ge/nurb_curve2d.h"
#include "platform/ge/nurb_eval.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Loop {
  int type = 0;
  std::vector<AcGePoint2d> vertices;  // a polyline path
  std::vector<double> bulges;
  std::vector<std::unique_ptr<AcGeCurve2d>> edges;  // an edge path

  bool isEdges() const { return !edges.empty(); }
};

// A sequential reader of a record's pairs: boundary paths repeat the same
// codes in different roles, so they are read in order, not by code.
class Cursor {
 public:
  Cursor(const DxfFieldReader& f, std::size_t at) : m_f(f), m_i(at) {}
  bool at(int code) const { return m_i < m_f.size() && m_f.code(m_i) == code; }
  std::size_t index() const { return m_i; }
  double real(int code) { return m_f.real(take(code)); }
  int64_t integer(int code, int64_t lo, int64_t hi) { return m_f.integer(take(code), lo, hi); }
  uint64_t handle(int code) { return m_f.handle(take(code)); }
  AcGePoint2d point(int code) {
    const double x = real(code);
    return {x, real(code + 10)};
  }
  [[noreturn]] void fail(const std::string& what) const { m_f.fail(m_i, what); }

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

// The sweep of an arc edge from a to b (degrees), in (0, 360].
double Sweep(double a, double b) {
  double s = std::fmod(b - a, 360.0);
  if (s <= 1e-12) s += 360.0;
  return s;
}

// Edge paths. A clockwise arc (73 = 0) is stored with its angles mirrored:
// it runs from polar angle -a0 to -a1; the kernel's clockwise arcs over
// [a0, a1] are exactly that.
std::unique_ptr<AcGeCurve2d> ReadEdge(Cursor& c) {
  const int64_t type = c.integer(72, 0, 4);
  switch (type) {
    case 1: {
      const AcGePoint2d a = c.point(10);
      return std::make_unique<AcGeLineSeg2d>(a, c.point(11));
    }
    case 2: {
      const AcGePoint2d center = c.point(10);
      const double r = c.real(40);
      const double a0 = c.real(50), a1 = c.real(51);
      const bool ccw = c.at(73) ? c.integer(73, 0, 1) != 0 : true;
      if (!(r > 0)) c.fail("an arc edge has no radius");
      const double start = a0 * kDxfDegree;
      return std::make_unique<AcGeCircArc2d>(center, r, start, start + Sweep(a0, a1) * kDxfDegree,
                                             AcGeVector2d::kXAxis, !ccw);
    }
    case 3: {
      // The angles of an elliptical edge are polar angles about its centre
      // from the major axis, not parameters.
      const AcGePoint2d center = c.point(10);
      const AcGePoint2d m = c.point(11);
      const double ratio = c.real(40);
      const double a0 = c.real(50), a1 = c.real(51);
      const bool ccw = c.at(73) ? c.integer(73, 0, 1) != 0 : true;
      const AcGeVector2d major(m.x, m.y);
      const double a = major.length(), b = a * ratio;
      if (!(a > 0) || !(ratio > 0)) c.fail("an elliptical edge has no size");
      const AcGeVector2d u = major / a;
      const AcGeVector2d v = ccw ? AcGeVector2d(-u.y, u.x) : AcGeVector2d(u.y, -u.x);
      auto param = [&](double degrees) {
        const double t = degrees * kDxfDegree;
        return std::atan2(a * std::sin(t), b * std::cos(t));
      };
      const double t0 = param(a0);
      double t1 = param(a1);
      if (Sweep(a0, a1) >= 360.0) t1 = t0 + 2 * kPi;
      while (t1 <= t0) t1 += 2 * kPi;
      return std::make_unique<AcGeEllipArc2d>(center, u, v, a, b, t0, t1);
    }
    case 4: {
      const int degree = static_cast<int>(c.integer(94, 1, nurbs::kMaxDegree));
      const bool rational = c.integer(73, 0, 1) != 0;
      const bool periodic = c.integer(74, 0, 1) != 0;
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
      if (!rational) weights.clear();
      return std::make_unique<AcGeNurbCurve2d>(degree, AcGeKnotVector(knots), ctrl, weights, periodic);
    }
    default: c.fail("an edge of unknown type");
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
    // A closing vertex that repeats the first adds nothing.
    while (loop.vertices.size() > 2 && loop.vertices.back().isEqualTo(loop.vertices.front()) &&
           loop.bulges.back() == 0.0) {
      loop.vertices.pop_back();
      loop.bulges.pop_back();
    }
  } else {
    const int64_t edges = c.integer(93, 0, INT32_MAX);
    for (int64_t e = 0; e < edges; ++e) loop.edges.push_back(ReadEdge(c));
  }
  if (!mpolygon || c.at(97)) {
    const int64_t sources = c.integer(97, 0, INT32_MAX);
    for (int64_t k = 0; k < sources; ++k) c.handle(330);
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

// ---- writing paths

// The polar angle (degrees, [0, 360)) of a point seen from a centre.
double Polar(const AcGePoint2d& p, const AcGePoint2d& c) {
  double a = std::atan2(p.y - c.y, p.x - c.x) / kDxfDegree;
  if (a < 0) a += 360.0;
  return a;
}

void WriteEdge(DxfFieldWriter& out, const AcGeCurve2d& e) {
  AcGeInterval iv;
  e.getInterval(iv);
  const AcGePoint2d p0 = e.evalPoint(iv.lowerBound()), p1 = e.evalPoint(iv.upperBound());
  const double sweep = (iv.upperBound() - iv.lowerBound()) / kDxfDegree;
  switch (e.type()) {
    case AcGe::kLineSeg2d:
      out.integer(72, 1);
      out.point(10, p0);
      out.point(11, p1);
      break;
    case AcGe::kCircArc2d: {
      const auto& a = static_cast<const AcGeCircArc2d&>(e);
      const bool cw = a.isClockWise();
      // Counter-clockwise from its start; clockwise from the mirror of its start.
      const double start = cw ? std::fmod(360.0 - Polar(p0, a.center()), 360.0) : Polar(p0, a.center());
      out.integer(72, 2);
      out.point(10, a.center());
      out.real(40, a.radius());
      out.real(50, start);
      out.real(51, start + sweep);
      out.integer(73, cw ? 0 : 1);
      break;
    }
    case AcGe::kEllipArc2d: {
      const auto& el = static_cast<const AcGeEllipArc2d&>(e);
      const AcGeVector2d m = el.majorAxis() * el.majorRadius();
      const double a = el.majorRadius(), b = el.minorRadius();
      auto polar = [&](double t) {
        double d = std::atan2(b * std::sin(t), a * std::cos(t)) / kDxfDegree;
        return d < 0 ? d + 360.0 : d;
      };
      const double start = polar(iv.lowerBound());
      double end = polar(iv.upperBound());
      if (sweep >= 360.0 - 1e-9) end = start + 360.0;
      while (end <= start) end += 360.0;
      out.integer(72, 3);
      out.point(10, el.center());
      out.point(11, AcGePoint2d(m.x, m.y));
      out.real(40, b / a);
      out.real(50, start);
      out.real(51, end);
      out.integer(73, el.isClockWise() ? 0 : 1);
      break;
    }
    case AcGe::kNurbCurve2d: {
      const auto& n = static_cast<const AcGeNurbCurve2d&>(e);
      out.integer(72, 4);
      out.integer(94, n.degree());
      out.integer(73, n.isRational() ? 1 : 0);
      out.integer(74, n.isPeriodic() ? 1 : 0);
      out.integer(95, n.numKnots());
      out.integer(96, n.numControlPoints());
      for (int k = 0; k < n.numKnots(); ++k) out.real(40, n.knotAt(k));
      for (int k = 0; k < n.numControlPoints(); ++k) {
        out.point(10, n.controlPointAt(k));
        if (n.isRational()) out.real(42, n.weightAt(k));
      }
      out.integer(97, 0);
      break;
    }
    default: break;
  }
}

void WritePaths(DxfFieldWriter& out, const std::vector<Loop>& loops, bool mpolygon) {
  out.integer(91, static_cast<int64_t>(loops.size()));
  for (const Loop& l : loops) {
    if (l.isEdges()) {
      out.integer(92, l.type & ~AcDbHatch::kPolyline);
      out.integer(93, static_cast<int64_t>(l.edges.size()));
      for (const auto& e : l.edges) WriteEdge(out, *e);
    } else {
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
    }
    if (!mpolygon) out.integer(97, 0);
  }
}

// Whether two sets of loops are the same: they write the same paths.
bool SameLoops(const std::vector<Loop>& a, const std::vector<Loop>& b, bool mpolygon) {
  DxfRawRecord ra, rb;
  DxfFieldWriter wa(ra), wb(rb);
  WritePaths(wa, a, mpolygon);
  WritePaths(wb, b, mpolygon);
  return ra == rb;
}

// Everything of the old subclass after the boundary paths (style, pattern
// lines, seeds, gradient), with the style and pattern type replaced; the
// defaults when the old record had no boundary paths.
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

// The old record's paths when they are still the loops, else the loops.
struct Old {
  std::optional<DxfFieldReader> fields;
  std::optional<HatchData> data;
  Old(const DxfObjectRecord* rec, std::string_view subclass, bool mpolygon) {
    if (!rec) return;
    fields.emplace(rec->main, std::initializer_list<std::string_view>{subclass});
    try {
      data = ReadHatchData(*fields, mpolygon);
    } catch (const DxfError&) {
    }
  }
  void paths(DxfFieldWriter& out, const std::vector<Loop>& loops, bool mpolygon) const {
    if (data && data->pathsEnd > data->pathsBegin && SameLoops(loops, data->loops, mpolygon)) {
      for (std::size_t i = data->pathsBegin; i < data->pathsEnd; ++i) out.text(fields->code(i), fields->value(i));
    } else {
      WritePaths(out, loops, mpolygon);
    }
  }
  const DxfFieldReader* tail() const { return data ? &*fields : nullptr; }
  std::size_t tailBegin() const { return data ? data->pathsEnd : 0; }
};

// ---- HATCH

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
    if (l.isEdges()) {
      std::vector<const AcGeCurve2d*> edges;
      for (const auto& e : l.edges) edges.push_back(e.get());
      DxfRequire(f, hatch->appendLoop(l.type & ~AcDbHatch::kPolyline, edges), "a boundary path is not valid");
    } else if (l.vertices.size() >= 2) {
      // A path of fewer than two vertices encloses nothing; it stays in the record.
      DxfRequire(f, hatch->appendLoop(l.type & ~AcDbHatch::kPolyline, l.vertices, l.bulges),
                 "a boundary path is not valid");
    }
  }
  return hatch.release();
}

std::vector<Loop> HatchLoops(const AcDbHatch& hatch) {
  std::vector<Loop> out(static_cast<std::size_t>(hatch.numLoops()));
  for (int k = 0; k < hatch.numLoops(); ++k) {
    Loop& l = out[static_cast<std::size_t>(k)];
    if (hatch.isPolylineLoop(k)) {
      hatch.getLoopAt(k, l.type, l.vertices, l.bulges);
    } else {
      std::vector<const AcGeCurve2d*> edges;
      std::vector<int> kinds;
      hatch.getLoopAt(k, l.type, edges, kinds);
      for (const AcGeCurve2d* e : edges) l.edges.emplace_back(e->copy());
    }
  }
  return out;
}

void WriteHatch(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* rec, DxfFieldWriter& out,
                std::vector<DxfRawRecord>&) {
  const auto& hatch = static_cast<const AcDbHatch&>(e);
  const Old old(rec, "AcDbHatch", false);
  out.text(100, "AcDbHatch");
  out.point(10, AcGePoint3d(0, 0, hatch.elevation()));
  out.vector(210, hatch.normal());
  out.text(2, std::wstring(hatch.patternName()));
  out.integer(70, hatch.isSolidFill() ? 1 : 0);
  out.integer(71, hatch.associative() ? 1 : 0);
  old.paths(out, HatchLoops(hatch), false);
  WriteTail(out, old.tail(), old.tailBegin(), hatch.hatchStyle(), hatch.patternType(), hatch.isSolidFill());
}

// ---- MPOLYGON: the same boundary paths as polylines; 71 is its fill flag.

// Chords along a curve: n pieces, the start point and the inner points pushed
// (the end belongs to the next edge).
void Chords(Loop& loop, const AcGeCurve2d& c, int n) {
  AcGeInterval iv;
  c.getInterval(iv);
  for (int k = 0; k < n; ++k) {
    loop.vertices.push_back(c.evalPoint(iv.lowerBound() + (iv.upperBound() - iv.lowerBound()) * k / n));
    loop.bulges.push_back(0.0);
  }
}

// An edge loop as a polyline: lines and circular arcs exactly.
Loop AsPolyline(const Loop& edges) {
  Loop out;
  out.type = edges.type;
  for (const auto& e : edges.edges) {
    AcGeInterval iv;
    e->getInterval(iv);
    const double span = iv.upperBound() - iv.lowerBound();
    switch (e->type()) {
      case AcGe::kLineSeg2d:
        out.vertices.push_back(e->evalPoint(iv.lowerBound()));
        out.bulges.push_back(0.0);
        break;
      case AcGe::kCircArc2d:
        out.vertices.push_back(e->evalPoint(iv.lowerBound()));
        out.bulges.push_back((static_cast<const AcGeCircArc2d&>(*e).isClockWise() ? -1 : 1) * std::tan(span / 4));
        break;
      case AcGe::kEllipArc2d:
        Chords(out, *e, std::max(8, static_cast<int>(std::ceil(span / (2.0 * kDxfDegree)))));
        break;
      default:
        Chords(out, *e,
               std::min(4096, 16 * std::max(1, static_cast<const AcGeNurbCurve2d&>(*e).numControlPoints())));
        break;
    }
  }
  return out;
}

AcDbEntity* ReadMPolygon(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbMPolygon"});
  HatchData h = ReadHatchData(f, true);
  auto mp = std::make_unique<AcDbMPolygon>();
  DxfRequire(f, mp->setNormal(h.normal), "the extrusion direction is not valid");
  DxfRequire(f, mp->setElevation(h.elevation), "the elevation is not valid");
  for (const Loop& read : h.loops) {
    const Loop l = read.isEdges() ? AsPolyline(read) : Loop{read.type, read.vertices, read.bulges, {}};
    if (l.vertices.size() < 2) continue;
    DxfRequire(f, mp->appendLoop(l.vertices, l.bulges), "a boundary path is not valid");
  }
  return mp.release();
}

void WriteMPolygon(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* rec, DxfFieldWriter& out,
                   std::vector<DxfRawRecord>&) {
  const auto& mp = static_cast<const AcDbMPolygon&>(e);
  std::vector<Loop> loops(static_cast<std::size_t>(mp.numLoops()));
  for (int k = 0; k < mp.numLoops(); ++k)
    mp.getLoopAt(k, loops[static_cast<std::size_t>(k)].vertices, loops[static_cast<std::size_t>(k)].bulges);
  const Old old(rec, "AcDbMPolygon", true);
  const HatchData* read = old.data ? &*old.data : nullptr;
  // The loops as read compare in the form the database holds them.
  std::vector<Loop> asRead;
  if (read)
    for (const Loop& l : read->loops) {
      Loop p = l.isEdges() ? AsPolyline(l) : Loop{0, l.vertices, l.bulges, {}};
      p.type = 0;
      if (p.vertices.size() >= 2) asRead.push_back(std::move(p));
    }
  out.text(100, "AcDbMPolygon");
  out.integer(70, 1);
  out.point(10, AcGePoint3d(0, 0, mp.elevation()));
  out.vector(210, mp.normal());
  out.text(2, read ? read->pattern : std::wstring(L"SOLID"));
  out.integer(71, read ? read->solid : 1);
  if (read && read->pathsEnd > read->pathsBegin && SameLoops(loops, asRead, true)) {
    for (std::size_t i = read->pathsBegin; i < read->pathsEnd; ++i) out.text(old.fields->code(i), old.fields->value(i));
  } else {
    WritePaths(out, loops, true);
  }
  WriteTail(out, old.tail(), old.tailBegin(), read ? read->style : 0, read ? read->patternType : 1,
            read ? read->solid : true);
}

const AcRxClass* HatchClass() { return AcDbHatch::desc(); }
const AcRxClass* MPolygonClass() { return AcDbMPolygon::desc(); }

}  // namespace

// The whole subclass is written by the codec: its repeated codes have roles
// by position, which a merge by code could not keep apart.
const DxfEntityCodec kHatchCodec{"HATCH", HatchClass, ReadHatch, WriteHatch, {{"AcDbHatch", {}, true}}};
const DxfEntityCodec kMPolygonCodec{"MPOLYGON", MPolygonClass, ReadMPolygon, WriteMPolygon,
                                    {{"AcDbMPolygon", {}, true}}};
