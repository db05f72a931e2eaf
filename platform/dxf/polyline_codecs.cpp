// LWPOLYLINE records, and POLYLINE records with their VERTEX records and
// SEQEND: 2D polylines (vertices in the object coordinate system of the
// normal, at the elevation) and 3D polylines (vertices in world coordinates).
// Polygon and polyface meshes are kept as they stand.

#include <optional>

#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/polyline3d.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/dxf/entity_common.h"
#include "platform/dxf/values.h"

namespace {

// The flags (70) of the old record, or 0 without an old record or a readable 70. The writers clear
// the bits they set themselves and carry the rest over: in WritePolyline an old 133 (128 + 4 + 1)
// on a closed polyline becomes 128 + 1 = 129.
int OldFlags(const DxfObjectRecord* old, std::initializer_list<std::string_view> subclasses) {
  return old ? static_cast<int>(DxfOldInteger(&old->main, subclasses, 70).value_or(0)) : 0;
}

// ---- POLYLINE

// Vertex flags: made by curve fitting (1), a spline's frame point (16); mesh vertices (64, 128).
constexpr int kSplineFrame = 16;

// The defaults stand for codes the record leaves out, so a head with no 210, 220 or 230 keeps the
// +Z normal.
struct PolylineHead {
  int flags = 0;
  double elevation = 0, startWidth = 0, endWidth = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
};

// Pairs may come in any order, and a repeated code overwrites the earlier value. The x and y of
// the head point (10, 20) are passed over: only its z means something, as the elevation.
PolylineHead ReadHead(const DxfFieldReader& f) {
  PolylineHead h;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      // The range takes a 16-bit flag word written either signed or unsigned.
      case 70: h.flags = static_cast<int>(f.integer(i, -32768, 65535)); break;
      case 30: h.elevation = f.real(i); break;
      case 40: h.startWidth = f.real(i); break;
      case 41: h.endWidth = f.real(i); break;
      case 210: h.normal.x = f.real(i); break;
      case 220: h.normal.y = f.real(i); break;
      case 230: h.normal.z = f.real(i); break;
      default: break;
    }
  }
  // The normal arrives one component at a time, so it can only be handled as a vector once the
  // loop is done.
  h.normal = DxfNormal(h.normal);
  return h;
}

// One VERTEX in either direction. hasStart and hasEnd tell a width given as 0 from a width left
// out, which matters only on reading; the writers leave them and flags at their defaults.
struct VertexFields {
  AcGePoint3d p;
  double startWidth = 0, endWidth = 0, bulge = 0;
  bool hasStart = false, hasEnd = false;
  int flags = 0;
};

// Also called by WriteSequence on old records, to tell frame points from real vertices. A
// malformed number throws DxfError there too.
VertexFields ReadVertex(const DxfRawRecord& r) {
  DxfFieldReader f(r, {"AcDbVertex", "AcDb2dVertex", "AcDb3dPolylineVertex"});
  VertexFields v;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 10: v.p.x = f.real(i); break;
      case 20: v.p.y = f.real(i); break;
      case 30: v.p.z = f.real(i); break;
      case 40: v.startWidth = f.real(i); v.hasStart = true; break;
      case 41: v.endWidth = f.real(i); v.hasEnd = true; break;
      case 42: v.bulge = f.real(i); break;
      case 70: v.flags = static_cast<int>(f.integer(i, -32768, 65535)); break;
      default: break;
    }
  }
  return v;
}

// Serves both polyline codecs, since the record type is the same and only the flags tell the kinds
// apart: 9 (8 + 1) is a closed 3D polyline, 1 a closed 2D one. The caller owns the result; until
// release() the unique_ptr frees a half-built polyline if a bad value throws.
AcDbEntity* ReadPolyline(DxfReadContext& ctx, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDb2dPolyline", "AcDb3dPolyline", "AcDbPolyFaceMesh", "AcDbPolygonMesh"});
  const PolylineHead h = ReadHead(f);
  // Must come before the 3D test and before any vertex is read, because a mesh's followers are not
  // a plain run of points.
  if (h.flags & (16 | 64)) return ReadProxyEntity(ctx, rec);  // meshes
  const bool closed = h.flags & 1;
  if (h.flags & 8) {
    auto pl = std::make_unique<AcDb3dPolyline>();
    for (const DxfRawRecord& r : rec.followers) {
      // The followers hold the SEQEND as well.
      if (r.type() != "VERTEX") continue;
      VertexFields v = ReadVertex(r);
      // Skipped vertices get no index. WriteSequence filters old records by the same test, and the
      // two must stay alike or handles go to the wrong vertices.
      if (v.flags & kSplineFrame) continue;
      DxfRequire(f, pl->appendVertex(v.p), "a vertex is not valid");
    }
    if (closed) pl->makeClosed();
    return pl.release();
  }
  auto pl = std::make_unique<AcDb2dPolyline>();
  DxfRequire(f, pl->setNormal(h.normal), "the extrusion direction is not valid");
  DxfRequire(f, pl->setElevation(h.elevation), "the elevation is not valid");
  DxfRequire(f, pl->setDefaultWidths(h.startWidth, h.endWidth), "the default widths are not valid");
  for (const DxfRawRecord& r : rec.followers) {
    if (r.type() != "VERTEX") continue;
    VertexFields v = ReadVertex(r);
    if (v.flags & kSplineFrame) continue;
    // Each width falls back on its own: with head widths 2 and 2, a vertex that gives only 40 = 0
    // starts at 0 and ends at 2. The vertex's z is dropped, as the elevation comes from the head.
    DxfRequire(f,
               pl->appendVertex(AcGePoint2d(v.p.x, v.p.y), v.bulge, v.hasStart ? v.startWidth : h.startWidth,
                                v.hasEnd ? v.endWidth : h.endWidth),
               "a vertex is not valid");
  }
  if (closed) pl->makeClosed();
  return pl.release();
}

// The VERTEX records and the SEQEND of a polyline written anew. Vertex i
// keeps the handle of the old vertex i (of those read: frame points are not
// vertices), and its old record when it says the same; the SEQEND keeps its
// old record.
void WriteSequence(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old,
                   const std::vector<std::pair<AcGePoint3d, VertexFields>>& verts, bool threeD,
                   std::vector<DxfRawRecord>& followers) {
  // The codes written below, by subclass, for MergeDxfRecord. Widths and bulge are listed for 2D
  // vertices but not for 3D ones, which are written without them. A code added to the loop below
  // belongs here too.
  static const DxfOwnedCodes kVertexCodes[] = {{"", {8, 10, 20, 30, 40, 41, 42, 70}},
                                               {"AcDbEntity", {8}},
                                               {"AcDb2dVertex", {10, 20, 30, 40, 41, 42, 70}},
                                               {"AcDb3dPolylineVertex", {10, 20, 30, 70}}};
  // These point into old->followers, so the old record must stay unchanged until the last merge.
  std::vector<const DxfRawRecord*> oldVerts;
  const DxfRawRecord* oldEnd = nullptr;
  if (old)
    for (const DxfRawRecord& r : old->followers) {
      // With old records frame point, A, B this gives oldVerts = {A, B}, the same numbering
      // ReadPolyline gave the vertices.
      if (r.type() == "VERTEX" && !(ReadVertex(r).flags & kSplineFrame)) oldVerts.push_back(&r);
      if (r.type() == "SEQEND") oldEnd = &r;
    }
  const std::wstring layer = ctx.layerName(e.layerId());
  const uint64_t owner = ctx.handleOf(e.objectId());
  for (std::size_t k = 0; k < verts.size(); ++k) {
    const auto& [p, v] = verts[k];
    // Pairing is by position alone. If X is inserted before old vertices A and B, X takes A's
    // record and handle, A takes B's, and B, now third, has none and gets a new handle.
    const DxfRawRecord* was = k < oldVerts.size() ? oldVerts[k] : nullptr;
    DxfRawRecord r;
    DxfFieldWriter out(r);
    out.text(0, "VERTEX");
    if (!DxfR12(ctx)) {
      // The old handle is copied as text, without parsing, so its spelling stays. An old vertex
      // that had no 5 gets a new handle.
      std::size_t h = was ? was->find(5) : DxfRawRecord::npos;
      if (h != DxfRawRecord::npos) out.text(5, was->value(h));
      else out.handle(5, ctx.newHandle());
      // Vertices and the SEQEND are owned by the polyline, not by the block that holds it.
      out.handle(330, owner);
      out.text(100, "AcDbEntity");
    }
    out.text(8, layer);
    DxfMarker(ctx, out, "AcDbVertex");
    DxfMarker(ctx, out, threeD ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
    out.point(10, p);
    if (!threeD) {
      if (v.startWidth != 0) out.real(40, v.startWidth);
      if (v.endWidth != 0) out.real(41, v.endWidth);
      if (v.bulge != 0) out.real(42, v.bulge);
    }
    // 32 marks a 3D polyline vertex. The old vertex's flags are not consulted, so curve-fitting
    // bits are not passed on.
    out.integer(70, threeD ? 32 : 0);
    followers.push_back(was ? MergeDxfRecord(r, *was, kVertexCodes) : std::move(r));
  }
  if (oldEnd) {
    followers.push_back(*oldEnd);
    return;
  }
  // Reached when there was no old SEQEND, as for a polyline made in memory or a lightweight one
  // written for R12. A new one is needed because it is what ends the run of vertices.
  DxfRawRecord r;
  DxfFieldWriter out(r);
  out.text(0, "SEQEND");
  if (!DxfR12(ctx)) {
    out.handle(5, ctx.newHandle());
    out.handle(330, owner);
    out.text(100, "AcDbEntity");
  }
  out.text(8, layer);
  followers.push_back(std::move(r));
}

void WritePolyline(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                   std::vector<DxfRawRecord>& followers) {
  // The cast is unchecked: it relies on the codec pairing this writer with Polyline2dClass.
  const auto& pl = static_cast<const AcDb2dPolyline&>(e);
  DxfMarker(ctx, out, "AcDb2dPolyline");
  // 66 = 1 announces that VERTEX records follow.
  out.integer(66, 1);
  // Only the z of this point carries data, and ReadHead takes it back as the elevation.
  out.point(10, AcGePoint3d(0, 0, pl.elevation()));
  // The vertices written are the ones drawn: the fit flags no longer apply.
  out.integer(70, (OldFlags(old, {"AcDb2dPolyline"}) & ~(1 | 2 | 4 | 8 | 16 | 64)) | (pl.isClosed() ? 1 : 0));
  if (pl.defaultStartWidth() != 0) out.real(40, pl.defaultStartWidth());
  if (pl.defaultEndWidth() != 0) out.real(41, pl.defaultEndWidth());
  out.normal(pl.normal());
  std::vector<std::pair<AcGePoint3d, VertexFields>> verts;
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint2d p;
    VertexFields v;
    pl.vertexAt(i, p, v.bulge, v.startWidth, v.endWidth);
    // The elevation is repeated as each vertex's z; ReadPolyline takes it from the head alone.
    verts.emplace_back(AcGePoint3d(p.x, p.y, pl.elevation()), v);
  }
  WriteSequence(ctx, e, old, verts, false, followers);
}

void WritePolyline3d(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                     std::vector<DxfRawRecord>& followers) {
  const auto& pl = static_cast<const AcDb3dPolyline&>(e);
  DxfMarker(ctx, out, "AcDb3dPolyline");
  out.integer(66, 1);
  out.point(10, AcGePoint3d());
  // Bit 8 is always set, since ReadPolyline would otherwise build a 2D polyline. A new closed one
  // gets 8 + 1 = 9.
  out.integer(70, (OldFlags(old, {"AcDb3dPolyline"}) & ~(1 | 2 | 4 | 16 | 64)) | 8 | (pl.isClosed() ? 1 : 0));
  std::vector<std::pair<AcGePoint3d, VertexFields>> verts;
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint3d p;
    pl.vertexAt(i, p);
    // Default fields do here: WriteSequence writes no widths or bulge for 3D vertices.
    verts.emplace_back(p, VertexFields{});
  }
  WriteSequence(ctx, e, old, verts, true, followers);
}

// ---- LWPOLYLINE

AcDbEntity* ReadLwPolyline(DxfReadContext&, const DxfObjectRecord& rec) {
  // Order matters here: each 10 starts a vertex, and the 20, 40, 41 and 42 after it belong to that
  // vertex until the next 10. The codes 10, 20, 42, 10, 20 give two vertices, the first with a
  // bulge. The count in 90 is not used.
  DxfFieldReader f(rec.main, {"AcDbPolyline"});
  struct Vertex {
    AcGePoint2d p;
    double bulge = 0;
    std::optional<double> start, end;  // absent: the constant width
  };
  std::vector<Vertex> verts;
  int flags = 0;
  double constantWidth = 0, elevation = 0;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 10: verts.push_back({}); verts.back().p.x = f.real(i); break;
      // A vertex code that comes before the first 10 has no vertex to go to and is ignored.
      case 20: if (!verts.empty()) verts.back().p.y = f.real(i); break;
      case 40: if (!verts.empty()) verts.back().start = f.real(i); break;
      case 41: if (!verts.empty()) verts.back().end = f.real(i); break;
      case 42: if (!verts.empty()) verts.back().bulge = f.real(i); break;
      case 70: flags = static_cast<int>(f.integer(i, -32768, 65535)); break;
      case 43: constantWidth = f.real(i); break;
      case 38: elevation = f.real(i); break;
      case 210: normal.x = f.real(i); break;
      case 220: normal.y = f.real(i); break;
      case 230: normal.z = f.real(i); break;
      default: break;
    }
  }
  auto pl = std::make_unique<AcDbPolyline>();
  DxfRequire(f, pl->setNormal(DxfNormal(normal)), "the extrusion direction is not valid");
  DxfRequire(f, pl->setElevation(elevation), "the elevation is not valid");
  if (constantWidth < 0) f.fail(0, "the width is negative");
  DxfRequire(f, pl->setConstantWidth(constantWidth), "the width is not valid");
  for (const Vertex& v : verts) {
    // Checked first because -1 is passed below for an absent width, meaning the constant one; a
    // negative width from the file could be mistaken for that.
    if (v.start.value_or(0) < 0 || v.end.value_or(0) < 0) f.fail(0, "a vertex width is negative");
    DxfRequire(f, pl->addVertexAt(pl->numVerts(), v.p, v.bulge, v.start.value_or(-1), v.end.value_or(-1)),
               "a vertex is not valid");
  }
  pl->setClosed(flags & 1);
  return pl.release();
}

// R12 has no lightweight polyline: the same vertices as a 2D POLYLINE.
void WriteLwPolylineAsPolyline(DxfWriteContext& ctx, const AcDbPolyline& pl, DxfFieldWriter& out,
                               std::vector<DxfRawRecord>& followers);

void WriteLwPolyline(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                     std::vector<DxfRawRecord>& followers) {
  const auto& pl = static_cast<const AcDbPolyline&>(e);
  // The old record is not passed on, so nothing of it reaches the VERTEX records of the R12 form.
  if (DxfR12(ctx)) return WriteLwPolylineAsPolyline(ctx, pl, out, followers);
  DxfMarker(ctx, out, "AcDbPolyline");
  out.integer(90, pl.numVerts());
  out.integer(70, (OldFlags(old, {"AcDbPolyline"}) & ~1) | (pl.isClosed() ? 1 : 0));
  double constant = 0;
  const bool isConstant = pl.getConstantWidth(constant) == Acad::eOk;
  // When widths vary, 43 is 0 and every vertex below gets both 40 and 41, zeros included, so none
  // falls back on the constant width when read.
  out.real(43, isConstant ? constant : 0.0);
  if (pl.elevation() != 0) out.real(38, pl.elevation());
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint2d p;
    double bulge = 0, sw = 0, ew = 0;
    pl.getPointAt(i, p);
    pl.getBulgeAt(i, bulge);
    pl.getWidthsAt(i, sw, ew);
    // The point has to come before the vertex's widths and bulge, because the reader attaches
    // those to the latest 10.
    out.point(10, p);
    if (!isConstant) {
      out.real(40, sw);
      out.real(41, ew);
    }
    if (bulge != 0) out.real(42, bulge);
  }
  out.normal(pl.normal());
}

void WriteLwPolylineAsPolyline(DxfWriteContext& ctx, const AcDbPolyline& pl, DxfFieldWriter& out,
                               std::vector<DxfRawRecord>& followers) {
  out.integer(66, 1);
  out.point(10, AcGePoint3d(0, 0, pl.elevation()));
  out.integer(70, pl.isClosed() ? 1 : 0);
  out.normal(pl.normal());
  // The head above gives no default widths, so a zero width that WriteSequence leaves out reads
  // back as 0.
  std::vector<std::pair<AcGePoint3d, VertexFields>> verts;
  for (unsigned i = 0; i < pl.numVerts(); ++i) {
    AcGePoint2d p;
    VertexFields v;
    pl.getPointAt(i, p);
    pl.getBulgeAt(i, v.bulge);
    pl.getWidthsAt(i, v.startWidth, v.endWidth);
    verts.emplace_back(AcGePoint3d(p.x, p.y, pl.elevation()), v);
  }
  WriteSequence(ctx, pl, nullptr, verts, false, followers);
}

const AcRxClass* LwPolylineClass() { return AcDbPolyline::desc(); }
const AcRxClass* Polyline2dClass() { return AcDb2dPolyline::desc(); }
const AcRxClass* Polyline3dClass() { return AcDb3dPolyline::desc(); }

// These lists must cover every code the writers above put in a polyline's own subclass. They stay
// above the codecs, which copy from them: within one source file, globals are initialised in order
// of definition.
const std::vector<int> kLwCodes{90, 70, 43, 38, 10, 20, 91, 40, 41, 42, 210, 220, 230};
const std::vector<int> kPolyCodes{66, 10, 20, 30, 70, 40, 41, 210, 220, 230};

}  // namespace

// Both code lists appear because WriteLwPolyline can produce either form, the lightweight record
// or, for R12, the head of a POLYLINE.
const DxfEntityCodec kLwPolylineCodec{"LWPOLYLINE", LwPolylineClass, ReadLwPolyline, WriteLwPolyline,
                                      {{"AcDbPolyline", kLwCodes}, {"", kPolyCodes}}, "POLYLINE"};
// The reader takes a polyline's head codes from any of its subclasses.
const DxfEntityCodec kPolylineCodec{"POLYLINE", Polyline2dClass, ReadPolyline, WritePolyline,
                                    {{"AcDb2dPolyline", kPolyCodes}, {"AcDb3dPolyline", kPolyCodes},
                                     {"AcDbPolyFaceMesh", kPolyCodes}, {"AcDbPolygonMesh", kPolyCodes},
                                     {"", kPolyCodes}},
                                    "POLYLINE"};
// Shares its record type and reader with kPolylineCodec. Reading picks the class from the flags;
// writing picks the codec by class.
const DxfEntityCodec kPolyline3dCodec{"POLYLINE", Polyline3dClass, ReadPolyline, WritePolyline3d,
                                      {{"AcDb3dPolyline", kPolyCodes}, {"AcDb2dPolyline", kPolyCodes},
                                       {"AcDbPolyFaceMesh", kPolyCodes}, {"AcDbPolygonMesh", kPolyCodes},
                                       {"", kPolyCodes}},
                                      "POLYLINE"};
