#include "ui/dialog_fonts.h"

#include "platform/win/gdi.h"

namespace {

LOGFONTW Describe(HFONT font) {
  LOGFONTW description{};
  if (!font || !GetObjectW(font, sizeof(description), &description)) {
    // No dialog font (a template without DS_SETFONT): the system's GUI font.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
  }
  return description;
}

}  // namespace

HFONT CreateBoldFont(HFONT font) {
  LOGFONTW description = Describe(font);
  description.lfWeight += 700;
  return CreateFontIndirectW(&description);
}

HFONT CreateLargeFont(HFONT font) {
  LOGFONTW description = Describe(font);
  description.lfHeight += description.lfHeight < 0 ? -5 : 5;
  return CreateFontIndirectW(&description);
}
