/*
 * Checks how the command line reads answers and prints text. The parsers for points, windows and
 * handles are called directly, while the prompts run on the EditorTest fixture: a test queues
 * lines with script() or typed(), calls the prompt functions that consume them, then compares the
 * text shown and the script's failure. shown() hands over the text since it was last called, so a
 * test that needs the same text twice has to keep it.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "platform/db/acut_string.h"
#include "platform/ed/printf.h"
#include "platform/ed/prompts.h"
#include "platform/ed/script_line.h"

namespace {

using CommandLine = EditorTest;

TEST(ScriptLine, ReadsPointsWindowsHandlesAndCancels) {
  struct PointCase {
    const wchar_t* text;
    bool ok;
    double x, y, z;
  };
  // A missing z becomes 0, and blanks around a number and a leading plus are allowed. The refused
  // texts include ones the C library's number functions would accept, such as "nan", "inf" and
  // "0x10", and 1e400, which is too large for a double.
  const PointCase points[] = {
      {L"1,2", true, 1, 2, 0},         {L" -1.5 , +2e3 ", true, -1.5, 2000, 0}, {L"1,2,3", true, 1, 2, 3},
      {L"1", false, 0, 0, 0},          {L"1,2,3,4", false, 0, 0, 0},          {L"1,,2", false, 0, 0, 0},
      {L"nan,1", false, 0, 0, 0},      {L"1e400,0", false, 0, 0, 0},          {L"inf,0", false, 0, 0, 0},
      {L"1;2", false, 0, 0, 0},        {L"0x10,1", false, 0, 0, 0},           {L"", false, 0, 0, 0},
  };
  for (const PointCase& c : points) {
    const auto p = ed::ParsePoint(c.text);
    ASSERT_EQ(p.has_value(), c.ok) << Utf8FromWide(c.text);
    if (p) {
      EXPECT_EQ(*p, AcGePoint3d(c.x, c.y, c.z)) << Utf8FromWide(c.text);
    }
  }

  // A blank may follow the comma inside a point, so blanks alone do not separate the corners: this
  // reads as (10, 20) and (-5, 7.5). The corners stay in the order given and are not sorted into
  // lower and upper.
  const auto w = ed::ParseWindow(L"w 10, 20   -5,7.5");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->first, AcGePoint3d(10, 20, 0));
  EXPECT_EQ(w->second, AcGePoint3d(-5, 7.5, 0));
  EXPECT_FALSE(ed::ParseWindow(L"W 1,2"));
  EXPECT_FALSE(ed::ParseWindow(L"WP 1,2 3,4"));
  EXPECT_FALSE(ed::ParseWindow(L"W 1,2 3,4 5,6"));

  // Handles are hexadecimal without a prefix. Sixteen digits fill 64 bits, so a seventeenth cannot
  // fit, and zero is refused as well.
  EXPECT_EQ(ed::ParseHandle(L"1A"), 0x1Au);
  EXPECT_EQ(ed::ParseHandle(L"ffffffffffffffff"), 0xffffffffffffffffu);
  EXPECT_FALSE(ed::ParseHandle(L"10000000000000000"));  // 17 digits
  EXPECT_FALSE(ed::ParseHandle(L"0"));
  EXPECT_FALSE(ed::ParseHandle(L"1G"));

  // Cancel is either the two characters ^ and C, with blanks around them allowed, or the single
  // Escape character.
  EXPECT_TRUE(ed::IsCancelLine(L" ^C "));
  EXPECT_TRUE(ed::IsCancelLine(L"\x1b"));
  EXPECT_FALSE(ed::IsCancelLine(L"^X"));
  EXPECT_TRUE(ed::IsCommentLine(L"  ; a comment"));
  EXPECT_FALSE(ed::IsCommentLine(L"a ; b"));
}

// A script reads like the session a person would have typed: every answer
// after its prompt, each prompt on a line of its own, comments and '!'
// lines not shown.
TEST_F(CommandLine, ScriptTranscriptLooksLikeTheCommandLine) {
  // Five lines serve three prompts: the comment and the !tick line are used up on the way to the
  // next answer. The empty last line is an answer too, and gives RTNONE.
  script({L"; pick two points", L"1,2", L"!tick 2", L"3,4,5", L""});
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, L"\nFirst point: ", p), RTNORM);
  EXPECT_EQ(AcGePoint3d(p[0], p[1], p[2]), AcGePoint3d(1, 2, 0));
  acutPrintf(L"\n%s: %d\n", L"Сообщение", 7);
  EXPECT_EQ(acedGetPoint(nullptr, L"Next point: ", p), RTNORM);
  EXPECT_EQ(AcGePoint3d(p[0], p[1], p[2]), AcGePoint3d(3, 4, 5));
  EXPECT_EQ(acedGetPoint(nullptr, L"\nNext point: ", p), RTNONE);
  // The echo of "1,2" ends its line and the printed message opens with a newline, yet only one
  // line break stands between them: a newline at the start of a fresh line is not doubled.
  EXPECT_EQ(shown(), L"\nFirst point: 1,2\nСообщение: 7\nNext point: 3,4,5\nNext point: \n");
  EXPECT_EQ(ed::ScriptFailure(), L"");
}

TEST_F(CommandLine, WrongAnswerFailsAScriptAndIsAskedAgainOfAPerson) {
  script({L"here", L"1,1"});
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);
  EXPECT_NE(shown().find(L"Invalid point."), std::wstring::npos);
  // The failure carries the number of the offending script line. The valid "1,1" after it is not
  // tried.
  EXPECT_EQ(ed::ScriptFailure(), L"script:1: Invalid point.");
  // Once failed, every prompt ends cancelled without reading on.
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);

  typed({L"here", L"1,1"});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[0], 1.0);
  // A person's answers are not echoed (the terminal shows them); the prompt comes again.
  EXPECT_EQ(shown(), L"\nPoint: Invalid point.\nPoint: ");
  EXPECT_EQ(ed::ScriptFailure(), L"");
}

TEST_F(CommandLine, CancelEndAndActions) {
  ads_point p;
  script({L"^C"});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);
  EXPECT_NE(shown().find(L"*Cancel*"), std::wstring::npos);
  EXPECT_EQ(ed::ScriptFailure(), L"");

  script({L"!nosuch 1"});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);
  EXPECT_NE(ed::ScriptFailure().find(L"Unknown action !nosuch"), std::wstring::npos);

  script({L"!tick many"});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);
  EXPECT_NE(ed::ScriptFailure().find(L"!tick expects"), std::wstring::npos);

  std::wstring seen;
  // The action's name matches in any case, and its arguments arrive without the blanks around
  // them: "  a b " becomes "a b". An empty result means success; any other text fails the script
  // with that text.
  ed::SetScriptAction(L"probe", [&](std::wstring_view args) {
    seen = args;
    return std::wstring();
  });
  script({L"!PROBE  a b ", L"2,2"});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTNORM);
  EXPECT_EQ(seen, L"a b");
  // Registering the name again replaces the earlier action, which held a reference to the local
  // variable seen.
  ed::SetScriptAction(L"probe", [](std::wstring_view) { return std::wstring(L"probe refused"); });
  script({L"!probe"});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);
  EXPECT_EQ(ed::ScriptFailure(), L"script:1: probe refused");
}

TEST_F(CommandLine, FullStringKeepsBlanksOnlyWhenAsked) {
  wchar_t* text = nullptr;
  script({L"  /tmp/my settings.ini "});
  ASSERT_EQ(acedGetFullString(1, L"\nPath: ", text), RTNORM);
  EXPECT_STREQ(text, L"  /tmp/my settings.ini ");
  acutDelString(text);
  EXPECT_EQ(text, nullptr);

  script({L"first second"});
  // With 0 as the first argument the answer ends at the first blank; with 1 it keeps even the
  // blanks at both ends.
  ASSERT_EQ(acedGetFullString(0, L"\nWord: ", text), RTNORM);
  EXPECT_STREQ(text, L"first");
  acutDelString(text);

  script({L""});
  // An empty line is a valid empty string here, not RTNONE as for a point, and the caller still
  // has to release it.
  ASSERT_EQ(acedGetFullString(1, L"\nPath: ", text), RTNORM);
  EXPECT_STREQ(text, L"");
  acutDelString(text);

  script({L"^C"});
  EXPECT_EQ(acedGetFullString(1, L"\nPath: ", text), RTCAN);
  EXPECT_EQ(text, nullptr);
}

TEST_F(CommandLine, PrintfTakesWideStrings) {
  acutPrintf(L"\n%s v. %s started...", L"Orvelle", L"1.0.0.1");
  // %s takes a wide string here, where standard wide printf expects a narrow one. Widths count
  // characters: %5s turns "ab" into three blanks and "ab", and %-4d turns 42 into "42" and two
  // blanks.
  acutPrintf(L"|%c|%5s|%-4d|%02i:%02i.%02i|%.2f|%%|%ls|", L'Ж', L"ab", 42, 3, 7, 5, 3.14159, L"w");
  acutPrintf(L"\n%s %f\n", L"- Area:", 12.5);
  EXPECT_EQ(shown(), L"\nOrvelle v. 1.0.0.1 started...|Ж|   ab|42  |03:07.05|3.14|%|w|\n- Area: 12.500000\n");

  // Longer than any first guess of the buffer.
  const std::wstring longText(5000, L'щ');
  acutPrintf(L"%s", longText.c_str());
  EXPECT_EQ(shown(), longText);
  EXPECT_EQ(acutPrintf(nullptr), RTERROR);
}

}  // namespace
