#pragma once
// The table of blocks of a drawing.

#include "platform/db/block_table_record.h"
#include "platform/db/symbol_table.h"

using AcDbBlockTableIterator = AcDbSymbolTableIteratorOf<AcDbBlockTableRecord>;

class AcDbBlockTable : public AcDbSymbolTableOf<AcDbBlockTableRecord, AcDbBlockTableIterator> {
 public:
  ORVELLE_RX_DECLARE(AcDbBlockTable)
  AcDbBlockTable() = default;
};
