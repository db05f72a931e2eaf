#pragma once
// Shows a modal dialog on a thread of its own, as the host's command thread
// would, so the test can watch and drive it: the test thread waits for
// conditions on the dialog's controls (never for a time to pass), reads their
// texts across threads and posts clicks.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <boost/thread/thread.hpp>

#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/kit/window.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"

// Polls `condition` until it holds; false after a minute (a hung dialog fails
// the test instead of blocking it).
inline bool WaitUntil(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[1024] = {};
  GetWindowTextW(GetDlgItem(dialog, id), text, 1024);
  return text;
}
inline bool ItemEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
inline bool ItemVisible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// A button click as the dialog manager reports it to the dialog.
inline void PostClick(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

template <class Dialog>
class ModalRunner {
 public:
  explicit ModalRunner(Dialog& dialog) {
    m_thread = boost::thread([this, &dialog] {
      m_result = dialog.DoModal(adsw_acadMainWnd());
      m_done = true;
    });
  }
  ~ModalRunner() {
    if (m_thread.joinable()) m_thread.join();
  }

  // The dialog once it is up (its WM_INITDIALOG has run), or null when it
  // ended or never came.
  HWND Window() {
    HWND found = nullptr;
    WaitUntil([&] {
      for (HWND dialog : win::OpenDialogs())
        if (IsWindowVisible(dialog)) found = dialog;
      return found != nullptr || m_done.load();
    });
    return found;
  }
  // Waits for the end of the modal loop; its result.
  INT_PTR Result() {
    m_thread.join();
    return m_result;
  }
  bool Done() const { return m_done; }

 private:
  boost::thread m_thread;
  std::atomic<INT_PTR> m_result{-100};
  std::atomic<bool> m_done{false};
};
