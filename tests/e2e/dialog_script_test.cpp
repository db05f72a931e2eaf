// The host program's script driving the dialogs on screen: a picture of a
// dialog, and a script that leaves a dialog waiting fails instead of hanging.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <filesystem>
#include <string>

#include "support/host_program.h"

namespace fs = std::filesystem;

namespace {

// Runs the host program on the example floor plan with a short script and judges it by exit
// status, error text and the files it leaves. Each test has its own folder for the script, the
// saved drawing, the settings and the pictures, made before the test and removed after it. Host()
// ties these together under fixed names, so a test finds saved.dxf or main.png in m_dir once the
// program has ended.
const std::string HostPath = ORVELLE_BINARY_DIR "/bin/orvelle-host";
const fs::path FloorPlan = fs::path(ORVELLE_TEST_DATA).parent_path().parent_path() / "examples" / "floor_plan.dxf";

class DialogScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    m_dir = fs::temp_directory_path() / ("orvelle-dialogs-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers would upset the checks on whether saved.dxf exists.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  host_program::Run Host(const std::string& script) {
    host_program::Write(m_dir / "run.scr", script);
    const std::string arguments = "--script " + host_program::Quote((m_dir / "run.scr").string()) + " --save " +
                                  host_program::Quote((m_dir / "saved.dxf").string()) + " --settings " +
                                  host_program::Quote((m_dir / "settings.bin").string()) + " " +
                                  host_program::Quote(FloorPlan.string());
    return host_program::RunProgram(HostPath, arguments, "", m_dir, m_dir);
  }

  fs::path m_dir;
};

TEST_F(DialogScripts, AScriptThatEndsWhileTheMainDialogWaitsFails) {
  const host_program::Run r = Host("ORVL\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("the dialog \"ORVELLE\" waits for an answer the script does not give"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(m_dir / "saved.dxf"));  // a failed run saves nothing
}

TEST_F(DialogScripts, ScreenLinesWithoutADialogFail) {
  const host_program::Run r = Host("!click OK\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("!click: no dialog is on screen."), std::string::npos) << r.err;
}

TEST_F(DialogScripts, PictureOfTheMainDialogThenExit) {
  const host_program::Run r = Host("ORVL\n!png main.png\n!click EXIT\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  cairo_surface_t* picture = cairo_image_surface_create_from_png((m_dir / "main.png").c_str());
  // Cairo returns a surface object even when reading fails, so the status must be checked before
  // the size means anything.
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  // The dialog's 178 x 132 dialog units and its frame, not the drawing's picture.
  EXPECT_GT(cairo_image_surface_get_width(picture), 178);
  // The width must lie between 178 and 712 pixels: 356 x 264, two pixels to a unit, would pass
  // both this and the height check.
  EXPECT_LT(cairo_image_surface_get_width(picture), 178 * 4);
  EXPECT_GT(cairo_image_surface_get_height(picture), cairo_image_surface_get_width(picture) / 2);
  cairo_surface_destroy(picture);
  EXPECT_TRUE(fs::exists(m_dir / "saved.dxf"));
}

}  // namespace
