/*
 * Keeps a table's grid as two lists of sizes and a unit row direction, and moves or explodes it
 * along with the block reference it extends. The lengths of the two lists are the row and column
 * counts, so setSize decides which indexes the other calls accept. Setters test their arguments,
 * then write access, and only then store, so a refused call changes nothing. transformBy rescales
 * the sizes, and explode draws them as lines only when there is no block to take apart.
 */
#include "platform/db/table.h"

#include <cmath>

#include "platform/db/block_table_record.h"
#include "platform/db/curve_math.h"
#include "platform/db/db_internal.h"
#include "platform/db/line.h"

ORVELLE_DB_DEFINE(AcDbTable, AcDbBlockReference)

Acad::ErrorStatus AcDbTable::setSize(unsigned rows, unsigned columns) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Sizes already set survive: heights {2, 3} resized to three rows become {2, 3, 1}, and
  // shrinking drops rows from the end.
  m_rowHeights.resize(rows, 1.0);
  m_columnWidths.resize(columns, 1.0);
  return Acad::eOk;
}

double AcDbTable::rowHeight(unsigned row) const { return row < numRows() ? m_rowHeights[row] : 0.0; }

double AcDbTable::columnWidth(unsigned column) const {
  return column < numColumns() ? m_columnWidths[column] : 0.0;
}

Acad::ErrorStatus AcDbTable::setRowHeight(unsigned row, double height) {
  if (row >= numRows()) return Acad::eInvalidIndex;
  // Written as a negated comparison so that NaN, for which height > 0.0 is false, is refused as
  // well.
  if (!(height > 0.0) || !std::isfinite(height)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_rowHeights[row] = height;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setColumnWidth(unsigned column, double width) {
  if (column >= numColumns()) return Acad::eInvalidIndex;
  if (!(width > 0.0) || !std::isfinite(width)) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_columnWidths[column] = width;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::setDirection(const AcGeVector3d& direction) {
  if (!curvemath::IsFinite(direction) || direction.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_direction = direction.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::transformBy(const AcGeMatrix3d& xform) {
  const AcGeVector3d d = xform * m_direction;
  if (d.isZeroLength()) return Acad::eDegenerateGeometry;
  // Taken before d is normalized, since m_direction keeps only the direction: under a uniform
  // scale of 2 a column of width 3 becomes 6.
  const double stretch = d.length();
  Acad::ErrorStatus es = AcDbBlockReference::transformBy(xform);
  if (es != Acad::eOk) return es;
  m_direction = d.normal();
  for (double& w : m_columnWidths) w *= stretch;
  const AcGeVector3d down = xform * normal().crossProduct(m_direction);
  const double drop = down.length() > 0 ? down.length() : stretch;
  for (double& h : m_rowHeights) h *= drop;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTable::explode(AcDbVoidPtrArray& entitySet) const {
  if (dbdetail::PeekAs<AcDbBlockTableRecord>(blockTableRecord())) return AcDbBlockReference::explode(entitySet);
  if (numRows() == 0 || numColumns() == 0) return Acad::eOk;
  const AcGeVector3d across = m_direction;
  // With normal (0,0,1) and direction (1,0,0) the cross product is (0,1,0), so down is (0,-1,0).
  const AcGeVector3d down = -normal().crossProduct(m_direction).normal();
  double width = 0, height = 0;
  for (double w : m_columnWidths) width += w;
  for (double h : m_rowHeights) height += h;
  auto add = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
    // The new lines are handed over as raw pointers in entitySet; nothing here frees them.
    auto* line = new AcDbLine(a, b);
    line->setNormal(normal());
    line->setPropertiesFrom(this);
    entitySet.push_back(line);
  };
  const AcGePoint3d origin = position();
  double y = 0;
  // One line more than there are rows: heights 1 and 3 give lines at 0, 1 and 4. The test inside
  // keeps the last pass from reading beyond the list.
  for (unsigned r = 0; r <= numRows(); ++r) {
    add(origin + down * y, origin + down * y + across * width);
    if (r < numRows()) y += m_rowHeights[r];
  }
  double x = 0;
  for (unsigned c = 0; c <= numColumns(); ++c) {
    add(origin + across * x, origin + across * x + down * height);
    if (c < numColumns()) x += m_columnWidths[c];
  }
  return Acad::eOk;
}
