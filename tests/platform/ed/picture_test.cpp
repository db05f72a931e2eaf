/*
 * Renders model space to PNG files and counts red pixels to tell whether a transient circle was
 * drawn. The fixture puts one diagonal line into the drawing, so the picture is not empty, and
 * gives the files a directory of their own. The circle is never appended to the database, so it
 * can reach a picture only through the transient manager.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "editor_fixture.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/ed/picture.h"
#include "platform/ed/prompts.h"
#include "platform/ed/transient_manager.h"

namespace fs = std::filesystem;

namespace {

// How many pixels of the picture are clearly red.
int RedPixels(const fs::path& png) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  // Cairo returns an error surface rather than null, and that too has to be destroyed. The -1
  // fails both the == 0 and the > 100 checks, so an unreadable picture cannot pass for one without
  // red.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return -1;
  }
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  int red = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each pixel is a native 32-bit word with red in bits 16 to 23. Rows are stride bytes apart,
      // which may be more than 4 * w. 0xFFFF0000 gives 255, 0, 0 and counts as red.
      const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      red += r > 200 && g < 80 && b < 80;
    }
  }
  cairo_surface_destroy(s);
  return red;
}

class TransientPicture : public EditorDrawingTest {
 protected:
  void SetUp() override {
    EditorDrawingTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    m_dir = fs::temp_directory_path() / ("orvelle-picture-" + std::to_string(getpid()));
    fs::create_directories(m_dir);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
    ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
    line->close();
    ms->close();
  }
  void TearDown() override {
    // A failed ASSERT leaves the test before it erases its transient; clearing here keeps that out
    // of the next test.
    ed::ClearTransients();
    fs::remove_all(m_dir);
    EditorDrawingTest::TearDown();
  }
  fs::path m_dir;
};

// A transient shows in the picture while it is shown, and is gone from the
// next picture once erased; "!png" makes the same picture from a script.
TEST_F(TransientPicture, ShowsWhileShownAndIsGoneAfterErase) {
  AcDbCircle mark(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2);
  mark.setColorIndex(1);
  std::wstring error;
  ASSERT_TRUE(ed::SaveModelSpacePicture((m_dir / "before.png").wstring(), error)) << Utf8FromWide(error);
  EXPECT_EQ(RedPixels(m_dir / "before.png"), 0);

  ASSERT_TRUE(acgiGetTransientManager()->addTransient(&mark, kAcGiDirectTopmost, 0, {2}));
  script({L"!png " + (m_dir / "shown.png").wstring(), L""});
  ads_point p;
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTNONE);
  EXPECT_EQ(ed::ScriptFailure(), L"");
  EXPECT_GT(RedPixels(m_dir / "shown.png"), 100);

  ASSERT_TRUE(acgiGetTransientManager()->eraseTransient(&mark, {2}));
  ASSERT_TRUE(ed::SaveModelSpacePicture((m_dir / "erased.png").wstring(), error)) << Utf8FromWide(error);
  EXPECT_EQ(RedPixels(m_dir / "erased.png"), 0);

  // A picture that cannot be written fails the script line.
  script({L"!png " + (m_dir / "no such folder" / "x.png").wstring()});
  EXPECT_EQ(acedGetPoint(nullptr, L"\nPoint: ", p), RTCAN);
  EXPECT_NE(ed::ScriptFailure().find(L"No picture"), std::wstring::npos);
}

}  // namespace
