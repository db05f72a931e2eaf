#pragma once
// The surroundings of the About box and the settings dialog: a settings file of the test's
// own, the host's language, an application context, and the terminal, boxes,
// shell calls and traces collected.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/app_context.h"
#include "host/module_instance.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "platform/db/host_services.h"
#include "platform/ed/command_line.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_execute.h"
#include "platform/win/task_dialog.h"
#include "platform/win/terminal.h"

class DialogUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::SetTerminalSink([this](std::string_view s) { m_terminal += s; });
    m_dir = std::filesystem::temp_directory_path() /
            ("orvelle_uib_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    SetSettingsFilePath(WideFromUtf8((m_dir / "settings.bin").string()));
    win::SetMessageBoxAutoAnswer(std::nullopt);
    win::TakeMessageBoxes();
    win::TakeShellCalls();
    win::TakeTaskDialogs();
    win::TakeTraces();
  }
  void TearDown() override {
    m_context.reset();
    ed::SetInputSource(nullptr);
    win::SetTaskDialogAnswerSource(nullptr);
    win::SetTerminalSink(nullptr);
    SetSettingsFilePath(L"");
    acdbHostApplicationServices()->setProductLanguage(1033);
    GlobalSettings.reset();
    std::filesystem::remove_all(m_dir);
  }

  // A command starts in that language: a new context, settings from the file.
  void StartCommand(int language = 1033) {
    m_context.reset();
    acdbHostApplicationServices()->setProductLanguage(language);
    m_context = std::make_unique<CAppContext>();
  }

  std::filesystem::path m_dir;
  std::string m_terminal;
  std::unique_ptr<CAppContext> m_context;
};
