// Dialog 204: the settings dialog. Every visible text is set when the dialog
// opens, from the message table; the texts here only stand in for them.
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD PushButton = Child | BS_PUSHBUTTON | WS_TABSTOP;
// There is no ES_NUMBER here, so the box accepts any character, including a decimal point, and the
// reader of the text must parse it. The edit beside the favorite layer choice, 1046, shares this
// style.
constexpr DWORD NumberEdit = Child | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
// WS_GROUP makes each label start a new control group, which also ends the group before it; the
// radio buttons depend on this.
constexpr DWORD GroupLabel = Child | SS_LEFT | WS_GROUP;
constexpr DWORD Etched = Child | SS_ETCHEDFRAME;
// Checking an automatic radio button clears the other radio buttons of its group, so the group
// borders decide which choices exclude each other.
constexpr DWORD Radio = Child | BS_AUTORADIOBUTTON;
constexpr DWORD Check = Child | BS_AUTOCHECKBOX | WS_TABSTOP;
// Several separator lines share this id, so it cannot pick out one of them; an item that code must
// reach needs its own id.
constexpr WORD NoId = 0xFFFF;

using win::kButtonClass;
using win::kEditClass;
using win::kStaticClass;

// Order matters twice here. It sets the Tab order, so 1028 follows 1015 although it sits far
// lower. It also forms the radio groups, each running from one WS_GROUP label to the next: 1051
// and 1052 end at label 1037, 1067 and 1085 at 1042. If 1037 moved away, those four would become
// one group, and choosing a polyline would clear the tolerance choice.
constexpr win::DialogItem kSettingsItems[] = {
    {1018, kButtonClass, Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, {333, 163, 51, 17}, L"CLOSE"},
    {1022, kButtonClass, PushButton, 0, {333, 10, 51, 17}, L"APPLY"},
    {1025, kButtonClass, PushButton, 0, {333, 27, 51, 17}, L"DEFAULTS"},
    {1015, kEditClass, NumberEdit, 0, {26, 44, 60, 12}, L""},
    {1029, kStaticClass, GroupLabel, 0, {17, 9, 132, 10}, L"Tolerance Settings"},
    {1028, kEditClass, NumberEdit, 0, {26, 124, 60, 12}, L""},
    {1030, kStaticClass, GroupLabel, 0, {87, 126, 75, 8}, L"Polyline width"},
    {1038, kStaticClass, Etched, 0, {320, 0, 1, 190}, L""},
    {1032, kButtonClass, PushButton, 0, {182, 54, 60, 12}, L""},
    {1033, kStaticClass, GroupLabel, 0, {243, 56, 76, 8}, L"Color"},
    {1051, kButtonClass, Radio, 0, {17, 22, 138, 8}, L"Use automatic tolerance"},
    {1052, kButtonClass, Radio, 0, {17, 32, 138, 8}, L"Use custom value of tolerance"},
    {1037, kStaticClass, GroupLabel, 0, {17, 60, 132, 10}, L"Boundary Settings"},
    {1060, kButtonClass, Check, 0, {17, 73, 138, 8}, L"Island detection"},
    {1078, kButtonClass, Check, 0, {17, 83, 138, 8}, L"Optimize boundary"},
    {1067, kButtonClass, Radio, 0, {17, 103, 138, 8}, L"Generate polyline"},
    {1085, kButtonClass, Radio, 0, {17, 93, 138, 8}, L"Generate solid filled shape"},
    {1042, kStaticClass, GroupLabel, 0, {171, 9, 132, 10}, L"Color Settings"},
    {1056, kButtonClass, Radio, 0, {174, 23, 138, 8}, L"Use current color"},
    {1070, kButtonClass, Radio, 0, {174, 33, 138, 8}, L"Use random color"},
    {1064, kButtonClass, Radio, 0, {174, 43, 138, 8}, L"Use my favorite color"},
    {NoId, kStaticClass, Etched, 0, {12, 70, 143, 1}, L""},
    {NoId, kStaticClass, Etched, 0, {12, 19, 143, 1}, L""},
    {NoId, kStaticClass, Etched, 0, {166, 19, 143, 1}, L""},
    {1044, kStaticClass, GroupLabel, 0, {171, 70, 138, 8}, L"Layer Settings"},
    {1072, kButtonClass, Radio, 0, {174, 84, 138, 8}, L"Use current layer"},
    {1074, kButtonClass, Radio, 0, {174, 94, 138, 8}, L"Use my favorite layer:"},
    {NoId, kStaticClass, Etched, 0, {166, 80, 143, 1}, L""},
    {1046, kEditClass, NumberEdit, 0, {183, 104, 108, 12}, L""},
    // Help is kept in the template but never shown.
    {1048, kButtonClass, WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP, 0, {333, 44, 51, 17}, L"HELP"},
    {1081, kButtonClass, Check, 0, {26, 113, 132, 8}, L"Combine polylines into groups"},
    {1050, kStaticClass, GroupLabel, 0, {17, 142, 132, 10}, L"Spline Processing"},
    {1084, kButtonClass, Radio, 0, {17, 156, 138, 8}, L"Standard mode (recommended)"},
    {1087, kButtonClass, Radio, 0, {17, 166, 138, 8}, L"Accelerated mode"},
    {NoId, kStaticClass, Etched, 0, {12, 152, 143, 1}, L""},
    {1088, kStaticClass, Etched, 0, {161, 0, 1, 190}, L""},
};

// Both vertical dividers, at x 161 and 320, are 190 units tall to span this height of 191, so a
// taller dialog needs longer dividers.
constexpr win::DialogTemplate kSettingsDialog{
    .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    .rect = {0, 0, 397, 191},
    .font = {L"MS Shell Dlg", 10, 400, 0, 1},
    .items = kSettingsItems,
};
// Pins the numeric value of the style bits at compile time. The flags are listed again rather than
// read from the template, so a change of style has to be made in both places.
static_assert((WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS) == 0x00C800C8);

}  // namespace

ORVELLE_DIALOG_RESOURCE(204, LANG_ENGLISH_US, kSettingsDialog);
