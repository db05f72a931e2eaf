// ACAD_TABLE records: a block reference to the block of the table's graphics,
// with the grid's row heights and column widths. Cells, styles and the rest of
// the table's own subclass stay as read.

#include "platform/db/table.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/dxf/entity_common.h"

namespace {

// Gathers all values in one pass over both subclasses and applies them afterwards, since x, y and
// z arrive as separate pairs and a vector must be whole before it is checked.
AcDbEntity* ReadTable(DxfReadContext& ctx, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbBlockReference", "AcDbTable"});
  std::wstring block;
  AcGePoint3d position;
  AcGeVector3d direction = AcGeVector3d::kXAxis, normal = AcGeVector3d::kZAxis;
  std::vector<double> heights, widths;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 2: block = f.text(i); break;
      case 10: position.x = f.real(i); break;
      case 20: position.y = f.real(i); break;
      case 30: position.z = f.real(i); break;
      case 11: direction.x = f.real(i); break;
      case 21: direction.y = f.real(i); break;
      case 31: direction.z = f.real(i); break;
      case 210: normal.x = f.real(i); break;
      case 220: normal.y = f.real(i); break;
      case 230: normal.z = f.real(i); break;
      case 141: heights.push_back(f.real(i)); break;
      case 142: widths.push_back(f.real(i)); break;
      default: break;
    }
  }
  auto table = std::make_unique<AcDbTable>();
  const AcDbObjectId btr = ctx.block(block);
  // A null id does not stop the read: the table simply gets no block record set.
  if (!btr.isNull()) table->setBlockTableRecord(btr);
  normal = DxfNormal(normal);
  DxfRequire(f, table->setNormal(normal), "the extrusion direction is not valid");
  DxfRequire(f, table->setPosition(position), "the position is not valid");
  // A direction of 0,0,0 is passed over, so the table keeps the one it was made with.
  if (direction.length() > 0) DxfRequire(f, table->setDirection(direction), "the direction is not valid");
  // The grid is as large as the sizes the record holds, whatever its counts say.
  table->setSize(static_cast<unsigned>(heights.size()), static_cast<unsigned>(widths.size()));
  // A size of 0 or less is not set, but it still counts as a row: heights 5, 0, 7 make three rows,
  // and 7 goes to row 2.
  for (unsigned r = 0; r < heights.size(); ++r)
    if (heights[r] > 0) table->setRowHeight(r, heights[r]);
  for (unsigned c = 0; c < widths.size(); ++c)
    if (widths[c] > 0) table->setColumnWidth(c, widths[c]);
  return table.release();
}

// Writes the insertion only. Row heights, column widths and the direction are not written;
// MergeDxfRecord carries an old AcDbTable section over, as the fresh record has none by that
// marker.
void WriteTable(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord*, DxfFieldWriter& out,
                std::vector<DxfRawRecord>&) {
  const auto& t = static_cast<const AcDbTable&>(e);
  out.text(100, "AcDbBlockReference");
  out.text(2, ctx.blockName(t.blockTableRecord()));
  out.point(10, t.position());
  out.normal(t.normal());
}

const AcRxClass* TableClass() { return AcDbTable::desc(); }

}  // namespace

// Old pairs with the listed codes give way to the fresh ones, even where the fresh record has
// none; other codes of the old subclass, such as 41, are kept.
const DxfEntityCodec kTableCodec{"ACAD_TABLE", TableClass, ReadTable, WriteTable,
                                 {{"AcDbBlockReference", {2, 10, 20, 30, 210, 220, 230}}}};
