#pragma once
// A message box that stays up until the test lets it go: the thread that
// raised it (a worker) is held at a known point while the test acts on the
// dialog, so a cancel lands inside the run without any timing.

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/win/message_box.h"

class HeldBox {
 public:
  HeldBox() {
    win::SetMessageBoxAutoAnswer(std::nullopt);
    win::SetMessageBoxAnswerSource([this](const win::MessageBoxRecord& box) {
      std::unique_lock<std::mutex> lock(m_lock);
      m_text = box.text;
      m_shown = true;
      m_changed.notify_all();
      m_changed.wait(lock, [this] { return m_released; });
      return IDOK;
    });
  }
  ~HeldBox() {
    Release();
    win::SetMessageBoxAnswerSource(nullptr);
    win::SetMessageBoxAutoAnswer(1);
  }
  // Waits until a box is up; its text.
  std::wstring WaitShown() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_shown; });
    return m_text;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_shown = false;
  bool m_released = false;
  std::wstring m_text;
};
