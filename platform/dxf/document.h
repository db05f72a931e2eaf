#pragma once
// The raw model of a DXF file: every record in file order (SECTION, ENDSEC and
// EOF records included), the sections as ranges over them, and how the file
// wrote its text. Nothing is interpreted here, so a document written back
// unchanged gives the file it came from.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxf/encoding.h"
#include "platform/dxf/raw_record.h"
#include "platform/dxf/report.h"

struct DxfTextFormat {
  bool paddedCodes = true;  // group codes right-aligned to three columns
  bool crlf = false;
  bool bom = false;         // a UTF-8 byte-order mark opened the file
};

class DxfDocument {
 public:
  struct Section {
    std::string name;   // HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, THUMBNAILIMAGE, ...
    std::size_t begin;  // index of the SECTION record
    std::size_t end;    // index of the ENDSEC record
  };

  std::vector<DxfRawRecord> records;
  std::vector<Section> sections;
  DxfTextFormat format;
  std::shared_ptr<const DxfCodePage> codePage = DxfCodePage::Utf8();

  // Reads the text of a file. Throws DxfError for what makes it no DXF file;
  // notes what it forgave (a missing EOF) in the report.
  static DxfDocument Parse(std::string_view bytes, DxfReport& report);

  // Recomputes `sections` after records were added or removed.
  void indexSections();

  const Section* section(std::string_view name) const;

  // A header variable's value for the given group code ($ACADVER, 1), if present.
  std::optional<std::string_view> header(std::string_view var, int code) const;
  // Sets a header variable's value: the first pair with the code after the
  // variable, else a new pair; the variable itself is added when missing.
  void setHeader(std::string_view var, int code, std::string_view value);

  // $ACADVER ("AC1009" ... "AC1032"); "AC1009" when the file has no header.
  std::string version() const;
};

// Ordering of $ACADVER strings ("AC1015" < "AC1032").
int DxfVersionNumber(std::string_view acadver);

// Header variables in the HEADER section record: the value of var for the
// given group code, and setting it (the first pair with the code after the
// variable, else a new pair; the variable itself is added when missing).
std::optional<std::string_view> DxfHeaderValue(const DxfRawRecord& header, std::string_view var, int code);
void SetDxfHeaderValue(DxfRawRecord& header, std::string_view var, int code, std::string_view value);
