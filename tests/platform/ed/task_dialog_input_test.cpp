/*
 * Checks the script lines that answer a task dialog, first parsed singly, then in a script where
 * dialogs and prompts draw on one input source. A dialog uses up the next line only if that line
 * clicks a link; otherwise it gets the default answer and the line waits for ed::ReadAnswer.
 */
#include "platform/ed/task_dialog_input.h"

#include <gtest/gtest.h>

#include "platform/ed/command_line.h"
#include "platform/ed/input_source.h"
#include "platform/win/terminal.h"

namespace {

TEST(TaskDialogInput, LinkClickLines) {
  struct Case {
    const wchar_t* line;
    std::optional<int> link;
  };
  // Letter case and extra spaces do not matter, but one unsigned number must follow LINK and end
  // the line; 99999999 is refused for its size.
  for (const Case c : {Case{L"!click LINK 1", 1}, Case{L"  !Click   link   12  ", 12}, Case{L"!click LINK", {}},
                       Case{L"!click LINK x", {}}, Case{L"!click LINK 1 2", {}}, Case{L"!click OK", {}},
                       Case{L"click LINK 1", {}}, Case{L"!clicked LINK 1", {}}, Case{L"!click LINK -1", {}},
                       Case{L"!click LINK 99999999", {}}}) {
    EXPECT_EQ(ed::ParseLinkClick(c.line), c.link) << c.line;
  }
}

TEST(TaskDialogInput, AScriptClicksTheLinksThatFollowAndLeavesTheNextLine) {
  win::SetTerminalSink([](std::string_view) {});
  ed::SetInputSource(ed::ScriptFromLines({L"!click LINK 2", L";", L"SE", L"!click LINK 1"}));
  win::TaskDialogRecord box;
  using K = win::TaskDialogStep::Kind;
  const win::TaskDialogStep first = ed::AnswerTaskDialog(box);
  EXPECT_EQ(first.kind, K::Link);
  EXPECT_EQ(first.value, 2);
  EXPECT_EQ(ed::AnswerTaskDialog(box).kind, K::Default);
  EXPECT_EQ(ed::AnswerTaskDialog(box).kind, K::Default) << "the kept line is kept, not lost";
  const ed::Answer answer = ed::ReadAnswer(L"Select objects:");
  EXPECT_EQ(answer.text, L"SE");
  EXPECT_EQ(ed::AnswerTaskDialog(box).value, 1);
  EXPECT_EQ(ed::AnswerTaskDialog(box).kind, K::Default) << "the end of the script";
  // Source and sink are global and would otherwise reach into later tests.
  ed::SetInputSource(nullptr);
  win::SetTerminalSink(nullptr);
}

}  // namespace
