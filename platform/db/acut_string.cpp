/*
 * Copies wide strings into new arrays that the caller owns, null becoming an empty string, and
 * frees them.
 */
#include "platform/db/acut_string.h"

#include <cwchar>

wchar_t* acutNewString(const wchar_t* text) {
  if (!text) text = L"";
  const std::size_t n = std::wcslen(text);
  auto* copy = new wchar_t[n + 1];
  std::wmemcpy(copy, text, n + 1);
  return copy;
}

void acutDelString(wchar_t*& text) {
  delete[] text;
  text = nullptr;
}
