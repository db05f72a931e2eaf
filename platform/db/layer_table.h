#pragma once
// The table of layers of a drawing.

#include "platform/db/layer_table_record.h"
#include "platform/db/symbol_table.h"

using AcDbLayerTableIterator = AcDbSymbolTableIteratorOf<AcDbLayerTableRecord>;

class AcDbLayerTable : public AcDbSymbolTableOf<AcDbLayerTableRecord, AcDbLayerTableIterator> {
 public:
  ORVELLE_RX_DECLARE(AcDbLayerTable)
  AcDbLayerTable() = default;
};
