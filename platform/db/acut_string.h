#pragma once
// Strings the platform allocates for a caller (a record's getName, for
// example) are freed with acutDelString, which also clears the pointer.

wchar_t* acutNewString(const wchar_t* text);
void acutDelString(wchar_t*& text);
