/*
 * Turns each line answered at the command prompt into a command call or a question for a
 * variable's value. RunCommand looks the name up, prepares the selection, calls the function and
 * then cleans up after it, whether it returned or threw. Faults and the running command's name
 * live in one mutex-guarded state that other threads can read as copies.
 */
#include "platform/ed/command_loop.h"

#include <exception>
#include <mutex>

#include "platform/db/protocol_check.h"
#include "platform/ed/command_line.h"
#include "platform/ed/command_stack.h"
#include "platform/ed/prompts.h"
#include "platform/ed/selection_set.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/text_case.h"
#include "platform/ed/transient_manager.h"
#include "platform/rx/utf8.h"

namespace ed {
namespace {

struct LoopState {
  std::mutex mutex;
  std::wstring faults;
  std::wstring current;
};

LoopState& State() {
  static LoopState s;
  return s;
}

void AddFault(const std::wstring& line) {
  std::lock_guard lock(State().mutex);
  State().faults += line + L"\n";
}

void SetCurrent(const std::wstring& name) {
  std::lock_guard lock(State().mutex);
  State().current = name;
}

void AskVariable(const std::wstring& name) {
  const std::wstring prompt = L"\nEnter new value for " + name + L" <" + VariableText(name) + L">: ";
  std::wstring text;
  // Enter on an empty answer keeps the old value. A refused value is asked for again only while
  // RejectAnswer returns true, so in a script the first bad value ends the loop.
  while (ReadPromptAnswer(prompt, text) && !text.empty()) {
    const std::wstring error = SetVariableFromText(name, text);
    if (error.empty() || !RejectAnswer(error)) return;
  }
}

}  // namespace

CommandOutcome RunCommand(std::wstring_view typed) {
  const std::wstring name(typed);
  if (name.empty()) return CommandOutcome::Empty;
  AcEdCommandStack* stack = acedRegCmds();
  const AcEdCommand* command = stack ? stack->lookupCmd(name.c_str()) : nullptr;
  // Variables are tried only after the command lookup, so a command hides a variable of the same
  // name.
  if (!command) {
    if (IsSettableVariable(name)) {
      AskVariable(ToUpper(name));
      return CommandOutcome::Ran;
    }
    RejectAnswer(L"Unknown command \"" + ToUpper(name) + L"\".");
    return CommandOutcome::Unknown;
  }
  // Copied: the command may remove its own group.
  const AcRxFunctionPtr function = command->functionAddr();
  const int flags = command->commandFlags();
  const std::wstring label = command->localName();
  // Cleared before the call, so that a command without the flag cannot pick up objects selected
  // earlier.
  if (!(flags & ACRX_CMD_USEPICKSET)) acedSSSetFirst(nullptr, nullptr);
  SetCurrent(label);
  CommandOutcome outcome = CommandOutcome::Ran;
  // Nothing a command throws may end the host.
  try {
    function();
  } catch (const std::exception& e) {
    outcome = CommandOutcome::Failed;
    AddFault(label + L": the command threw: " + WideFromUtf8(e.what()));
  } catch (...) {
    outcome = CommandOutcome::Failed;
    AddFault(label + L": the command threw an exception");
  }
  if (outcome == CommandOutcome::Failed) Print(L"\n" + label + L" failed: it threw an exception.\n");
  SetCurrent({});
  // Resets what the next prompt accepts, so that settings the command made but did not use do not
  // reach a later prompt.
  acedInitGet(0, nullptr);
  // These checks stand after the catch blocks so that a command that threw is cleaned up too;
  // either one turns Ran into Failed.
  if (CheckOpenObjects(label.c_str()) > 0) outcome = CommandOutcome::Failed;
  if (const std::size_t left = TransientCount()) {
    AddFault(label + L": " + std::to_wstring(left) + L" transient(s) still shown after the command");
    ClearTransients();
    outcome = CommandOutcome::Failed;
  }
  return outcome;
}

void RunCommandLine() {
  // Once a script has failed, ReadAnswer returns Cancel without reading. Testing the failure on
  // every pass is what keeps the continue below from looping forever.
  while (ScriptFailure().empty()) {
    const Answer answer = ReadAnswer(L"\nCommand: ");
    if (answer.kind == AnswerKind::End) break;
    if (answer.kind == AnswerKind::Cancel) {
      // Escape at the command prompt drops the selection.
      acedSSSetFirst(nullptr, nullptr);
      continue;
    }
    RunCommand(answer.text);
  }
}

std::wstring CommandFaults() {
  std::lock_guard lock(State().mutex);
  return State().faults;
}

void ClearCommandFaults() {
  std::lock_guard lock(State().mutex);
  State().faults.clear();
}

std::wstring CurrentCommandName() {
  std::lock_guard lock(State().mutex);
  return State().current;
}

}  // namespace ed
