// MLINE records: the vertices of a multiline with their directions, miters
// and per-element parameters. The style (its name and handle), the scale and
// the justification stay as read; area fill parameters are kept only while
// the multiline is unchanged.

#include "platform/db/mline.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/dxf/values.h"

namespace {

// Pairs are taken in file order: each 11 opens a new vertex, and the codes after it fill the
// latest one. 71 and the 210 group are tested before the empty check because they may come ahead
// of the first vertex. A 74 opens a parameter list even for a count of 0, so element positions
// hold; the count itself is not stored, and the 41s up to the next 74 make up the list.
AcDbEntity* ReadMline(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbMline"});
  auto ml = std::make_unique<AcDbMline>();
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::vector<AcDbMline::Vertex> verts;
  int flags = 0;
  // Vertex data run 11, 12, 13 (position, direction, miter), then per
  // element 74 (count) and that many 41, and 75 with that many 42.
  for (std::size_t i = 0; i < f.size(); ++i) {
    const int code = f.code(i);
    if (code == 71) flags = static_cast<int>(f.integer(i, -32768, 65535));
    else if (code == 210) normal.x = f.real(i);
    else if (code == 220) normal.y = f.real(i);
    else if (code == 230) normal.z = f.real(i);
    else if (code == 11) { verts.emplace_back(); verts.back().position.x = f.real(i); }
    else if (verts.empty()) continue;
    else if (code == 21) verts.back().position.y = f.real(i);
    else if (code == 31) verts.back().position.z = f.real(i);
    else if (code == 12) verts.back().direction.x = f.real(i);
    else if (code == 22) verts.back().direction.y = f.real(i);
    else if (code == 32) verts.back().direction.z = f.real(i);
    else if (code == 13) verts.back().miter.x = f.real(i);
    else if (code == 23) verts.back().miter.y = f.real(i);
    else if (code == 33) verts.back().miter.z = f.real(i);
    else if (code == 74) { f.integer(i, 0, 65535); verts.back().elementParams.emplace_back(); }
    else if (code == 41 && !verts.back().elementParams.empty()) verts.back().elementParams.back().push_back(f.real(i));
  }
  DxfRequire(f, ml->setNormal(DxfNormal(normal)), "the extrusion direction is not valid");
  // Vertices are appended after the loop because a vertex is complete only once its later codes
  // have been read.
  for (const auto& v : verts) DxfRequire(f, ml->appendVertex(v), "a vertex is not valid");
  ml->setClosedMline(flags & 2);
  return ml.release();
}

// Style, scale and justification come from the old record, while the geometry comes from the
// entity. Without an old record the flags start at 1, the bit for having vertices.
void WriteMline(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                std::vector<DxfRawRecord>&) {
  const auto& ml = static_cast<const AcDbMline&>(e);
  out.text(100, "AcDbMline");
  bool haveStyle = false;
  int flags = 1;
  if (old) {
    DxfFieldReader f(old->main, {"AcDbMline"});
    for (std::size_t i = 0; i < f.size(); ++i) {
      const int code = f.code(i);
      if (code == 2 || code == 340 || code == 40 || code == 70) {
        out.text(code, f.value(i));
        haveStyle = haveStyle || code == 2;
      }
      if (code == 71) flags = static_cast<int>(ParseDxfInt(f.value(i)).value_or(1));
    }
  }
  // A record without a style name gets the default name, a scale of 1 and justification 0.
  if (!haveStyle) {
    out.text(2, "STANDARD");
    out.real(40, 1.0);
    out.integer(70, 0);
  }
  // Bit 2 (closed) follows the entity and the other bits stay: old flags 3 on an open multiline
  // give 1, and 1 on a closed one gives 3.
  out.integer(71, (flags & ~2) | (ml.closedMline() ? 2 : 0));
  out.integer(72, ml.numVertices());
  AcDbMline::Vertex first;
  const bool any = ml.vertexAt(0, first) == Acad::eOk;
  // The element count is that of the first vertex, or 0 when there is none; the same vertex
  // supplies the start point in 10.
  out.integer(73, any ? static_cast<int64_t>(first.elementParams.size()) : 0);
  out.point(10, any ? first.position : AcGePoint3d());
  out.vector(210, ml.normal());
  for (unsigned k = 0; k < ml.numVertices(); ++k) {
    AcDbMline::Vertex v;
    ml.vertexAt(k, v);
    out.point(11, v.position);
    out.vector(12, v.direction);
    out.vector(13, v.miter);
    // An empty list still writes its 74 and 75 counts, so the reader opens a list for it and later
    // elements keep their index.
    for (const auto& params : v.elementParams) {
      out.integer(74, static_cast<int64_t>(params.size()));
      for (double p : params) out.real(41, p);
      out.integer(75, 0);
    }
  }
}

const AcRxClass* MlineClass() { return AcDbMline::desc(); }

}  // namespace

const DxfEntityCodec kMlineCodec{"MLINE", MlineClass, ReadMline, WriteMline, {{"AcDbMline", {}, true}}};
