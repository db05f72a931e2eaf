#include "platform/win/message_queue.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/ed/command_line.h"
#include "platform/win/dialog.h"
#include "platform/win/dialog_driver.h"
#include "platform/win/input.h"
#include "platform/win/thread_id.h"
#include "platform/win/timer.h"
#include "platform/win/window_internal.h"

namespace win::detail {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
};

Registry& Queues() {
  static Registry* r = new Registry;  // threads may end after static destruction began
  return *r;
}

void Complete(const std::shared_ptr<SentMessage>& sent, LRESULT result) {
  ThreadQueue* sender = sent->sender;
  std::lock_guard lock(sender->mutex);
  sent->result = result;
  sent->done = true;
  sender->arrived.notify_all();
}

// The calling thread's queue; when the thread ends, messages still sent to it
// are answered with 0 so that no sender waits for ever.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    {
      std::lock_guard lock(Queues().mutex);
      Queues().queues.erase(queue->thread);
    }
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
      std::lock_guard lock(queue->mutex);
      queue->alive = false;
      pending.swap(queue->sent);
    }
    for (auto& sent : pending) Complete(sent, 0);
  }
};

thread_local QueueHolder t_holder;

std::atomic<int> g_quietMs{100};
std::atomic<int> g_limitMs{10000};

bool Matches(const MSG& msg, HWND window, UINT low, UINT high) {
  if (low || high) {
    if (msg.message < low || msg.message > high) return false;
  }
  if (!window) return true;
  return msg.hwnd == window || IsChild(window, msg.hwnd);
}

// The first window of the tree that needs painting, parents first.
HWND FirstInvalid(HWND window) {
  if (!(window->style & WS_VISIBLE)) return nullptr;
  if (window->invalid) return window;
  for (HWND child : window->children)
    if (HWND found = FirstInvalid(child)) return found;
  return nullptr;
}

HWND PendingPaint(HWND filter) {
  Table& t = Windows();
  Lock lock(t.mutex);
  const std::thread::id self = std::this_thread::get_id();
  for (HWND top : t.topLevel) {
    if (top->thread != self) continue;
    HWND found = FirstInvalid(top);
    if (found && (!filter || found == filter || IsChild(filter, found))) return found;
  }
  return nullptr;
}

MSG MakeMsg(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  GetCursorPos(&msg.pt);
  return msg;
}

bool Post(ThreadQueue& queue, const MSG& msg) {
  {
    std::lock_guard lock(queue.mutex);
    if (!queue.alive) return false;
    queue.posted.push_back(msg);
    queue.lastArrival = std::chrono::steady_clock::now();
  }
  queue.arrived.notify_all();
  return true;
}

// One message for the caller without waiting: sent messages are carried out,
// then a posted one, the quit, or a paint. False when there is none.
bool Take(MSG* msg, HWND window, UINT low, UINT high, bool remove) {
  ThreadQueue& q = CurrentQueue();
  ServeSentMessages(q);
  {
    std::lock_guard lock(q.mutex);
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!Matches(*it, window, low, high)) continue;
      *msg = *it;
      if (remove) q.posted.erase(it);
      return true;
    }
    if (q.quit && (!low || (low <= WM_QUIT && WM_QUIT <= high))) {
      *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
      if (remove) q.quit = false;
      return true;
    }
  }
  if (!low || (low <= WM_PAINT && WM_PAINT <= high)) {
    if (HWND paint = PendingPaint(window)) {
      *msg = MakeMsg(paint, WM_PAINT, 0, 0);
      return true;
    }
  }
  return false;
}

// Waits for a message as a thread with nothing to do: the screen's script
// lines are taken after a quiet spell; a script that gives nothing while no
// message comes for the limit fails, and the wait ends with WM_QUIT.
void Idle(ThreadQueue& q) {
  using Clock = std::chrono::steady_clock;
  const auto idleStart = Clock::now();
  const bool interactive = ed::IsInteractive();
  while (true) {
    if (!ed::ScriptFailure().empty()) {
      std::lock_guard lock(q.mutex);
      q.quit = true;
      return;
    }
    Clock::time_point lastActivity;
    {
      std::unique_lock lock(q.mutex);
      if (!q.posted.empty() || !q.sent.empty() || q.quit) return;
      lastActivity = std::max(q.lastArrival, idleStart);
      // A person is asked only once the dialog has settled for a while.
      const int quiet = interactive ? g_quietMs.load() * 10 : g_quietMs.load();
      const auto quietEnd = lastActivity + std::chrono::milliseconds(quiet);
      if (Clock::now() < quietEnd) {
        q.arrived.wait_until(lock, quietEnd);
        continue;
      }
    }
    if (PendingPaint(nullptr)) return;
    bool failed = false;
    if (win::DriveDialogFromInput(failed)) return;
    if (failed) {
      std::lock_guard lock(q.mutex);
      q.quit = true;
      return;
    }
    const auto limitEnd = lastActivity + std::chrono::milliseconds(g_limitMs.load());
    if (Clock::now() >= limitEnd) {
      HWND dialog = win::ActiveDialog();
      const std::wstring caption = dialog ? win::WindowText(dialog) : std::wstring();
      ed::FailScript(L"the dialog \"" + caption + L"\" waits for an answer the script does not give");
      std::lock_guard lock(q.mutex);
      q.quit = true;
      return;
    }
    std::unique_lock lock(q.mutex);
    if (!q.posted.empty() || !q.sent.empty() || q.quit) return;
    q.arrived.wait_until(lock, std::min(limitEnd, Clock::now() + std::chrono::milliseconds(50)));
  }
}

}  // namespace

int WaitLimitMs() { return g_limitMs.load(); }

ThreadQueue& CurrentQueue() {
  if (!t_holder.queue) {
    auto q = std::make_shared<ThreadQueue>();
    q->thread = std::this_thread::get_id();
    q->threadId = GetCurrentThreadId();
    std::lock_guard lock(Queues().mutex);
    Queues().queues[q->thread] = q;
    t_holder.queue = std::move(q);
  }
  return *t_holder.queue;
}

std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread) {
  std::lock_guard lock(Queues().mutex);
  auto it = Queues().queues.find(thread);
  return it == Queues().queues.end() ? nullptr : it->second;
}

void ServeSentMessages(ThreadQueue& queue) {
  while (true) {
    std::shared_ptr<SentMessage> next;
    {
      std::lock_guard lock(queue.mutex);
      if (queue.sent.empty()) return;
      next = queue.sent.front();
      queue.sent.pop_front();
    }
    ++queue.serving;
    LRESULT result = 0;
    try {
      result = SendMessageW(next->window, next->message, next->wParam, next->lParam);
    } catch (...) {
      --queue.serving;
      Complete(next, 0);
      throw;
    }
    --queue.serving;
    Complete(next, result);
  }
}

}  // namespace win::detail

using namespace win::detail;

BOOL GetMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  ThreadQueue& q = CurrentQueue();
  while (!Take(msg, window, filterMin, filterMax, true)) Idle(q);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT flags) {
  if (!msg) return FALSE;
  return Take(msg, window, filterMin, filterMax, (flags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  wchar_t c = 0;
  switch (msg->wParam) {
    case VK_SPACE: c = L' '; break;
    case VK_RETURN: c = L'\r'; break;
    case VK_ESCAPE: c = 0x1B; break;
    case VK_BACK: c = 0x08; break;
    case VK_TAB: c = L'\t'; break;
    default: return FALSE;
  }
  return PostMessageW(msg->hwnd, WM_CHAR, c, msg->lParam);
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  {
    Lock lock(Windows().mutex);
    if (!Alive(msg->hwnd) || msg->hwnd->thread != std::this_thread::get_id()) return 0;
  }
  const LRESULT result = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A procedure that paints without BeginPaint would be asked again and
    // again: what it was asked to paint counts as painted.
    Lock lock(Windows().mutex);
    if (Alive(msg->hwnd)) msg->hwnd->invalid = msg->hwnd->erase = false;
  }
  return result;
}

BOOL WaitMessage() {
  ThreadQueue& q = CurrentQueue();
  MSG msg;
  while (!Take(&msg, nullptr, 0, 0, false)) Idle(q);
  return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue;
  {
    Lock lock(Windows().mutex);
    if (!window) {
      queue = QueueOf(std::this_thread::get_id());
      if (!queue) queue = std::shared_ptr<ThreadQueue>(&CurrentQueue(), [](ThreadQueue*) {});
    } else {
      if (!Alive(window)) return FALSE;
      if (window->special) return TRUE;  // the host's windows take what they are given
      queue = QueueOf(window->thread);
    }
  }
  if (!queue) return FALSE;
  return Post(*queue, MakeMsg(window, message, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> queue;
  {
    std::lock_guard lock(Queues().mutex);
    for (auto& [id, q] : Queues().queues)
      if (q->threadId == threadId) queue = q;
  }
  if (!queue) return FALSE;
  return Post(*queue, MakeMsg(nullptr, message, wParam, lParam)) ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::thread::id owner;
  WNDPROC procedure;
  bool special;
  {
    Lock lock(Windows().mutex);
    if (!Alive(window)) return 0;
    owner = window->thread;
    procedure = window->procedure;
    special = window->special;
  }
  if (special) return DefWindowProcW(window, message, wParam, lParam);
  if (owner == std::this_thread::get_id()) return procedure ? procedure(window, message, wParam, lParam) : 0;

  std::shared_ptr<ThreadQueue> target = QueueOf(owner);
  if (!target) return 0;
  ThreadQueue& self = CurrentQueue();
  auto sent = std::make_shared<SentMessage>();
  sent->window = window;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = &self;
  {
    std::lock_guard lock(target->mutex);
    if (!target->alive) return 0;
    target->sent.push_back(sent);
    target->lastArrival = std::chrono::steady_clock::now();
  }
  target->arrived.notify_all();
  // While it waits, the sender carries out what others send to it, so two
  // threads sending to each other both go on.
  std::unique_lock lock(self.mutex);
  while (!sent->done) {
    if (!self.sent.empty()) {
      lock.unlock();
      ServeSentMessages(self);
      lock.lock();
      continue;
    }
    self.arrived.wait(lock);
  }
  return sent->result;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = CurrentQueue();
  {
    std::lock_guard lock(q.mutex);
    q.quit = true;
    q.quitCode = exitCode;
  }
  q.arrived.notify_all();
}

BOOL InSendMessage() { return CurrentQueue().serving > 0 ? TRUE : FALSE; }

namespace win {

void WaitServingMessages(const std::function<bool()>& done) {
  ThreadQueue& q = CurrentQueue();
  while (true) {
    ServeSentMessages(q);
    if (done()) return;
    std::unique_lock lock(q.mutex);
    q.arrived.wait_for(lock, std::chrono::milliseconds(2), [&] { return !q.sent.empty(); });
  }
}

void JoinServingMessages(boost::thread& thread) {
  if (!thread.joinable()) return;
  WaitServingMessages([&] { return thread.try_join_for(boost::chrono::milliseconds(0)); });
}

void SetDialogWaitTimes(int quietMs, int limitMs) {
  g_quietMs = std::max(0, quietMs);
  g_limitMs = std::max(1, limitMs);
}

std::size_t PendingMessageCount() {
  ThreadQueue& q = CurrentQueue();
  std::lock_guard lock(q.mutex);
  return q.posted.size();
}

}  // namespace win
