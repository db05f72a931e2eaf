#pragma once
// Task dialogs. TaskDialogIndirect shows a box described by a TASKDIALOGCONFIG:
// a title, an instruction, a content text that may hold links
// (<a href="TARGET">TEXT</a> with TDF_ENABLE_HYPERLINKS), and buttons. Like the
// message boxes it prints what it shows on the terminal and is answered by an
// answer source, asked once for each step the user takes: click a link (the
// callback gets TDN_HYPERLINK_CLICKED with the link's href), press a button,
// cancel, or close with the default button. Without a source the box closes
// at once with its default button. Every box shown is recorded for tests.
//
// The callback receives TDN_CREATED first and TDN_DESTROYED last; for a button
// it may answer S_FALSE to keep the box open.

#include <functional>
#include <string>
#include <vector>

#include "platform/win/types.h"

inline constexpr UINT TDN_CREATED = 0;
inline constexpr UINT TDN_NAVIGATED = 1;
inline constexpr UINT TDN_BUTTON_CLICKED = 2;
inline constexpr UINT TDN_HYPERLINK_CLICKED = 3;
inline constexpr UINT TDN_DESTROYED = 5;

using PFTASKDIALOGCALLBACK = HRESULT (*)(HWND window, UINT notification, WPARAM wParam, LPARAM lParam,
                                         LONG_PTR referenceData);

// Flags.
inline constexpr int TDF_ENABLE_HYPERLINKS = 0x0001;
inline constexpr int TDF_USE_HICON_MAIN = 0x0002;
inline constexpr int TDF_ALLOW_DIALOG_CANCELLATION = 0x0008;
inline constexpr int TDF_VERIFICATION_FLAG_CHECKED = 0x0100;

// Common buttons, and the ids they answer with.
inline constexpr int TDCBF_OK_BUTTON = 0x0001;
inline constexpr int TDCBF_YES_BUTTON = 0x0002;
inline constexpr int TDCBF_NO_BUTTON = 0x0004;
inline constexpr int TDCBF_CANCEL_BUTTON = 0x0008;
inline constexpr int TDCBF_RETRY_BUTTON = 0x0010;
inline constexpr int TDCBF_CLOSE_BUTTON = 0x0020;

inline constexpr int IDRETRY = 4;
inline constexpr int IDCLOSE = 8;

struct TASKDIALOG_BUTTON {
  int nButtonID;
  const wchar_t* pszButtonText;
};

// The packed layout: 160 bytes in 64-bit builds.
#pragma pack(push, 1)
struct TASKDIALOGCONFIG {
  UINT cbSize;
  HWND hwndParent;
  HINSTANCE hInstance;
  int dwFlags;
  int dwCommonButtons;
  const wchar_t* pszWindowTitle;
  union {
    HICON hMainIcon;
    const wchar_t* pszMainIcon;
  };
  const wchar_t* pszMainInstruction;
  const wchar_t* pszContent;
  UINT cButtons;
  const TASKDIALOG_BUTTON* pButtons;
  int nDefaultButton;
  UINT cRadioButtons;
  const TASKDIALOG_BUTTON* pRadioButtons;
  int nDefaultRadioButton;
  const wchar_t* pszVerificationText;
  const wchar_t* pszExpandedInformation;
  const wchar_t* pszExpandedControlText;
  const wchar_t* pszCollapsedControlText;
  union {
    HICON hFooterIcon;
    const wchar_t* pszFooterIcon;
  };
  const wchar_t* pszFooter;
  PFTASKDIALOGCALLBACK pfCallback;
  LONG_PTR lpCallbackData;
  UINT cxWidth;
};
#pragma pack(pop)

static_assert(sizeof(void*) != 8 || sizeof(TASKDIALOGCONFIG) == 160);

// Shows the box until a button, a cancel or the close box ends it. E_INVALIDARG
// (and nothing shown) for a missing configuration, a wrong cbSize or a button
// list that is not there; otherwise S_OK with the button in *button, the
// radio button in *radio and the verification box in *verified (each may be
// null).
HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radio, BOOL* verified);

namespace win {

struct TaskDialogLink {
  std::wstring href;
  std::wstring text;
};

struct TaskDialogButtonRecord {
  int id = 0;
  std::wstring label;
};

struct TaskDialogRecord {
  HWND owner = nullptr;
  HWND window = nullptr;  // the box's own window while it is shown
  HINSTANCE instance = nullptr;
  int flags = 0;
  int mainIcon = 0;  // a resource id of the instance, 0 for none or a handle
  std::wstring title;
  std::wstring instruction;
  std::wstring content;  // as shown: each link replaced by its text
  std::wstring footer;
  std::vector<TaskDialogLink> links;  // in the order they appear, content first
  std::vector<TaskDialogButtonRecord> buttons;  // custom ones first, then the common ones
  int defaultButton = 0;
  bool cancellable = false;  // Escape and the close box end it (as IDCANCEL)
  std::vector<int> linksClicked;  // 1-based, in click order
  int answer = 0;
};

struct TaskDialogStep {
  enum class Kind { Default, Button, Link, Cancel };
  Kind kind = Kind::Default;
  int value = 0;  // the button id, or the 1-based link number
};

// Asked for each step while the box is open. A step the box cannot take (a
// link it does not have, a button it does not show, a cancel it does not
// allow) is reported on the terminal and the source is asked again, at most a
// few times before the box closes with its default button.
using TaskDialogAnswerSource = std::function<TaskDialogStep(const TaskDialogRecord& box)>;
void SetTaskDialogAnswerSource(TaskDialogAnswerSource source);

// The boxes shown since the last call, oldest first; the record is emptied.
std::vector<TaskDialogRecord> TakeTaskDialogs();

}  // namespace win
