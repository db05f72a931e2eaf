// The main dialog (129): the run's state in the left pane, the commands in the
// right, the status, elapsed time and logo in the lower band. START, PICK
// POINT and BUILD ALL overlap; the dialog shows the ones the state calls for.

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "resources/main_dialog_ids.h"

namespace {

// WS_VISIBLE is part of the mask and cannot be ORed away, so a button that starts hidden, such as
// HELP, spells out its own style.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// SS_CENTERIMAGE centres a single line of text vertically in its box, so these labels suit
// one-line texts.
constexpr DWORD kLine = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_CENTERIMAGE;

// Table order is creation order and so the Tab order, whatever the positions. Each rectangle is x,
// y, width, height in dialog units: PICK spans y 50 to 69, START 56 to 75 and BUILD ALL 71 to 90,
// so START collides with both others while those two fit together. All three are created visible.
// Items without WS_VISIBLE stay hidden until code shows them, though their rectangles can still be
// read.
constexpr win::DialogItem kItems[] = {
    {IDC_MAIN_EXIT, win::kButtonClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {117, 74, 51, 17}, L"CLOSE"},
    {IDC_MAIN_ABOUT, win::kButtonClass, kButton, 0, {117, 40, 51, 17}, L"ABOUT"},
    {IDC_MAIN_SELECT, win::kButtonClass, kButton, 0, {117, 6, 51, 17}, L"SELECT"},
    {IDC_MAIN_START, win::kButtonClass, kButton, 0, {21, 56, 61, 19}, L"START"},
    {IDC_MAIN_RESULT, win::kStaticClass, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER | SS_CENTERIMAGE, 0, {6, 27, 91, 14}, L"Static"},
    {IDC_MAIN_STATUS, win::kStaticClass, kLine, 0, {6, 110, 98, 9}, L"Static"},
    {IDC_MAIN_STATUS_TITLE, win::kStaticClass, kLine, 0, {6, 102, 98, 9}, L"Static"},
    {IDC_MAIN_SPLIT, win::kStaticClass, WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 0, {104, 0, 1, 97}, L""},
    {IDC_MAIN_SELECTION_TITLE, win::kStaticClass, WS_CHILD | WS_GROUP | SS_CENTER | SS_CENTERIMAGE, 0, {5, 4, 72, 9}, L"Current selection:"},
    {IDC_MAIN_SETTINGS, win::kButtonClass, kButton, 0, {117, 23, 51, 17}, L"SETTINGS"},
    {IDC_MAIN_BAND, win::kStaticClass, WS_CHILD | SS_ETCHEDFRAME, 0, {0, 97, 178, 1}, L""},
    {IDC_MAIN_ANIMATION, win::kStaticClass, WS_CHILD | SS_BLACKFRAME, 0, {116, 102, 51, 25}, L""},
    {IDC_MAIN_UNUSED_LINE, win::kStaticClass, WS_CHILD | SS_ETCHEDFRAME, 0, {5, 15, 71, 1}, L""},
    {IDC_MAIN_TIME, win::kStaticClass, kLine, 0, {6, 118, 98, 9}, L"Static"},
    {IDC_MAIN_HELP, win::kButtonClass, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, {117, 57, 51, 17}, L"HELP"},
    {IDC_MAIN_PICK, win::kButtonClass, kButton, 0, {21, 50, 61, 19}, L"PICK"},
    {IDC_MAIN_BUILD_ALL, win::kButtonClass, kButton, 0, {21, 71, 61, 19}, L"BUILD ALL"},
};

// Dialog units derive from the font, so changing its face or size rescales every rectangle above.
// The lowest controls end at y 127 of 132.
constexpr win::DialogTemplate kMainDialog{
    .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    .rect = {0, 0, 178, 132},
    .font = {L"MS Shell Dlg", 10},
    .items = kItems,
};

}  // namespace

ORVELLE_DIALOG_RESOURCE(IDD_MAIN, LANG_ENGLISH_US, kMainDialog);
