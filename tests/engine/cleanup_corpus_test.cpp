// The clean-up run as the per-run driver runs it on the line, arc, circle and
// polyline outlines of real drawings, read straight from their DXF records:
// every stage's promise is checked on each drawing.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <boost/geometry/algorithms/intersects.hpp>

#include "cleanup_fixtures.h"
#include "engine/duplicates.h"
#include "engine/endpoint_fixing.h"
#include "engine/grouping.h"
#include "engine/hull.h"
#include "platform/dxf/document.h"

using namespace cleanuptest;

namespace {

// A missing code gives the fallback, while text that is not a number gives 0. The value is copied
// into a string because strtod needs a terminating zero.
double Number(const DxfRawRecord& r, int code, double fallback = 0.0) {
  const std::size_t i = r.find(code);
  if (i == std::string::npos) return fallback;
  std::string text(r.value(i));
  return std::strtod(text.c_str(), nullptr);
}

// A polyline segment from a to b with a bulge: a line, or the arc through its middle.
void AddBulgeSegment(ElementList& list, AcGePoint2d a, AcGePoint2d b, double bulge) {
  if (a.distanceTo(b) == 0.0) return;
  if (bulge == 0.0) {
    AddLine(list, a, b);
    return;
  }
  const AcGeVector2d chord = b - a;
  // The middle of the arc stands off the chord by half the chord times the bulge, to the right of
  // the direction of travel when the bulge is positive. From (0, 0) to (2, 0) with bulge 1 it is
  // (1, -1), the lowest point of a counter-clockwise half circle.
  const AcGePoint2d mid = a + chord * 0.5 + chord.perpVector() * (-0.5 * bulge);
  list.push_back(new CTndElement(std::vector<AcGePoint2d>{a, mid, b}));
}

// Lines, arcs, circles and lightweight polylines of the model space, in the
// XY plane (extrusion -Z mirrors x).
void ReadOutlines(const DxfDocument& doc, ElementList& list) {
  const DxfDocument::Section* entities = doc.section("ENTITIES");
  if (!entities) return;
  for (std::size_t k = entities->begin + 1; k < entities->end; ++k) {
    const DxfRawRecord& r = doc.records[k];
    const std::string type(r.type());
    // A record without code 230 counts as facing +Z, so nothing is mirrored.
    const double flip = Number(r, 230, 1.0) < 0 ? -1.0 : 1.0;
    const double d2r = enginetest::kPi / 180;
    if (type == "LINE") {
      AddLine(list, P(flip * Number(r, 10), Number(r, 20)), P(flip * Number(r, 11), Number(r, 21)));
    } else if (type == "CIRCLE") {
      Add(list, Circle(P(flip * Number(r, 10), Number(r, 20)), Number(r, 40)));
    } else if (type == "ARC") {
      double a0 = Number(r, 50) * d2r, a1 = Number(r, 51) * d2r;
      // Mirroring x turns an angle a into pi - a and reverses the direction, so start and end
      // change places to keep the arc counter-clockwise. An arc from 0 to 90 degrees becomes one
      // from 90 to 180.
      if (flip < 0) std::tie(a0, a1) = std::pair(enginetest::kPi - a1, enginetest::kPi - a0);
      Add(list, Arc(P(flip * Number(r, 10), Number(r, 20)), Number(r, 40), a0, a1));
    } else if (type == "LWPOLYLINE") {
      std::vector<std::pair<AcGePoint2d, double>> v;
      for (std::size_t i = 0; i < r.size(); ++i) {
        // Code 10 opens a new vertex, and the codes 20 and 42 that follow fill it in. A mirrored
        // outline turns the other way, so the bulge changes sign along with x.
        if (r.code(i) == 10) v.push_back({P(flip * std::stod(std::string(r.value(i))), 0), 0});
        if (r.code(i) == 20 && !v.empty()) v.back().first.y = std::stod(std::string(r.value(i)));
        if (r.code(i) == 42 && !v.empty()) v.back().second = flip * std::stod(std::string(r.value(i)));
      }
      const bool closed = (static_cast<int>(Number(r, 70)) & 1) != 0;
      for (std::size_t i = 0; i + 1 < v.size(); ++i) AddBulgeSegment(list, v[i].first, v[i + 1].first, v[i].second);
      // The bulge of the last vertex belongs to the segment that leads back to the first, and it
      // is used only when the closed bit is set.
      if (closed && v.size() > 1) AddBulgeSegment(list, v.back().first, v.front().first, v.back().second);
    }
  }
}

struct Outcome {
  std::size_t in = 0, groups = 0, open = 0, closed = 0, looseBefore = 0, looseAfter = 0;
};

// Counts the ends of open curves that have no end of another element within tol. Closed curves are
// passed over as they have no loose end, and each end is tried against the whole list, so the cost
// grows with the square of its size.
std::size_t LooseEnds(const ElementList& list, double tol) {
  std::size_t loose = 0;
  for (const CTndElement* a : list) {
    if (!a->m_Curve || a->IsClosed()) continue;
    for (const AcGePoint2d& p : Ends(*a)) {
      bool met = false;
      for (const CTndElement* b : list)
        if (b != a && b->m_Curve && DistanceToEnds(*b, p) <= tol) met = true;
      loose += !met;
    }
  }
  return loose;
}

TEST(CleanUpCorpus, EveryStageKeepsItsPromiseOnRealDrawings) {
  const std::filesystem::path corpus(ORVELLE_CORPUS);
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int drawings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".dxf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    DxfReport report;
    const DxfDocument doc = DxfDocument::Parse(text, report);
    ElementList elements;
    ReadOutlines(doc, elements);
    // A drawing without any of these outlines is skipped before it is counted, so it cannot help
    // to reach the number asked for at the end.
    if (elements.empty()) continue;
    ++drawings;

    std::vector<double> lengths;
    for (const CTndElement* e : elements) lengths.push_back(e->m_Length);
    CTndTolerance record;
    // The tolerances come from the lengths of a first set of elements, which is why each drawing
    // is read into elements before its tolerances are known.
    ComputeFuzz(record, lengths, ToleranceModeAutomaticValue, 0.0);
    // Elements measure their own tolerances when made: make them anew.
    ElementList fresh;
    for (CTndElement* e : elements) fresh.push_back(new CTndElement(*e));
    elements.clear();

    Outcome o;
    o.in = fresh.size();
    // This has to be counted before grouping and clean-up, which move, join or drop the elements.
    o.looseBefore = LooseEnds(fresh, m_ElementalFuzz);
    ElementGroupList groups;
    ASSERT_EQ(GroupElements(fresh, groups), StatusOk);
    o.groups = groups.size();
    ElementList gathered, closedAll;
    for (ElementGroup& g : groups) {
      ElementList list;
      // Splicing moves the element itself from one list to the other, so fresh shrinks group by
      // group and no element is in two lists. The stored positions are used up by this, and the
      // group is cleared before the clean-up can remove what they point to.
      for (ElementPosition p : g) list.splice(list.end(), fresh, p);
      g.clear();
      CleanUpStage1(list);
      ElementList closed;
      // Closed elements leave the list between the two stages, so the second stage works on open
      // ones only.
      MoveClosedElements(list, closed);
      ProcessClosedElements(closed);
      CleanUpStage2(list);
      for (const CTndElement* e : list) {
        EXPECT_NE(e->m_Type, PointType);
        EXPECT_GT(e->m_Length, m_ElementalFuzz);
      }
      closedAll.splice_back(closed);
      gathered.splice_back(list);
    }
    // Checked once all groups are through: no hull made on this thread may be left over for the
    // next drawing.
    EXPECT_EQ(ThreadHullCount(), 0u);
    o.open = gathered.size();
    o.closed = closedAll.size();
    o.looseAfter = LooseEnds(gathered, m_ElementalFuzz);
    // A loose end left is farther than m_MainFuzz from every other end.
    for (const CTndElement* a : gathered)
      for (const AcGePoint2d& p : Ends(*a)) {
        // Starts at infinity so that an element with no neighbours passes as far from everything.
        double nearest = INFINITY;
        for (const CTndElement* b : gathered)
          if (b != a) nearest = std::min(nearest, DistanceToEnds(*b, p));
        // An end within m_ElementalFuzz of another counts as joined. Any other must be farther
        // than m_MainFuzz, so no gap of a size between the two tolerances may remain.
        if (nearest > m_ElementalFuzz) {
          EXPECT_GT(nearest, m_MainFuzz) << p.x << "," << p.y;
        }
      }
    // Closing gaps never makes more loose ends than the drawing had.
    EXPECT_LE(o.looseAfter, o.looseBefore + 0u);
    std::printf("%s: %zu outlines, M %g, %zu groups, %zu open + %zu closed after, loose ends %zu -> %zu\n",
                entry.path().filename().string().c_str(), o.in, m_MainFuzz, o.groups, o.open, o.closed, o.looseBefore,
                o.looseAfter);
  }
  // At least four drawings must have been checked, so a folder that exists but is nearly empty
  // does not pass.
  EXPECT_GT(drawings, 3);
}

}  // namespace
