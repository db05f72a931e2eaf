#pragma once
// CDataDialog: the small modal window that stands on screen while the workers
// of one calculation run. Its controller thread starts them one after the
// other, posts a status text before each step and closes the dialog when the
// last has ended; closing it while the run is in progress cancels the run.
// Two display threads show the elapsed time and the animated logo meanwhile.

#include <atomic>
#include <memory>

#include <boost/thread/thread.hpp>

#include "platform/win/gdiplus.h"
#include "platform/win/kit/dialog_impl.h"
#include "resources/progress_dialog_ids.h"
#include "ui/logo_animation.h"
#include "ui/themed_controls.h"

// End code of a cancelled run; any other end is 2.
inline constexpr INT_PTR RunCancelledResult = 333;

// The dialogs' own messages: draw the current logo frame; show message-table
// text lParam in the status line.
inline constexpr UINT FrameMessage = WM_USER;
inline constexpr UINT StatusTextMessage = WM_USER + 1;

class CDataDialog : public CDialogImpl<CDataDialog> {
 public:
  enum { IDD = IDD_PROGRESS };

  CDataDialog();
  ~CDataDialog() override;

  // DoModal(owner) shows the dialog from resource 206 and runs the
  // calculation of the current processing context: RunCancelledResult when
  // the run was cancelled, else 2.

  BEGIN_MSG_MAP(CDataDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    MESSAGE_HANDLER(FrameMessage, OnFrameMessage)
    MESSAGE_HANDLER(StatusTextMessage, OnStatusTextMessage)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  CLogoAnimation m_Logo;
  boost::thread m_ControllerThread;
  HFONT m_BoldFont = nullptr;
  Gdiplus::Bitmap* m_Background = nullptr;      // the client area's rendered background
  Gdiplus::Bitmap* m_AnimBackground = nullptr;  // the part of it under the logo
  HWND m_AnimWindow = nullptr;
  RECT m_AnimRect{};
  std::atomic<bool> m_Running{false};  // the display threads of the run work
  CThemedLabelCtrl m_TimeLabel;
  CThemedLabelCtrl m_TitleLabel;
  CThemedLabelCtrl m_StatusLabel;
  bool m_Closing = false;

 private:
  LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
  LRESULT OnFrameMessage(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnStatusTextMessage(UINT, WPARAM, LPARAM lParam, BOOL&);

  // What closing does: a run in progress is cancelled, and the controller is
  // waited for (serving the calls its threads make on the controls).
  void StopController();
  void DrawBackground(HDC dc);
  void ControllerThreadProc();
  void AnimationThreadProc();
  void ElapsedTimeThreadProc();
};
