// TEXT records: one line of text, its first alignment point in the object
// coordinate system of its normal. Justification, the second alignment
// point, style and width factor are kept with the record as they stand.

#include "platform/db/text.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/dxf/entity_common.h"

namespace {

AcDbEntity* ReadText(DxfReadContext& ctx, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbText"});
  AcGePoint3d position, align;
  bool hasAlign = false;
  int64_t horizontal = 0, vertical = 0;
  double height = 0, rotation = 0;
  std::wstring text;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 10: position.x = f.real(i); break;
      case 20: position.y = f.real(i); break;
      case 30: position.z = f.real(i); break;
      case 40: height = f.real(i); break;
      case 50: rotation = f.real(i) * kDxfDegree; break;
      case 1: text = f.text(i); break;
      case 11: align.x = f.real(i); hasAlign = true; break;
      case 21: align.y = f.real(i); break;
      case 31: align.z = f.real(i); break;
      case 72: horizontal = f.integer(i, -32768, 32767); break;
      case 73: vertical = f.integer(i, -32768, 32767); break;
      case 210: normal.x = f.real(i); break;
      case 220: normal.y = f.real(i); break;
      case 230: normal.z = f.real(i); break;
      default: break;
    }
  }
  // A height of 0 takes the text style's, which is not modelled: kept as read.
  if (!(height > 0)) return ReadProxyEntity(ctx, rec);
  normal = DxfNormal(normal);
  // Justified text stands at its alignment point; the first point follows from it.
  if ((horizontal != 0 || vertical != 0) && hasAlign) position = align;
  auto t = std::make_unique<AcDbText>(AcGeMatrix3d::planeToWorld(normal) * position, text.c_str(), height, rotation);
  DxfRequire(f, t->setNormal(normal), "the extrusion direction is not valid");
  return t.release();
}

bool Justified(const DxfObjectRecord* old) {
  if (!old) return false;
  const auto h = DxfOldInteger(&old->main, {"AcDbText"}, 72), v = DxfOldInteger(&old->main, {"AcDbText"}, 73);
  return (h.value_or(0) != 0 || v.value_or(0) != 0) && old->main.find(11) != DxfRawRecord::npos;
}

void WriteText(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
               std::vector<DxfRawRecord>&) {
  const auto& t = static_cast<const AcDbText&>(e);
  DxfMarker(ctx, out, "AcDbText");
  const AcGePoint3d position = AcGeMatrix3d::worldToPlane(t.normal()) * t.position();
  out.point(10, position);
  // Readers work the first point out again from the alignment point.
  if (Justified(old)) out.point(11, position);
  out.real(40, t.height());
  out.text(1, std::wstring(t.textString()));
  if (t.rotation() != 0) out.real(50, t.rotation() / kDxfDegree);
  out.normal(t.normal());
}

const AcRxClass* TextClass() { return AcDbText::desc(); }
const std::vector<int> kTextCodes{10, 20, 30, 11, 21, 31, 40, 1, 50, 210, 220, 230};

}  // namespace

const DxfEntityCodec kTextCodec{"TEXT", TextClass, ReadText, WriteText, {{"AcDbText", kTextCodes}, {"", kTextCodes}}, "TEXT"};
