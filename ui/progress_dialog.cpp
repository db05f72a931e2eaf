/*
 * Runs one calculation behind a modal window. OnInitDialog prepares the controls and starts the
 * controller thread, which starts the two display threads, runs the steps, lowers m_Running, joins
 * both and posts WM_CLOSE. Status texts and logo frames reach the window as messages. The user's
 * close and the controller's own take the same path through OnClose and OnCancel, where the abort
 * flag decides the end code.
 */
#include "ui/progress_dialog.h"

#include <boost/chrono.hpp>
#include <boost/timer/timer.hpp>

#include "engine/cancellation.h"
#include "host/app_context.h"
#include "host/processing_context.h"
#include "platform/win/debug_output.h"
#include "platform/win/gdi.h"
#include "ui/background_painting.h"
#include "ui/dialog_fonts.h"
#include "ui/dialog_placement.h"
#include "ui/elapsed_time.h"
#include "ui/run_controller.h"

namespace {

constexpr MessageId CaptionText = 1040;
constexpr MessageId StatusTitleText = 20;
constexpr MessageId ElapsedTimeText = 150;
constexpr COLORREF White = 0xFFFFFF;
constexpr COLORREF TimeRunningColor = 0xFFFF7F;
constexpr COLORREF TimeDoneColor = 0x7FFFFF;

void Sleep(int ms) { boost::this_thread::sleep_for(boost::chrono::milliseconds(ms)); }

}  // namespace

CDataDialog::CDataDialog() = default;

CDataDialog::~CDataDialog() {
  // A dialog that never came up (or was ended) has no controller left running;
  // one still joinable has ended by now.
  if (m_ControllerThread.joinable()) m_ControllerThread.join();
  delete m_AnimBackground;
  delete m_Background;
  if (m_BoldFont) DeleteObject(m_BoldFont);
}

LRESULT CDataDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  m_Closing = false;
  PlaceDialog(m_hWnd);
  SetWindowText(GetMessageText(CaptionText).c_str());
  m_BoldFont = CreateBoldFont(GetFont());

  m_AnimWindow = GetDlgItem(IDC_PROGRESS_ANIMATION);
  // The animation control only marks the place: frames are drawn on the dialog itself, so the
  // rectangle is kept in client coordinates.
  m_AnimRect = ChildRectInClient(m_hWnd, m_AnimWindow);

  m_TitleLabel.SubclassWindow(GetDlgItem(IDC_PROGRESS_TITLE));
  m_TitleLabel.SetFont(m_BoldFont);
  m_TitleLabel.SetTextColor(White);
  m_TitleLabel.SetWindowText(GetMessageText(StatusTitleText).c_str());
  m_StatusLabel.SubclassWindow(GetDlgItem(IDC_PROGRESS_STATUS));
  m_StatusLabel.SetTextColor(White);
  m_StatusLabel.SetWindowText(GetMessageText(StatusPreparingText).c_str());
  m_TimeLabel.SubclassWindow(GetDlgItem(IDC_PROGRESS_TIME));
  m_TimeLabel.SetTextColor(White);

  RECT client{};
  GetClientRect(&client);
  // The full background comes first because the logo's part is copied out of it.
  m_Background = RenderGradientBackground(client.right, client.bottom);
  m_AnimBackground = CopyBitmapPart(*m_Background, m_AnimRect.left, m_AnimRect.top,
                                    m_AnimRect.right - m_AnimRect.left, m_AnimRect.bottom - m_AnimRect.top);
  // A label painted before the background existed holds a copy of a
  // background that was not drawn yet.
  for (CThemedLabelCtrl* label : {&m_TitleLabel, &m_StatusLabel, &m_TimeLabel}) label->DropBackground();
  const HDC dc = GetDC();
  DrawBackground(dc);
  ReleaseDC(dc);

  // Started last, because its threads use the labels, the logo rectangle and the backgrounds set
  // up above.
  m_ControllerThread = boost::thread(&CDataDialog::ControllerThreadProc, this);
  return TRUE;
}

LRESULT CDataDialog::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
  DrawBackground(reinterpret_cast<HDC>(wParam));
  return 1;
}

void CDataDialog::DrawBackground(HDC dc) {
  RECT client{};
  GetClientRect(&client);
  // The plain fill stands alone while no bitmap exists, which is before OnInitDialog has rendered
  // it and after OnDestroy.
  FillRect(dc, &client, LeftPaneBrush);
  if (!m_Background) return;
  Gdiplus::Graphics graphics(dc);
  graphics.DrawImage(m_Background, 0, 0, static_cast<int>(m_Background->GetWidth()),
                     static_cast<int>(m_Background->GetHeight()));
}

LRESULT CDataDialog::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  OutputDebugStringW(L"\n--D OnDestroy---");
  RememberDialogRect(m_hWnd);
  delete m_Background;
  // Cleared so that the destructor does not delete it again and a later DrawBackground stops at
  // the plain fill.
  m_Background = nullptr;
  handled = FALSE;
  return 0;
}

void CDataDialog::StopController() {
  // The controller lowers m_Running before it posts WM_CLOSE, so a run that ended by itself
  // requests no abort here and keeps end code 2.
  if (m_Running) RequestAbort();
  // A plain join could hang: the time thread sets label texts, and such a call waits until this
  // thread, which owns the labels, serves messages.
  if (m_ControllerThread.joinable()) win::JoinServingMessages(m_ControllerThread);
}

LRESULT CDataDialog::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  OutputDebugStringW(L"--D OnClose---");
  StopController();
  // Tells the IDCANCEL that follows that the controller has already been stopped.
  m_Closing = true;
  handled = FALSE;  // the dialog manager turns the close into IDCANCEL
  return 0;
}

LRESULT CDataDialog::OnCancel(WORD, WORD, HWND, BOOL&) {
  OutputDebugStringW(L"\n--D OnCancel---");
  // Escape arrives here without passing OnClose, so the controller still has to be stopped.
  if (!m_Closing) StopController();
  EndDialog(IsAbortRequested() ? RunCancelledResult : 2);
  return 0;
}

LRESULT CDataDialog::OnFrameMessage(UINT, WPARAM, LPARAM, BOOL&) {
  m_Logo.Draw(m_hWnd, m_AnimRect, m_AnimBackground);
  return 0;
}

LRESULT CDataDialog::OnStatusTextMessage(UINT, WPARAM, LPARAM lParam, BOOL&) {
  m_StatusLabel.SetWindowText(GetMessageText(static_cast<MessageId>(lParam)).c_str());
  return 0;
}

void CDataDialog::ControllerThreadProc() {
  // Raised before the display threads start, since both treat false as the end of the run.
  m_Running = true;
  boost::thread elapsed;
  boost::thread animation;
  try {
    elapsed = boost::thread(&CDataDialog::ElapsedTimeThreadProc, this);
    animation = boost::thread(&CDataDialog::AnimationThreadProc, this);
    if (CurrentDivData) {
      RunCalculationSteps(*CurrentDivData, [this](MessageId id) {
        // Posted rather than sent, so the controller never waits for the window; the text is
        // looked up when the message is handled.
        PostMessageW(m_hWnd, StatusTextMessage, 0, static_cast<LPARAM>(id));
      });
    }
  } catch (const std::exception& e) {
    // A worker or display thread that cannot be started: the run ends here,
    // and the dialog still closes.
    OutputDebugStringA("\nController: ");
    OutputDebugStringA(e.what());
  }
  // Lets the display threads run on for 200 ms, about eight 25 ms turns of the time label, before
  // the flag drops.
  Sleep(200);
  m_Running = false;
  // Both joins come before WM_CLOSE is posted, so on a normal end no display thread still uses the
  // controls when closing begins.
  if (animation.joinable()) animation.join();
  if (elapsed.joinable()) elapsed.join();
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

void CDataDialog::AnimationThreadProc() {
  AnimateLogo(m_Logo, m_hWnd, FrameMessage, [this] { return m_Running.load(); }, 50);
}

void CDataDialog::ElapsedTimeThreadProc() {
  const std::wstring label = GetMessageText(ElapsedTimeText);
  m_TimeLabel.SetWindowText(ZeroElapsedTime(label).c_str());
  m_TimeLabel.SetTextColor(TimeRunningColor);
  m_TimeLabel.Invalidate();
  boost::timer::cpu_timer timer;
  try {
    for (;;) {
      // Tested before m_Running, so a cancelled run leaves through the catch and does not get the
      // finished colour.
      if (IsAbortRequested()) ThrowAbort();
      if (!m_Running) {
        timer.stop();
        m_TimeLabel.SetTextColor(TimeDoneColor);
        m_TimeLabel.Invalidate();
        return;
      }
      // The user value is the CPU time of the whole process in nanoseconds: two threads busy for 3
      // seconds add about 6 seconds, and pure waiting adds almost nothing.
      m_TimeLabel.SetTextIfChanged(FormatElapsedTime(label, timer.elapsed().user));
      Sleep(25);
    }
  } catch (const tnd_exception&) {
    timer.stop();  // the label keeps its running colour and last text
  }
}
