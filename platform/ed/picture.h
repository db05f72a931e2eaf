#pragma once
// Pictures of what the host program shows: the model space of the working
// drawing with the transients of the current viewport drawn over it, as a
// PNG file (the host program's --png and the script line "!png FILE").

#include <string>

namespace ed {

// False, with the reason, when no picture was written.
bool SaveModelSpacePicture(const std::wstring& path, std::wstring& error);

}  // namespace ed
