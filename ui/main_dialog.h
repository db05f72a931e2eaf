#pragma once
// CMainDlg: the window of the main-dialog command. It shows what the current
// run holds (nothing, the selected objects or the boundaries found), computes
// the boundaries (START) and creates them all (BUILD ALL) on worker threads
// while it stays open, and ends with a code when the user wants to select
// objects or pick points on the drawing. One object serves every showing
// within a command; each showing reads the run status of the processing
// context to decide what it shows.

#include <atomic>
#include <memory>
#include <mutex>

#include <boost/thread/thread.hpp>
#include <boost/timer/timer.hpp>

#include "platform/win/gdiplus.h"
#include "platform/win/kit/dialog_impl.h"
#include "resources/main_dialog_ids.h"
#include "ui/logo_animation.h"
#include "ui/progress_dialog.h"
#include "ui/skin_images.h"
#include "ui/themed_controls.h"

// End codes the command body acts on; EXIT, Escape and the close box end with 2.
inline constexpr INT_PTR SelectObjectsResult = 77;
inline constexpr INT_PTR PickPointsResult = 78;

class CMainDlg : public CDialogImpl<CMainDlg> {
 public:
  enum { IDD = IDD_MAIN };

  // Loads the logo frames and the two skin images.
  CMainDlg();
  ~CMainDlg() override;

  // DoModal(owner) shows the dialog from resource 129 and returns its end code.

  BEGIN_MSG_MAP(CMainDlg)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseOther)
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnMouseOther)
    MESSAGE_HANDLER(WM_RBUTTONDOWN, OnMouseOther)
    MESSAGE_HANDLER(WM_RBUTTONUP, OnMouseOther)
    MESSAGE_HANDLER(WM_RBUTTONDBLCLK, OnMouseOther)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
    MESSAGE_HANDLER(FrameMessage, OnFrameMessage)
    COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    COMMAND_ID_HANDLER(IDC_MAIN_SELECT, OnSelect)
    COMMAND_ID_HANDLER(IDC_MAIN_PICK, OnPickPoint)
    COMMAND_ID_HANDLER(IDC_MAIN_START, OnStart)
    COMMAND_ID_HANDLER(IDC_MAIN_BUILD_ALL, OnBuildAll)
    COMMAND_ID_HANDLER(IDC_MAIN_ABOUT, OnAbout)
    COMMAND_ID_HANDLER(IDC_MAIN_EXIT, OnExit)
    COMMAND_ID_HANDLER(IDC_MAIN_SETTINGS, OnSettings)
    COMMAND_ID_HANDLER(IDC_MAIN_HELP, OnHelp)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  int m_BandHeight = 0;
  CThemedButtonCtrl m_StartButton;
  CThemedButtonCtrl m_PickButton;
  CThemedButtonCtrl m_BuildAllButton;
  CThemedButtonCtrl m_SelectButton;
  CThemedButtonCtrl m_HelpButton;
  CThemedButtonCtrl m_AboutButton;
  CThemedButtonCtrl m_ExitButton;
  CThemedButtonCtrl m_SettingsButton;
  std::atomic<bool> m_FrameRedraw{false};
  // The running or just stopped timer of a START or BUILD ALL run; created by
  // the worker, deleted by the elapsed-time thread, both under m_TimerLock.
  std::shared_ptr<boost::timer::cpu_timer> m_RunTimer;
  std::mutex m_TimerLock;
  CThemedLabelCtrl m_ResultLabel;     // 1003
  CThemedLabelCtrl m_TimeLabel;       // 1016
  CThemedLabelCtrl m_StatusTitle;     // 1008
  CThemedLabelCtrl m_StatusLabel;     // 1007
  CThemedLabelCtrl m_SelectionTitle;  // 1013
  HWND m_BandWindow = nullptr;
  HWND m_SplitWindow = nullptr;
  HWND m_AnimWindow = nullptr;
  int m_PaneSplitX = 0;
  HBITMAP m_Skin = nullptr;        // from image 140
  HBITMAP m_AccentSkin = nullptr;  // from image 141
  GResource m_SkinImage;
  GResource m_AccentSkinImage;
  boost::thread m_ElapsedThread;
  boost::thread m_AnimationThread;
  boost::thread m_StartWorker;
  boost::thread m_BuildAllWorker;
  std::atomic<bool> m_StopFlag{false};
  std::atomic<bool> m_LogoHover{false};
  bool m_LogoPressed = false;
  RECT m_AnimRect{};
  CLogoAnimation m_Logo;
  Gdiplus::Bitmap* m_AnimBackground = nullptr;
  Gdiplus::Bitmap* m_BandBackground = nullptr;
  HFONT m_BoldFont = nullptr;
  HFONT m_LargeFont = nullptr;

 private:
  LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled);
  LRESULT OnMouseOther(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnFrameMessage(UINT, WPARAM, LPARAM, BOOL&);
  LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
  LRESULT OnSelect(WORD, WORD, HWND, BOOL&);
  LRESULT OnPickPoint(WORD, WORD, HWND, BOOL&);
  LRESULT OnStart(WORD, WORD, HWND, BOOL&);
  LRESULT OnBuildAll(WORD, WORD, HWND, BOOL&);
  LRESULT OnAbout(WORD, WORD, HWND, BOOL&);
  LRESULT OnExit(WORD, WORD, HWND, BOOL&);
  LRESULT OnSettings(WORD, WORD, HWND, BOOL&);
  LRESULT OnHelp(WORD, WORD, HWND, BOOL&);

  // SELECT and PICK POINT: the elapsed-time thread stops and the dialog ends.
  void Leave(INT_PTR result);
  void ShowState();
  void DrawAnimationFrame();
  void DrawBand(HDC dc);
  void DestroyPaintObjects();
  // Starts `procedure` in `slot` below normal priority (the previous thread of
  // the slot is waited for first).
  void StartInSlot(boost::thread& slot, void (CMainDlg::*procedure)());
  void SetItemText(int id, const std::wstring& text);
  void EnableItem(int id, bool enable);
  void ShowItem(int id, bool show);

  void StartThreadProc();
  void BuildAllThreadProc();
  // One run of a worker: the timer and the animation around `run`, which
  // starts a worker thread and returns it to be joined. False when cancelled.
  bool RunWithAnimation(boost::thread& (*run)());
  void AnimationThreadProc();
  void ElapsedTimeThreadProc();

  HICON m_BigIcon = nullptr;
  HICON m_SmallIcon = nullptr;
};
