#pragma once
// The program's message boxes, help, shell opening, the task-dialog link
// handler, the module's version and folder, and the number format of settings
// written as text.

#include <filesystem>
#include <string>

#include "host/app_context.h"
#include "platform/win/types.h"

// A modal box captioned "<product> Message" (in the context's language), owned
// by the host's main window, with an OK button. Callable from any thread; the
// box blocks only its caller.
void ShowWarningBox(const std::wstring& text);
void ShowWarningById(MessageId id);
void ShowInfoBox(const std::wstring& text);

// Opens the help file of the context's language, beside the module, at `topic`
// in a window sized to the desktop; warns (text 2001) when the file is missing.
// Always StatusOk.
int ShowHelpTopic(const std::wstring& topic);

// Asks the shell to open a URL or a file, maximised. Always StatusOk.
int OpenWithShell(const std::wstring& target);

// Task-dialog callback: a clicked link whose href is "101*<address>" opens the
// address with the shell; other links are only traced. Always S_OK.
HRESULT TaskDialogLinkCallback(HWND window, UINT notification, WPARAM wParam, LPARAM lParam,
                               LONG_PTR referenceData);

// The FileVersion text of the module's version record; empty when unreadable.
std::wstring GetModuleFileVersion();
// The folder that holds the module file.
std::filesystem::path GetModuleDirectory();

// Ten decimals, the tenth cut off, then trailing zeros and a trailing point
// removed: 0.001 -> "0.001", 2 -> "2". NaN and infinities read "nan", "inf", "-inf".
std::wstring FormatDouble(double value);
