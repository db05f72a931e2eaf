// The PNG picture of a drawing: fitted to the drawing's extents (the referee's
// for the corpus), fills with islands, widths, colours, blocks.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/hatch.h"
#include "platform/db/layer_table.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/picture.h"
#include "platform/db/polyline.h"
#include "platform/db/text.h"
#include "platform/db/transparency.h"
#include "platform/dxf/dxf_in.h"
#include "referee.h"
#include "support/protocol_guard.h"

namespace fs = std::filesystem;

namespace {

// A loaded picture, read pixel by pixel.
class Png {
 public:
  explicit Png(const std::string& path) : m_s(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(m_s); }
  bool ok() const { return cairo_surface_status(m_s) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(m_s); }
  int height() const { return cairo_image_surface_get_height(m_s); }
  // 0xRRGGBB
  uint32_t at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(m_s) + y * cairo_image_surface_get_stride(m_s);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // Whether the pixel is near a colour: lines are drawn smooth, so a pixel
  // on a thin line holds some of the background too.
  bool near(int x, int y, uint32_t want) const {
    const uint32_t got = at(x, y);
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 0x80)
        return false;
    return true;
  }
  double inked() const {
    long n = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) n += at(x, y) != 0xFFFFFF;
    return static_cast<double>(n) / (width() * height());
  }

 private:
  cairo_surface_t* m_s;
};

struct Picture : DrawingTest {
  fs::path dir;
  void SetUp() override {
    DrawingTest::SetUp();
    dir = fs::path(ORVELLE_BINARY_DIR) / ("picture_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    DrawingTest::TearDown();
  }
  AcDbObjectId add(AcDbEntity* e, AcDbObjectId block = {}) {
    AcDbBlockTableRecord* btr = nullptr;
    EXPECT_EQ(acdbOpenObject(btr, block.isNull() ? m_db.modelSpaceId() : block, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    btr->close();
    return id;
  }
  AcDbObjectId newBlock(const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    m_db.getBlockTable(table, AcDb::kForWrite);
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name);
    AcDbObjectId id;
    table->add(id, btr);
    btr->close();
    table->close();
    return id;
  }
  // Pixel of a world point in a picture fitted to extents ext.
  static void Pixel(const double ext[4], int w, int h, double x, double y, int& px, int& py) {
    const double margin = 0.02 * std::min(w, h) + 2;
    const double s = std::min((w - 2 * margin) / (ext[2] - ext[0]), (h - 2 * margin) / (ext[3] - ext[1]));
    px = static_cast<int>(std::lround(w / 2.0 + (x - (ext[0] + ext[2]) / 2) * s));
    py = static_cast<int>(std::lround(h / 2.0 - (y - (ext[1] + ext[3]) / 2) * s));
  }
};

TEST_F(Picture, SolidHatchLeavesItsIslandsOpen) {
  auto* hatch = new AcDbHatch;
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}), Acad::eOk);
  // A circle as a loop of two half circles, and a square inside it.
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kDefault, {{3, 5}, {7, 5}}, {1, 1}), Acad::eOk);
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kDefault, {{4.5, 4.5}, {5.5, 4.5}, {5.5, 5.5}, {4.5, 5.5}}, {}), Acad::eOk);
  hatch->setColorIndex(1);
  add(hatch);
  double ext[4];
  ASSERT_TRUE(PictureExtents(m_db.modelSpaceId(), ext));
  EXPECT_NEAR(ext[0], 0, 1e-9);
  EXPECT_NEAR(ext[3], 10, 1e-9);
  const std::string path = (dir / "hatch.png").string();
  ASSERT_TRUE(SavePicture(&m_db, path, 200, 200));
  Png png(path);
  ASSERT_TRUE(png.ok());
  auto colour = [&](double x, double y) {
    int px, py;
    Pixel(ext, 200, 200, x, y, px, py);
    return png.at(px, py);
  };
  EXPECT_EQ(colour(1, 1), 0xFF0000u);     // in the fill
  EXPECT_EQ(colour(3.6, 5), 0xFFFFFFu);   // in the circle: an island
  EXPECT_EQ(colour(5, 5), 0xFF0000u);     // in the square inside the circle: filled again
  EXPECT_EQ(colour(5, 6.5), 0xFFFFFFu);   // between square and circle
}

TEST_F(Picture, ATranslucentFillLetsTheBackgroundAndTheLinesUnderItShow) {
  add(new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)));
  auto* hatch = new AcDbHatch;
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}), Acad::eOk);
  hatch->setColorIndex(5);  // blue
  AcCmTransparency quarter;
  ASSERT_EQ(quarter.setAlphaPercent(0.25), Acad::eOk);
  hatch->setTransparency(quarter);
  add(hatch);
  double ext[4];
  ASSERT_TRUE(PictureExtents(m_db.modelSpaceId(), ext));
  const std::string path = (dir / "translucent.png").string();
  ASSERT_TRUE(SavePicture(&m_db, path, 200, 200));
  Png png(path);
  ASSERT_TRUE(png.ok());
  int px, py;
  Pixel(ext, 200, 200, 2, 2, px, py);
  // A quarter of blue over white: red and green at three quarters.
  const uint32_t fill = png.at(px, py);
  EXPECT_NEAR(static_cast<int>(fill >> 16), 191, 2);
  EXPECT_NEAR(static_cast<int>((fill >> 8) & 0xFF), 191, 2);
  EXPECT_EQ(fill & 0xFF, 0xFFu);
  // The line drawn before the fill still shows through it.
  Pixel(ext, 200, 200, 5, 5, px, py);
  EXPECT_LT(png.at(px, py) >> 16, 0x80u);
}

TEST_F(Picture, ColoursWidthsAndBlocks) {
  // A layer in true colour, a wide polyline by layer on it, a line by index,
  // and a block drawn through a reference, its by-block line in the
  // reference's colour.
  AcDbObjectId layer;
  {
    AcDbLayerTable* layers = nullptr;
    m_db.getLayerTable(layers, AcDb::kForWrite);
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(L"Teal");
    AcCmColor teal;
    teal.setRGB(0, 128, 128);
    rec->setColor(teal);
    layers->add(layer, rec);
    rec->close();
    layers->close();
  }
  auto* pl = new AcDbPolyline;
  pl->setConstantWidth(2.0);
  pl->addVertexAt(0, {0, 0});
  pl->addVertexAt(1, {20, 0});
  pl->setLayer(layer);
  add(pl);
  auto* line = new AcDbLine({0, 10, 0}, {20, 10, 0});
  line->setColorIndex(5);
  add(line);
  const AcDbObjectId block = newBlock(L"B");
  auto* inner = new AcDbLine({0, 0, 0}, {0, 5, 0});
  inner->setColorIndex(0);  // by block
  add(inner, block);
  auto* ref = new AcDbBlockReference({20, 5, 0}, block);
  ref->setColorIndex(3);
  add(ref);

  double ext[4];
  ASSERT_TRUE(PictureExtents(m_db.modelSpaceId(), ext));
  EXPECT_NEAR(ext[1], -1, 1e-9);  // the width counts
  EXPECT_NEAR(ext[3], 10, 1e-9);
  const std::string path = (dir / "colours.png").string();
  ASSERT_TRUE(SavePicture(&m_db, path, 400, 300));
  Png png(path);
  ASSERT_TRUE(png.ok());
  auto near = [&](double x, double y, uint32_t want) {
    int px, py;
    Pixel(ext, 400, 300, x, y, px, py);
    return png.near(px, py, want);
  };
  EXPECT_TRUE(near(10, 0.6, 0x008080u));  // inside the width, off the centre line
  EXPECT_TRUE(near(10, 10, 0x0000FFu));
  EXPECT_TRUE(near(20, 7.5, 0x00FF00u));
  EXPECT_TRUE(near(10, 5, 0xFFFFFFu));
}

TEST_F(Picture, ABlockThatHoldsItselfIsDrawnOnce) {
  const AcDbObjectId block = newBlock(L"Loop");
  add(new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1), block);
  add(new AcDbBlockReference({3, 0, 0}, block), block);
  add(new AcDbBlockReference({0, 0, 0}, block));
  double ext[4];
  ASSERT_TRUE(PictureExtents(m_db.modelSpaceId(), ext));
  EXPECT_NEAR(ext[0], -1, 1e-3);
  EXPECT_NEAR(ext[2], 1, 1e-3);
  EXPECT_TRUE(SavePicture(&m_db, (dir / "loop.png").string(), 64, 64));
}

TEST_F(Picture, RefusesWhatItCannotDraw) {
  EXPECT_FALSE(SavePicture(&m_db, (dir / "a.png").string(), 0, 10));
  EXPECT_FALSE(SavePicture(&m_db, (dir / "a.png").string(), 10, 100000));
  std::string error;
  EXPECT_FALSE(SavePicture(&m_db, (dir / "missing" / "a.png").string(), 10, 10, {}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  // An empty drawing gives a blank picture, not an error.
  EXPECT_TRUE(SavePicture(&m_db, (dir / "empty.png").string(), 10, 10));
}

// Every corpus drawing: its picture has the extents the referee finds for
// its model space, and is not blank.
TEST(PictureOfCorpus, HasTheDrawingsExtents) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ORVELLE_CORPUS, ec))
    if (e.path().extension() == ".dxf") files.push_back(e.path().string());
  if (files.empty()) GTEST_SKIP() << "no corpus";
  std::sort(files.begin(), files.end());
  const fs::path dir = fs::path(ORVELLE_BINARY_DIR) / ("corpus_png_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<std::string> commands;
  std::vector<std::array<double, 4>> mine;
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    DxfReport report;
    auto db = ReadDxfFile(f, report);
    ASSERT_TRUE(db) << report.error;
    const std::string png = (dir / (fs::path(f).stem().string() + ".png")).string();
    ASSERT_TRUE(SavePicture(db.get(), png, 800, 600));
    Png picture(png);
    ASSERT_TRUE(picture.ok());
    EXPECT_GT(picture.inked(), 0.002);
    // Text is measured by fonts, differently here and there: extents are
    // compared without it.
    std::vector<AcDbObjectId> texts;
    {
      AcDbBlockTableRecord* ms = nullptr;
      ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
      AcDbBlockTableRecordIterator* it = nullptr;
      ms->newIterator(it);
      for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        if (id.objectClass() == AcDbText::desc()) texts.push_back(id);
      }
      delete it;
      ms->close();
    }
    for (AcDbObjectId id : texts) {
      AcDbObject* t = nullptr;
      ASSERT_EQ(acdbOpenAcDbObject(t, id, AcDb::kForWrite), Acad::eOk);
      t->erase();
      t->close();
    }
    std::array<double, 4> ext{};
    ASSERT_TRUE(PictureExtents(db->modelSpaceId(), ext.data()));
    mine.push_back(ext);
    commands.push_back("extents " + f);
  }
  if (!RefereeAvailable()) GTEST_SKIP() << "ezdxf is not installed";
  auto answers = RunReferee(commands);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(files[i]);
    std::vector<double> ext;
    for (const auto& l : answers[i].lines)
      if (l[0] == "extents" && l.size() == 5)
        for (int k = 1; k < 5; ++k) ext.push_back(std::stod(l[k]));
    ASSERT_EQ(ext.size(), 4u) << answers[i].failure;
    const double size = std::max(ext[2] - ext[0], ext[3] - ext[1]);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(mine[i][k], ext[k], 2e-3 * size) << "extent " << k;
  }
  fs::remove_all(dir);
}

}  // namespace
