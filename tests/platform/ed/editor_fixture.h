#pragma once
// Drives the editor with script lines and keeps what the command line shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ed/command_line.h"
#include "support/protocol_guard.h"
#include "platform/ed/input_source.h"
#include "platform/ed/system_variables.h"
#include "platform/win/terminal.h"
#include "platform/rx/utf8.h"

// Lines a person types: wrong answers are asked again.
class TypedLines : public ed::InputSource {
 public:
  explicit TypedLines(std::vector<std::wstring> lines) : m_lines(std::move(lines)) {}
  std::optional<std::wstring> readLine() override {
    if (m_next >= m_lines.size()) return std::nullopt;
    return m_lines[m_next++];
  }
  bool interactive() const override { return true; }
  std::wstring where() const override { return L"typed:" + std::to_wstring(m_next); }

 private:
  std::vector<std::wstring> m_lines;
  std::size_t m_next = 0;
};

template <class Base>
class EditorFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    win::SetTerminalSink([this](std::string_view s) { m_terminal += s; });
    ed::ClearScriptFailure();
    ed::ResetVariables();
  }
  void TearDown() override {
    ed::SetInputSource(nullptr);
    ed::ClearScriptFailure();
    win::SetTerminalSink(nullptr);
    Base::TearDown();
  }

  void script(std::vector<std::wstring> lines) {
    ed::ClearScriptFailure();
    ed::SetInputSource(ed::ScriptFromLines(std::move(lines)));
  }
  void typed(std::vector<std::wstring> lines) {
    ed::ClearScriptFailure();
    ed::SetInputSource(std::make_unique<TypedLines>(std::move(lines)));
  }
  // What the command line showed since the last call.
  std::wstring shown() {
    std::wstring text = WideFromUtf8(m_terminal);
    m_terminal.clear();
    return text;
  }

  std::string m_terminal;
};

using EditorTest = EditorFixture<::testing::Test>;
// The same with a fresh default drawing as the working database, failing on
// any fault of the open/close protocol.
using EditorDrawingTest = EditorFixture<DrawingTest>;
