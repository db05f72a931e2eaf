// The progress dialog (206): a title, a status and an elapsed-time line beside
// the animated logo. The labels' texts are set at run time.

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_template.h"
#include "resources/progress_dialog_ids.h"

namespace {

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_CENTERIMAGE;

constexpr win::DialogItem kItems[] = {
    {IDC_PROGRESS_ANIMATION, win::kStaticClass, WS_CHILD | SS_BLACKFRAME, 0, {116, 5, 51, 25}, L""},
    {IDC_PROGRESS_TITLE, win::kStaticClass, kLabel, 0, {6, 5, 98, 9}, L"Static"},
    {IDC_PROGRESS_STATUS, win::kStaticClass, kLabel, 0, {6, 13, 98, 9}, L"Static"},
    {IDC_PROGRESS_TIME, win::kStaticClass, kLabel, 0, {6, 21, 98, 9}, L"Static"},
};

constexpr win::DialogTemplate kProgressDialog{
    .style = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
    .exStyle = WS_EX_TOOLWINDOW,
    .rect = {0, 0, 178, 35},
    .font = {L"MS Shell Dlg", 10},
    .items = kItems,
};

}  // namespace

ORVELLE_DIALOG_RESOURCE(IDD_PROGRESS, LANG_ENGLISH_US, kProgressDialog);
