#pragma once
// The editor's prompts for a keyword, a text and a point. Each shows its
// prompt on the command line and reads one answer (see command_line.h);
// Enter on an empty answer gives RTNONE, a cancel line RTCAN.

#include <cstddef>

#include "platform/ed/ads.h"

// What the next prompt accepts: flags (RSG_NONULL, RSG_OTHER) and a keyword
// list "local ... _ global ..." (see ed::KeywordList). It holds for one
// prompt only.
int acedInitGet(int flags, const wchar_t* keywords);

// A keyword of the list set by acedInitGet, answered as the global keyword;
// with RSG_OTHER any other text is answered as typed. RTINPUTTRUNCATED when
// the answer does not fit `size` characters with its terminator.
int acedGetKword(const wchar_t* prompt, wchar_t* result, std::size_t size);

// A text. With cronly 0 the first blank ends it (as a space bar would); with 1
// only the line end does, and the text is taken as typed. The result is
// allocated for the caller, who frees it with acutDelString.
int acedGetFullString(int cronly, const wchar_t* prompt, wchar_t*& result);

// A point "x,y" or "x,y,z" in the user coordinate system. The answer is a
// click there: the cursor moves to the point first unless it is there
// already (the input point monitors see it), and the typed coordinates come
// back unchanged, not snapped. base may be null.
int acedGetPoint(const ads_point base, const wchar_t* prompt, ads_point result);
