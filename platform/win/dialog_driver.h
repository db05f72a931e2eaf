#pragma once
// Driving the dialogs on screen from the host program's script or the
// terminal. While a thread shows a dialog and has nothing else to do, it
// takes the script lines meant for the screen:
//   !click LABEL     a control by its text (without '&', any case) or its id
//                    is clicked once it is visible and enabled
//   !type ID TEXT    the edit control ID gets the text, as typed
//   !key NAME        ESCAPE, ENTER, SPACE, TAB, LEFT, RIGHT, UP, DOWN
//   !mouse X,Y       the cursor moves to that screen point
//   !tick N          N timer periods of the dialog's thread pass
//   !png FILE        a picture of the dialog on screen (of the model space
//                    when no dialog is shown)
// Other lines are left for the prompts that follow. At the terminal the
// dialog is printed (its caption and its controls' ids, texts and states) and
// the same lines, with or without '!', are read; Enter prints it again and
// ^C presses Escape.

#include <string>

#include "platform/win/window.h"

namespace win {

// Installs the script actions above (once; the platform does it when it loads).
void InstallDialogScriptActions();

// The calling thread waits in a message loop with nothing to do: takes one
// script line for the screen and carries it out. False when there was none to
// take (the caller waits for messages); sets `failed` when the script can no
// longer drive the dialog (the reason is the script's failure).
bool DriveDialogFromInput(bool& failed);

// A description of a dialog as the terminal shows it.
std::wstring DescribeWindow(HWND window);

// A PNG picture of a top-level window (its frame, caption and client area as
// last painted, pending paints carried out first). False with a reason.
bool SaveWindowPicture(HWND window, const std::wstring& path, std::wstring& error);

}  // namespace win
