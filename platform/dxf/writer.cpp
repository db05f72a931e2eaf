/*
 * Serializes a document as text, one line for a pair's code and one for its value, appending to a
 * string the caller owns and must keep alive as long as the writer.
 */
#include "platform/dxf/writer.h"

#include <charconv>

DxfTextWriter::DxfTextWriter(const DxfTextFormat& format, const DxfCodePage& codePage, std::string& out)
    : m_format(format), m_codePage(codePage), m_out(out), m_eol(format.crlf ? "\r\n" : "\n") {}

void DxfTextWriter::pair(int code, std::string_view value) {
  // The code line in one piece: this runs once per pair of the file.
  char buf[16];
  char* p = buf;
  if (m_format.paddedCodes) {
    if (code >= 0 && code < 10) { *p++ = ' '; *p++ = ' '; }
    else if (code >= 10 && code < 100) *p++ = ' ';
  }
  // Code 0 becomes "  0", 62 becomes " 62" and 100 gets no padding. Digits may not pass the eighth
  // byte, which leaves room in the 16 for a two-byte line end.
  p = std::to_chars(p, buf + 8, code).ptr;
  for (char c : m_eol) *p++ = c;
  m_out.append(buf, static_cast<std::size_t>(p - buf));
  if (m_codePage.isUtf8() || IsAscii(value)) m_out.append(value);
  else m_out.append(m_codePage.fromUtf8(value));
  m_out.append(m_eol);
}

void DxfTextWriter::record(const DxfRawRecord& record) {
  for (auto p : record) pair(p.code, p.value);
}

std::string WriteDxfText(const DxfDocument& doc) {
  std::string out;
  std::size_t estimate = 0;
  for (const DxfRawRecord& r : doc.records) estimate += r.textBytes() + r.size() * 6;
  out.reserve(estimate);
  if (doc.format.bom) out.append("\xEF\xBB\xBF");
  DxfTextWriter w(doc.format, *doc.codePage, out);
  for (const DxfRawRecord& r : doc.records) w.record(r);
  return out;
}
