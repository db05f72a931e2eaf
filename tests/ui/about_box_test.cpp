/*
 * Checks the about box through what the window layer records of shown task dialogs and shell
 * calls. Each test starts a command, shows the box over the main window, then takes the records
 * and compares them. The first test gives the box no input source, so its default button answers;
 * the second scripts link clicks and also checks which script line is left for the next prompt.
 */
#include "ui/about_box.h"

#include <string>
#include <vector>

#include "platform/ed/input_source.h"
#include "platform/ed/task_dialog_input.h"
#include "platform/win/window.h"
#include "dialog_fixture.h"

namespace {

using AboutBoxTest = DialogUiTest;

TEST_F(AboutBoxTest, ShowsTheProductHostVersionAndLinksInTheHostsLanguage) {
  struct Case {
    int language;
    const wchar_t* title;
    const wchar_t* instruction;
    const wchar_t* content;
  };
  const Case cases[] = {
      {1033, L"About Program", L"Orvelle for BricsCAD",
       L"Version: 2.5.0.7\nWebsite: www.orvelle.example\nFeedback: contact form\n"
       L"Copyright \u00A9 Orvelle Software, orvelle.example"},
      {1049, L"Информация О Программе", L"Orvelle для BricsCAD",
       L"Версия: 2.5.0.7\nВебсайт: www.orvelle.example\nОбратная связь: контактная форма\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    StartCommand(c.language);
    ShowAboutBox(adsw_acadMainWnd());
    // Taking the records also empties them: the second language again expects exactly one box.
    const auto boxes = win::TakeTaskDialogs();
    ASSERT_EQ(boxes.size(), 1u);
    const win::TaskDialogRecord& box = boxes[0];
    EXPECT_EQ(box.owner, adsw_acadMainWnd());
    EXPECT_EQ(box.instance, ModuleInstance);
    EXPECT_EQ(box.flags, TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION);
    EXPECT_EQ(box.mainIcon, 128);
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.instruction, c.instruction);
    EXPECT_EQ(box.content.rfind(c.content, 0), 0u) << Utf8FromWide(box.content);
    ASSERT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(box.buttons[0].id, IDCLOSE);
    EXPECT_TRUE(box.cancellable);
    EXPECT_EQ(box.answer, IDCLOSE) << "without a source the default button closes it";

    // Three links, each a "101*" target the link handler opens.
    ASSERT_EQ(box.links.size(), 3u);
    const std::wstring site = c.language == 1049 ? L"https://www.orvelle.example/rus/" : L"https://www.orvelle.example/";
    EXPECT_EQ(box.links[0].href, L"101*" + site + L"index.html");
    EXPECT_EQ(box.links[0].text, L"www.orvelle.example");
    EXPECT_EQ(box.links[1].href, L"101*" + site + L"contactus.php");
    EXPECT_EQ(box.links[2].href.rfind(L"101*https://", 0), 0u);
  }
}

TEST_F(AboutBoxTest, ClickedLinksOpenWithTheShellAndLeaveTheBoxOpen) {
  StartCommand();
  // The comment line is passed over and the click word works in either case. "ALL" is no click, so
  // it ends the box's reading.
  ed::SetInputSource(ed::ScriptFromLines({L"!click LINK 1", L"; a comment", L"!CLICK link 2", L"ALL"}));
  win::SetTaskDialogAnswerSource(ed::AnswerTaskDialog);
  ShowAboutBox(adsw_acadMainWnd());

  const auto calls = win::TakeShellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].file, L"https://www.orvelle.example/index.html");
  EXPECT_EQ(calls[1].file, L"https://www.orvelle.example/contactus.php");
  for (const auto& call : calls) {
    EXPECT_EQ(call.verb, L"open");
    EXPECT_EQ(call.show, SW_SHOWMAXIMIZED);
  }
  const auto boxes = win::TakeTaskDialogs();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].linksClicked, (std::vector<int>{1, 2}));
  // No line names a button, yet the box still ends with its default, IDCLOSE.
  EXPECT_EQ(boxes[0].answer, IDCLOSE);

  // The line after the clicks belongs to the prompt that reads next.
  const ed::Answer next = ed::ReadAnswer(L"Select objects:");
  EXPECT_EQ(next.kind, ed::AnswerKind::Line);
  EXPECT_EQ(next.text, L"ALL");
}

}  // namespace
