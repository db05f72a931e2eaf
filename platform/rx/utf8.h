#pragma once
// Wide strings inside, UTF-8 at every boundary (terminal, files, paths).
// Invalid UTF-8 decodes to U+FFFD per bad byte; nothing throws.

#include <string>
#include <string_view>

std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);
