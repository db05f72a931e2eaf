#pragma once
// The dialog manager: dialogs made from templates (dialog_template.h) filed as
// RT_DIALOG module resources, modal loops, the keyboard interface (Enter the
// default button, Escape IDCANCEL, Tab and arrows between controls, auto radio
// groups split by WS_GROUP) and the dialog procedure protocol: a DLGPROC
// answers TRUE for a message it handled and puts a result in DWLP_MSGRESULT.

#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_NOFAILCREATE = 0x0010;
inline constexpr DWORD DS_LOCALEDIT = 0x0020;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Dialog window data (Get/SetWindowLongPtrW).
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT));
inline constexpr int DWLP_USER = static_cast<int>(2 * sizeof(LRESULT));

// Dialog messages.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// The dialog window class.
inline const wchar_t* const WC_DIALOG = L"#32770";

// Makes the dialog from the module's RT_DIALOG resource (or a template
// pointer: MAKEINTRESOURCEW or a name), disables the owner, runs the modal
// loop until EndDialog and returns its result; -1 when the dialog cannot be
// made. The owner is enabled again and activated when the dialog ends.
INT_PTR DialogBoxParamW(HINSTANCE instance, const wchar_t* templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam);
// A modeless dialog from the same templates.
HWND CreateDialogParamW(HINSTANCE instance, const wchar_t* templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam);
// Ends the modal loop once the current message has been handled; the dialog
// is destroyed before DialogBoxParamW returns. Safe from nested handlers.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Carries out the dialog keyboard interface for a message of the modal or
// modeless loop; TRUE when the message was for the dialog and was handled.
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, const wchar_t* text);
UINT GetDlgItemTextW(HWND dialog, int id, wchar_t* buffer, int size);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: the low word horizontal, the high vertical.
LONG GetDialogBaseUnits();

namespace win {

// Messages whose answer a dialog procedure returns itself; for every other
// message it returns TRUE and leaves the answer in DWLP_MSGRESULT.
bool IsDialogResultMessage(UINT message);

// The dialogs shown, modal or not, oldest first (for tests and the driver).
std::vector<HWND> OpenDialogs();
// The dialog of the calling thread that takes input: the last shown and
// enabled one, or null.
HWND ActiveDialog();

}  // namespace win
