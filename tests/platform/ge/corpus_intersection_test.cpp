// The kernel on the curves of real drawings: every pair of lines, arcs,
// circles, ellipses and polyline segments of each drawing intersected and
// checked against the dense-polyline referee, and every pair of ends that
// meet (as drawn, often only to about 1e-12) found as a touch.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/dxf/document.h"
#include "platform/dxf/file_io.h"
#include "platform/ge/circ_arc2d.h"
#include "platform/ge/curve_curve_int2d.h"
#include "platform/ge/ellip_arc2d.h"
#include "platform/ge/line_seg2d.h"
#include "tests/platform/ge/polyline_referee.h"

namespace {
// ARC records give their angles in degrees; the ellipse parameters are already radians and are not
// scaled.
constexpr double kDeg = std::numbers::pi / 180.0;

// Values may be padded with blanks, which std::from_chars does not skip. Text that is no number
// leaves the result at 0.
double num(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  double d = 0.0;
  std::from_chars(v.data(), v.data() + v.size(), d);
  return d;
}

// The 2D curves of the ENTITIES section drawn in the XY plane (normal +Z).
std::vector<std::unique_ptr<AcGeCurve2d>> curvesOf(const std::string& path) {
  std::vector<std::unique_ptr<AcGeCurve2d>> out;
  std::string bytes, error;
  // An unreadable file or a missing section yields an empty list, which the size check in the test
  // turns into a failure.
  if (!ReadWholeFile(path, bytes, error)) return out;
  DxfReport report;
  const DxfDocument doc = DxfDocument::Parse(bytes, report);
  const DxfDocument::Section* ents = doc.section("ENTITIES");
  if (!ents) return out;
  for (std::size_t r = ents->begin + 1; r < ents->end; ++r) {
    const DxfRawRecord& rec = doc.records[r];
    const std::string_view type = rec.type();
    // Finds the first value of a code only, which is why the polyline branch walks the record
    // itself for its repeated codes.
    auto get = [&](int code, double dflt = 0.0) {
      const std::size_t i = rec.find(code);
      return i == DxfRawRecord::npos ? dflt : num(rec.value(i));
    };
    if (get(230, 1.0) != 1.0) continue;  // other planes are the preparation's business
    if (type == "LINE") {
      out.push_back(std::make_unique<AcGeLineSeg2d>(AcGePoint2d(get(10), get(20)), AcGePoint2d(get(11), get(21))));
    } else if (type == "ARC") {
      // The end angle may be smaller than the start: from 350 to 10 degrees the arc class moves
      // the end to 370.
      out.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(get(10), get(20)), get(40), get(50) * kDeg, get(51) * kDeg));
    } else if (type == "CIRCLE") {
      out.push_back(std::make_unique<AcGeCircArc2d>(AcGePoint2d(get(10), get(20)), get(40)));
    } else if (type == "ELLIPSE") {
      // Codes 11 and 21 hold the major axis as a vector from the centre, so its length is the
      // major radius, and code 40 is the ratio of minor to major.
      const AcGeVector2d major(get(11), get(21));
      out.push_back(std::make_unique<AcGeEllipArc2d>(AcGePoint2d(get(10), get(20)), major, major.perpVector(),
                                                     major.length(), major.length() * get(40), get(41), get(42, 2 * std::numbers::pi)));
    } else if (type == "LWPOLYLINE") {
      std::vector<AcGePoint2d> pts;
      std::vector<double> bulges;
      // Each code 10 opens a new vertex with bulge 0; the 20 and 42 that follow fill in the latest
      // one. A vertex without a 42 thus starts a straight segment.
      for (std::size_t i = 0; i < rec.size(); ++i) {
        if (rec.code(i) == 10) {
          pts.emplace_back(num(rec.value(i)), 0.0);
          bulges.push_back(0.0);
        } else if (rec.code(i) == 20 && !pts.empty()) {
          pts.back().y = num(rec.value(i));
        } else if (rec.code(i) == 42 && !bulges.empty()) {
          bulges.back() = num(rec.value(i));
        }
      }
      const bool closed = (static_cast<int>(get(70)) & 1) != 0;
      const std::size_t n = pts.size();
      // With 4 vertices a closed polyline gives 4 segments, the last from pts[3] back to pts[0],
      // and an open one 3. Adding on the left avoids n - 1, which would wrap round for an empty
      // list.
      for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const AcGePoint2d a = pts[i], b = pts[(i + 1) % n];
        // Repeated vertices would give a segment of no length.
        if (a == b) continue;
        if (bulges[i] == 0.0) {
          out.push_back(std::make_unique<AcGeLineSeg2d>(a, b));
        } else {
          // The arc through the ends and its middle point (bulge = tan(sweep / 4)).
          const AcGeVector2d chord = b - a;
          // From (0, 0) to (2, 0) with bulge 1 the perpendicular is (0, 2), so the middle point is
          // (1, -1): a half circle run counterclockwise. A negative bulge puts the point on the
          // other side.
          const AcGePoint2d mid = a + chord * 0.5 + chord.perpVector() * (-0.5 * bulges[i]);
          out.push_back(std::make_unique<AcGeCircArc2d>(a, mid, b));
        }
      }
    }
  }
  return out;
}

class CorpusIntersections : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusIntersections, EveryPairAgreesWithTheRefereeAndJointsAreFound) {
  const std::string path = std::string(ORVELLE_CORPUS) + "/" + GetParam();
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus drawing " << path;
  const auto curves = curvesOf(path);
  // Without this a drawing that failed to load would have no pairs to check.
  ASSERT_GT(curves.size(), 5u);
  int crossings = 0, joints = 0;
  for (std::size_t i = 0; i < curves.size(); ++i)
    for (std::size_t j = i + 1; j < curves.size(); ++j) {
      const AcGeCurve2d& a = *curves[i];
      const AcGeCurve2d& b = *curves[j];
      // The margin is far wider than the 1e-11 allowed between joined ends, so no joint is lost by
      // this shortcut.
      if (!a.box().overlaps(b.box(), 1e-6)) continue;
      const std::string what = std::string(GetParam()) + " curves " + std::to_string(i) + " x " + std::to_string(j);
      ge_test::checkPair(a, b, what.c_str(), crossings);
      // Ends drawn onto ends: one touch there.
      const AcGeCurveCurveInt2d cci(a, b);
      for (const AcGePoint2d& ea : {a.startPoint(), a.endPoint()})
        for (const AcGePoint2d& eb : {b.startPoint(), b.endPoint()}) {
          // Ends count as joined within 1e-11, while the intersection is looked for within 1e-10,
          // as it may lie at either end or between them. Both none and two are errors: a missed
          // joint, or one reported twice.
          if (ea.distanceTo(eb) > 1e-11) continue;
          // Counts pairs of ends, not places: a full circle starts and ends at one point, so a
          // line ending there adds 2.
          ++joints;
          int found = 0;
          for (int k = 0; k < cci.numIntPoints(); ++k) found += cci.intPoint(k).distanceTo(ea) <= 1e-10;
          EXPECT_EQ(found, 1) << what << " at (" << ea.x << ", " << ea.y << ")";
        }
      // Stops at the first bad pair, so that one fault does not fill the log with thousands of
      // others.
      if (HasFailure()) return;
    }
  RecordProperty("crossings", crossings);
  RecordProperty("joints", joints);
  EXPECT_GT(joints + crossings, 0);
}

INSTANTIATE_TEST_SUITE_P(Drawings, CorpusIntersections,
                         ::testing::Values("1_polylines.dxf", "2_polylines.dxf", "6_closed_loop_with_arcs.dxf",
                                           "forms.dxf", "hatches_1.dxf", "hatches_2.dxf"),
                         [](const auto& info) {
                           std::string n = info.param;
                           // Test names may hold only letters, digits and underscores, so
                           // "forms.dxf" becomes "forms_dxf".
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
}  // namespace
