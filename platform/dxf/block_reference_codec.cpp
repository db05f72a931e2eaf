// INSERT records: a block reference, its position in the object coordinate
// system of its normal. Attributes (the ATTRIB records that follow) are kept
// with the record as they stand. A reference the database cannot take as one
// (an array of columns and rows, a block that is not defined, a zero scale)
// is kept as it stands too.

#include "platform/db/block_reference.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/dxf/entity_common.h"

namespace {

// Collects the fields first and judges them afterwards, so their order in the record does not
// matter. A reference that passes is built as an AcDbBlockReference; the others go to
// ReadProxyEntity with a note of the reason. The caller receives a raw pointer.
AcDbEntity* ReadInsert(DxfReadContext& ctx, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbBlockReference", "AcDbMInsertBlock"});
  std::wstring name;
  AcGePoint3d position;
  // The starting values stand for fields the record leaves out; WriteInsert relies on this when it
  // omits a scale of 1 or a rotation of 0.
  AcGeScale3d scale(1.0);
  double rotation = 0;
  int64_t columns = 1, rows = 1;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 2: name = f.text(i); break;
      case 10: position.x = f.real(i); break;
      case 20: position.y = f.real(i); break;
      case 30: position.z = f.real(i); break;
      case 41: scale.sx = f.real(i); break;
      case 42: scale.sy = f.real(i); break;
      case 43: scale.sz = f.real(i); break;
      // The file holds degrees and the database radians; WriteInsert divides by the same factor.
      case 50: rotation = f.real(i) * kDxfDegree; break;
      // The range takes in a 16-bit count read either as signed or as unsigned. Anything up to 1
      // is treated below as a single reference.
      case 70: columns = f.integer(i, -32768, 65535); break;
      case 71: rows = f.integer(i, -32768, 65535); break;
      case 210: normal.x = f.real(i); break;
      case 220: normal.y = f.real(i); break;
      case 230: normal.z = f.real(i); break;
      default: break;
    }
  }
  normal = DxfNormal(normal);
  const AcDbObjectId block = ctx.block(name);
  std::string why;
  // The first reason that applies is the one reported, and a missing block comes before the cycle
  // test. With 3 columns and 1 row the note says "it is an array of 3 by 1".
  if (block.isNull()) why = "its block \"" + WideToDxfText(name) + "\" is not defined";
  else if (ctx.insertMakesCycle(name)) why = "its block \"" + WideToDxfText(name) + "\" would contain itself";
  else if (columns > 1 || rows > 1) why = "it is an array of " + std::to_string(columns) + " by " + std::to_string(rows);
  else if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) why = "a scale factor is zero";
  if (!why.empty()) {
    ctx.note(rec.main.firstLine(), "INSERT kept as it stands and not drawn: " + why);
    return ReadProxyEntity(ctx, rec);
  }
  // The position can be converted only now, when the normal is complete and has been through
  // DxfNormal. The unique_ptr frees the reference if the function is left before release().
  auto ref = std::make_unique<AcDbBlockReference>(AcGeMatrix3d::planeToWorld(normal) * position, block);
  DxfRequire(f, ref->setNormal(normal), "the extrusion direction is not valid");
  DxfRequire(f, ref->setScaleFactors(scale), "the scale is not valid");
  DxfRequire(f, ref->setRotation(rotation), "the rotation is not valid");
  return ref.release();
}

// The cast relies on the codec being used only for the class InsertClass names. The position goes
// back to the plane of the normal, the reverse of ReadInsert.
void WriteInsert(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                 std::vector<DxfRawRecord>& followers) {
  const auto& ref = static_cast<const AcDbBlockReference&>(e);
  DxfMarker(ctx, out, "AcDbBlockReference");
  out.text(2, ctx.blockName(ref.blockTableRecord()));
  out.point(10, AcGeMatrix3d::worldToPlane(ref.normal()) * ref.position());
  const AcGeScale3d s = ref.scaleFactors();
  if (s.sx != 1) out.real(41, s.sx);
  if (s.sy != 1) out.real(42, s.sy);
  if (s.sz != 1) out.real(43, s.sz);
  if (ref.rotation() != 0) out.real(50, ref.rotation() / kDxfDegree);
  out.normal(ref.normal());
  // Attributes are copied from the record as it was read; a reference without an old record adds
  // none.
  if (old) followers = old->followers;
}

const AcRxClass* InsertClass() { return AcDbBlockReference::desc(); }

// Codes 70 and 71 are read but not listed: arrays never become block references here, so
// WriteInsert has no counts to write.
const std::vector<int> kInsertCodes{2, 10, 20, 30, 41, 42, 43, 50, 210, 220, 230};

}  // namespace

const DxfEntityCodec kInsertCodec{"INSERT", InsertClass, ReadInsert, WriteInsert,
                                  {{"AcDbBlockReference", kInsertCodes}, {"", kInsertCodes}}, "INSERT"};
