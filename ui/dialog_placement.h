#pragma once
// Where the main and progress dialogs open: where the last of them closed in
// this command (the application context keeps that rectangle), else centred
// over the host's main window.

#include "platform/win/types.h"

// Moves the dialog's top-left corner to the remembered rectangle's, or centres
// it over the host's main window; size, Z order and activation stay.
void PlaceDialog(HWND dialog);
// Stores the dialog's window rectangle (screen coordinates) for the next one.
void RememberDialogRect(HWND dialog);

// A child window's rectangle in the client coordinates of `parent`.
RECT ChildRectInClient(HWND parent, HWND child);
