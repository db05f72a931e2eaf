#pragma once
// Prints on the host's command line. The format is printf's, with wide
// strings: "%s" takes a const wchar_t* and "%c" a wchar_t, as the host's own
// printing does.

int acutPrintf(const wchar_t* format, ...);
