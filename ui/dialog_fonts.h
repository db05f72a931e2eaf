#pragma once
// Fonts the dialogs derive from their own dialog font (owned by the caller).

#include "platform/win/types.h"

// The font with 700 added to its weight.
HFONT CreateBoldFont(HFONT font);
// The font 5 units larger: negative (character) heights 5 lower, others 5 higher.
HFONT CreateLargeFont(HFONT font);
