// Fuzz target of the DXF reader: any bytes give a drawing or an error, never a
// crash, a hang or a huge allocation; and whatever was read is written back so
// that reading it again gives the same.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dxf/document.h"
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
  }
  return 0;
}
