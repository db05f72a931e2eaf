/*
 * Shows boxes, help and links through Windows, reads the module's version and folder, and writes
 * numbers as text. Both kinds of box go through ShowBox, whose caption comes from the message
 * table while a context is current. The version and folder lookups share ModulePath, which depends
 * on ModuleInstance having been set at attach. A failed Windows call gives an empty text or is
 * passed over, so callers of the shell and help routines see StatusOk in either case.
 */
#include "host/messages.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <system_error>
#include <vector>

#include "engine/status.h"
#include "host/module_instance.h"
#include "host/text_constants.h"
#include "platform/win/debug_output.h"
#include "platform/win/html_help.h"
#include "platform/win/message_box.h"
#include "platform/win/module.h"
#include "platform/win/shell_execute.h"
#include "platform/win/task_dialog.h"
#include "platform/rx/utf8.h"
#include "platform/win/version_info.h"
#include "platform/win/window.h"

namespace {

constexpr MessageId ProductNameText = 1050;
constexpr MessageId MessageCaptionText = 10;
constexpr MessageId HelpFileNameMissingText = 2001;
constexpr long OpenLinkAction = 101;

std::wstring BoxCaption() {
  // Outside a command (a straggling worker, a test) the caption is still whole.
  if (!CurrentAppContext) return ProductName + L" Message";
  return GetMessageText(ProductNameText) + L" " + GetMessageText(MessageCaptionText);
}

void ShowBox(const std::wstring& text, UINT icon) {
  MessageBoxW(adsw_acadMainWnd(), text.c_str(), BoxCaption().c_str(), MB_OK | icon);
}

// The module's path. Paths here may be longer than the classic 260 characters,
// so the buffer grows until the path fits.
std::wstring ModulePath(DWORD firstSize) {
  // From 260 the sizes tried are 260, 520 and so on up to 33280; from 512 the last is 65536.
  for (DWORD size = firstSize; size <= (1u << 16); size *= 2) {
    std::vector<wchar_t> buffer(size);
    const DWORD n = GetModuleFileNameW(ModuleInstance, buffer.data(), size);
    if (n == 0) return {};
    // A cut-off path is reported as n equal to size, so only a smaller n means that the whole path
    // arrived.
    if (n < size) return std::wstring(buffer.data(), n);
  }
  return {};
}

// A whole decimal number, optionally signed; nothing else.
bool ParseDecimal(std::wstring_view s, long& out) {
  const std::string narrow = Utf8FromWide(s);
  const char* first = narrow.data();
  const char* last = first + narrow.size();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over here: "+101"
  // gives 101.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, out);
  // Requiring the end to be reached refuses "101x", which from_chars alone would read as 101.
  return ec == std::errc() && end == last && first != last;
}

}  // namespace

void ShowWarningBox(const std::wstring& text) { ShowBox(text, MB_ICONWARNING); }

void ShowWarningById(MessageId id) { ShowWarningBox(GetMessageText(id)); }

void ShowInfoBox(const std::wstring& text) { ShowBox(text, MB_ICONINFORMATION); }

int ShowHelpTopic(const std::wstring& topic) {
  const std::wstring fileName = CurrentAppContext ? CurrentAppContext->m_HelpFileName : std::wstring();
  const std::filesystem::path help = GetModuleDirectory() / std::filesystem::path(Utf8FromWide(fileName));
  std::error_code ec;
  // With the error code, exists() does not throw on a file it cannot query; such a file counts as
  // missing.
  if (fileName.empty() || !std::filesystem::exists(help, ec)) {
    ShowWarningById(HelpFileNameMissingText);
    return StatusOk;
  }
  // The help viewer expects the file, then "::/", then the page inside it.
  const std::wstring address = WideFromUtf8(help.string()) + L"::/" + topic;
  HWND window = HtmlHelpW(nullptr, address.c_str(), HH_DISPLAY_TOPIC, 0);
  if (!window) return StatusOk;

  RECT desktop;
  if (!GetWindowRect(GetDesktopWindow(), &desktop)) return StatusOk;
  const int W = desktop.right - desktop.left;
  const int H = desktop.bottom - desktop.top;
  // Two thirds of the desktop, centred: 1920 by 1080 gives 1280 by 720 at (320, 180). A side that
  // would come out too small takes the full desktop instead: a width of 1024 would give 683, so it
  // stays 1024.
  int w = W - W / 3;
  if (w < 800) w = W;
  int h = H - H / 3;
  if (h < 600) h = H;
  SetWindowPos(window, HWND_TOP, (W - w) / 2, (H - h) / 2, w, h, SWP_SHOWWINDOW);
  return StatusOk;
}

int OpenWithShell(const std::wstring& target) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Keeps the system from showing its own error box when the target cannot be opened.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = target.c_str();
  info.nShow = SW_SHOWMAXIMIZED;
  ShellExecuteExW(&info);
  return StatusOk;
}

HRESULT TaskDialogLinkCallback(HWND /*window*/, UINT notification, WPARAM /*wParam*/, LPARAM lParam,
                               LONG_PTR /*referenceData*/) {
  // For a clicked link lParam points to the href text; other notifications give it other meanings,
  // so it is not read for them.
  if (notification != TDN_HYPERLINK_CLICKED || lParam == 0) return S_OK;
  const std::wstring href = reinterpret_cast<const wchar_t*>(lParam);
  // Only the first star separates the action from its argument, so an address
  // that holds a star of its own reaches the shell whole.
  const std::size_t star = href.find(L'*');
  if (star == std::wstring::npos) return S_OK;
  long action = 0;
  // "101*a*b" opens "a*b"; "7*a" falls through to the trace.
  if (ParseDecimal(std::wstring_view(href).substr(0, star), action) && action == OpenLinkAction) {
    OpenWithShell(href.substr(star + 1));
    return S_OK;
  }
  OutputDebugStringW((L"\nString: <" + href + L">").c_str());
  return S_OK;
}

std::wstring GetModuleFileVersion() {
  const std::wstring path = ModulePath(MAX_PATH);
  if (path.empty()) return {};
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return {};
  std::vector<unsigned char> block(size, 0);
  if (!GetFileVersionInfoW(path.c_str(), handle, size, block.data())) return {};
  void* value = nullptr;
  UINT length = 0;
  // The value is an array of language and code page pairs, two 16-bit words each. The first pair
  // is used, hence the minimum of 4 bytes.
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) return {};
  const WORD* pair = static_cast<const WORD*>(value);
  wchar_t subBlock[64];
  // The string block is named by both numbers in four hex digits: 1033 and 1200 give "040904B0".
  std::swprintf(subBlock, 64, L"\\StringFileInfo\\%04X%04X\\FileVersion", unsigned(pair[0]), unsigned(pair[1]));
  if (!VerQueryValueW(block.data(), subBlock, &value, &length) || length == 0) return {};
  // value points into block, so the text is copied out before block is freed.
  return std::wstring(static_cast<const wchar_t*>(value));
}

std::filesystem::path GetModuleDirectory() {
  return std::filesystem::path(Utf8FromWide(ModulePath(512))).parent_path();
}

std::wstring FormatDouble(double value) {
  if (std::isnan(value)) return L"nan";
  if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
  // Ten decimals exactly as "%.10f" gives them, whatever the C locale's point.
  char buffer[400];
  // The largest double has 309 digits before the point; with sign, point and ten decimals that
  // makes 321 characters, which the buffer holds.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
  if (ec != std::errc()) return L"nan";
  std::string text(buffer, end);
  // Cuts the tenth decimal without rounding the ninth: 0.1234567896 becomes "0.123456789".
  text.pop_back();
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point stops the loop above, so zeros of the whole part survive: 100 ends as "100".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return WideFromUtf8(text);
}
