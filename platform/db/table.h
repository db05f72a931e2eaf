#pragma once
// A table: a block reference whose block holds the table's graphics, with
// its grid of rows and columns. It explodes into what its block holds; a
// table without a block explodes into the lines of its grid (cells, text and
// merged cells are not modelled).

#include <vector>

#include "platform/db/block_reference.h"

class AcDbTable : public AcDbBlockReference {
 public:
  ORVELLE_DB_DECLARE(AcDbTable)
  AcDbTable() = default;

  unsigned numRows() const { return static_cast<unsigned>(m_rowHeights.size()); }
  unsigned numColumns() const { return static_cast<unsigned>(m_columnWidths.size()); }
  // Rows of height 1 and columns of width 1 until set.
  Acad::ErrorStatus setSize(unsigned rows, unsigned columns);
  double rowHeight(unsigned row) const;
  double columnWidth(unsigned column) const;
  Acad::ErrorStatus setRowHeight(unsigned row, double height);
  Acad::ErrorStatus setColumnWidth(unsigned column, double width);
  // The direction the rows run in; the first row is at the position, the
  // others below it (away from normal x direction).
  AcGeVector3d direction() const { return m_direction; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& direction);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

 protected:
  AcDbTable(const AcDbTable&) = default;

 private:
  std::vector<double> m_rowHeights;
  std::vector<double> m_columnWidths;
  AcGeVector3d m_direction = AcGeVector3d::kXAxis;
};
