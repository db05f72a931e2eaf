#include "ui/about_box.h"

#include "host/app_context.h"
#include "host/messages.h"
#include "host/module_instance.h"
#include "platform/win/resources.h"
#include "platform/win/task_dialog.h"

namespace {

constexpr MessageId AboutTitleText = 1054;
constexpr MessageId AboutInstructionText = 3000;
constexpr MessageId VersionText = 3005;
constexpr MessageId WebSiteText = 3010;
constexpr MessageId FeedbackText = 3015;
constexpr MessageId NoticeText = 3020;
constexpr unsigned ProductIconId = 128;

std::wstring ReplaceAll(std::wstring text, const std::wstring& key, const std::wstring& value) {
  for (std::size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

}  // namespace

std::wstring AboutBoxContent() {
  return ReplaceAll(GetMessageText(VersionText), L"$d1", GetModuleFileVersion()) + L"\n" +
         GetMessageText(WebSiteText) + L"\n" + GetMessageText(FeedbackText) + L"\n" + GetMessageText(NoticeText);
}

void ShowAboutBox(HWND owner) {
  const std::wstring title = GetMessageText(AboutTitleText);
  const std::wstring instruction = GetMessageText(AboutInstructionText);
  const std::wstring content = AboutBoxContent();

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.hInstance = ModuleInstance;
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_CLOSE_BUTTON;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = MAKEINTRESOURCEW(ProductIconId);
  config.pszMainInstruction = instruction.c_str();
  config.pszContent = content.c_str();
  config.pfCallback = TaskDialogLinkCallback;
  config.lpCallbackData = reinterpret_cast<LONG_PTR>(CurrentAppContext);
  // A box that cannot be shown shows nothing; there is nothing to report.
  TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}
