#include "ui/main_dialog.h"

#include <boost/chrono.hpp>

#include "engine/cancellation.h"
#include "host/app_context.h"
#include "host/messages.h"
#include "platform/win/kit/module.h"
#include "host/processing_context.h"
#include "host/workers.h"
#include "platform/win/debug_output.h"
#include "platform/win/gdi.h"
#include "platform/win/shell_execute.h"
#include "platform/win/thread_priority.h"
#include "ui/background_painting.h"
#include "ui/dialog_fonts.h"
#include "ui/dialog_placement.h"
#include "ui/elapsed_time.h"
#include "ui/main_dialog_state.h"
#if __has_include("ui/about_box.h") && __has_include("ui/settings_dialog.h")
#include "ui/about_box.h"
#include "ui/settings_dialog.h"
#define ORVELLE_HAS_SETTINGS_AND_ABOUT 1
#endif

namespace {

constexpr MessageId StatusTitleText = 20;
constexpr MessageId ProcessingText = 120;
constexpr MessageId CompletedText = 130;
constexpr MessageId GeneratingText = 140;
constexpr MessageId ElapsedTimeText = 150;
constexpr MessageId DoneText = 700;
constexpr MessageId BoundariesText = 1008;
constexpr MessageId CaptionText = 1040;
constexpr MessageId WebPageText = 2010;
constexpr MessageId SettingsText = 1100, AboutText = 1105, ExitText = 1110, SelectText = 1115,
                    StartText = 1120, PickText = 1122, BuildAllText = 1123, HelpText = 1140;

constexpr COLORREF White = 0xFFFFFF;
constexpr COLORREF Blue = 0xAA5A28;
constexpr COLORREF TimeRunningColor = 0xFFFF7F;
constexpr COLORREF TimeDoneColor = 0x7FFFFF;

void Sleep(int ms) { boost::this_thread::sleep_for(boost::chrono::milliseconds(ms)); }

void JoinIfJoinable(boost::thread& thread) {
  if (thread.joinable()) win::JoinServingMessages(thread);
}

boost::thread& StartCompute() {
  StartComputeThread();
  return CurrentDivData->m_ComputeThread;
}

boost::thread& StartOutput() {
  StartOutputThread();
  return CurrentDivData->m_OutputThread;
}

}  // namespace

CMainDlg::CMainDlg() {
  m_SkinImage.Load(SkinStripId, _Module.GetResourceInstance());
  m_AccentSkinImage.Load(AccentSkinStripId, _Module.GetResourceInstance());
}

CMainDlg::~CMainDlg() {
  // Every showing joins its threads before it ends; a thread still joinable
  // here has finished its work and is only collected.
  for (boost::thread* thread : {&m_ElapsedThread, &m_StartWorker, &m_BuildAllWorker, &m_AnimationThread})
    if (thread->joinable()) thread->join();
  DestroyPaintObjects();
  if (m_Skin) DeleteObject(m_Skin);
  if (m_AccentSkin) DeleteObject(m_AccentSkin);
  if (m_BigIcon) DestroyIcon(m_BigIcon);
  if (m_SmallIcon) DestroyIcon(m_SmallIcon);
}

void CMainDlg::DestroyPaintObjects() {
  delete m_AnimBackground;
  m_AnimBackground = nullptr;
  delete m_BandBackground;
  m_BandBackground = nullptr;
  if (m_BoldFont) DeleteObject(m_BoldFont);
  m_BoldFont = nullptr;
  if (m_LargeFont) DeleteObject(m_LargeFont);
  m_LargeFont = nullptr;
}

void CMainDlg::SetItemText(int id, const std::wstring& text) { ::SetWindowTextW(GetDlgItem(id), text.c_str()); }
void CMainDlg::EnableItem(int id, bool enable) { ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE); }
void CMainDlg::ShowItem(int id, bool show) { ::ShowWindow(GetDlgItem(id), show ? SW_SHOW : SW_HIDE); }

LRESULT CMainDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  m_StopFlag = false;
  PlaceDialog(m_hWnd);

  for (HICON* icon : {&m_BigIcon, &m_SmallIcon})
    if (*icon) DestroyIcon(*icon);
  m_BigIcon = static_cast<HICON>(LoadImageW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  m_SmallIcon = static_cast<HICON>(LoadImageW(_Module.GetResourceInstance(), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  SetIcon(m_BigIcon, TRUE);
  SetIcon(m_SmallIcon, FALSE);

  DestroyPaintObjects();
  m_BoldFont = CreateBoldFont(GetFont());
  m_LargeFont = CreateLargeFont(GetFont());

  RECT client{};
  GetClientRect(&client);
  m_SplitWindow = GetDlgItem(IDC_MAIN_SPLIT);
  m_BandWindow = GetDlgItem(IDC_MAIN_BAND);
  m_AnimWindow = GetDlgItem(IDC_MAIN_ANIMATION);
  m_PaneSplitX = ChildRectInClient(m_hWnd, m_SplitWindow).right;
  const LONG bandTop = ChildRectInClient(m_hWnd, m_BandWindow).top;
  m_BandHeight = client.bottom - bandTop;
  m_AnimRect = ChildRectInClient(m_hWnd, m_AnimWindow);

  m_SelectionTitle.SubclassWindow(GetDlgItem(IDC_MAIN_SELECTION_TITLE));
  m_SelectionTitle.m_Format = DT_CENTER | DT_VCENTER;
  m_SelectionTitle.SetTextColor(Blue);
  m_ResultLabel.SubclassWindow(GetDlgItem(IDC_MAIN_RESULT));
  m_ResultLabel.SetFont(m_LargeFont);
  m_ResultLabel.SetTextColor(Blue);
  m_ResultLabel.m_Format = DT_CENTER | DT_VCENTER;
  m_TimeLabel.SubclassWindow(GetDlgItem(IDC_MAIN_TIME));
  m_TimeLabel.SetTextColor(White);
  m_StatusTitle.SubclassWindow(GetDlgItem(IDC_MAIN_STATUS_TITLE));
  m_StatusTitle.SetFont(m_BoldFont);
  m_StatusTitle.SetTextColor(White);
  m_StatusTitle.SetWindowText(GetMessageText(StatusTitleText).c_str());
  m_StatusLabel.SubclassWindow(GetDlgItem(IDC_MAIN_STATUS));
  m_StatusLabel.SetTextColor(White);

  if (CurrentDivData) CurrentDivData->m_Busy = false;

  m_BandBackground = RenderGradientBackground(client.right, m_BandHeight);
  m_AnimBackground = CopyBitmapPart(*m_BandBackground, m_AnimRect.left, m_AnimRect.top - bandTop,
                                    m_AnimRect.right - m_AnimRect.left, m_AnimRect.bottom - m_AnimRect.top);

  // A label painted before the band existed holds a copy of a background
  // that was not drawn yet.
  for (CThemedLabelCtrl* label : {&m_SelectionTitle, &m_ResultLabel, &m_TimeLabel, &m_StatusTitle, &m_StatusLabel})
    label->DropBackground();

  if (m_Skin) DeleteObject(m_Skin);
  if (m_AccentSkin) DeleteObject(m_AccentSkin);
  m_Skin = MakeSkinBitmap(m_SkinImage);
  m_AccentSkin = MakeSkinBitmap(m_AccentSkinImage);

  const struct {
    CThemedButtonCtrl& button;
    int id;
    HBITMAP skin;
    MessageId text;
  } buttons[] = {
      {m_StartButton, IDC_MAIN_START, m_AccentSkin, StartText},
      {m_PickButton, IDC_MAIN_PICK, m_AccentSkin, PickText},
      {m_BuildAllButton, IDC_MAIN_BUILD_ALL, m_AccentSkin, BuildAllText},
      {m_HelpButton, IDC_MAIN_HELP, m_Skin, HelpText},
      {m_AboutButton, IDC_MAIN_ABOUT, m_Skin, AboutText},
      {m_SelectButton, IDC_MAIN_SELECT, m_AccentSkin, SelectText},
      {m_ExitButton, IDC_MAIN_EXIT, m_Skin, ExitText},
      {m_SettingsButton, IDC_MAIN_SETTINGS, m_Skin, SettingsText},
  };
  for (const auto& b : buttons) b.button.Attach(m_hWnd, b.id, b.skin, m_BoldFont, GetMessageText(b.text));

  m_TimeLabel.SetWindowText(L"");
  SetWindowText(GetMessageText(CaptionText).c_str());

  if (!m_ElapsedThread.joinable()) StartInSlot(m_ElapsedThread, &CMainDlg::ElapsedTimeThreadProc);

  ShowState();

  m_FrameRedraw = false;
  const HDC dc = GetDC();
  DrawBand(dc);
  ReleaseDC(dc);
  return TRUE;
}

void CMainDlg::ShowState() {
  const int status = CurrentDivData ? CurrentDivData->m_RunStatus.load() : 0;
  const MainDialogState state =
      MainDialogStateFor(status, CurrentDivData ? CurrentDivData->m_InputCount : 0,
                         CurrentDivData ? CurrentDivData->m_Loops.size() : 0);
  m_StatusLabel.SetWindowText(GetMessageText(state.status).c_str());
  m_ResultLabel.SetWindowText(state.resultLine.c_str());
  EnableItem(IDC_MAIN_SETTINGS, state.settingsEnabled);
  ShowItem(IDC_MAIN_START, state.startShown);
  EnableItem(IDC_MAIN_START, state.startEnabled);
  for (int id : {IDC_MAIN_PICK, IDC_MAIN_BUILD_ALL}) {
    ShowItem(id, state.pickAndBuildShown);
    EnableItem(id, state.pickAndBuildShown);
  }
}

LRESULT CMainDlg::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
  const HDC dc = reinterpret_cast<HDC>(wParam);
  RECT client{};
  GetClientRect(&client);
  const LONG bandTop = client.bottom - m_BandHeight;
  const RECT left{0, 0, m_PaneSplitX, bandTop};
  const RECT right{m_PaneSplitX, 0, client.right, bandTop};
  FillRect(dc, &left, LeftPaneBrush);
  FillRect(dc, &right, RightPaneBrush);
  DrawBand(dc);
  m_FrameRedraw = true;
  return 1;
}

void CMainDlg::DrawBand(HDC dc) {
  if (!m_BandBackground) return;
  RECT client{};
  GetClientRect(&client);
  Gdiplus::Graphics graphics(dc);
  graphics.DrawImage(m_BandBackground, 0, client.bottom - m_BandHeight,
                     static_cast<int>(m_BandBackground->GetWidth()), static_cast<int>(m_BandBackground->GetHeight()));
}

LRESULT CMainDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  RememberDialogRect(m_hWnd);
  DestroyPaintObjects();
  handled = FALSE;
  return 0;
}

LRESULT CMainDlg::OnMouseOther(UINT, WPARAM, LPARAM, BOOL&) {
  if (m_LogoHover) SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return 0;
}

LRESULT CMainDlg::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&) {
  if (m_LogoHover) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    m_LogoPressed = true;
  }
  return 0;
}

LRESULT CMainDlg::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL&) {
  if (m_LogoHover) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    if (m_LogoPressed) {
      m_LogoPressed = false;
      ShellExecuteW(m_hWnd, L"open", GetMessageText(WebPageText).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
  }
  return 0;
}

LRESULT CMainDlg::OnFrameMessage(UINT, WPARAM, LPARAM, BOOL&) {
  DrawAnimationFrame();
  return 0;
}

void CMainDlg::DrawAnimationFrame() {
  if (!m_LogoHover) {
    m_Logo.Draw(m_hWnd, m_AnimRect, m_AnimBackground);
    return;
  }
  // Hovered: every colour channel c becomes 1.1 c + 0.1, alpha stays.
  Gdiplus::ColorMatrix brighter = {{{1.1f, 0, 0, 0, 0},
                                    {0, 1.1f, 0, 0, 0},
                                    {0, 0, 1.1f, 0, 0},
                                    {0, 0, 0, 1.0f, 0},
                                    {0.1f, 0.1f, 0.1f, 0, 1.0f}}};
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&brighter);
  m_Logo.Draw(m_hWnd, m_AnimRect, m_AnimBackground, &attributes);
}

void CMainDlg::Leave(INT_PTR result) {
  m_StopFlag = true;
  JoinIfJoinable(m_ElapsedThread);
  EndDialog(result);
}

LRESULT CMainDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
  m_StopFlag = true;
  JoinIfJoinable(m_ElapsedThread);
  RequestAbort();
  JoinIfJoinable(m_StartWorker);
  JoinIfJoinable(m_BuildAllWorker);
  EndDialog(2);
  return 0;
}

LRESULT CMainDlg::OnSelect(WORD, WORD, HWND, BOOL&) {
  Leave(SelectObjectsResult);
  return 0;
}

LRESULT CMainDlg::OnPickPoint(WORD, WORD, HWND, BOOL&) {
  Leave(PickPointsResult);
  return 0;
}

void CMainDlg::StartInSlot(boost::thread& slot, void (CMainDlg::*procedure)()) {
  JoinIfJoinable(slot);
  slot = boost::thread(procedure, this);
  if (!SetThreadPriority(slot.native_handle(), THREAD_PRIORITY_BELOW_NORMAL)) OutputDebugStringW(L"\nTHREAD_ERROR");
}

LRESULT CMainDlg::OnStart(WORD, WORD, HWND, BOOL&) {
  m_StatusLabel.SetWindowText(GetMessageText(ProcessingText).c_str());
  StartInSlot(m_StartWorker, &CMainDlg::StartThreadProc);
  return 0;
}

LRESULT CMainDlg::OnBuildAll(WORD, WORD, HWND, BOOL&) {
  m_TimeLabel.SetTextColor(TimeRunningColor);
  m_StatusLabel.SetWindowText(GetMessageText(GeneratingText).c_str());
  StartInSlot(m_BuildAllWorker, &CMainDlg::BuildAllThreadProc);
  return 0;
}

LRESULT CMainDlg::OnAbout(WORD, WORD, HWND, BOOL&) {
#ifdef ORVELLE_HAS_SETTINGS_AND_ABOUT
  ShowAboutBox(m_hWnd);
#endif
  return 0;
}

LRESULT CMainDlg::OnExit(WORD, WORD, HWND, BOOL&) {
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT CMainDlg::OnSettings(WORD, WORD, HWND, BOOL&) {
#ifdef ORVELLE_HAS_SETTINGS_AND_ABOUT
  CSettingsDlg settings;
  settings.DoModal(m_hWnd);
#endif
  return 0;
}

LRESULT CMainDlg::OnHelp(WORD, WORD, HWND, BOOL&) {
  ShowHelpTopic(L"help_index.htm");
  return 0;
}

bool CMainDlg::RunWithAnimation(boost::thread& (*run)()) {
  auto timer = std::make_shared<boost::timer::cpu_timer>();
  {
    std::lock_guard<std::mutex> lock(m_TimerLock);
    m_RunTimer = timer;
  }
  // Raised before the animation and the run start, so the animation cannot
  // miss the run's end.
  CurrentDivData->m_Busy = true;
  try {
    StartInSlot(m_AnimationThread, &CMainDlg::AnimationThreadProc);
    run().join();
  } catch (const std::exception& e) {
    // A thread that cannot be started: the run ends without its worker.
    OutputDebugStringA("\nMain dialog worker: ");
    OutputDebugStringA(e.what());
    CurrentDivData->m_Busy = false;
  }
  if (m_AnimationThread.joinable()) m_AnimationThread.join();
  {
    std::lock_guard<std::mutex> lock(m_TimerLock);
    timer->stop();
  }
  return !IsAbortRequested();
}

void CMainDlg::StartThreadProc() {
  if (!CurrentDivData) return;
  for (int id : {IDC_MAIN_START, IDC_MAIN_SELECT, IDC_MAIN_SETTINGS, IDC_MAIN_HELP, IDC_MAIN_ABOUT})
    EnableItem(id, false);
  if (!RunWithAnimation(StartCompute)) return;  // cancelled: the controls stay as they are
  for (int id : {IDC_MAIN_SELECT, IDC_MAIN_HELP, IDC_MAIN_ABOUT}) EnableItem(id, true);
  m_ResultLabel.SetWindowText(GetMessageText(DoneText).c_str());
  m_StatusLabel.SetWindowText(GetMessageText(CompletedText).c_str());
  if (CurrentDivData->m_RunStatus == 2) {
    m_ResultLabel.SetWindowText(CountLine(static_cast<long long>(CurrentDivData->m_Loops.size()), BoundariesText).c_str());
    ShowItem(IDC_MAIN_START, false);
    for (int id : {IDC_MAIN_PICK, IDC_MAIN_BUILD_ALL}) {
      ShowItem(id, true);
      EnableItem(id, true);
    }
  }
}

void CMainDlg::BuildAllThreadProc() {
  if (!CurrentDivData) return;
  for (int id : {IDC_MAIN_PICK, IDC_MAIN_BUILD_ALL, IDC_MAIN_SELECT, IDC_MAIN_SETTINGS, IDC_MAIN_HELP, IDC_MAIN_ABOUT})
    EnableItem(id, false);
  if (!RunWithAnimation(StartOutput)) return;
  for (int id : {IDC_MAIN_SELECT, IDC_MAIN_SETTINGS, IDC_MAIN_HELP, IDC_MAIN_ABOUT}) EnableItem(id, true);
  m_ResultLabel.SetWindowText(GetMessageText(DoneText).c_str());
  m_StatusLabel.SetWindowText(GetMessageText(CompletedText).c_str());
  ShowItem(IDC_MAIN_START, true);
  EnableItem(IDC_MAIN_START, false);
  for (int id : {IDC_MAIN_PICK, IDC_MAIN_BUILD_ALL}) ShowItem(id, false);
}

void CMainDlg::AnimationThreadProc() {
  // The run's end is seen by the busy flag, which the compute or output
  // thread clears 100 ms after its work.
  AnimateLogo(m_Logo, m_hWnd, FrameMessage, [] { return CurrentDivData && CurrentDivData->m_Busy; }, 100);
}

void CMainDlg::ElapsedTimeThreadProc() {
  const std::wstring label = GetMessageText(ElapsedTimeText);
  m_TimeLabel.SetWindowText(ZeroElapsedTime(label).c_str());
  m_TimeLabel.SetTextColor(TimeRunningColor);
  int period = 50;
  try {
    for (;;) {
      if (m_StopFlag) return;
      if (IsAbortRequested()) ThrowAbort();

      std::wstring text;
      bool stopped = false;
      {
        std::lock_guard<std::mutex> lock(m_TimerLock);
        if (m_RunTimer && !m_RunTimer->is_stopped()) {
          period = 25;
          text = FormatElapsedTime(label, m_RunTimer->elapsed().user);
        } else if (m_RunTimer) {
          period = 50;
          m_RunTimer.reset();
          stopped = true;
        }
      }
      if (!text.empty()) m_TimeLabel.SetTextIfChanged(text);
      if (stopped) m_TimeLabel.SetTextColor(TimeDoneColor);

      // The logo: hovering brightens it; the animation thread draws while a
      // run is busy, so only an idle logo is redrawn from here.
      RECT area = m_AnimRect;
      ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
      POINT cursor{};
      GetCursorPos(&cursor);
      const bool idle = !CurrentDivData || !CurrentDivData->m_Busy;
      if (m_FrameRedraw) {
        if (idle) PostMessageW(m_hWnd, FrameMessage, 0, 0);
        m_FrameRedraw = false;
      } else {
        const bool inside = cursor.x >= area.left && cursor.x < area.right && cursor.y >= area.top && cursor.y < area.bottom;
        if (inside != m_LogoHover) {
          m_LogoHover = inside;
          if (idle) PostMessageW(m_hWnd, FrameMessage, 0, 0);
        }
      }
      Sleep(period);
    }
  } catch (const tnd_exception&) {
  }
}
