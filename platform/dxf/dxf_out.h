#pragma once
// Writing a drawing database as DXF, in the version and text format of the
// file it was read from.
//
// Objects nobody changed are written from the records they were read with,
// byte for byte; objects a command changed or made are written anew, merged
// with what their old records held that the database does not model; erased
// objects are left out; new objects get handles above the drawing's handle
// seed and $HANDSEED is brought up to date. A database that was not read from
// a file is written as a new R2018 drawing.
//
// WriteDxfFile saves through a temporary file in the target's folder that is
// renamed over the target: the target is replaced whole or not at all.
// What could not be written is said in report.messages; a save that failed
// leaves report.error set and returns false.

#include <string>

#include "platform/db/database.h"
#include "platform/dxf/report.h"

std::string WriteDxfText(AcDbDatabase& db, DxfReport& report);
bool WriteDxfFile(AcDbDatabase& db, const std::string& path, DxfReport& report);
