#include "platform/win/message_box.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/win/terminal.h"

namespace win {
namespace {

constexpr std::size_t MaxRecorded = 4096;

struct BoxState {
  std::mutex showing;  // one box on the terminal at a time
  std::mutex record;   // guards everything below
  std::optional<int> autoAnswer;
  MessageBoxAnswerSource source;
  std::vector<MessageBoxRecord> shown;
};

BoxState& State() {
  static BoxState s;
  return s;
}

struct Button {
  int id;
  const wchar_t* label;
};

std::vector<Button> ButtonsOf(UINT type) {
  switch (type & 0xF) {
    case MB_OK: return {{IDOK, L"OK"}};
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNOCANCEL: return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"Yes"}, {IDNO, L"No"}};
    default: return {};
  }
}

const wchar_t* IconName(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONERROR: return L"error";
    case MB_ICONQUESTION: return L"question";
    case MB_ICONWARNING: return L"warning";
    case MB_ICONINFORMATION: return L"information";
    default: return nullptr;
  }
}

}  // namespace

void SetMessageBoxAutoAnswer(std::optional<int> answer) {
  std::lock_guard lock(State().record);
  State().autoAnswer = answer;
}

void SetMessageBoxAnswerSource(MessageBoxAnswerSource source) {
  std::lock_guard lock(State().record);
  State().source = std::move(source);
}

std::vector<MessageBoxRecord> TakeMessageBoxes() {
  std::lock_guard lock(State().record);
  return std::exchange(State().shown, {});
}

}  // namespace win

int MessageBoxW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  using namespace win;
  const std::vector<Button> buttons = ButtonsOf(type);
  if (buttons.empty()) return 0;

  MessageBoxRecord box;
  box.owner = owner;
  box.caption = caption ? caption : L"Error";  // the system's caption for a null one
  box.text = text ? text : L"";
  box.type = type;

  BoxState& s = State();
  std::lock_guard showing(s.showing);

  std::wstring shown = L"\n[" + box.caption + L"]";
  if (const wchar_t* icon = IconName(type)) shown += L" (" + std::wstring(icon) + L")";
  shown += L"\n" + box.text + L"\n";
  for (const Button& b : buttons) shown += L"[" + std::wstring(b.label) + L"] ";
  shown.back() = L'\n';
  WriteTerminal(shown);

  std::optional<int> fixed;
  MessageBoxAnswerSource source;
  {
    std::lock_guard lock(s.record);
    fixed = s.autoAnswer;
    source = s.source;
  }
  std::size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  if (def >= buttons.size()) def = 0;
  int answer = buttons[def].id;
  std::optional<int> wanted = fixed;
  if (!wanted && source) wanted = source(box);
  if (wanted && std::any_of(buttons.begin(), buttons.end(), [&](const Button& b) { return b.id == *wanted; }))
    answer = *wanted;

  for (const Button& b : buttons)
    if (b.id == answer) WriteTerminal(L"-> " + std::wstring(b.label) + L"\n");

  box.answer = answer;
  std::lock_guard lock(s.record);
  // A long session keeps the latest boxes only.
  if (s.shown.size() >= MaxRecorded) s.shown.erase(s.shown.begin(), s.shown.begin() + MaxRecorded / 2);
  s.shown.push_back(std::move(box));
  return answer;
}
