/*
 * Lets script lines that begin with '!', or a person at the console, operate the dialog on screen.
 * The actions are registered when the platform is loaded, and DriveDialogFromInput takes one line
 * at a time and runs its action. An action finds its control by id or label, waits until it can be
 * used, and then acts through the pointer, keys or messages. It returns an empty string on success
 * and the error text otherwise.
 */
#include "platform/win/dialog_driver.h"

#include <chrono>
#include <cwctype>
#include <sstream>

#include "platform/ed/command_line.h"
#include "platform/ed/picture.h"
#include "platform/ed/script_line.h"
#include "platform/ed/text_case.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/timer.h"
#include "platform/win/window_internal.h"

using namespace win::detail;

namespace {

// IsScreenLine goes by this list: a script line with a verb that is not in it is left for a
// prompt.
const wchar_t* const kVerbs[] = {L"click", L"type", L"key", L"mouse", L"tick", L"png"};

// A label as a user reads it: without the '&' of access keys, trimmed, any case.
std::wstring Plain(std::wstring_view text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&') {
      // A doubled '&' stands for one real '&': "&Save && Close" becomes "SAVE & CLOSE".
      if (i + 1 < text.size() && text[i + 1] == L'&') out += L'&', ++i;
      continue;
    }
    out += static_cast<wchar_t>(std::towupper(text[i]));
  }
  return std::wstring(ed::Trim(out));
}

std::optional<int> ParseId(std::wstring_view text) {
  text = ed::Trim(text);
  // At most five digits are taken, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int id = 0;
  for (wchar_t c : text) {
    // One other character makes the whole label a text, so "12a" is looked up by caption.
    if (c < L'0' || c > L'9') return std::nullopt;
    id = id * 10 + (c - L'0');
  }
  return id;
}

// The control of the dialog a label names: by id, else by its text (the
// first visible one of that text, else any).
HWND FindControl(HWND dialog, std::wstring_view label) {
  // A label of digits only is an id and nothing else; when no control has it, captions are not
  // tried.
  if (auto id = ParseId(label)) return GetDlgItem(dialog, *id);
  const std::wstring wanted = Plain(label);
  HWND hidden = nullptr;
  for (HWND child : win::ChildWindows(dialog)) {
    if (Plain(win::WindowText(child)) != wanted) continue;
    if (IsWindowVisible(child)) return child;
    if (!hidden) hidden = child;
  }
  return hidden;
}

// Carries out the thread's messages until `ready` holds; false when no
// message comes for the wait limit or the dialog goes first.
bool PumpUntil(HWND dialog, const std::function<bool()>& ready, int limitMs) {
  using Clock = std::chrono::steady_clock;
  ThreadQueue& q = CurrentQueue();
  // The limit counts from the last message, not from the start, so a long run that keeps sending
  // messages is not cut off.
  auto last = Clock::now();
  while (!ready()) {
    // Another dialog on top ends the wait too, since the user could no longer reach this one.
    if (!IsWindow(dialog) || win::ActiveDialog() != dialog) return false;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      last = Clock::now();
      if (msg.message == WM_QUIT) {
        // Posted again so that the outer message loop sees the quit as well.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      continue;
    }
    std::unique_lock lock(q.mutex);
    // Checked again under the lock: a message that came after the peek would otherwise be slept
    // through.
    if (!q.posted.empty() || !q.sent.empty()) continue;
    last = std::max(last, q.lastArrival);
    if (Clock::now() - last > std::chrono::milliseconds(limitMs)) return false;
    // Wakes after 20 ms at the latest, so `ready` is tested again even when no message comes.
    q.arrived.wait_for(lock, std::chrono::milliseconds(20));
  }
  return true;
}

// The dialog a '!' line acts on, or an error.
HWND Dialog(const wchar_t* verb, std::wstring& error) {
  HWND dialog = win::ActiveDialog();
  if (!dialog) error = std::wstring(L"!") + verb + L": no dialog is on screen.";
  return dialog;
}

// Null with `error` filled in when there is no dialog or no such control, or when the control does
// not become usable in time. Messages are carried out during the wait, so handlers may run before
// this returns.
HWND Usable(const wchar_t* verb, std::wstring_view label, std::wstring& error) {
  HWND dialog = Dialog(verb, error);
  if (!dialog) return nullptr;
  HWND control = FindControl(dialog, label);
  if (!control) {
    error = std::wstring(L"!") + verb + L": the dialog \"" + win::WindowText(dialog) + L"\" has no control " +
            std::wstring(label) + L".";
    return nullptr;
  }
  // A user waits until the control can be used (a run enables it when done).
  if (!PumpUntil(dialog, [&] { return IsWindowVisible(control) && IsWindowEnabled(control); }, WaitLimitMs())) {
    error = std::wstring(L"!") + verb + L": the control " + std::wstring(label) + L" of \"" +
            win::WindowText(dialog) + L"\" is " + (IsWindow(control) && !IsWindowVisible(control) ? L"hidden" : L"disabled") +
            L" and stays so.";
    return nullptr;
  }
  return control;
}

POINT CentreOnScreen(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The click is posted, not sent. A button that opens a modal dialog would otherwise hold this call
// until that dialog closed, and no later script line could reach it.
std::wstring Click(std::wstring_view arguments) {
  if (arguments.empty()) return L"!click expects a control's text or id.";
  std::wstring error;
  HWND control = Usable(L"click", arguments, error);
  if (!control) return error;
  win::MoveMouse(CentreOnScreen(control));
  POINT client{0, 0};
  RECT r{};
  GetClientRect(control, &r);
  // Client coordinates start at 0, so half the right and bottom edges is the centre.
  client = {r.right / 2, r.bottom / 2};
  const LPARAM at = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(control, WM_LBUTTONUP, 0, at);
  return {};
}

std::wstring Type(std::wstring_view arguments) {
  const std::size_t blank = arguments.find_first_of(L" \t");
  if (arguments.empty()) return L"!type expects a control id and a text.";
  const std::wstring_view label = arguments.substr(0, blank);
  // Only the first blank separates label and text; further blanks belong to the text. Without a
  // blank the text is empty, which clears the control.
  const std::wstring text = blank == std::wstring_view::npos ? std::wstring() : std::wstring(arguments.substr(blank + 1));
  std::wstring error;
  HWND control = Usable(L"type", label, error);
  if (!control) return error;
  SetFocus(control);
  SetWindowTextW(control, text.c_str());
  // Start and end are equal, so nothing is selected and the caret stands behind the text.
  SendMessageW(control, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
  return {};
}

// The key goes wherever the keyboard is, not to a named control. Names are matched in any case.
std::wstring Key(std::wstring_view arguments) {
  const std::wstring name = ed::ToUpper(ed::Trim(arguments));
  struct Named {
    const wchar_t* name;
    UINT key;
  };
  static const Named keys[] = {{L"ESCAPE", VK_ESCAPE}, {L"ESC", VK_ESCAPE}, {L"ENTER", VK_RETURN},
                               {L"RETURN", VK_RETURN}, {L"SPACE", VK_SPACE}, {L"TAB", VK_TAB},
                               {L"LEFT", VK_LEFT},     {L"RIGHT", VK_RIGHT}, {L"UP", VK_UP},
                               {L"DOWN", VK_DOWN}};
  for (const Named& k : keys) {
    if (name != k.name) continue;
    win::PressKey(k.key);
    return {};
  }
  return L"!key expects ESCAPE, ENTER, SPACE, TAB, LEFT, RIGHT, UP or DOWN.";
}

std::wstring Mouse(std::wstring_view arguments) {
  const auto point = ed::ParsePoint(arguments);
  // The bound keeps the rounded values well inside a LONG.
  if (!point || std::abs(point->x) > 1e6 || std::abs(point->y) > 1e6)
    return L"!mouse expects a screen point x,y.";
  win::MoveMouse({static_cast<LONG>(std::lround(point->x)), static_cast<LONG>(std::lround(point->y))});
  return {};
}

std::wstring Png(std::wstring_view arguments) {
  if (arguments.empty()) return L"!png expects a file name.";
  std::wstring error;
  HWND dialog = win::ActiveDialog();
  if (!dialog) {
    // Nothing on screen but the drawing.
    if (!ed::SaveModelSpacePicture(std::wstring(arguments), error)) return L"No picture: " + error;
    return {};
  }
  if (!win::SaveWindowPicture(dialog, std::wstring(arguments), error)) return L"No picture: " + error;
  return {};
}

bool IsScreenLine(std::wstring_view line) {
  line = ed::Trim(line);
  if (line.empty() || line.front() != L'!') return false;
  line.remove_prefix(1);
  // The verb ends at the first blank, so "!Click OK" gives CLICK, while "! click" gives an empty
  // verb and is no screen line.
  const std::wstring verb = ed::ToUpper(line.substr(0, line.find_first_of(L" \t")));
  for (const wchar_t* v : kVerbs)
    if (verb == ed::ToUpper(v)) return true;
  return false;
}

// The window the thread shows that takes input: a dialog, or a popup that
// holds the mouse.
HWND ScreenWindow() {
  if (HWND dialog = win::ActiveDialog()) return dialog;
  HWND capture = GetCapture();
  Lock lock(Windows().mutex);
  // The capture window counts only while it is alive and belongs to this thread.
  return Alive(capture) && capture->thread == std::this_thread::get_id() ? capture : nullptr;
}

}  // namespace

namespace win {

void InstallDialogScriptActions() {
  // A static initialised by a call runs once, so calling this function again registers nothing
  // twice.
  static const bool installed = [] {
    ed::SetScriptAction(L"click", Click);
    ed::SetScriptAction(L"type", Type);
    ed::SetScriptAction(L"key", Key);
    ed::SetScriptAction(L"mouse", Mouse);
    ed::SetScriptAction(L"png", Png);
    // A window timer without a procedure is a WM_TIMER to its window.
    win::SetTimerMessageHandler([](HWND window, UINT_PTR id) {
      // The window may have been destroyed before its timer came due.
      if (IsWindow(window)) SendMessageW(window, WM_TIMER, id, 0);
    });
    return true;
  }();
  (void)installed;
}

// True when input was used up, false when no window is up or the next script line is not for the
// screen. `failed` is set for script lines only; a mistyped line at the console can simply be
// entered again.
bool DriveDialogFromInput(bool& failed) {
  failed = false;
  HWND screen = ScreenWindow();
  if (!screen) return false;
  if (ed::IsInteractive()) {
    ed::Print(L"\n" + DescribeWindow(screen));
    const std::optional<std::wstring> line = ed::ReadRawLine(L"Dialog (!click, !type, !key, !mouse, !tick, !png): ");
    // The end of the input counts as a cancel, so a dialog is not left waiting for an answer that
    // cannot come.
    if (!line || ed::IsCancelLine(*line)) {
      PressKey(VK_ESCAPE);
      return true;
    }
    const std::wstring_view text = ed::Trim(*line);
    if (text.empty() || ed::IsCommentLine(text)) return true;
    // The '!' may be left out at the console: "click OK" is run as "!click OK".
    ed::RunScriptAction(text.front() == L'!' ? std::wstring(text) : L"!" + std::wstring(text));
    return true;
  }
  // Comment lines are passed over; a line for a prompt stays for it.
  const std::optional<std::wstring> line = ed::TakeLineIf(IsScreenLine);
  if (!line) return false;
  if (!ed::RunScriptAction(*line)) failed = true;
  return true;
}

// Gives the title and then one line for each visible control, such as: 12 radio "Metric" [x]
// (focus). The number is the id that !click and !type accept.
std::wstring DescribeWindow(HWND window) {
  std::wostringstream out;
  out << L"[" << WindowText(window) << L"]";
  if (!IsWindowEnabled(window)) out << L" (disabled)";
  out << L"\n";
  for (HWND child : ChildWindows(window)) {
    std::wstring kind;
    {
      Lock lock(Windows().mutex);
      // A child may have gone since the list was made.
      if (!Alive(child)) continue;
      kind = ControlKind(child);
    }
    if (kind == L"frame") continue;
    const bool visible = IsWindowVisible(child);
    if (!visible) continue;
    const ControlState s = GetControlState(child);
    out << L"  " << GetDlgCtrlID(child) << L" " << kind << L" \"" << WindowText(child) << L"\"";
    if (kind == L"checkbox" || kind == L"radio") out << (s.checked ? L" [x]" : L" [ ]");
    if (!IsWindowEnabled(child)) out << L" (disabled)";
    if (s.focused) out << L" (focus)";
    out << L"\n";
  }
  return out.str();
}

}  // namespace win

namespace {
// The script lines for the screen exist as soon as the platform is loaded.
[[gnu::used]] const bool g_actionsInstalled = (win::InstallDialogScriptActions(), true);
}  // namespace
