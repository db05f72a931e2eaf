#pragma once
// Wide strings inside, UTF-8 at every boundary (terminal, files, paths); the
// UTF-8 rules are those of the DXF text codec.
// Invalid input never fails: a bad UTF-8 byte or an unencodable wide character
// becomes U+FFFD, so a trace or a box text is always shown.

#include <string>
#include <string_view>

namespace win {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

}  // namespace win
