/*
 * Turns a TASKDIALOGCONFIG into a TaskDialogRecord, prints it, then asks the answer source for
 * steps until one of them gives an answer. The callback hears of the creation, of link clicks and
 * button presses, and of the end. Boxes are shown one at a time, even from different threads. A
 * box joins the shared record only after it has closed, and TakeTaskDialogs empties that record.
 */
#include "platform/win/task_dialog.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/win/message_box.h"
#include "platform/win/resources.h"
#include "platform/win/terminal.h"
#include "platform/win/window.h"

namespace win {
namespace {

constexpr std::size_t MaxRecorded = 1024;
// A source that keeps asking for steps the box cannot take would hold it open
// for ever; after this many in a row the default button closes it.
constexpr int MaxRefusedSteps = 8;

// showing is held for the whole life of a box, record only for moments to copy the source or
// change the list. Where both are needed, showing is taken first. Neither is recursive, so a
// callback or source must not open a task dialog itself.
struct TaskDialogState {
  std::mutex showing;
  std::mutex record;
  TaskDialogAnswerSource source;
  std::vector<TaskDialogRecord> shown;
};

TaskDialogState& State() {
  static TaskDialogState s;
  return s;
}

// A value below 65536 is a resource id and not an address, so it must not be read as a string; it
// gives an empty text, as null does.
std::wstring TextOf(const wchar_t* text) { return text && !IS_INTRESOURCE(text) ? std::wstring(text) : L""; }

// Replaces each <a href="TARGET">TEXT</a> by TEXT and lists the link. Anything
// that is not a whole anchor stays as it is written.
std::wstring TakeLinks(const std::wstring& text, std::vector<TaskDialogLink>& links) {
  std::wstring shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find(L"<a", at);
    if (open == std::wstring::npos) break;
    const std::size_t hrefKey = text.find(L"href=\"", open);
    const std::size_t tagEnd = text.find(L'>', open);
    bool whole = hrefKey != std::wstring::npos && tagEnd != std::wstring::npos && hrefKey < tagEnd;
    std::size_t hrefEnd = std::wstring::npos, close = std::wstring::npos;
    if (whole) {
      // The 6 skips href=" to reach the target. The closing quote must come before the first
      // greater-than sign, so a target that holds that sign leaves the anchor as plain text.
      hrefEnd = text.find(L'"', hrefKey + 6);
      whole = hrefEnd != std::wstring::npos && hrefEnd < tagEnd;
    }
    if (whole) {
      close = text.find(L"</a>", tagEnd);
      whole = close != std::wstring::npos;
    }
    if (!whole) {
      // Copies only up to and including the two opening characters and resumes behind them, so the
      // search always moves on and a whole anchor further along is still found.
      shown.append(text, at, open + 2 - at);
      at = open + 2;
      continue;
    }
    TaskDialogLink link{text.substr(hrefKey + 6, hrefEnd - hrefKey - 6), text.substr(tagEnd + 1, close - tagEnd - 1)};
    shown.append(text, at, open - at);
    shown += link.text;
    links.push_back(std::move(link));
    at = close + 4;
  }
  shown.append(text, std::min(at, text.size()));
  return shown;
}

// The table's order decides the order of the buttons, not the flag bits: Retry (0x10) comes before
// Cancel (0x08).
void AddCommonButtons(int flags, std::vector<TaskDialogButtonRecord>& buttons) {
  const struct {
    int flag;
    int id;
    const wchar_t* label;
  } common[] = {{TDCBF_OK_BUTTON, IDOK, L"OK"},           {TDCBF_YES_BUTTON, IDYES, L"Yes"},
                {TDCBF_NO_BUTTON, IDNO, L"No"},           {TDCBF_RETRY_BUTTON, IDRETRY, L"Retry"},
                {TDCBF_CANCEL_BUTTON, IDCANCEL, L"Cancel"}, {TDCBF_CLOSE_BUTTON, IDCLOSE, L"Close"}};
  for (const auto& c : common)
    if (flags & c.flag) buttons.push_back({c.id, c.label});
}

bool HasButton(const TaskDialogRecord& box, int id) {
  return std::any_of(box.buttons.begin(), box.buttons.end(), [&](const auto& b) { return b.id == id; });
}

std::wstring LabelOf(const TaskDialogRecord& box, int id) {
  for (const auto& b : box.buttons)
    if (b.id == id) return b.label;
  // A box that allows cancelling can be answered with IDCANCEL without showing such a button.
  return id == IDCANCEL ? L"Cancel" : std::to_wstring(id);
}

void Show(const TaskDialogRecord& box) {
  std::wstring shown = L"\n[" + box.title + L"] (task dialog)\n";
  if (!box.instruction.empty()) shown += box.instruction + L"\n";
  if (!box.content.empty()) shown += box.content + L"\n";
  if (!box.footer.empty()) shown += box.footer + L"\n";
  for (std::size_t i = 0; i < box.links.size(); ++i)
    shown += L"link " + std::to_wstring(i + 1) + L": " + box.links[i].text + L" -> " + box.links[i].href + L"\n";
  for (const auto& b : box.buttons) shown += L"[" + b.label + L"] ";
  // Replaces the space after the last button with a line end; the caller has made sure there is at
  // least one button.
  shown.back() = L'\n';
  WriteTerminal(shown);
}

HRESULT Notify(const TASKDIALOGCONFIG& config, HWND window, UINT code, WPARAM wParam, LPARAM lParam) {
  if (!config.pfCallback) return S_OK;
  return config.pfCallback(window, code, wParam, lParam, config.lpCallbackData);
}

}  // namespace

void SetTaskDialogAnswerSource(TaskDialogAnswerSource source) {
  std::lock_guard lock(State().record);
  // A box already open goes on with the source it copied; the new one serves the next box.
  State().source = std::move(source);
}

std::vector<TaskDialogRecord> TakeTaskDialogs() {
  std::lock_guard lock(State().record);
  return std::exchange(State().shown, {});
}

}  // namespace win

HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radio, BOOL* verified) {
  using namespace win;
  if (!config || config->cbSize != sizeof(TASKDIALOGCONFIG)) return E_INVALIDARG;
  if ((config->cButtons > 0 && !config->pButtons) || (config->cRadioButtons > 0 && !config->pRadioButtons))
    return E_INVALIDARG;

  TaskDialogRecord box;
  box.owner = config->hwndParent;
  box.instance = config->hInstance;
  box.flags = config->dwFlags;
  // The icon handle and the name share a union, so the flag must be checked before the value is
  // read as an id.
  if (!(config->dwFlags & TDF_USE_HICON_MAIN) && config->pszMainIcon && IS_INTRESOURCE(config->pszMainIcon))
    box.mainIcon = static_cast<int>(reinterpret_cast<ULONG_PTR>(config->pszMainIcon));
  box.title = TextOf(config->pszWindowTitle);
  box.instruction = TextOf(config->pszMainInstruction);
  const bool links = config->dwFlags & TDF_ENABLE_HYPERLINKS;
  // The content is parsed before the footer into the same list, so after two links in the content
  // the footer's first link is number 3.
  box.content = links ? TakeLinks(TextOf(config->pszContent), box.links) : TextOf(config->pszContent);
  box.footer = links ? TakeLinks(TextOf(config->pszFooter), box.links) : TextOf(config->pszFooter);
  for (UINT i = 0; i < config->cButtons; ++i)
    box.buttons.push_back({config->pButtons[i].nButtonID, TextOf(config->pButtons[i].pszButtonText)});
  AddCommonButtons(config->dwCommonButtons, box.buttons);
  // A box without buttons still has its OK button.
  if (box.buttons.empty()) box.buttons.push_back({IDOK, L"OK"});
  // An id the box does not show falls back to the first button: with Yes and No and nDefaultButton
  // 0, the default is IDYES.
  box.defaultButton = HasButton(box, config->nDefaultButton) ? config->nDefaultButton : box.buttons.front().id;
  box.cancellable = (config->dwFlags & TDF_ALLOW_DIALOG_CANCELLATION) || HasButton(box, IDCANCEL);

  TaskDialogState& s = State();
  std::lock_guard showing(s.showing);
  TaskDialogAnswerSource source;
  {
    std::lock_guard lock(s.record);
    // Works on a copy, so the source runs without the record lock and may call
    // SetTaskDialogAnswerSource or TakeTaskDialogs.
    source = s.source;
  }

  Show(box);
  RECT rect{};
  if (box.owner) GetWindowRect(box.owner, &rect);
  box.window = CreateStandInWindow(L"Task dialog: " + box.title, rect);
  Notify(*config, box.window, TDN_CREATED, 0, 0);

  int answer = 0;
  int refused = 0;
  while (answer == 0) {
    TaskDialogStep step;
    // An untouched step is of kind Default, so a box without a source presses its default button.
    // After eight refusals in a row the source is no longer asked, and the ninth round does the
    // same.
    if (source && refused < MaxRefusedSteps) step = source(box);
    switch (step.kind) {
      case TaskDialogStep::Kind::Link: {
        if (step.value < 1 || step.value > static_cast<int>(box.links.size())) {
          WriteTerminal(L"The box has no link " + std::to_wstring(step.value) + L".\n");
          ++refused;
          continue;
        }
        refused = 0;
        box.linksClicked.push_back(step.value);
        const std::wstring href = box.links[step.value - 1].href;
        WriteTerminal(L"-> link " + std::to_wstring(step.value) + L"\n");
        // The pointer is good only until the callback returns, since href lives in this block.
        Notify(*config, box.window, TDN_HYPERLINK_CLICKED, 0, reinterpret_cast<LPARAM>(href.c_str()));
        continue;
      }
      case TaskDialogStep::Kind::Cancel:
        if (!box.cancellable) {
          WriteTerminal(std::wstring(L"The box cannot be cancelled.\n"));
          ++refused;
          continue;
        }
        // Escape and the close box report IDCANCEL, and the callback cannot refuse them.
        Notify(*config, box.window, TDN_BUTTON_CLICKED, IDCANCEL, 0);
        // The continue below goes to the loop test, which now fails, so the button notification
        // after the switch is not sent a second time.
        answer = IDCANCEL;
        continue;
      case TaskDialogStep::Kind::Button:
        if (!HasButton(box, step.value)) {
          WriteTerminal(L"The box has no button " + std::to_wstring(step.value) + L".\n");
          ++refused;
          continue;
        }
        break;
      case TaskDialogStep::Kind::Default:
        step.value = box.defaultButton;
        break;
    }
    // An accepted step restarts the count, so only refusals in a row add up.
    refused = 0;
    // The callback may keep the box open; a source that then runs dry ends it.
    if (Notify(*config, box.window, TDN_BUTTON_CLICKED, static_cast<WPARAM>(step.value), 0) == S_FALSE &&
        source && step.kind != TaskDialogStep::Kind::Default)
      continue;
    // Not reached when S_FALSE answers a Button step; the source is then asked again. A Default
    // step ends the box whatever the callback says.
    answer = step.value;
  }
  WriteTerminal(L"-> " + LabelOf(box, answer) + L"\n");
  // The callback is told while the window still exists; the handle is then cleared so that the
  // record does not keep a dead one.
  Notify(*config, box.window, TDN_DESTROYED, 0, 0);
  DestroyStandInWindow(box.window);
  box.window = nullptr;
  box.answer = answer;

  if (button) *button = answer;
  // No step can change the radio choice or the verification box, so both report their starting
  // state.
  if (radio) *radio = config->cRadioButtons > 0 ? config->nDefaultRadioButton : 0;
  if (verified) *verified = (config->dwFlags & TDF_VERIFICATION_FLAG_CHECKED) ? TRUE : FALSE;

  std::lock_guard lock(s.record);
  // At 1024 records the oldest 512 go at once, leaving 513 with the new one, so the list is not
  // shifted for every box.
  if (s.shown.size() >= MaxRecorded) s.shown.erase(s.shown.begin(), s.shown.begin() + MaxRecorded / 2);
  s.shown.push_back(std::move(box));
  return S_OK;
}
