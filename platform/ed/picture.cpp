#include "platform/ed/picture.h"

namespace ed {

bool SaveModelSpacePicture(const std::wstring& path, std::wstring& error) {
  // The drawing's renderer (platform/db/picture) is not on main yet.
  error = L"pictures are not available in this build yet (" + path + L")";
  return false;
}

}  // namespace ed
