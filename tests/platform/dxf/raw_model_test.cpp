// The raw model: every file read and written back unchanged gives its own bytes;
// what is no DXF gives an error naming the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dxf/document.h"
#include "platform/dxf/file_io.h"
#include "platform/dxf/writer.h"

namespace {

// Passing ec makes a directory that cannot be opened give an empty list instead of an exception,
// so the caller can skip the test. Directory order is unspecified; sorting makes runs go through
// the files in the same order.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ORVELLE_CORPUS, ec))
    if (e.path().extension() == ".dxf") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The bytes read from disk are both the input and the expected output, so anything the parser
// normalises without remembering it shows up as a difference.
TEST(DxfRawModel, CorpusRoundTripsByteForByte) {
  auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << ORVELLE_CORPUS;
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    std::string bytes, error;
    ASSERT_TRUE(ReadWholeFile(f, bytes, error)) << error;
    DxfReport report;
    DxfDocument doc = DxfDocument::Parse(bytes, report);
    // The parser records what it forgives as messages, so an empty report shows that the file was
    // taken as it stands and not repaired.
    EXPECT_TRUE(report.messages.empty());
    EXPECT_EQ(WriteDxfText(doc), bytes);
    for (const char* s : {"HEADER", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}) EXPECT_NE(doc.section(s), nullptr) << s;
  }
}

// Line endings, padding and encodings the format allows all come back as read.
TEST(DxfRawModel, TextFormatsRoundTrip) {
  const std::vector<std::string> texts = {
      "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n",
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
      "\xEF\xBB\xBF  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nEOF\n",
      // An old file in its code page: Cyrillic layer name in CP1251.
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nLAYER\n2\n\xD1\xEB\xEE\xE9\n0\nENDSEC\n0\nEOF\n",
      // Bytes CP1252 leaves undefined survive too.
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nLAYER\n2\nA\x81\x8D\xE9\n0\nENDSEC\n0\nEOF\n",
      // Shift-JIS in an R2000 file.
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nLAYER\n2\n\x93\xfa\x96\x7b\xff\n0\nENDSEC\n0\nEOF\n",
      // A value with blanks around it and a comment between sections.
      "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n  two  words \n0\nENDSEC\n999\nmade by hand\n0\nEOF\n",
  };
  // Equality is on the whole text, so the document has to remember what carries no meaning: "0"
  // against "  0" for a group code, CRLF against LF, a byte order mark, and the blanks around a
  // value.
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    DxfReport report;
    DxfDocument doc = DxfDocument::Parse(t, report);
    EXPECT_EQ(WriteDxfText(doc), t);
  }
}

TEST(DxfRawModel, CodePageTextIsHeldAsUtf8) {
  DxfReport report;
  DxfDocument doc = DxfDocument::Parse(
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nLAYER\n2\n\xD1\xEB\xEE\xE9\n0\nENDSEC\n0\nEOF\n",
      report);
  EXPECT_EQ(doc.codePage->name(), "ANSI_1251");
  // begin is the index of the SECTION record itself, so the record after it is the LAYER. value()
  // takes a position within the record, not a group code: position 0 is the type, and position 1
  // is the name, although its group code is 2.
  const DxfRawRecord& layer = doc.records[doc.section("TABLES")->begin + 1];
  EXPECT_EQ(layer.value(1), "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB9");  // "Слой"
  EXPECT_EQ(DxfTextToWide(layer.value(1)), L"\u0421\u043b\u043e\u0439");
  // A character the code page lacks is written as an escape and read back as itself.
  EXPECT_EQ(doc.codePage->fromUtf8("\xE2\x82\xAC\xC3\xA9"), "\x88\\U+00E9");
  // Byte 0x88 is the euro sign in CP1251 and comes back as U+20AC, while the seven characters of
  // the escape become the single character U+00E9.
  EXPECT_EQ(DxfTextToWide(doc.codePage->toUtf8("\x88\\U+00E9")), L"\u20ac\u00e9");
}

TEST(DxfRawModel, HeaderVariables) {
  DxfReport report;
  DxfDocument doc = DxfDocument::Parse(
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  9\n$EXTMIN\n 10\n1.5\n 20\n-2\n"
      "  9\n$HANDSEED\n  5\n2F\n  0\nENDSEC\n  0\nEOF\n",
      report);
  EXPECT_EQ(doc.version(), "AC1027");
  // A variable can hold several groups, so a value is found by name and group code together. A
  // code the variable lacks, such as 30 here, gives an empty optional.
  EXPECT_EQ(doc.header("$EXTMIN", 20).value(), "-2");
  EXPECT_FALSE(doc.header("$EXTMIN", 30).has_value());
  // The three calls take three paths: the first replaces a value in place, the second adds a
  // missing group behind the variable's last one, and the third adds a whole variable before
  // ENDSEC. Added group codes are padded to three places like those around them, so 30 is written
  // as " 30" and 8 as "  8".
  doc.setHeader("$HANDSEED", 5, "1A0");
  doc.setHeader("$EXTMIN", 30, "0.0");
  doc.setHeader("$CLAYER", 8, "Walls");
  EXPECT_EQ(WriteDxfText(doc),
            "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  9\n$EXTMIN\n 10\n1.5\n 20\n-2\n 30\n0.0\n"
            "  9\n$HANDSEED\n  5\n1A0\n  9\n$CLAYER\n  8\nWalls\n  0\nENDSEC\n  0\nEOF\n");
}

TEST(DxfRawModel, BrokenTextGivesAnErrorNamingTheLine) {
  // line counts from 1 and is the line the error must name; 0 stands for a fault of the text as a
  // whole. says is a part of the message, not all of it.
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"", 0, "empty"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8", 7, "without its value"},
      {"0\nSECTION\n2\nENTITIES\nten\nLINE\n", 5, "expected a group code"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10 5\n1\n", 7, "expected a group code"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n5000\n1\n", 7, "out of range"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n-3\n1\n", 7, "out of range"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n", 8, "truncated: section ENTITIES"},
      {"0\nSECTION\n2\nENTITIES\n0\nSECTION\n2\nBLOCKS\n", 5, "has no ENDSEC"},
      {"0\nSECTION\n2\nENTITIES\n0\nEOF\n", 5, "no ENDSEC before EOF"},
      {"0\nSECTION\n0\nENDSEC\n", 3, "without a name"},
      {"0\nLINE\n0\nEOF\n", 1, "expected SECTION"},
      {"8\n0\n0\nEOF\n", 1, "not a DXF file"},
      {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n8\n0\n0\nEOF\n", 7, "outside any section"},
      {"Maker Binary DXF\r\n\x1a", 0, "binary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DxfReport report;
    try {
      DxfDocument::Parse(c.text, report);
      // Reached only if Parse returns normally; without it a text wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const DxfError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      if (c.line > 0) {
        EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
      }
    }
  }
}

TEST(DxfRawModel, MissingEofIsForgivenAndReported) {
  DxfReport report;
  DxfDocument doc = DxfDocument::Parse("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", report);
  ASSERT_EQ(report.messages.size(), 1u);
  EXPECT_NE(report.messages[0].find("no EOF"), std::string::npos);
  // The one case here where output differs from input: the writer ends the file with the EOF
  // record that the text lacked.
  EXPECT_EQ(WriteDxfText(doc), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  // Whatever follows EOF is ignored.
  DxfDocument tail = DxfDocument::Parse(std::string("0\nEOF\n\0\0garbage", 16), report);
  // The text was built with an explicit length because a plain literal would end at its first null
  // byte: 6 bytes up to EOF's line end, 2 nulls, 7 letters and the literal's own terminator make
  // 16.
  EXPECT_EQ(WriteDxfText(tail), "0\nEOF\n");
}

}  // namespace
