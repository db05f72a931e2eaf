#pragma once
// Letter case as the command line sees it: command names, keywords and
// system variables match without regard to case, in Latin and Cyrillic alike.
// Independent of the process locale, so a Russian keyword matches the same
// way in every environment.

#include <string>
#include <string_view>

namespace ed {

wchar_t ToUpper(wchar_t c);
bool IsUpper(wchar_t c);
std::wstring ToUpper(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);

}  // namespace ed
