// SPLINE records: a NURBS curve in world coordinates. Fit points and end
// tangents are kept with the record while the spline is unchanged; a spline
// written anew is written by its control points alone. A spline the file
// gives by fit points only is read without control points (a null spline).

#include "platform/db/spline.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"
#include "platform/ge/plane.h"

namespace {

struct SplineData {
  int flags = 0;
  int degree = 3;
  double knotTol = 1e-10, ctrlTol = 1e-10;
  std::vector<double> knots, weights;
  std::vector<AcGePoint3d> ctrl;
};

SplineData ReadData(const DxfFieldReader& f) {
  SplineData d;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 70: d.flags = static_cast<int>(f.integer(i, -32768, 65535)); break;
      case 71: d.degree = static_cast<int>(f.integer(i, 1, 99)); break;
      case 42: d.knotTol = f.real(i); break;
      case 43: d.ctrlTol = f.real(i); break;
      case 40: d.knots.push_back(f.real(i)); break;
      case 41: d.weights.push_back(f.real(i)); break;
      case 10: d.ctrl.emplace_back(f.real(i), 0.0, 0.0); break;
      case 20: if (!d.ctrl.empty()) d.ctrl.back().y = f.real(i); break;
      case 30: if (!d.ctrl.empty()) d.ctrl.back().z = f.real(i); break;
      default: break;
    }
  }
  // Weights are written only when some differ from 1.
  if (d.weights.empty() == false && d.weights.size() != d.ctrl.size())
    f.fail(0, "the spline has " + std::to_string(d.weights.size()) + " weights for " +
                  std::to_string(d.ctrl.size()) + " control points");
  return d;
}

AcDbEntity* ReadSpline(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbSpline"});
  const SplineData d = ReadData(f);
  auto spline = std::make_unique<AcDbSpline>();
  if (d.ctrl.empty()) return spline.release();
  const bool rational = !d.weights.empty();
  DxfRequire(f,
             spline->setNurbsData(d.degree, rational, d.flags & 1, d.flags & 2, d.ctrl, d.knots, d.weights,
                                  d.ctrlTol, d.knotTol),
             "the spline's degree, knots and control points do not fit together");
  return spline.release();
}

void WriteSpline(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord* old, DxfFieldWriter& out,
                 std::vector<DxfRawRecord>&) {
  const auto& s = static_cast<const AcDbSpline&>(e);
  SplineData d;
  bool rational = false, closed = false, periodic = false;
  if (!s.isNull())
    s.getNurbsData(d.degree, rational, closed, periodic, d.ctrl, d.knots, d.weights, d.ctrlTol, d.knotTol);
  // A spline whose curve is the one read keeps its old subclass whole (fit
  // points, tangents, plane), which the database does not model. A record
  // without the marker has no such subclass (its pairs are the head's).
  bool marked = false;
  if (old)
    for (auto p : old->main) marked = marked || (p.code == 100 && p.value == "AcDbSpline");
  if (marked) {
    try {
      const DxfFieldReader f(old->main, {"AcDbSpline"});
      const SplineData was = ReadData(f);
      if (was.degree == d.degree && was.knots == d.knots && was.ctrl == d.ctrl && was.weights == d.weights &&
          (was.flags & 3) == ((closed ? 1 : 0) | (periodic ? 2 : 0))) {
        out.text(100, "AcDbSpline");
        for (std::size_t i = 0; i < f.size(); ++i) out.text(f.code(i), f.value(i));
        return;
      }
    } catch (const DxfError&) {
    }
  }
  out.text(100, "AcDbSpline");
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  const bool planar = !s.isNull() && s.getPlane(plane, planarity) == Acad::eOk && planarity == AcDb::kPlanar;
  if (planar) out.vector(210, plane.normal());
  out.integer(70, (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0) | (planar ? 8 : 0));
  out.integer(71, d.degree);
  out.integer(72, static_cast<int64_t>(d.knots.size()));
  out.integer(73, static_cast<int64_t>(d.ctrl.size()));
  out.integer(74, 0);
  out.real(42, d.knotTol);
  out.real(43, d.ctrlTol);
  for (double k : d.knots) out.real(40, k);
  if (rational)
    for (double w : d.weights) out.real(41, w);
  for (const AcGePoint3d& p : d.ctrl) out.point(10, p);
}

const AcRxClass* SplineClass() { return AcDbSpline::desc(); }

}  // namespace

const DxfEntityCodec kSplineCodec{"SPLINE", SplineClass, ReadSpline, WriteSpline, {{"AcDbSpline", {}, true}}};
