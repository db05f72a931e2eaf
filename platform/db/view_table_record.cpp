/*
 * Ties the view record's class to its parent, the symbol table record.
 */
#include "platform/db/view_table_record.h"

ORVELLE_DB_DEFINE(AcDbViewTableRecord, AcDbSymbolTableRecord)
