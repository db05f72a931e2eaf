#pragma once
// One run at library level, as the commands will drive it: a command's
// application context and processing context, the model-space curves
// collected, ComputeBoundaries, the output created, and what the run added to
// the drawing read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/compute.h"
#include "host/app_context.h"
#include "host/collection.h"
#include "host/output.h"
#include "host/processing_context.h"
#include "host/run_mode.h"
#include "host/settings.h"
#include "host/settings_file.h"
#include "platform/db/block_table_record.h"
#include "platform/db/host_services.h"
#include "platform/db/hatch.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/rx/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "support/model_space.h"
#include "support/protocol_guard.h"

// The area a closed loop of vertices with bulges encloses, signed
// (counter-clockwise positive): the polygon of the vertices plus the circular
// segment of every bulged side.
inline double BulgeLoopArea(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges) {
  double area = 0.0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const AcGePoint2d& a = points[i];
    const AcGePoint2d& b = points[(i + 1) % n];
    area += (a.x * b.y - b.x * a.y) / 2.0;
    const double bulge = i < bulges.size() ? bulges[i] : 0.0;
    if (bulge != 0.0) {
      const double chord = a.distanceTo(b);
      const double sweep = 4.0 * std::atan(bulge);
      const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
      area += (sweep > 0 ? 1 : -1) * radius * radius * (std::fabs(sweep) - std::sin(std::fabs(sweep))) / 2.0;
    }
  }
  return area;
}

struct RunOutcome {
  int status = 0;
  std::size_t curves = 0;       // entries of the input map after collection
  std::size_t loops = 0;        // loops the compute left
  std::size_t outerLoops = 0;
  std::size_t islands = 0;      // island outlines over all loops
  std::int32_t runState = 0;
  std::size_t elements = 0;     // open and closed elements the compute left
  std::size_t tempBlockEntities = 0;  // left in the temporary block at the end
  double computeSeconds = 0.0;  // the time of ComputeBoundaries
  std::vector<AcDbObjectId> created;  // what the output appended
};

class RunTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    m_dir = std::filesystem::temp_directory_path() / ("orvelle_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    SetSettingsFilePath(WideFromUtf8((m_dir / "settings.bin").string()));
    win::SetMessageBoxAutoAnswer(1);
    win::TakeMessageBoxes();
    win::TakeTraces();
    RunMode.m_InterfaceMode = InterfaceCommandLine;
    RunMode.m_Variant = VariantBuildAll;
    SetOutputColorSeed(1);
    m_settings = BoundarySettings();
  }
  void TearDown() override {
    ClearOutputColorSeed();
    RunMode = CRunMode();
    win::SetMessageBoxAutoAnswer(std::nullopt);
    SetSettingsFilePath(L"");
    GlobalSettings.reset();
    std::filesystem::remove_all(m_dir);
    DrawingTest::TearDown();
  }

  // The drawing the run works on: the fixture's own unless a test made another
  // the working database.
  AcDbDatabase& Db() { return *acdbHostApplicationServices()->workingDatabase(); }

  // Every entity of model space, in block order.
  std::vector<AcDbObjectId> ModelSpace() { return BlockEntityIds(Db().modelSpaceId()); }

  // One run over the given objects with m_settings; with output, the output too.
  RunOutcome Run(const std::vector<AcDbObjectId>& objects, bool output = true) {
    RunOutcome outcome;
    const std::vector<AcDbObjectId> before = ModelSpace();
    {
      CAppContext app;
      *GlobalSettings = m_settings;
      CDivData context;
      context.m_OwnerBlockId = m_ownerBlock.isNull() ? Db().modelSpaceId() : m_ownerBlock;
      CollectEntities(context, objects, context.m_InputEntities);
      outcome.curves = context.m_InputEntities.size();
      if (!context.m_InputEntities.empty()) RunState = RunStateCollected;
      const auto start = std::chrono::steady_clock::now();
      outcome.status = ComputeBoundaries(context);
      outcome.computeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      outcome.loops = context.m_Loops.size();
      outcome.outerLoops = context.m_OuterLoops.size();
      for (const CTndClosedLoop& loop : context.m_Loops) outcome.islands += loop.m_IslandOutlines.size();
      outcome.runState = RunState;
      outcome.elements = context.m_Elements.size() + context.m_ClosedElements.size();
      m_lastLoops.clear();
      for (const CTndClosedLoop& loop : context.m_Loops) m_lastLoops.push_back(loop.Area());
      if (output) CreateOutputEntities(context);
      EXPECT_TRUE(context.m_InputEntities.empty());
      std::deque<AcDbObjectId> left;
      CollectTempBlockEntities(nullptr, false, left);
      outcome.tempBlockEntities = left.size();
    }
    const std::vector<AcDbObjectId> after = ModelSpace();
    outcome.created.assign(after.begin() + static_cast<long>(before.size()), after.end());
    return outcome;
  }

  // Areas of the created polylines, sorted.
  std::vector<double> PolylineAreas(const std::vector<AcDbObjectId>& ids) {
    std::vector<double> areas;
    for (const AcDbObjectId& id : ids) {
      AcDbPolyline* polyline = nullptr;
      if (acdbOpenObject(polyline, id, AcDb::kForRead) != Acad::eOk) continue;
      std::vector<AcGePoint2d> points;
      std::vector<double> bulges;
      for (unsigned i = 0; i < polyline->numVerts(); ++i) {
        AcGePoint2d p;
        double b = 0;
        polyline->getPointAt(i, p);
        polyline->getBulgeAt(i, b);
        points.push_back(p);
        bulges.push_back(b);
      }
      areas.push_back(std::fabs(BulgeLoopArea(points, bulges)));
      polyline->close();
    }
    std::sort(areas.begin(), areas.end());
    return areas;
  }

  // Net filled area of each created hatch (outer loops minus holes), sorted.
  std::vector<double> HatchAreas(const std::vector<AcDbObjectId>& ids) {
    std::vector<double> areas;
    for (const AcDbObjectId& id : ids) {
      AcDbHatch* hatch = nullptr;
      if (acdbOpenObject(hatch, id, AcDb::kForRead) != Acad::eOk) continue;
      double net = 0.0;
      for (int i = 0; i < hatch->numLoops(); ++i) {
        int type = 0;
        std::vector<AcGePoint2d> points;
        std::vector<double> bulges;
        hatch->getLoopAt(i, type, points, bulges);
        const double a = std::fabs(BulgeLoopArea(points, bulges));
        net += (type & AcDbHatch::kExternal) ? a : -a;
      }
      areas.push_back(net);
      hatch->close();
    }
    std::sort(areas.begin(), areas.end());
    return areas;
  }

  std::vector<std::wstring> Boxes() {
    std::vector<std::wstring> texts;
    for (const auto& box : win::TakeMessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  BoundarySettings m_settings;
  AcDbObjectId m_ownerBlock;  // where the output goes; model space when null
  std::vector<double> m_lastLoops;
  std::filesystem::path m_dir;
};
