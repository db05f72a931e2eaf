#pragma once
// Message queues. Each thread that owns windows has one queue: messages
// posted to its windows wait there in order; a message sent from another
// thread is carried out by the owning thread, while the sender waits, the
// next time the owner waits in the kit: GetMessageW, PeekMessageW, WaitMessage,
// a modal loop (dialogs, message boxes, the palette popup), SendMessageW of
// its own to another thread, or win::JoinServingMessages. A message sent to a
// window of the calling thread calls its procedure at once.
//
// When a thread's queue is empty, GetMessageW waits: for other threads'
// messages and, when the thread shows a dialog, for the next script line that
// drives the dialog (see dialog_driver.h). A script that ends, or whose next
// line does not drive the dialog, while nothing else comes for the wait limit
// fails the script, and GetMessageW answers WM_QUIT so that every modal loop
// ends instead of hanging.

#include <functional>

#include <boost/thread/thread.hpp>

#include "platform/win/window.h"

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// PeekMessageW.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// A window filter (null: every window of the thread, and thread messages) and
// a message range (0, 0: all). FALSE for WM_QUIT, else TRUE.
BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Never waits; serves pending sent messages first. WM_PAINT comes once a
// window needs painting and nothing else is waiting.
BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT flags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
// Waits until a message is there (posted, sent or a paint), or for a script
// line as GetMessageW does.
BOOL WaitMessage();

// FALSE when the window does not exist.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// TRUE while the calling thread carries out a message another thread sent.
BOOL InSendMessage();

namespace win {

// Joins the thread while carrying out the messages other threads send to the
// calling thread (a handler that joins a worker which sets its controls' texts).
void JoinServingMessages(boost::thread& thread);
// Waits for the condition while serving sent messages; for handlers that wait
// for their threads in other ways. Polls the condition every few milliseconds.
void WaitServingMessages(const std::function<bool()>& done);

// How long a dialog waits without any message before it reads the next script
// line (quiet), and how long it waits for a message while its script gives it
// nothing before it fails (limit). Defaults 100 ms and 10 s.
void SetDialogWaitTimes(int quietMs, int limitMs);

// How many posted messages wait for the calling thread.
std::size_t PendingMessageCount();

}  // namespace win
