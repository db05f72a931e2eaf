#pragma once
// The window table shared by the files of the Windows stand-in (not for the
// plug-in's code). Every field of a window is read and written under the
// table's lock; window procedures are always called without it.
//
// Windows are never freed while the process runs: a destroyed window stays
// in the table as dead, so a handle kept past DestroyWindow is answered as
// "no such window" instead of reaching freed memory or a newer window.

#include <cairo.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"

namespace win::detail {

struct WindowClass {
  std::wstring name;
  HINSTANCE instance = nullptr;  // null: a system class, found from every module
  UINT style = 0;
  WNDPROC procedure = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  std::size_t windows = 0;
  bool registered = true;
};

// What the built-in controls keep.
struct ControlData {
  UINT check = 0;
  bool pushed = false;
  bool hot = false;
  bool tracking = false;  // the button holds the capture after a press
  DWORD selStart = 0;
  DWORD selEnd = 0;
  bool caretScrolled = false;
  std::vector<ToolRecord> tools;
};

struct DialogData {
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HFONT font = nullptr;  // made by the dialog manager for DS_SETFONT; deleted with the dialog
  bool ownsFont = false;
  int baseX = 6;  // dialog base units of the dialog's font
  int baseY = 13;
  WORD defaultId = 1;
  HWND focusOnActivate = nullptr;
};

}  // namespace win::detail

struct HWND__ {
  bool alive = true;
  bool destroying = false;
  bool special = false;  // the desktop and the host's main window
  std::shared_ptr<win::detail::WindowClass> windowClass;
  WNDPROC procedure = nullptr;
  std::wstring text;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // top-level: screen; child: the parent's client coordinates
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order: first is the top of the creation order
  UINT_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::thread::id thread;
  LONG_PTR userData = 0;
  LONG_PTR dialogLongs[3] = {0, 0, 0};  // DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER
  std::unique_ptr<win::detail::DialogData> dialog;
  HFONT font = nullptr;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  std::vector<std::pair<WNDPROC, void*>> kitObjects;
  // Painting.
  bool invalid = false;
  bool erase = false;
  RECT update;  // client coordinates
  cairo_surface_t* surface = nullptr;  // top-level windows: the whole window
  win::detail::ControlData control;
  std::uint64_t serial = 0;  // creation order
};

namespace win::detail {

struct SentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  struct ThreadQueue* sender = nullptr;
};

struct ThreadQueue {
  std::thread::id thread;
  DWORD threadId = 0;
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  bool alive = true;
  std::chrono::steady_clock::time_point lastArrival = std::chrono::steady_clock::now();
  // Input state of the thread.
  HWND focus = nullptr;
  HWND active = nullptr;
  int serving = 0;  // depth of sent messages being carried out
};

struct Table {
  std::recursive_mutex mutex;
  std::vector<std::unique_ptr<HWND__>> windows;  // every window ever made, dead ones too
  std::unordered_set<const HWND__*> known;       // the same, for look-ups
  std::vector<HWND> topLevel;                    // live top-level windows in creation order
  HWND desktop = nullptr;
  HWND mainWindow = nullptr;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::uint64_t nextSerial = 1;
  HWND capture = nullptr;
  POINT cursor{800, 450};
  HCURSOR cursorShape = nullptr;
  HWND tracked = nullptr;  // TrackMouseEvent TME_LEAVE
  HWND underCursor = nullptr;
};

Table& Windows();
using Lock = std::lock_guard<std::recursive_mutex>;

// With the table locked.
bool Alive(HWND window);
HWND TopLevelOf(HWND window);
// The client rectangle in the window's own coordinates and the client
// origin in screen coordinates.
RECT ClientRectOf(HWND window);
POINT ClientOriginOf(HWND window);
// The non-client border: left, top (with the caption), right, bottom.
RECT FrameOf(HWND window);

// The calling thread's queue (made on first use) and another thread's (null
// when that thread has none or has ended).
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread);
// The wait limit of SetDialogWaitTimes, in milliseconds.
int WaitLimitMs();

// Carries out every message sent to the calling thread so far.
void ServeSentMessages(ThreadQueue& queue);
// Marks the window (and its descendants) as needing paint.
void InvalidateTree(HWND window, bool erase);
// Paints what needs painting among the calling thread's windows, parents first.
void PaintPending();
// Sends WM_PAINT to every window of the tree that needs it (the tree's thread).
void PaintTree(HWND window);

// Procedures of the built-in classes.
LRESULT CALLBACK_ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK_StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK_EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK_ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Forgets the window in the input state (focus, capture, tracking).
void ForgetInput(HWND window);
// The dialog manager's part of DestroyWindow: deletes the dialog's font.
void ReleaseDialogData(HWND window);

// The stand-in's text of a control for the terminal.
std::wstring ControlKind(HWND window);

}  // namespace win::detail
