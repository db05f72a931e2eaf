#pragma once
// Reading a DXF drawing (ASCII, R12 to R2018) into a new drawing database.
//
// Everything of the file is kept: what the database models becomes its
// objects, each holding the records it was read from; the rest stays with the
// database as raw records (see drawing_record.h), so that saving writes it back
// unchanged. A fault that makes the file unreadable gives no database and the
// error, naming the line, in report.error; an entity or object that cannot be
// read is left out and reported in report.messages, and the rest is read.

#include <memory>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/dxf/report.h"

std::unique_ptr<AcDbDatabase> ReadDxfFile(const std::string& path, DxfReport& report);
std::unique_ptr<AcDbDatabase> ReadDxfText(std::string_view bytes, DxfReport& report);
