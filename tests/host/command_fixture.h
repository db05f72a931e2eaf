#pragma once
// A command's surroundings for the host's own code: a fresh drawing, a
// settings file of the test's own, an application context, the editor driven
// by script lines, and helpers that draw closed shapes in model space.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app_context.h"
#include "host/collection.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "host_fixture.h"
#include "platform/db/block_table_record.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/ed/command_line.h"
#include "platform/ed/editor_fixture.h"
#include "platform/ed/selection_set.h"
#include "platform/rx/utf8.h"
#include "support/model_space.h"

class CommandTest : public EditorFixture<HostTest> {
 protected:
  void SetUp() override {
    EditorFixture<HostTest>::SetUp();
    m_dir = std::filesystem::temp_directory_path() /
            ("orvelle_cmd_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    SetSettingsFilePath(WideFromUtf8((m_dir / "settings.bin").string()));
    acdbHostApplicationServices()->setProductLanguage(1033);
    m_app = std::make_unique<CAppContext>();
  }
  void TearDown() override {
    // Actions of the test capture its locals: none may outlive it.
    for (const std::wstring& verb : m_actions) ed::SetScriptAction(verb, [](std::wstring_view) { return std::wstring(); });
    ed::SelectAtCommandPrompt(L"");
    m_app.reset();
    GlobalSettings.reset();
    RunMode = CRunMode();
    SetSettingsFilePath(L"");
    std::filesystem::remove_all(m_dir);
    EditorFixture<HostTest>::TearDown();
  }

  // "!verb" runs the action while a prompt waits, for this test only.
  void OnScriptLine(const std::wstring& verb, ed::ScriptAction action) {
    m_actions.push_back(verb);
    ed::SetScriptAction(verb, std::move(action));
  }

  std::wstring Path(const char* name) { return WideFromUtf8((m_dir / name).string()); }

  AcDbObjectId AddLine(double x1, double y1, double x2, double y2, AcDbObjectId block = {}) {
    return AppendToBlock(block.isNull() ? m_db.modelSpaceId() : block,
                         new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  // An axis-parallel square of four lines.
  void AddSquare(double x, double y, double side) {
    AddLine(x, y, x + side, y);
    AddLine(x + side, y, x + side, y + side);
    AddLine(x + side, y + side, x, y + side);
    AddLine(x, y + side, x, y);
  }

  std::vector<AcDbObjectId> ModelSpaceIds() { return BlockEntityIds(m_db.modelSpaceId()); }

  // Erases every entity of model space (between the cases of a table).
  void EraseModelSpace() { EraseBlockEntities(m_db.modelSpaceId()); }

  std::filesystem::path m_dir;
  std::unique_ptr<CAppContext> m_app;
  std::vector<std::wstring> m_actions;
};
