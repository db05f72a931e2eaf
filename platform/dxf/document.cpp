/*
 * Splits the bytes of a DXF file into records, checks that its sections open and close properly,
 * and decodes its text to UTF-8. Parse works in that order: records first, then the section index,
 * then the header variables, which decide the encoding. The header functions work on the single
 * SECTION record of HEADER, which holds all its variables as pairs. Sections refer to records by
 * index, so the index must be rebuilt when records are added or removed.
 */
#include "platform/dxf/document.h"

#include <charconv>

#include "platform/dxf/tokenizer.h"
#include "platform/dxf/values.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

// "AC1015" gives 1015. Text that does not start with AC and a number gives 0, which compares as
// older than every real version; characters after the digits are ignored.
int DxfVersionNumber(std::string_view acadver) {
  acadver = TrimDxfValue(acadver);
  if (acadver.size() < 3 || acadver.substr(0, 2) != "AC") return 0;
  int n = 0;
  auto r = std::from_chars(acadver.data() + 2, acadver.data() + acadver.size(), n);
  return r.ec == std::errc() ? n : 0;
}

DxfDocument DxfDocument::Parse(std::string_view bytes, DxfReport& report) {
  DxfDocument doc;
  if (bytes.substr(0, 3) == kBom) {
    doc.format.bom = true;
    bytes.remove_prefix(3);
  }
  if (bytes.substr(0, 40).find("Binary DXF") != std::string_view::npos)
    throw DxfError(0, "binary DXF files are not supported; save the drawing as ASCII DXF");
  if (TrimDxfValue(bytes).empty()) throw DxfError(0, "the file is empty");

  DxfTokenizer tok(bytes);
  DxfTokenizer::Pair p{};
  bool first = true;
  bool eof = false;
  std::string open;  // the section being read
  int openLine = 0;
  bool expectName = false;
  while (tok.next(p)) {
    // The layout of the group codes and line ends is taken from the tokenizer once, after it has
    // read the first pair, and stands for the whole file.
    if (first) {
      doc.format.paddedCodes = tok.paddedCodes();
      doc.format.crlf = tok.crlf();
      first = false;
    }
    // Code 0 starts a record. The very first pair starts one as well, so that a comment (999)
    // ahead of the first SECTION has a record to stand in.
    if (p.code == 0 || doc.records.empty()) {
      if (expectName) throw DxfError(p.line, "SECTION without a name (group code 2)");
      doc.records.emplace_back();
      doc.records.back().setFirstLine(p.line);
    }
    DxfRawRecord& rec = doc.records.back();
    rec.add(p.code, p.value);
    // The name must be the pair directly after SECTION. The section counts as open only from here
    // on, which is why expectName is kept apart from open.
    if (expectName) {
      if (p.code != 2) throw DxfError(p.line, "SECTION without a name (group code 2)");
      open = std::string(TrimDxfValue(p.value));
      openLine = rec.firstLine();
      if (open.empty()) throw DxfError(p.line, "SECTION with an empty name");
      expectName = false;
      continue;
    }
    if (p.code != 0) {
      // More than one record means that the file began properly and a stray pair follows, for
      // instance after an ENDSEC. With a single record nothing valid has been seen yet, and the
      // message below says so.
      if (open.empty() && p.code != 999 && doc.records.size() > 1)
        throw DxfError(p.line, "group code " + std::to_string(p.code) + " outside any section");
      if (open.empty() && p.code != 999)
        throw DxfError(p.line, "not a DXF file: it does not begin with a SECTION");
      continue;
    }
    std::string_view type = TrimDxfValue(p.value);
    if (type == "SECTION") {
      if (!open.empty())
        throw DxfError(p.line, "section " + open + " (line " + std::to_string(openLine) + ") has no ENDSEC");
      expectName = true;
    } else if (type == "ENDSEC") {
      if (open.empty()) throw DxfError(p.line, "ENDSEC outside any section");
      open.clear();
    } else if (type == "EOF") {
      if (!open.empty())
        throw DxfError(p.line, "section " + open + " (line " + std::to_string(openLine) + ") has no ENDSEC before EOF");
      eof = true;
      break;  // whatever follows EOF is no part of the drawing
    } else if (open.empty()) {
      throw DxfError(p.line, "expected SECTION or EOF, found \"" + std::string(type.substr(0, 40)) + "\"");
    }
  }
  if (expectName) throw DxfError(tok.line(), "the file ends after SECTION");
  if (!open.empty())
    throw DxfError(tok.line(), "the file is truncated: section " + open + " (line " + std::to_string(openLine) +
                                   ") has no ENDSEC");
  // Reached only with every section closed, so nothing is cut off. The EOF record is added so that
  // the document ends as a complete file does.
  if (!eof) {
    report.note(tok.line(), "the file has no EOF record; read up to its end");
    doc.records.emplace_back("EOF");
  }
  doc.indexSections();

  // Text encoding: R2007 and later are UTF-8, older files are in their code
  // page. Each value is decoded by itself, so that how one value reads does
  // not depend on what else the file holds.
  std::string_view version, codePage;
  // Both views point into the text of the header record. They must not be used once the decoding
  // loop below has replaced that record.
  if (const Section* h = doc.section("HEADER")) {
    version = DxfHeaderValue(doc.records[h->begin], "$ACADVER", 1).value_or("");
    codePage = DxfHeaderValue(doc.records[h->begin], "$DWGCODEPAGE", 3).value_or("");
  }
  // A byte-order mark decides for UTF-8 whatever the version says. Without one, AC1015 is read in
  // its code page and AC1032 as UTF-8; a file with no version counts as old.
  const bool utf8 = DxfVersionNumber(version) >= 1021 || doc.format.bom;
  bool known = true;
  auto page = DxfCodePage::ForName(codePage.empty() ? "ANSI_1252" : codePage, &known);
  if (!known && !utf8) report.note(0, "unknown code page \"" + std::string(codePage) + "\"; read as ANSI_1252");
  doc.codePage = utf8 ? DxfCodePage::Utf8() : page;
  if (tok.sawNonAscii()) {
    for (DxfRawRecord& rec : doc.records) {
      bool plain = true;
      for (auto pair : rec)
        if (!IsAscii(pair.value)) plain = false;
      // Records of plain ASCII are left as they are. The others are rebuilt pair by pair with the
      // same codes, order and first line, so the section index stays valid.
      if (plain) continue;
      DxfRawRecord decoded;
      decoded.setFirstLine(rec.firstLine());
      for (auto pair : rec) decoded.add(pair.code, doc.codePage->toUtf8(pair.value));
      rec = std::move(decoded);
    }
  }
  return doc;
}

// For the records SECTION, LINE, ENDSEC, EOF the section gets begin 0 and end 2, and the search
// goes on at 3. Without an ENDSEC the section reaches to the last record. Pointers obtained from
// section() do not survive this call.
void DxfDocument::indexSections() {
  sections.clear();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const DxfRawRecord& r = records[i];
    if (r.type() != "SECTION") continue;
    Section s;
    std::size_t nameAt = r.find(2);
    s.name = nameAt == DxfRawRecord::npos ? std::string() : std::string(TrimDxfValue(r.value(nameAt)));
    s.begin = i;
    s.end = i;
    while (s.end + 1 < records.size() && records[s.end].type() != "ENDSEC") ++s.end;
    sections.push_back(std::move(s));
    i = sections.back().end;
  }
}

// Names must match exactly, and of several sections with one name the first is found.
const DxfDocument::Section* DxfDocument::section(std::string_view name) const {
  for (const Section& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

namespace {
// The index range of var's value pairs in the header record.
bool FindHeaderVar(const DxfRawRecord& r, std::string_view var, std::size_t& first, std::size_t& last) {
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r.code(i) != 9 || TrimDxfValue(r.value(i)) != var) continue;
    // With the pairs 0 SECTION, 2 HEADER, 9 $ACADVER, 1 AC1015, 9 and so on, first is 3 and last
    // is 4. A variable without values gives an empty range. When nothing is found both stay unset,
    // so callers must test the result first.
    first = i + 1;
    last = first;
    while (last < r.size() && r.code(last) != 9 && r.code(last) != 0) ++last;
    return true;
  }
  return false;
}
}  // namespace

// The result is empty both when the variable is missing and when it has no pair with this code.
// The view points into the record and lasts only until that is changed.
std::optional<std::string_view> DxfHeaderValue(const DxfRawRecord& r, std::string_view var, int code) {
  std::size_t first, last;
  if (!FindHeaderVar(r, var, first, last)) return std::nullopt;
  for (std::size_t i = first; i < last; ++i)
    if (r.code(i) == code) return TrimDxfValue(r.value(i));
  return std::nullopt;
}

void SetDxfHeaderValue(DxfRawRecord& r, std::string_view var, int code, std::string_view value) {
  std::size_t first, last;
  if (!FindHeaderVar(r, var, first, last)) {
    r.add(9, var);
    r.add(code, value);
    return;
  }
  for (std::size_t i = first; i < last; ++i)
    if (r.code(i) == code) {
      r.set(i, value);
      return;
    }
  // Inserting at last keeps the new pair behind the variable's other values and ahead of the next
  // variable's name, so it cannot be taken for that one's value.
  r.insert(last, code, value);
}

std::optional<std::string_view> DxfDocument::header(std::string_view var, int code) const {
  const Section* h = section("HEADER");
  if (!h) return std::nullopt;
  return DxfHeaderValue(records[h->begin], var, code);
}

// Does nothing when the document has no HEADER section; none is created.
void DxfDocument::setHeader(std::string_view var, int code, std::string_view value) {
  const Section* h = section("HEADER");
  if (h) SetDxfHeaderValue(records[h->begin], var, code, value);
}

std::string DxfDocument::version() const {
  auto v = header("$ACADVER", 1);
  return v ? std::string(*v) : std::string("AC1009");
}
