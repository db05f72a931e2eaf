/*
 * Gathers what SavePicture needs, the working database, the transients of the viewport CVPORT
 * names and the screen size, and turns its UTF-8 reason for a failure into wide text.
 */
#include "platform/ed/picture.h"

#include <string>
#include <vector>

#include "platform/db/host_services.h"
#include "platform/db/picture.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/transient_manager.h"
#include "platform/ed/view.h"
#include "platform/rx/utf8.h"

namespace ed {

bool SaveModelSpacePicture(const std::wstring& path, std::wstring& error) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) {
    error = L"no drawing is open";
    return false;
  }
  // Holds borrowed pointers: nothing here deletes a drawable.
  std::vector<const AcDbEntity*> extra;
  for (const TransientEntry& t : TransientsInViewport(IntegerVariable(L"CVPORT"))) extra.push_back(t.drawable);
  // The picture is as large as the screen the host shows.
  const ScreenSize screen = CurrentScreenSize();
  std::string why;
  if (!SavePicture(db, Utf8FromWide(path), screen.width, screen.height, extra, &why)) {
    error = WideFromUtf8(why);
    return false;
  }
  return true;
}

}  // namespace ed
