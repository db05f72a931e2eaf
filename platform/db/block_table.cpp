/*
 * Gives the block table AcDbSymbolTable as its runtime parent, not the template between.
 */
#include "platform/db/block_table.h"

ORVELLE_RX_DEFINE(AcDbBlockTable, AcDbSymbolTable)
