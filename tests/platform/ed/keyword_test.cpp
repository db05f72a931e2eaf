#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor_fixture.h"
#include "platform/db/database.h"
#include "platform/db/host_services.h"
#include "platform/ed/keyword_list.h"
#include "platform/ed/prompts.h"
#include "platform/ed/selection_set.h"

namespace {

const wchar_t* const kEnglish = L"SEttings ABout _ SEttings ABout";
const wchar_t* const kRussian = L"НАстройки ИНформация _ SEttings ABout";

struct KeywordCase {
  const wchar_t* list;
  const wchar_t* typed;
  const wchar_t* expected;  // null: no keyword
};

// Every form of answer, in both languages.
const KeywordCase kCases[] = {
    {kEnglish, L"SE", L"SEttings"},
    {kEnglish, L"se", L"SEttings"},
    {kEnglish, L"set", L"SEttings"},
    {kEnglish, L"Settings", L"SEttings"},
    {kEnglish, L"s", nullptr},          // shorter than the capitals
    {kEnglish, L"settingsx", nullptr},  // longer than the keyword
    {kEnglish, L"_ab", L"ABout"},
    {kEnglish, L"_ABOUT", L"ABout"},
    {kEnglish, L"about", L"ABout"},
    {kEnglish, L"_", nullptr},
    {kEnglish, L"xyz", nullptr},
    {kRussian, L"на", L"SEttings"},
    {kRussian, L"НАСТР", L"SEttings"},
    {kRussian, L"Информация", L"ABout"},
    {kRussian, L"_se", L"SEttings"},
    {kRussian, L"_About", L"ABout"},
    {kRussian, L"ab", nullptr},   // an English keyword needs the underscore
    {kRussian, L"_ин", nullptr},  // and a local one must not have it
    {kRussian, L"н", nullptr},
    {L"ИМпорт ЭКспорт _ IMport EXport", L"эк", L"EXport"},
    // The strongest form of match wins over list order; equals go to the first.
    {L"SEttings SE", L"SE", L"SE"},
    {L"SEttings SEt", L"SE", L"SEttings"},
    {L"SEttings SEt", L"set", L"SEt"},
    {L"SEt SEttings", L"sett", L"SEttings"},
    // Capitals that are not at the front; a keyword with none needs all of it.
    {L"eXit", L"x", L"eXit"},
    {L"eXit", L"ex", L"eXit"},
    {L"eXit", L"e", nullptr},
    {L"yes no", L"y", nullptr},
    {L"yes no", L"NO", L"no"},
    // Fewer global keywords than local ones: the local one answers for itself.
    {L"Один Два _ One", L"д", L"Два"},
};

std::wstring Describe(const KeywordCase& c) {
  return std::wstring(c.list) + L" / \"" + c.typed + L"\"";
}

TEST(KeywordList, MatchesEveryFormOfAnswer) {
  for (const KeywordCase& c : kCases) {
    const std::optional<std::wstring> got = ed::KeywordList(c.list).match(c.typed);
    if (c.expected) {
      EXPECT_EQ(got, std::optional<std::wstring>(c.expected)) << Utf8FromWide(Describe(c));
    } else {
      EXPECT_FALSE(got) << Utf8FromWide(Describe(c)) << " gave " << Utf8FromWide(got.value_or(L""));
    }
  }
}

class KeywordPrompts : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    acedSSGetKwordCallbackPtr(&m_previous);
  }
  void TearDown() override {
    acedSSSetKwordCallbackPtr(m_previous);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EditorTest::TearDown();
  }
  static resbuf* Remember(const wchar_t* keyword) {
    s_keywords.push_back(keyword);
    return nullptr;
  }

  AcDbDatabase m_db;
  AcEdSSGetKwordCallback m_previous = nullptr;
  static std::vector<std::wstring> s_keywords;
};

std::vector<std::wstring> KeywordPrompts::s_keywords;

// The same table through the two prompts that take keywords: a keyword
// prompt answers with the global keyword; a selection prompt hands it to the
// keyword callback and goes on asking. A word that is no keyword fails the
// script at both.
TEST_F(KeywordPrompts, BothPromptsAnswerWithTheGlobalKeyword) {
  for (const KeywordCase& c : kCases) {
    const std::string label = Utf8FromWide(Describe(c));
    script({c.typed});
    acedInitGet(0, c.list);
    wchar_t answer[64] = L"?";
    const int rc = acedGetKword(L"\nMode: ", answer, 64);
    if (c.expected) {
      EXPECT_EQ(rc, RTNORM) << label;
      EXPECT_STREQ(answer, c.expected) << label;
      EXPECT_EQ(ed::ScriptFailure(), L"") << label;
    } else {
      EXPECT_EQ(rc, RTCAN) << label;
      EXPECT_NE(ed::ScriptFailure().find(L"Invalid option keyword"), std::wstring::npos) << label;
    }

    script({c.typed, L""});
    s_keywords.clear();
    acedSSSetKwordCallbackPtr(&Remember);
    const wchar_t* prompts[2] = {L"Select objects or [SEttings/ABout]:", L""};
    ads_name ss = {0, 0};
    const int sel = acedSSGet(L"_:$:K", prompts, c.list, nullptr, ss);
    if (c.expected) {
      EXPECT_EQ(sel, RTERROR) << label;  // nothing was selected
      EXPECT_EQ(s_keywords, std::vector<std::wstring>{c.expected}) << label;
      EXPECT_EQ(ed::ScriptFailure(), L"") << label;
    } else {
      EXPECT_EQ(sel, RTCAN) << label;
      EXPECT_TRUE(s_keywords.empty()) << label;
      EXPECT_NE(ed::ScriptFailure().find(L"Invalid selection"), std::wstring::npos) << label;
    }
  }
}

TEST_F(KeywordPrompts, KeywordPromptResults) {
  struct Case {
    int flags;
    const wchar_t* line;  // null: the script has ended
    int rc;
    const wchar_t* answer;
  };
  const Case cases[] = {
      {128, L"IM", RTNORM, L"IMport"},
      {128, L"c:\\some path\\x.ini", RTNORM, L"c:\\some path\\x.ini"},  // RSG_OTHER takes any text
      {128, L"", RTNONE, L""},
      {128, L"^C", RTCAN, L""},
      {128, nullptr, RTCAN, L""},
      {RSG_NONULL, L"", RTCAN, L""},  // Enter is refused: the script fails
  };
  for (const Case& c : cases) {
    if (c.line) script({c.line});
    else script({});
    acedInitGet(c.flags, L"IMport EXport");
    wchar_t answer[512] = L"?";
    EXPECT_EQ(acedGetKword(L"\nSelect config mode [IMport/EXport] <IMport>: ", answer, 512), c.rc)
        << Utf8FromWide(c.line ? c.line : L"(end)");
    EXPECT_STREQ(answer, c.answer);
  }
  // The ended script names the prompt it left waiting.
  script({});
  acedInitGet(0, L"IMport EXport");
  wchar_t answer[8];
  acedGetKword(L"\nSelect config mode: ", answer, 8);
  EXPECT_NE(ed::ScriptFailure().find(L"Select config mode"), std::wstring::npos);

  // An answer too long for the buffer is refused, not cut.
  script({L"a long answer"});
  acedInitGet(RSG_OTHER, nullptr);
  wchar_t small[4] = L"?";
  EXPECT_EQ(acedGetKword(L"\nText: ", small, 4), RTINPUTTRUNCATED);
  EXPECT_STREQ(small, L"");

  // acedInitGet holds for one prompt only.
  script({L"IM", L"IM"});
  acedInitGet(0, L"IMport EXport");
  EXPECT_EQ(acedGetKword(L"\nFirst: ", answer, 8), RTNORM);
  EXPECT_EQ(acedGetKword(L"\nSecond: ", answer, 8), RTCAN);
}

}  // namespace
