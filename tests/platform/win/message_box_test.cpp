/*
 * Checks MessageBoxW with its terminal output caught in a string and no user to press a button.
 * The fixture redirects the output and clears both answer settings around each test, so each
 * starts from the default answers. A call writes its box to the sink, takes the answer from the
 * fixed setting, the source or the default button, and leaves a record. TakeMessageBoxes hands the
 * records over and empties the list, so a test takes them once and compares.
 */
#include "platform/win/message_box.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/terminal.h"
#include "platform/win/window.h"

namespace {

struct MessageBoxTest : ::testing::Test {
  void SetUp() override {
    // The sink keeps this fixture's address, so TearDown must remove it before `terminal` is
    // destroyed.
    win::SetTerminalSink([this](std::string_view s) { terminal += s; });
    win::SetMessageBoxAutoAnswer(std::nullopt);
    win::SetMessageBoxAnswerSource(nullptr);
    // Drops records left by earlier tests, since exact counts are compared below.
    win::TakeMessageBoxes();
  }
  void TearDown() override {
    win::SetTerminalSink(nullptr);
    win::SetMessageBoxAutoAnswer(std::nullopt);
    win::SetMessageBoxAnswerSource(nullptr);
  }
  std::string terminal;
};

TEST_F(MessageBoxTest, ShowsCaptionAndTextAndRecordsTheBox) {
  EXPECT_EQ(MessageBoxW(adsw_acadMainWnd(), L"Error 222-13", L"Orvelle Сообщение", MB_OK | MB_ICONWARNING), IDOK);
  EXPECT_NE(terminal.find("Orvelle Сообщение"), std::string::npos);
  EXPECT_NE(terminal.find("Error 222-13"), std::string::npos);
  EXPECT_NE(terminal.find("warning"), std::string::npos);

  auto boxes = win::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, adsw_acadMainWnd());
  EXPECT_EQ(boxes[0].caption, L"Orvelle Сообщение");
  EXPECT_EQ(boxes[0].text, L"Error 222-13");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes[0].answer, IDOK);
  EXPECT_TRUE(win::TakeMessageBoxes().empty());
}

TEST_F(MessageBoxTest, AnswersFollowTheModeAndTheBoxesButtons) {
  struct Case {
    UINT type;
    std::optional<int> fixed;
    // Zero is free to mean this because button ids start at IDOK, which is 1.
    int fromSource;  // 0: no source
    int expected;
  };
  const Case cases[] = {
      {MB_OK, std::nullopt, 0, IDOK},
      {MB_OK, IDCANCEL, 0, IDOK},  // not a button of the box: its default
      {MB_OKCANCEL, IDCANCEL, 0, IDCANCEL},
      {MB_OKCANCEL, std::nullopt, 0, IDOK},
      {MB_YESNO, std::nullopt, 0, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, std::nullopt, 0, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, std::nullopt, 0, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, std::nullopt, 0, IDOK},  // no third button
      {MB_YESNO, std::nullopt, IDNO, IDNO},
      {MB_YESNO, IDYES, IDNO, IDYES},  // a fixed answer wins over the source
      {MB_YESNO, std::nullopt, IDOK, IDYES},
  };
  for (const Case& c : cases) {
    win::SetMessageBoxAutoAnswer(c.fixed);
    win::SetMessageBoxAnswerSource(c.fromSource ? win::MessageBoxAnswerSource([&](const win::MessageBoxRecord&) {
      return c.fromSource;
    })
                                                : nullptr);
    EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", c.type), c.expected) << "type " << c.type;
  }
  // The refused call leaves no record, so the count below equals the number of cases, not one
  // more.
  EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", 0x7), 0) << "unknown button set";
  EXPECT_EQ(win::TakeMessageBoxes().size(), std::size(cases));
}

TEST_F(MessageBoxTest, BoxesFromManyThreadsAreAllShownWhole) {
  constexpr int threads = 8, perThread = 25;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([t] {
      for (int i = 0; i < perThread; ++i) {
        const std::wstring text = L"box " + std::to_wstring(t) + L"." + std::to_wstring(i);
        MessageBoxW(nullptr, text.c_str(), L"caption", MB_OK | MB_ICONINFORMATION);
      }
    });
  for (auto& th : pool) th.join();
  const auto boxes = win::TakeMessageBoxes();
  EXPECT_EQ(boxes.size(), std::size_t(threads * perThread));
  // One box at a time on the terminal: each box's lines stay together.
  std::size_t at = 0, shown = 0;
  while ((at = terminal.find("[caption]", at)) != std::string::npos) {
    // A block runs from one caption up to the next, or to the end of the text for the last box. If
    // two boxes mixed their lines, one caption could follow another with no answer between them,
    // and the check for it would fail.
    const std::size_t next = terminal.find("[caption]", at + 1);
    const std::string block = terminal.substr(at, next == std::string::npos ? std::string::npos : next - at);
    EXPECT_NE(block.find("-> OK"), std::string::npos) << block;
    ++shown;
    at += 1;
  }
  EXPECT_EQ(shown, boxes.size());
}

}  // namespace
