#include "platform/win/html_help.h"

#include <filesystem>
#include <mutex>
#include <utility>
#include <system_error>

#include "platform/win/terminal.h"
#include "platform/rx/utf8.h"
#include "platform/win/window.h"

namespace win {
namespace {

struct HelpState {
  std::mutex mutex;
  HWND viewer = nullptr;
  std::vector<HelpCall> calls;
};

HelpState& State() {
  static HelpState s;
  return s;
}

}  // namespace

std::vector<HelpCall> TakeHelpCalls() {
  std::lock_guard lock(State().mutex);
  return std::exchange(State().calls, {});
}

}  // namespace win

HWND HtmlHelpW(HWND /*caller*/, const wchar_t* file, UINT command, DWORD_PTR /*data*/) {
  using namespace win;
  if (command != HH_DISPLAY_TOPIC || !file) return nullptr;
  const std::wstring address = file;
  HelpCall call;
  const std::size_t sep = address.find(L"::/");
  call.file = address.substr(0, sep);
  if (sep != std::wstring::npos) call.topic = address.substr(sep + 3);

  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(Utf8FromWide(call.file)), ec)) return nullptr;

  WriteTerminal(L"\n[Help] " + call.file + (call.topic.empty() ? L"" : L" :: " + call.topic) + L"\n");
  HelpState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.viewer || !IsWindow(s.viewer)) s.viewer = CreateStandInWindow(L"Help viewer", {100, 100, 900, 700});
  SetWindowPos(s.viewer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  s.calls.push_back(std::move(call));
  return s.viewer;
}
