/*
 * Runs the colour and file dialogs as questions on the command line. Each dialog checks the
 * caller's record, builds a prompt from it and loops: an answer is read, parsed and tested, and a
 * refused one goes through ed::RejectAnswer, which decides whether to ask again. The caller's
 * output fields are written only once an answer has passed. Both file dialogs share AskFile and
 * differ in its mode; the reason for a failure is kept per thread for CommDlgExtendedError.
 */
#include "platform/win/common_dialogs.h"

#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/ed/command_line.h"
#include "platform/ed/script_line.h"
#include "platform/rx/utf8.h"
#include "platform/win/message_box.h"

namespace {

// Cleared at the start of each dialog, so that a cancel after an earlier failure reads as 0.
thread_local DWORD t_lastError = 0;

// The filter's descriptions, for the prompt: "Config INI Files (*.ini), All files (*.*)".
std::wstring Descriptions(const wchar_t* filter) {
  std::wstring out;
  // The filter is a run of terminated strings in pairs, INI files then *.ini; each step jumps over
  // the text and its terminator. A description with no pattern after it ends the walk and is
  // dropped.
  for (const wchar_t* p = filter; p && *p;) {
    const std::wstring description = p;
    p += description.size() + 1;
    if (!*p) break;
    p += std::wcslen(p) + 1;
    if (!out.empty()) out += L", ";
    out += description;
  }
  return out;
}

// Accepts whole numbers only: 256 and -1 fail the range, 12.5 differs from its int part.
std::optional<int> Channel(std::wstring_view text) {
  const auto value = ed::ParseNumber(text);
  if (!value || *value < 0 || *value > 255 || *value != static_cast<int>(*value)) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<COLORREF> ParseColor(std::wstring_view text) {
  int channels[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = text.find(L',', start);
    // The first two numbers must be followed by a comma and the third must not, so 1,2 and 1,2,3,4
    // are both refused.
    if ((i < 2) == (comma == std::wstring_view::npos)) return std::nullopt;
    const auto c = Channel(text.substr(start, i < 2 ? comma - start : std::wstring_view::npos));
    if (!c) return std::nullopt;
    channels[i] = *c;
    start = comma + 1;
  }
  return RGB(static_cast<BYTE>(channels[0]), static_cast<BYTE>(channels[1]), static_cast<BYTE>(channels[2]));
}

enum class FileMode { Save, Open };

BOOL AskFile(OPENFILENAMEW* file, FileMode mode) {
  t_lastError = 0;
  if (!file || file->lStructSize != sizeof(OPENFILENAMEW) || !file->lpstrFile || file->nMaxFile == 0) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  const std::wstring title = file->lpstrTitle ? file->lpstrTitle : (mode == FileMode::Save ? L"Save As" : L"Open");
  std::wstring prompt = L"\n" + title;
  if (const std::wstring kinds = Descriptions(file->lpstrFilter); !kinds.empty()) prompt += L" [" + kinds + L"]";
  prompt += L" - file name: ";
  while (true) {
    std::wstring text;
    if (!ed::ReadPromptAnswer(prompt, text)) return FALSE;
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    if (text.empty()) return FALSE;  // Enter: cancelled
    std::filesystem::path path(Utf8FromWide(text));
    // Done before the tests below, so they see the final name: plan with the default extension dxf
    // is tested as plan.dxf.
    if (!path.has_extension() && file->lpstrDefExt && *file->lpstrDefExt)
      path += "." + Utf8FromWide(file->lpstrDefExt);
    std::error_code ec;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (std::filesystem::is_directory(path, ec)) {
      // True means ask again; false ends the dialog as a cancel, with the error still 0.
      if (ed::RejectAnswer(L"\"" + text + L"\" is a folder.")) continue;
      return FALSE;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
      if (ed::RejectAnswer(L"The folder " + WideFromUtf8(folder.string()) + L" does not exist.")) continue;
      return FALSE;
    }
    const bool exists = std::filesystem::exists(path, ec);
    if (mode == FileMode::Open && (file->Flags & OFN_FILEMUSTEXIST) && !exists) {
      if (ed::RejectAnswer(L"The file " + WideFromUtf8(path.string()) + L" does not exist.")) continue;
      return FALSE;
    }
    const std::wstring chosen = WideFromUtf8(path.string());
    if (mode == FileMode::Save && (file->Flags & OFN_OVERWRITEPROMPT) && exists) {
      // The system's question, answered No unless someone says Yes.
      const int answer = MessageBoxW(file->hwndOwner, (chosen + L" already exists.\nDo you want to replace it?").c_str(),
                                     L"Confirm Save As", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
      // At the terminal another name can be given; a script gets FALSE.
      if (answer != IDYES) {
        if (ed::IsInteractive()) continue;
        return FALSE;
      }
    }
    // The count includes the terminator. Nothing has been written to the record yet.
    if (chosen.size() + 1 > file->nMaxFile) {
      t_lastError = FNERR_BUFFERTOOSMALL;
      return FALSE;
    }
    std::wcscpy(file->lpstrFile, chosen.c_str());
    const std::size_t slash = chosen.find_last_of(L'/');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    // For sub/plan.dxf the name starts at 4 and the extension at 9. A dot in a folder name does
    // not count, hence the test against nameStart.
    file->nFileOffset = static_cast<WORD>(nameStart);
    const std::size_t dot = chosen.find_last_of(L'.');
    file->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot >= nameStart ? dot + 1 : 0);
    if (file->lpstrFileTitle && file->nMaxFileTitle > 0) {
      const std::wstring name = chosen.substr(nameStart);
      if (name.size() + 1 <= file->nMaxFileTitle) std::wcscpy(file->lpstrFileTitle, name.c_str());
    }
    return TRUE;
  }
}

}  // namespace

BOOL ChooseColorW(CHOOSECOLORW* choice) {
  t_lastError = 0;
  if (!choice || choice->lStructSize != sizeof(CHOOSECOLORW)) {
    t_lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  std::wstring prompt = L"\nColor (r,g,b";
  if (choice->Flags & CC_RGBINIT) {
    const COLORREF c = choice->rgbResult;
    prompt += L"; now " + std::to_wstring(GetRValue(c)) + L"," + std::to_wstring(GetGValue(c)) + L"," +
              std::to_wstring(GetBValue(c));
  }
  prompt += L"; Enter cancels): ";
  while (true) {
    std::wstring text;
    if (!ed::ReadPromptAnswer(prompt, text) || text.empty()) return FALSE;
    if (const auto color = ParseColor(text)) {
      choice->rgbResult = *color;
      return TRUE;
    }
    if (!ed::RejectAnswer(L"A colour is three numbers from 0 to 255: r,g,b.")) return FALSE;
  }
}

BOOL GetSaveFileNameW(OPENFILENAMEW* file) { return AskFile(file, FileMode::Save); }
BOOL GetOpenFileNameW(OPENFILENAMEW* file) { return AskFile(file, FileMode::Open); }
DWORD CommDlgExtendedError() { return t_lastError; }
