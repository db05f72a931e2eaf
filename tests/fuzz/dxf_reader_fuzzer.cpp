// Fuzz target of the DXF reader: any bytes give a drawing or an error, never a
// crash, a hang or a huge allocation; and whatever was read is written back so
// that reading it again gives the same, in the raw model and in the database.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/db/protocol_check.h"
#include "platform/dxf/canonical_dump.h"
#include "platform/dxf/document.h"
#include "platform/dxf/dxf_in.h"
#include "platform/dxf/dxf_out.h"
#include "platform/dxf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DxfReport report;
  try {
    DxfDocument doc = DxfDocument::Parse(bytes, report);
    DxfReport again;
    DxfDocument reread = DxfDocument::Parse(WriteDxfText(doc), again);
    if (reread.records != doc.records) __builtin_trap();
  } catch (const DxfError&) {
    return 0;
  }
  // Reading and writing keep the open/close protocol of the database.
  ProtocolScope protocol;
  DxfReport read;
  auto db = ReadDxfText(bytes, read);
  if (!db) {
    if (!protocol.faults().empty()) __builtin_trap();
    return 0;
  }
  DxfReport written;
  const std::string text = WriteDxfText(*db, written);
  DxfReport reread;
  auto db2 = ReadDxfText(text, reread);
  if (!db2 || CanonicalDump(*db2, false) != CanonicalDump(*db, false)) __builtin_trap();
  db.reset();
  db2.reset();
  if (!protocol.faults().empty()) __builtin_trap();
  return 0;
}
