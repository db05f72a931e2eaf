#pragma once
// The About box: a task dialog with the product and host names, the module's
// version, links to the web site and the feedback form, and the notice line.
// Opened by the main dialog's ABOUT button and by the selection prompt's
// "ABout" keyword (owner: the host's main window).

#include <string>

#include "platform/win/types.h"

// Shows the box owned by `owner` and returns when it is closed.
void ShowAboutBox(HWND owner);

// The content text of the box: the version line, the web-site, feedback and
// notice lines, one line feed between them.
std::wstring AboutBoxContent();
