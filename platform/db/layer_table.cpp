#include "platform/db/layer_table.h"

ORVELLE_RX_DEFINE(AcDbLayerTable, AcDbSymbolTable)
