#pragma once
// Dialog templates: a C++ description of a dialog, filed as an RT_DIALOG
// resource of the module whose source holds it.
//
//   constexpr win::DialogItem kItems[] = {
//       {1005, win::kButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {117, 74, 51, 17}, L"CLOSE"},
//       ...};
//   constexpr win::DialogTemplate kMainDialog{
//       .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
//       .rect = {0, 0, 178, 132}, .font = {L"MS Shell Dlg", 10}, .items = kItems};
//   ORVELLE_DIALOG_RESOURCE(129, 1033, kMainDialog);
//
// Rectangles are x, y, width, height in dialog units; item order is the tab and
// z-order. The dialog manager turns the units into pixels with the dialog's
// font (DS_SETFONT) or the system font.

#include <cstdint>
#include <span>

#include "platform/win/resources.h"
#include "platform/win/types.h"

namespace win {

inline const wchar_t* const kButtonClass = L"Button";
inline const wchar_t* const kStaticClass = L"Static";
inline const wchar_t* const kEditClass = L"Edit";

struct DialogRect {
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
};

struct DialogFont {
  const wchar_t* face = nullptr;  // null: no DS_SETFONT font
  WORD pointSize = 8;
  WORD weight = 400;
  BYTE italic = 0;
  BYTE charset = 1;  // DEFAULT_CHARSET
};

struct DialogItem {
  WORD id = 0;
  const wchar_t* className = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  DialogRect rect;
  const wchar_t* text = L"";
};

// Marks the bytes of a resource as a template (a resource of another kind
// filed as RT_DIALOG is refused instead of misread).
inline constexpr std::uint32_t kDialogTemplateSignature = 0x474C4456;  // "VDLG"

struct DialogTemplate {
  std::uint32_t signature = kDialogTemplateSignature;
  DWORD style = 0;
  DWORD exStyle = 0;
  DialogRect rect;
  const wchar_t* caption = L"";
  DialogFont font;
  std::span<const DialogItem> items;
};

}  // namespace win

// Files the template as RT_DIALOG `id` in `language` of the module holding it.
#define ORVELLE_DIALOG_RESOURCE(id, language, dialogTemplate) \
  ORVELLE_RESOURCE(RT_DIALOG, MAKEINTRESOURCEW(id), (language), &(dialogTemplate), sizeof(dialogTemplate))
