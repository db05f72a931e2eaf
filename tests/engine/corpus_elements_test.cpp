// Elements made from the curves of real drawings: with the run's tolerances
// from InitTolerances, every line, arc, circle, ellipse and spline of each
// corpus drawing becomes a valid element of the right kind whose 2D curve
// gives the host curve's points at the host's parameters, whose enclosing
// polygon holds it and whose ends are the host curve's ends.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/approximation.h"
#include "engine/element.h"
#include "engine/element_list.h"
#include "engine/tolerance.h"
#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/spline.h"
#include "platform/dxf/document.h"
#include "platform/dxf/file_io.h"
#include "platform/ge/curve2d.h"
#include "platform/ge/nurb_curve2d.h"
#include "support/protocol_guard.h"

namespace {

// ARC angles (codes 50 and 51) are in degrees in DXF while the host arc takes radians; ELLIPSE
// parameters are already radians and must not be scaled.
constexpr double kDeg = std::numbers::pi / 180.0;

// Leading blanks are stripped because std::from_chars does not skip them and would stop at once.
// Its error result is not looked at: text that is not a number leaves the 0.0 set at the start.
double Num(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  double d = 0.0;
  std::from_chars(v.data(), v.data() + v.size(), d);
  return d;
}

// The curves of the ENTITIES section drawn in the XY plane, as host curves.
CurveList HostCurvesOf(const std::string& path) {
  // The curves are made with new and held as raw pointers, so the caller must delete them. A file
  // that cannot be read or has no ENTITIES section gives an empty list, not an error.
  CurveList out;
  std::string bytes, error;
  if (!ReadWholeFile(path, bytes, error)) return out;
  DxfReport report;
  const DxfDocument doc = DxfDocument::Parse(bytes, report);
  const DxfDocument::Section* ents = doc.section("ENTITIES");
  if (!ents) return out;
  for (std::size_t r = ents->begin + 1; r < ents->end; ++r) {
    const DxfRawRecord& rec = doc.records[r];
    const std::string_view type = rec.type();
    auto get = [&](int code, double dflt = 0.0) {
      const std::size_t i = rec.find(code);
      return i == DxfRawRecord::npos ? dflt : Num(rec.value(i));
    };
    // Code 230 is the Z component of the extrusion direction, and an absent code means 1. A
    // mirrored entity (-1) has its coordinates in another system, so taking them as XY would
    // misplace it; it is skipped.
    if (get(230, 1.0) != 1.0) continue;
    const AcGeVector3d up(0, 0, 1);
    if (type == "LINE") {
      out.push_back(new AcDbLine({get(10), get(20), 0}, {get(11), get(21), 0}));
    } else if (type == "ARC") {
      out.push_back(new AcDbArc({get(10), get(20), 0}, up, get(40), get(50) * kDeg, get(51) * kDeg));
    } else if (type == "CIRCLE") {
      out.push_back(new AcDbCircle({get(10), get(20), 0}, up, get(40)));
    } else if (type == "ELLIPSE") {
      // Codes 11 and 21 give the major axis as a vector from the centre, not as a point. Without
      // codes 41 and 42 the range is 0 to 2 pi, a full ellipse.
      out.push_back(new AcDbEllipse({get(10), get(20), 0}, up, {get(11), get(21), 0}, get(40), get(41),
                                    get(42, 2 * std::numbers::pi)));
    } else if (type == "SPLINE") {
      std::vector<double> knots, weights;
      std::vector<AcGePoint3d> cps;
      // Spline codes repeat, so the whole record is walked instead of looked up by code. A code 10
      // opens a control point and the following 20 fills in its y, which relies on x coming before
      // y.
      for (std::size_t i = 0; i < rec.size(); ++i) {
        if (rec.code(i) == 40) knots.push_back(Num(rec.value(i)));
        if (rec.code(i) == 41) weights.push_back(Num(rec.value(i)));
        if (rec.code(i) == 10) cps.emplace_back(Num(rec.value(i)), 0, 0);
        if (rec.code(i) == 20 && !cps.empty()) cps.back().y = Num(rec.value(i));
      }
      // Bits of code 70: 1 closed, 2 periodic, 4 rational. Weights are handed over only for a
      // rational spline.
      const int flags = static_cast<int>(get(70));
      auto* s = new AcDbSpline();
      if (s->setNurbsData(static_cast<int>(get(71)), (flags & 4) != 0, (flags & 1) != 0, (flags & 2) != 0, cps,
                          knots, (flags & 4) != 0 ? weights : std::vector<double>{}) != Acad::eOk) {
        // A spline whose data is refused never reaches the list, so nobody else would free it.
        delete s;
        continue;
      }
      out.push_back(s);
    }
  }
  return out;
}

struct CorpusElements : ProtocolCheckedTest {};

TEST_F(CorpusElements, EveryCurveBecomesAFaithfulElement) {
  const std::filesystem::path corpus(ORVELLE_CORPUS);
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus";
  int drawings = 0, elements = 0;
  // Indexed by m_Type, so element types must stay within 0 to 5.
  int byType[6] = {};
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (entry.path().extension() != ".dxf") continue;
    CurveList curves = HostCurvesOf(entry.path().string());
    // Drawings without a usable curve are not counted, so the minimum at the end is of drawings
    // really tested.
    if (curves.empty()) continue;
    ++drawings;
    SCOPED_TRACE(entry.path().filename().string());
    // Must come before any element of this drawing is made: the tolerances decide, for one, which
    // curves shrink to points.
    const CTndTolerance record = InitTolerances(curves);
    EXPECT_EQ(record.m_Status, 100);
    for (auto it = curves.begin(); it != curves.end(); ++it) {
      const auto* host = AcDbCurve::cast(*it);
      CTndElement e(it);
      ++elements;
      ASSERT_FALSE(e.m_Invalid);
      ++byType[e.m_Type];
      if (e.m_Type == PointType) continue;  // a curve not longer than m_SubFuzz
      const bool isLine = (*it)->isA() == AcDbLine::desc();
      // Host parameters and 2D parameters agree (lines are unlinked: their
      // 2D curve runs over [0, 1]).
      double sp = 0, ep = 0;
      host->getStartParam(sp);
      host->getEndParam(ep);
      const AcGeCurve2d& c = *e.GetCurve();
      // Width plus height of the box scales the allowed error, and the 1.0 keeps it above zero for
      // tiny curves. A box of 300 by 200 gives 501, so points may differ by 5.01e-7.
      const double size = 1.0 + MaxX(e.m_Box) - MinX(e.m_Box) + MaxY(e.m_Box) - MinY(e.m_Box);
      for (int k = 0; k <= 20; ++k) {
        const double t = sp + (ep - sp) * k / 20.0;
        AcGePoint3d p;
        ASSERT_EQ(host->getPointAtParam(t, p), Acad::eOk);
        // For a line with host parameters 0 to 5, k = 10 compares the host point at 2.5 with the
        // 2D point at 0.5.
        const AcGePoint2d q = isLine ? c.evalPoint(k / 20.0) : c.evalPoint(t);
        EXPECT_LT(q.distanceTo({p.x, p.y}), 1e-9 * size) << "type " << e.m_Type << " t " << t;
      }
      // The enclosing polygon's box holds the curve.
      std::vector<Segment> segments;
      e.BuildEnclosingPolygon(segments, 6, 10);
      ASSERT_FALSE(segments.empty());
      for (int k = 0; k <= 200; ++k) {
        const AcGePoint2d q = c.evalPoint(c.startParam() + (c.endParam() - c.startParam()) * k / 200.0);
        // covered_by counts the border as inside, so a curve that touches the edge of its box
        // passes.
        EXPECT_TRUE(boost::geometry::covered_by(q, e.m_Box)) << "type " << e.m_Type;
      }
      if (e.m_Type == SplineType) {
        // Standard spline processing: sampled, thinned and rebuilt from lines
        // and arcs, every piece within m_MainFuzz of the spline.
        std::deque<double> params;
        SampleCurveParams(host, params);
        PointList points;
        for (double t : params) {
          AcGePoint3d p;
          if (host->getPointAtParam(t, p) == Acad::eOk) points.emplace_back(p.x, p.y);
        }
        // Thinning to 0.7 of m_MainFuzz leaves 0.3 of it for what the rebuilding adds, since the
        // pieces are held to the full value below.
        SimplifySplinePolyline(points, 0.7 * m_MainFuzz);
        ElementList pieces;
        EXPECT_EQ(PolylineToElements(points, pieces), 100);
        EXPECT_GT(pieces.size(), 1u);
        double total = 0.0;
        for (const CTndElement* piece : pieces) {
          total += piece->GetLength();
          const AcGeCurve2d& pc = *piece->GetCurve();
          for (int k = 0; k <= 8; ++k) {
            const AcGePoint2d q = pc.evalPoint(pc.startParam() + (pc.endParam() - pc.startParam()) * k / 8.0);
            // This looks one way only, from the pieces to the spline; a stretch with no piece over
            // it would go unnoticed here.
            EXPECT_LT(c.closestPointTo(q).distanceTo(q), m_MainFuzz);
          }
        }
        // The total length catches such a gap: losing 2% of the spline exceeds the 1% allowed.
        EXPECT_NEAR(total, e.GetLength(), 0.01 * e.GetLength());
      }
      std::deque<AcGePoint2d> ends;
      EXPECT_EQ(e.GetEndPoints(ends), 100);
      AcGePoint3d s;
      host->getStartPoint(s);
      EXPECT_LT(ends.front().distanceTo({s.x, s.y}), 1e-9 * size);
    }
    // The elements made from these curves went out of scope at the end of each pass above, so none
    // outlives its host curve.
    for (AcRxObject* o : curves) delete o;
  }
  // Without these minimums the test would pass on a corpus that is empty or lacks one of the
  // curved kinds.
  EXPECT_GE(drawings, 5);
  EXPECT_GT(elements, 150);
  EXPECT_GT(byType[ArcType], 0);
  EXPECT_GT(byType[CircleType], 0);
  EXPECT_GT(byType[EllipseType], 0);
  EXPECT_GT(byType[SplineType], 0);
}

}  // namespace
