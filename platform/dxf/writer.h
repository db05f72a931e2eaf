#pragma once
// Writes the raw model as DXF text in the file's own format and encoding.

#include <string>
#include <string_view>

#include "platform/dxf/document.h"

class DxfTextWriter {
 public:
  DxfTextWriter(const DxfTextFormat& format, const DxfCodePage& codePage, std::string& out);
  void pair(int code, std::string_view utf8Value);
  void record(const DxfRawRecord& record);

 private:
  const DxfTextFormat& m_format;
  const DxfCodePage& m_codePage;
  std::string& m_out;
  std::string_view m_eol;
};

// The whole document as the bytes of a file.
std::string WriteDxfText(const DxfDocument& doc);
