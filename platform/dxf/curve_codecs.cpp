// LINE, POINT, CIRCLE, ARC and ELLIPSE records. Circles and arcs keep their
// centre in the object coordinate system of their normal (the arbitrary-axis
// rule); lines, points and ellipses are in world coordinates.

#include "platform/db/arc.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/line.h"
#include "platform/db/point.h"
#include "platform/dxf/codec_support.h"
#include "platform/dxf/codecs.h"

namespace {

// The pairs a simple curve record holds, collected in one pass.
struct Fields {
  AcGePoint3d p10, p11;
  // A record without 210, 220 and 230 keeps +Z, and one that gives just some of them changes only
  // those components.
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  // What these hold depends on the record: r40 is a radius for circles and arcs but the axis ratio
  // for ellipses, whose parameters in radians are r41 and r42. a50 and a51 are an arc's angles in
  // degrees.
  double r40 = 0, r41 = 0, r42 = 0, a50 = 0, a51 = 0;
  // These tell a missing pair from one that holds 0, so that ReadEllipse can put its defaults only
  // where the file gave nothing.
  bool has40 = false, has41 = false, has42 = false;
};

// Codes may come in any order. When one is repeated the last value stands, and codes not listed
// here are passed over.
Fields Collect(const DxfFieldReader& f) {
  Fields v;
  for (std::size_t i = 0; i < f.size(); ++i) {
    switch (f.code(i)) {
      case 10: v.p10.x = f.real(i); break;
      case 20: v.p10.y = f.real(i); break;
      case 30: v.p10.z = f.real(i); break;
      case 11: v.p11.x = f.real(i); break;
      case 21: v.p11.y = f.real(i); break;
      case 31: v.p11.z = f.real(i); break;
      case 210: v.normal.x = f.real(i); break;
      case 220: v.normal.y = f.real(i); break;
      case 230: v.normal.z = f.real(i); break;
      case 40: v.r40 = f.real(i); v.has40 = true; break;
      case 41: v.r41 = f.real(i); v.has41 = true; break;
      case 42: v.r42 = f.real(i); v.has42 = true; break;
      case 50: v.a50 = f.real(i); break;
      case 51: v.a51 = f.real(i); break;
      default: break;
    }
  }
  // The readers rely on a unit normal from here on; the projection and the axis swap in
  // ReadEllipse would scale wrongly with any other length.
  v.normal = DxfNormal(v.normal);
  return v;
}

// ---- LINE

AcDbEntity* ReadLine(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbLine"});
  Fields v = Collect(f);
  // The unique_ptr owns the line until the normal has been accepted, so leaving early frees it;
  // release() then hands ownership to the caller. The points need no transformation, whatever the
  // normal is.
  auto line = std::make_unique<AcDbLine>(v.p10, v.p11);
  DxfRequire(f, line->setNormal(v.normal), "the extrusion direction is not valid");
  return line.release();
}

void WriteLine(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord*, DxfFieldWriter& out,
               std::vector<DxfRawRecord>&) {
  // The cast is unchecked: the caller must pass an entity of the class that the codec's class
  // function names. The same holds for the other writers here.
  const auto& line = static_cast<const AcDbLine&>(e);
  DxfMarker(ctx, out, "AcDbLine");
  out.point(10, line.startPoint());
  out.point(11, line.endPoint());
  out.normal(line.normal());
}

// ---- POINT

AcDbEntity* ReadPoint(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbPoint"});
  Fields v = Collect(f);
  auto point = std::make_unique<AcDbPoint>(v.p10);
  DxfRequire(f, point->setNormal(v.normal), "the extrusion direction is not valid");
  return point.release();
}

void WritePoint(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord*, DxfFieldWriter& out,
                std::vector<DxfRawRecord>&) {
  const auto& point = static_cast<const AcDbPoint&>(e);
  DxfMarker(ctx, out, "AcDbPoint");
  out.point(10, point.position());
  out.normal(point.normal());
}

// ---- CIRCLE and ARC

AcGePoint3d OcsToWorld(const AcGeVector3d& normal, const AcGePoint3d& p) {
  // Under the arbitrary-axis rule a normal of (0, 0, -1) has its x axis at (-1, 0, 0) and its y
  // axis at (0, 1, 0), so a centre stored as (5, 2, 0) lies at (-5, 2, 0) in the world. WorldToOcs
  // must stay the exact inverse, or centres would move on each read and write.
  return AcGeMatrix3d::planeToWorld(normal) * p;
}
AcGePoint3d WorldToOcs(const AcGeVector3d& normal, const AcGePoint3d& p) {
  return AcGeMatrix3d::worldToPlane(normal) * p;
}

AcDbEntity* ReadCircle(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbCircle"});
  Fields v = Collect(f);
  // Written as a negated comparison so that NaN is refused too. A missing radius is caught as
  // well, since r40 then is still 0.
  if (!(v.r40 > 0)) f.fail(0, "the radius is not positive");
  return new AcDbCircle(OcsToWorld(v.normal, v.p10), v.normal, v.r40);
}

// Shared by circles and arcs, whose records begin with the same data. The centre goes back into
// object coordinates with the same normal that is written after it, which a reader needs to undo
// the step.
void WriteCircleSection(DxfWriteContext& ctx, const CircularCurve& c, DxfFieldWriter& out) {
  DxfMarker(ctx, out, "AcDbCircle");
  out.point(10, WorldToOcs(c.normal(), c.center()));
  out.real(40, c.radius());
  out.normal(c.normal());
}

void WriteCircle(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord*, DxfFieldWriter& out,
                 std::vector<DxfRawRecord>&) {
  WriteCircleSection(ctx, static_cast<const AcDbCircle&>(e), out);
}

AcDbEntity* ReadArc(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbCircle", "AcDbArc"});
  Fields v = Collect(f);
  if (!(v.r40 > 0)) f.fail(0, "the radius is not positive");
  // The file counts arc angles in degrees and the database in radians: 90 becomes pi / 2. WriteArc
  // divides by the same constant.
  return new AcDbArc(OcsToWorld(v.normal, v.p10), v.normal, v.r40, v.a50 * kDxfDegree, v.a51 * kDxfDegree);
}

void WriteArc(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord*, DxfFieldWriter& out,
              std::vector<DxfRawRecord>&) {
  const auto& arc = static_cast<const AcDbArc&>(e);
  // The circle data must come before the AcDbArc marker, because a marker opens the subclass that
  // the pairs after it belong to; only the two angles belong to AcDbArc.
  WriteCircleSection(ctx, arc, out);
  DxfMarker(ctx, out, "AcDbArc");
  out.real(50, arc.startAngle() / kDxfDegree);
  out.real(51, arc.endAngle() / kDxfDegree);
}

// ---- ELLIPSE

AcDbEntity* ReadEllipse(DxfReadContext&, const DxfObjectRecord& rec) {
  DxfFieldReader f(rec.main, {"AcDbEllipse"});
  Fields v = Collect(f);
  // For an ellipse, codes 11, 21 and 31 hold the end of the major axis relative to the centre, so
  // they are taken as a vector and not as a point.
  AcGeVector3d major = v.p11.asVector();
  double ratio = v.has40 ? v.r40 : 1.0;
  // Without parameters the ellipse is a full one, from 0 to 2 pi. These are already radians,
  // unlike an arc's angles, and are not converted.
  double start = v.has41 ? v.r41 : 0.0, end = v.has42 ? v.r42 : 2 * std::numbers::pi;
  // Files hold axes a little off the plane and ratios a little above 1;
  // the axis is put into the plane, and a ratio above 1 swaps the axes.
  major -= v.normal * major.dotProduct(v.normal);
  // Tested after the projection, because an axis along the normal, such as (0, 0, 5) with +Z, has
  // a length in the file but none in the plane.
  if (!(major.length() > 0)) f.fail(0, "the major axis has no length");
  if (!(ratio > 0)) f.fail(0, "the axis ratio is not positive");
  if (ratio > 1.0) {
    if (ratio > 1.0 + 1e-9) {
      // The old minor axis becomes the major one. With normal +Z, major (2, 0, 0) and ratio 1.5
      // turn into major (0, 3, 0) and ratio 2/3. Major must be computed before ratio is inverted,
      // as it needs the old value.
      major = v.normal.crossProduct(major) * ratio;
      ratio = 1.0 / ratio;
      // Parameters count from the major axis, which has just turned by a quarter, so both go back
      // by pi / 2 to keep the same end points: a start of 0 becomes -pi / 2.
      start -= std::numbers::pi / 2;
      end -= std::numbers::pi / 2;
    } else {
      // An excess of at most 1e-9 is taken as rounding: the ratio is cut to 1, and the axis and
      // parameters stay as the file has them.
      ratio = 1.0;
    }
  }
  auto ellipse = std::make_unique<AcDbEllipse>();
  DxfRequire(f, ellipse->set(v.p10, v.normal, major, ratio, start, end), "the ellipse is not valid");
  return ellipse.release();
}

void WriteEllipse(DxfWriteContext& ctx, const AcDbEntity& e, const DxfObjectRecord*, DxfFieldWriter& out,
                  std::vector<DxfRawRecord>&) {
  const auto& el = static_cast<const AcDbEllipse&>(e);
  DxfMarker(ctx, out, "AcDbEllipse");
  out.point(10, el.center());
  out.vector(11, el.majorAxis());
  out.vector(210, el.normal());
  out.real(40, el.radiusRatio());
  out.real(41, el.startAngle());
  out.real(42, el.endAngle());
}

// Functions rather than stored pointers, so that desc() runs when a codec's class is asked for and
// not while the constants below are being initialised.
const AcRxClass* LineClass() { return AcDbLine::desc(); }
const AcRxClass* PointClass() { return AcDbPoint::desc(); }
const AcRxClass* CircleClass() { return AcDbCircle::desc(); }
const AcRxClass* ArcClass() { return AcDbArc::desc(); }
const AcRxClass* EllipseClass() { return AcDbEllipse::desc(); }

// These lists must stand above the codecs that copy them, since the constants of one source file
// are initialised in the order of their definition. Keep their codes in step with the cases in
// Collect.
const std::vector<int> kPoints{10, 20, 30, 11, 21, 31, 210, 220, 230};
const std::vector<int> kCircle{10, 20, 30, 40, 210, 220, 230};

}  // namespace

const DxfEntityCodec kLineCodec{"LINE", LineClass, ReadLine, WriteLine, {{"AcDbLine", kPoints}, {"", kPoints}}, "LINE"};
const DxfEntityCodec kPointCodec{"POINT", PointClass, ReadPoint, WritePoint,
                                 {{"AcDbPoint", kPoints}, {"", kPoints}}, "POINT"};
const DxfEntityCodec kCircleCodec{"CIRCLE", CircleClass, ReadCircle, WriteCircle,
                                  {{"AcDbCircle", kCircle}, {"", kCircle}}, "CIRCLE"};
// The reader takes an arc's codes from both of its subclasses.
const std::vector<int> kArc{10, 20, 30, 40, 50, 51, 210, 220, 230};
const DxfEntityCodec kArcCodec{"ARC", ArcClass, ReadArc, WriteArc,
                               {{"AcDbCircle", kArc}, {"AcDbArc", kArc}, {"", kArc}}, "ARC"};
const DxfEntityCodec kEllipseCodec{"ELLIPSE", EllipseClass, ReadEllipse, WriteEllipse,
                                   {{"AcDbEllipse", {10, 20, 30, 11, 21, 31, 210, 220, 230, 40, 41, 42}}}};
