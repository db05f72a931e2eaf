#pragma once
// A command's surroundings for the dialogs: a fresh drawing as the working
// database, a settings file of the test's own, boxes answered at once, an
// application context, and helpers that draw closed squares and select them
// as the pick-first set (so a processing context made afterwards holds them).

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
#include "platform/db/block_table_record.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/ed/selection_set.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "support/model_space.h"
#include "support/protocol_guard.h"

class UiTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    m_dir = std::filesystem::temp_directory_path() /
            ("orvelle_ui_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    SetSettingsFilePath(WideFromUtf8((m_dir / "settings.bin").string()));
    win::SetMessageBoxAutoAnswer(1);
    win::TakeMessageBoxes();
    win::TakeTraces();
    m_app = std::make_unique<CAppContext>();
  }
  void TearDown() override {
    m_app.reset();
    ed::SelectAtCommandPrompt(L"");
    RunMode = CRunMode();
    win::SetMessageBoxAutoAnswer(std::nullopt);
    SetSettingsFilePath(L"");
    GlobalSettings.reset();
    std::filesystem::remove_all(m_dir);
    DrawingTest::TearDown();
  }

  AcDbObjectId AddLine(double x1, double y1, double x2, double y2) {
    return AppendToBlock(m_db.modelSpaceId(), new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
  // `count` separate unit squares of four lines each, side by side.
  void AddSquares(int count) {
    for (int i = 0; i < count; ++i) {
      const double x = 3.0 * i;
      AddLine(x, 0, x + 1, 0);
      AddLine(x + 1, 0, x + 1, 1);
      AddLine(x + 1, 1, x, 1);
      AddLine(x, 1, x, 0);
    }
  }
  // Everything in model space becomes the pick-first set.
  void SelectAll() { ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L""); }

  std::vector<AcDbObjectId> ModelSpaceIds() { return BlockEntityIds(m_db.modelSpaceId()); }
  std::size_t ModelSpaceCount() { return ModelSpaceIds().size(); }
  // Erases every entity of model space (between the cases of a table).
  void EraseModelSpace() { EraseBlockEntities(m_db.modelSpaceId()); }

  std::filesystem::path m_dir;
  std::unique_ptr<CAppContext> m_app;
};
