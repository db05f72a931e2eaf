#include "host/pick_loop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "command_fixture.h"
#include "engine/compute.h"
#include "engine/status.h"
#include "host/processing_context.h"
#include "host/workers.h"
#include "platform/db/database.h"
#include "platform/db/dictionary.h"
#include "platform/db/hatch.h"
#include "platform/db/polyline.h"
#include "platform/ed/current_view.h"
#include "platform/ed/document.h"
#include "platform/ed/input_point.h"
#include "platform/ed/system_variables.h"
#include "platform/ed/transient_manager.h"
#include "platform/ed/view.h"
#include "platform/win/timer.h"

namespace {

// Runs with the preview (true) and without it, as the V14 and V15 builds do.
class PickLoopTest : public CommandTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RunMode.m_InterfaceMode = InterfaceCommandLine;
    RunMode.m_Variant = VariantPickPoints;
  }
  void TearDown() override {
    m_context.reset();
    ed::ClearTransients();
    CommandTest::TearDown();
  }
  bool Preview() const { return GetParam(); }

  // Collects everything in model space and computes its loops.
  void Compute() {
    ASSERT_EQ(ed::SelectAtCommandPrompt(L"ALL"), L"");
    m_context = std::make_unique<CDivData>();
    CollectThreadProc(m_context.get());
    ComputeBoundaries(*m_context);
    m_before = ModelSpaceIds().size();
  }
  // Picks with the script lines; what the command line showed.
  std::wstring Pick(std::vector<std::wstring> lines) {
    script(std::move(lines));
    shown();
    EXPECT_EQ(PickInternalPoints(*m_context, Preview()), StatusOk);
    EXPECT_TRUE(ed::ScriptFailure().empty()) << Utf8FromWide(ed::ScriptFailure());
    return shown();
  }
  // Entities the picks added, by class.
  struct Added {
    std::vector<double> polylineAreas;
    int hatches = 0;
    int hatchLoops = 0;
  };
  Added AddedEntities() {
    Added added;
    const std::vector<AcDbObjectId> ids = ModelSpaceIds();
    for (std::size_t i = m_before; i < ids.size(); ++i) {
      AcDbEntity* entity = nullptr;
      EXPECT_EQ(acdbOpenObject(entity, ids[i], AcDb::kForRead), Acad::eOk);
      if (auto* p = AcDbPolyline::cast(entity)) {
        double area = 0;
        p->getArea(area);
        added.polylineAreas.push_back(area);
      } else if (auto* h = AcDbHatch::cast(entity)) {
        ++added.hatches;
        added.hatchLoops += h->numLoops();
      }
      entity->close();
    }
    return added;
  }
  unsigned Groups() {
    AcDbDictionary* groups = nullptr;
    EXPECT_EQ(m_db.getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    const unsigned n = groups->numEntries();
    groups->close();
    return n;
  }
  // The area the report printed after "- Area:".
  static double ReportedArea(const std::wstring& text) {
    const std::wstring key = L"- Area: ";
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::wstring::npos) << Utf8FromWide(text);
    return at == std::wstring::npos ? NAN : std::stod(text.substr(at + key.size()));
  }

  std::unique_ptr<CDivData> m_context;
  std::size_t m_before = 0;
};

TEST_P(PickLoopTest, APickInsideAnIslandCreatesTheIslandsOwnArea) {
  AddSquare(0, 0, 10);
  AddSquare(4, 4, 2);
  Compute();
  ASSERT_EQ(m_context->m_Loops.size(), 2u);
  const std::wstring text = Pick({L"5,5", L""});
  EXPECT_NE(text.find(L"The polyline has been successfully created"), std::wstring::npos) << Utf8FromWide(text);
  EXPECT_NEAR(ReportedArea(text), 4.0, 1e-6);
  EXPECT_NE(text.find(L"- Number of internal islands: 0"), std::wstring::npos);
  const Added added = AddedEntities();
  ASSERT_EQ(added.polylineAreas.size(), 1u);
  EXPECT_NEAR(added.polylineAreas[0], 4.0, 1e-6);
}

TEST_P(PickLoopTest, APickWhereTheCursorAlreadyStoodWhenThePromptBeganFindsItsArea) {
  AddSquare(0, 0, 10);
  Compute();
  Pick({L"!hover 5,5", L""});
  const std::wstring text = Pick({L"5,5", L""});
  EXPECT_NE(text.find(L"The polyline has been successfully created"), std::wstring::npos) << Utf8FromWide(text);
  EXPECT_EQ(AddedEntities().polylineAreas.size(), 1u);
}

TEST_P(PickLoopTest, TwoIslandsAreSubtractedFromTheReportedAreaWithOrWithoutGrouping) {
  for (int combine : {1, 0}) {
    SCOPED_TRACE(combine);
    EraseModelSpace();
    AddSquare(0, 0, 10);
    AddSquare(1, 1, 2);
    AddSquare(6, 6, 3);
    GlobalSettings->m_combine_polyline = combine;
    const unsigned groupsBefore = Groups();
    Compute();
    const std::wstring text = Pick({L"5,5", L""});
    EXPECT_NEAR(ReportedArea(text), 100.0 - 4.0 - 9.0, 1e-6);
    EXPECT_NE(text.find(L"- Number of internal islands: 2"), std::wstring::npos) << Utf8FromWide(text);
    EXPECT_EQ(AddedEntities().polylineAreas.size(), 3u);
    EXPECT_EQ(Groups(), groupsBefore + combine);
    m_context.reset();
  }
}

TEST_P(PickLoopTest, PicksOnABoundaryOrOutsideFindNothingAndTheSameAreaIsMadeOnce) {
  AddSquare(0, 0, 10);
  Compute();
  const std::wstring text = Pick({L"0,5", L"20,20", L"3,3", L"4,4", L""});
  // The boundary and the outside, then one creation, then the repeat.
  std::size_t none = 0;
  for (std::size_t at = text.find(L"A closed boundary cannot be determined"); at != std::wstring::npos;
       at = text.find(L"A closed boundary cannot be determined", at + 1))
    ++none;
  EXPECT_EQ(none, 2u) << Utf8FromWide(text);
  EXPECT_NE(text.find(L"The given polyline was alredy created"), std::wstring::npos);
  EXPECT_EQ(AddedEntities().polylineAreas.size(), 1u);
  EXPECT_TRUE(m_context->m_Loops.front().m_Output);
}

TEST_P(PickLoopTest, HatchOutputReportsItsIslandsAndIsMadeOnce) {
  GlobalSettings->m_output_kind = OutputKindSolidHatch;
  AddSquare(0, 0, 10);
  AddSquare(4, 4, 2);
  Compute();
  const std::wstring text = Pick({L"1,1", L"2,2", L""});
  EXPECT_NE(text.find(L"The solid filled shape has been successfully created\n- Number of internal islands: 1"),
            std::wstring::npos)
      << Utf8FromWide(text);
  EXPECT_NE(text.find(L"The given solid filled shape was alredy created"), std::wstring::npos);
  const Added added = AddedEntities();
  EXPECT_EQ(added.hatches, 1);
  EXPECT_EQ(added.hatchLoops, 2);
  EXPECT_TRUE(added.polylineAreas.empty());
}

TEST_P(PickLoopTest, EscapeRestoresTheSnapsAndTakesEveryTransientAway) {
  AddSquare(0, 0, 10);
  AddSquare(20, 0, 10);
  Compute();
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = 1;
  acedSetVar(L"SNAPMODE", &rb);
  rb.resval.rint = 37;
  acedSetVar(L"OSMODE", &rb);
  const std::size_t timers = win::TimerCount();
  bool sawPreview = false;
  OnScriptLine(L"check", [&](std::wstring_view) -> std::wstring {
    // Inside the loop: no snaps; with the preview, the hovered area and the
    // outer areas are shown.
    EXPECT_EQ(ed::IntegerVariable(L"SNAPMODE"), 0);
    EXPECT_EQ(ed::IntegerVariable(L"OSMODE"), 0);
    sawPreview = ed::TransientCount() > 0;
    return L"";
  });
  Pick({L"!hover 5,5", L"!check", L"^C"});
  EXPECT_EQ(sawPreview, Preview());
  EXPECT_EQ(ed::IntegerVariable(L"SNAPMODE"), 1);
  EXPECT_EQ(ed::IntegerVariable(L"OSMODE"), 37);
  EXPECT_EQ(ed::TransientCount(), 0u);
  EXPECT_EQ(ed::PointMonitorCount(), 0u);
  EXPECT_EQ(win::TimerCount(), timers);
  EXPECT_TRUE(m_context->m_PreviewOutlines.empty());
  EXPECT_TRUE(m_context->m_OuterLoopHatches.empty());
  EXPECT_EQ(m_context->m_RunStatus, 2);
  EXPECT_EQ(AddedEntities().polylineAreas.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Variants, PickLoopTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithPreview" : "WithoutPreview";
                         });

using PickPreviewTest = PickLoopTest;

TEST_P(PickPreviewTest, TheHoveredAreaIsShownAsAHatchAWideOutlineAndAThinCopy) {
  AddSquare(0, 0, 10);
  AddSquare(4, 4, 2);
  Compute();
  // Read while they are shown: the pick loop deletes them at its end.
  std::vector<std::pair<int, int>> colorsAndModes;
  OnScriptLine(L"look", [&](std::wstring_view) -> std::wstring {
    for (const ed::TransientEntry& e : ed::TransientsInViewport(2))
      colorsAndModes.emplace_back(e.drawable->colorIndex(), e.mode);
    return L"";
  });
  const unsigned views = ed::ViewChangeCount();
  const ed::View viewBefore = ed::CurrentView();
  Pick({L"!hover 5,5", L"!look", L"^C"});
  // The island: its hatch, its outline and the thin copy; the outer area's
  // faint hatch comes first as the main-mode transient.
  const std::vector<std::pair<int, int>> expected = {
      {4, kAcGiMain}, {2, kAcGiMain}, {10, kAcGiDirectTopmost}, {11, kAcGiDirectTopmost}};
  EXPECT_EQ(colorsAndModes, expected);
  // Showing the preview refreshes the view without moving it.
  EXPECT_GT(ed::ViewChangeCount(), views);
  const ed::View viewAfter = ed::CurrentView();
  EXPECT_NEAR(viewAfter.center.x, viewBefore.center.x, 1e-9);
  EXPECT_NEAR(viewAfter.center.y, viewBefore.center.y, 1e-9);
  EXPECT_NEAR(viewAfter.height, viewBefore.height, 1e-9);
}

TEST_P(PickPreviewTest, ZoomingKeepsTheOutlineAboutTwoPixelsWide) {
  AddSquare(0, 0, 10);
  Compute();
  std::vector<double> wide, thin;
  OnScriptLine(L"zoom", [&](std::wstring_view) -> std::wstring {
    ed::View view = ed::CurrentView();
    view.height *= 4.0;
    ed::SetCurrentView(view);
    return L"";
  });
  OnScriptLine(L"widths", [&](std::wstring_view) -> std::wstring {
    for (AcDbEntity* e : m_context->m_PreviewOutlines) {
      if (auto* p = AcDbPolyline::cast(e)) {
        double w = 0;
        p->getConstantWidth(w);
        (e->colorIndex() == 10 ? wide : thin).push_back(w);
      }
    }
    return L"";
  });
  Pick({L"!hover 5,5", L"!zoom", L"!tick 1", L"!widths", L"^C"});
  const double pixel = ed::CurrentView().height / ed::CurrentScreenSize().height;
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_NEAR(wide[0], 2.4 * pixel, 1e-9);
  EXPECT_EQ(thin, std::vector<double>{0.0});
}

INSTANTIATE_TEST_SUITE_P(Preview, PickPreviewTest, ::testing::Values(true));

}  // namespace
