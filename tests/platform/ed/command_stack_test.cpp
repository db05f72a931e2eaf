/*
 * Checks how commands are registered, found by name and run. CommandStack takes the shared stack
 * from the system registry and adds commands under test groups, which are removed after each test
 * so that their names are free again. CommandPrompt adds a database with two entities and runs
 * commands by name or from queued lines. Command functions take no arguments and return nothing,
 * so they work through file-level variables that the tests set, clear and compare.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <stdexcept>
#include <string>

#include "editor_fixture.h"
#include "platform/db/block_table_record.h"
#include "platform/db/database.h"
#include "platform/db/host_services.h"
#include "platform/db/open_object.h"
#include "platform/db/protocol_check.h"
#include "platform/ed/command_loop.h"
#include "platform/ed/command_stack.h"
#include "platform/ed/selection_set.h"
#include "platform/rx/rx_dictionary.h"
#include "tests/platform/ed/plain_entity.h"

namespace {

// Commands append to it instead of assigning, so one that ran twice would show as "greet;greet;".
std::wstring g_ran;
void RunGreet() { g_ran += L"greet;"; }
void RunPart() { g_ran += L"part;"; }
void RunOther() { g_ran += L"other;"; }

const wchar_t* const kGroup = L"TEST_GROUP";

class CommandStack : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    g_ran.clear();
    m_stack = AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
    ASSERT_NE(m_stack, nullptr);
    // The registry entry and acedRegCmds() have to lead to the same object, or commands added
    // through one would not be found through the other.
    ASSERT_EQ(m_stack, acedRegCmds());
  }
  void TearDown() override {
    // The result is ignored because a test may not have made the group, or may have removed it
    // already.
    m_stack->removeGroup(kGroup);
    m_stack->removeGroup(L"LATER_GROUP");
    EditorTest::TearDown();
  }
  AcEdCommandStack* m_stack = nullptr;
};

TEST_F(CommandStack, NamesMatchByLocalOrGlobalNameInAnyCase) {
  ASSERT_EQ(m_stack->addCommand(kGroup, L"_GREET", L"ПРИВЕТ", ACRX_CMD_MODAL, RunGreet), Acad::eOk);
  ASSERT_EQ(m_stack->addCommand(kGroup, L"PART", L"ЧАСТЬ", ACRX_CMD_USEPICKSET, RunPart), Acad::eOk);
  struct Case {
    const wchar_t* typed;
    const wchar_t* runs;  // null: none
  };
  // Leading underscores are not part of a name: "_GREET" is registered, yet "GREET" and "__GREET"
  // both find it. Typing one limits the search to global names, which is why "_привет" finds
  // nothing although "привет" does. A name has to match in full, so "GREE" fails.
  const Case cases[] = {
      {L"привет", L"greet;"}, {L"ПрИвЕт", L"greet;"}, {L"_greet", L"greet;"}, {L"GREET", L"greet;"},
      {L"_Part", L"part;"},   {L"part", L"part;"},    {L"часть", L"part;"},   {L"__GREET", L"greet;"},
      {L"_привет", nullptr},  // an underscore asks for the global name
      {L"GREE", nullptr},     {L"_", nullptr},        {L"", nullptr},
  };
  for (const Case& c : cases) {
    const AcEdCommand* cmd = m_stack->lookupCmd(c.typed);
    EXPECT_EQ(cmd != nullptr, c.runs != nullptr) << Utf8FromWide(c.typed);
    // EXPECT_EQ does not stop the test, so a wrong lookup must not go on to call through a null
    // command.
    if (!cmd || !c.runs) continue;
    g_ran.clear();
    cmd->functionAddr()();
    EXPECT_EQ(g_ran, c.runs) << Utf8FromWide(c.typed);
  }
  const AcEdCommand* greet = m_stack->lookupGlobalCmd(L"GREET");
  ASSERT_NE(greet, nullptr);
  EXPECT_STREQ(greet->groupName(), kGroup);
  EXPECT_STREQ(greet->localName(), L"ПРИВЕТ");
  // No function code was given to addCommand, and -1 is what the command then reports.
  EXPECT_EQ(greet->functionCode(), -1);

  // A later group hides an earlier one's name; removing it shows the earlier again.
  ASSERT_EQ(m_stack->addCommand(L"LATER_GROUP", L"GREET", L"HELLO", 0, RunOther), Acad::eOk);
  EXPECT_EQ(m_stack->lookupCmd(L"greet")->functionAddr(), &RunOther);
  // Group names match in any case, as command names do.
  EXPECT_EQ(m_stack->removeGroup(L"later_group"), Acad::eOk);
  EXPECT_EQ(m_stack->lookupCmd(L"greet")->functionAddr(), &RunGreet);

  EXPECT_EQ(m_stack->removeGroup(kGroup), Acad::eOk);
  for (const Case& c : cases) EXPECT_EQ(m_stack->lookupCmd(c.typed), nullptr) << Utf8FromWide(c.typed);
  EXPECT_EQ(m_stack->removeGroup(kGroup), Acad::eKeyNotFound);
}

TEST_F(CommandStack, AddCommandRefusesBadAndDuplicateNames) {
  ASSERT_EQ(m_stack->addCommand(kGroup, L"_GREET", L"GREET", 0, RunGreet), Acad::eOk);
  // Within one group a new command clashes if either its global or its local name is taken.
  // "greet" equals "_GREET" once case and the underscore are set aside. In another group the same
  // name would be accepted.
  EXPECT_EQ(m_stack->addCommand(kGroup, L"greet", L"OTHER", 0, RunOther), Acad::eDuplicateKey);
  EXPECT_EQ(m_stack->addCommand(kGroup, L"OTHER", L"greet", 0, RunOther), Acad::eDuplicateKey);
  EXPECT_EQ(m_stack->addCommand(kGroup, L"TWO WORDS", L"X", 0, RunOther), Acad::eInvalidInput);
  EXPECT_EQ(m_stack->addCommand(kGroup, L"_", L"X", 0, RunOther), Acad::eInvalidInput);
  EXPECT_EQ(m_stack->addCommand(kGroup, L"X", L"", 0, RunOther), Acad::eInvalidInput);
  EXPECT_EQ(m_stack->addCommand(nullptr, L"X", L"X", 0, RunOther), Acad::eInvalidInput);
  EXPECT_EQ(m_stack->addCommand(kGroup, L"X", L"X", 0, nullptr), Acad::eInvalidInput);
  AcEdCommand* made = nullptr;
  // OTHER was used in two refused calls above; that it can be added now shows that a refused call
  // leaves nothing behind.
  EXPECT_EQ(m_stack->addCommand(kGroup, L"OTHER", L"OTHER", 6, RunOther, nullptr, 12, nullptr, &made), Acad::eOk);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->commandFlags(), 6);
  EXPECT_EQ(made->functionCode(), 12);
  EXPECT_EQ(m_stack->removeCmd(kGroup, L"_other"), Acad::eOk);
  EXPECT_EQ(m_stack->lookupCmd(L"OTHER"), nullptr);
  EXPECT_NE(m_stack->lookupCmd(L"GREET"), nullptr);
}

// The command prompt: what runs, what an unknown name does, and the checks
// after each command.
class CommandPrompt : public CommandStack {
 protected:
  void SetUp() override {
    CommandStack::SetUp();
    // The tests below cause protocol faults on purpose, so their echo is turned off. Faults left
    // from earlier are cleared, because the tests count and compare what they find.
    SetProtocolEcho(false);
    ClearProtocolViolations();
    ed::ClearCommandFaults();
    acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < 2; ++i) {
      auto* e = new PlainEntity;
      ms->appendAcDbEntity(m_ids[i], e);
      e->close();
    }
    ms->close();
  }
  void TearDown() override {
    // The selection and the working database are let go while m_db still exists; as a member it is
    // destroyed only after TearDown.
    acedSSSetFirst(nullptr, nullptr);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    ClearProtocolViolations();
    ed::ClearCommandFaults();
    SetProtocolEcho(true);
    CommandStack::TearDown();
  }
  AcDbDatabase m_db;
  AcDbObjectId m_ids[2];
};

std::vector<std::int32_t> g_impliedCounts;
// Adds one entry per run, 0 when there is no implied selection, so the list shows both how often
// the command ran and what it saw each time.
void CountImplied() {
  ads_name ss;
  std::int32_t n = 0;
  if (acedSSGet(L"_I", nullptr, nullptr, nullptr, ss) == RTNORM) {
    acedSSLength(ss, &n);
    acedSSFree(ss);
  }
  g_impliedCounts.push_back(n);
}

// Writes a handle as bare hexadecimal digits, the form the !select line takes.
std::wstring Hex(AcDbObjectId id) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%llX", static_cast<unsigned long long>(id.handle().value()));
  return text;
}

AcDbObjectId g_leaveOpen;
// Returns without closing the entity, which is the fault the test wants to see reported. The
// entity comes from g_leaveOpen, which has to be set first.
void LeaveOpen() {
  AcDbEntity* e = nullptr;
  acdbOpenObject(e, g_leaveOpen, AcDb::kForRead);
}

void Throw() { throw std::runtime_error("out of cheese"); }

TEST_F(CommandPrompt, PickFirstSetReachesOnlyCommandsThatAskForIt) {
  ASSERT_EQ(m_stack->addCommand(kGroup, L"_USES", L"USES", ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW,
                                CountImplied),
            Acad::eOk);
  ASSERT_EQ(m_stack->addCommand(kGroup, L"_IGNORES", L"IGNORES", ACRX_CMD_MODAL | ACRX_CMD_REDRAW, CountImplied),
            Acad::eOk);
  g_impliedCounts.clear();
  // Step by step: ALL selects both entities, and two runs of USES see 2 and 2. IGNORES sees 0 and
  // clears the selection, so the next USES sees 0. One handle gives 1, two handles give 2, and
  // after ^C the last run sees 0.
  script({L"!select ALL", L"uses", L"_uses", L"ignores", L"uses", L"!select " + Hex(m_ids[1]), L"uses",
          L"!select " + Hex(m_ids[0]) + L" " + Hex(m_ids[1]), L"uses", L"^C", L"uses"});
  ed::RunCommandLine();
  // With the flag the objects stay selected; without it the command clears
  // them; Escape at the command prompt drops them.
  EXPECT_EQ(g_impliedCounts, (std::vector<std::int32_t>{2, 2, 0, 0, 1, 2, 0}));
  EXPECT_EQ(ed::ScriptFailure(), L"");
  // No entity in this drawing has that handle, so the line fails the script instead of selecting
  // nothing.
  script({L"!select FFFFFF"});
  ed::RunCommandLine();
  EXPECT_NE(ed::ScriptFailure().find(L"!select expects"), std::wstring::npos);
}

TEST_F(CommandPrompt, UnknownNamesThrowingCommandsAndProtocolFaults) {
  g_leaveOpen = m_ids[0];
  m_stack->addCommand(kGroup, L"_LEAVEOPEN", L"LEAVEOPEN", 0, LeaveOpen);
  m_stack->addCommand(kGroup, L"_THROW", L"THROW", 0, Throw);
  // The function itself returns normally; the outcome is Failed because the check after the
  // command finds the entity still open. The recorded fault names the command as well as the
  // class.
  EXPECT_EQ(ed::RunCommand(L"leaveopen"), ed::CommandOutcome::Failed);
  const auto violations = ProtocolViolations();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(violations[0].fault, ProtocolFault::LeftOpen);
  EXPECT_EQ(violations[0].className, L"PlainEntity");
  EXPECT_NE(violations[0].text.find(L"LEAVEOPEN"), std::wstring::npos);

  // The exception stops at RunCommand: its text is kept among the command faults, and the screen
  // gets a notice.
  EXPECT_EQ(ed::RunCommand(L"THROW"), ed::CommandOutcome::Failed);
  EXPECT_NE(ed::CommandFaults().find(L"out of cheese"), std::wstring::npos);
  EXPECT_NE(shown().find(L"THROW failed"), std::wstring::npos);

  // A person gets the notice; a script fails there and runs nothing after it.
  typed({L"nosuch", L"throw"});
  ed::RunCommandLine();
  EXPECT_NE(shown().find(L"Unknown command \"NOSUCH\"."), std::wstring::npos);
  EXPECT_EQ(ed::ScriptFailure(), L"");
  // The typed session went on to THROW and recorded a fault. Clearing it lets the last check prove
  // that the script stopped before its own "throw".
  ed::ClearCommandFaults();
  script({L"nosuch", L"throw"});
  ed::RunCommandLine();
  EXPECT_EQ(ed::ScriptFailure(), L"script:1: Unknown command \"NOSUCH\".");
  EXPECT_EQ(ed::CommandFaults(), L"");
}

TEST_F(CommandPrompt, SettableVariablesAnswerAtTheCommandPrompt) {
  // The lines form pairs of a variable's name, in any case, and the answer to its prompt. 0 is
  // stored in CMDECHO, the empty line leaves SNAPUNIT as it was, and 3 lies outside SNAPMODE's
  // range and fails the script.
  script({L"cmdecho", L"0", L"SNAPUNIT", L"", L"snapmode", L"3"});
  ed::RunCommandLine();
  EXPECT_EQ(ed::IntegerVariable(L"CMDECHO"), 0);
  EXPECT_EQ(ed::PointVariable(L"SNAPUNIT"), AcGePoint3d(0.5, 0.5, 0));
  const std::wstring text = shown();
  EXPECT_NE(text.find(L"Enter new value for CMDECHO <1>: 0"), std::wstring::npos) << Utf8FromWide(text);
  EXPECT_NE(ed::ScriptFailure().find(L"between 0 and 1"), std::wstring::npos);
}

}  // namespace
