/*
 * Draws a block's entities into a PNG file, or measures them, by way of a list of flat shapes.
 * Collect walks the block and then the extra entities, and Collector turns each into Shape records
 * in world x and y, following block references and exploding types it has no branch for. Extents
 * measures that list; SavePicture uses the result to fit the shapes to the image, paints them in
 * list order and saves. Later shapes therefore cover earlier ones, and the extras lie on top.
 * Database objects are opened for read and held by Opened until its scope ends.
 */
#include "platform/db/picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_set>

#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table_record.h"
#include "platform/db/circle.h"
#include "platform/db/database.h"
#include "platform/db/ellipse.h"
#include "platform/db/entity.h"
#include "platform/db/hatch.h"
#include "platform/db/layer_table_record.h"
#include "platform/db/line.h"
#include "platform/db/mpolygon.h"
#include "platform/db/open_object.h"
#include "platform/db/point.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "platform/db/polyline3d.h"
#include "platform/db/spline.h"
#include "platform/db/text.h"
#include "platform/dxf/color_index.h"
#include "platform/dxf/file_io.h"
#include "platform/ge/curve2d.h"
#include "platform/ge/matrix3d.h"
#include "platform/rx/utf8.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = 2.0 * kPi / 180.0;  // arcs are drawn in steps of 2 degrees
// Also limits how deep the parts of exploded entities are exploded in turn.
constexpr int kMaxDepth = 32;                // nested block references

// The default is opaque black, the foreground colour on the white background. It serves where a
// layer cannot be read or a ByBlock colour has no reference around it.
struct Rgb {
  double r = 0, g = 0, b = 0;
  double a = 1;  // opacity, from the entity's transparency
};

// What is drawn, in world x and y.
struct Shape {
  // Stroke outlines the rings. Fill uses the winding rule, FillEvenOdd leaves inner rings as
  // holes, and Dot and Text use rings[0][0] alone, so those two need one ring with one point.
  enum Kind { Stroke, Fill, FillEvenOdd, Dot, Text } kind = Stroke;
  std::vector<std::vector<AcGePoint2d>> rings;
  bool closed = false;
  Rgb color;
  std::string text;  // Text: UTF-8, at rings[0][0], height and angle below
  double height = 0, angle = 0;
};

// Opens an object for read and closes it at the end of the scope, on early returns too. p is null
// when the open failed, and then nothing is closed. Copying is deleted because two holders would
// close one open twice.
template <class T>
struct Opened {
  T* p = nullptr;
  Opened(AcDbObjectId id) {
    if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk) p = nullptr;
  }
  ~Opened() {
    if (p) p->close();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
};

// The points of a bulged segment from a to b in its own plane, a included,
// b not.
void BulgePoints(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, std::vector<AcGePoint2d>& out) {
  out.push_back(a);
  // A straight segment ends here, which also keeps a zero sweep out of the division by its tangent
  // below.
  if (bulge == 0 || !std::isfinite(bulge)) return;
  // The bulge is the tangent of a quarter of the sweep: 1 gives a half circle, and a negative
  // bulge runs clockwise.
  const double sweep = 4 * std::atan(bulge);
  const double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
  if (chord == 0) return;
  // The centre lies off the chord's midpoint by d along its left normal.
  const double d = chord / 2 / std::tan(sweep / 2);
  // With a at (0, 0), b at (2, 0) and bulge 1, d is about 0, the centre is (1, 0), a0 is pi, and
  // halfway the arc passes (1, -1). With a sweep of 90 degrees d is 1 and the centre is (1, 1). A
  // negative bulge flips the sign of d and so the side of the centre.
  const AcGePoint2d c((a.x + b.x) / 2 - dy / chord * d, (a.y + b.y) / 2 + dx / chord * d);
  const double r = std::hypot(a.x - c.x, a.y - c.y), a0 = std::atan2(a.y - c.y, a.x - c.x);
  const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kStep)));
  // Starts at 1 because a is already in the list, and stops before n because the next segment, or
  // the caller, adds b.
  for (int k = 1; k < n; ++k) {
    const double t = a0 + sweep * k / n;
    out.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
  }
}

// The points of a hatch edge, its start included, its end not.
void EdgePoints(const AcGeCurve2d& e, std::vector<AcGePoint2d>& out) {
  AcGeInterval iv;
  e.getInterval(iv);
  // One sample, the start, is enough for a straight edge. For arcs the parameter interval is taken
  // as an angle, so a quarter circle gets about 45 samples; other curves get a fixed 128.
  int n = 1;
  if (e.type() == AcGe::kCircArc2d || e.type() == AcGe::kEllipArc2d)
    n = std::max(2, static_cast<int>(std::ceil((iv.upperBound() - iv.lowerBound()) / kStep)));
  else if (e.type() != AcGe::kLineSeg2d)
    n = 128;
  // The upper bound is left out, since the next edge of the loop begins there. Edges must
  // therefore come in loop order, end to end.
  for (int k = 0; k < n; ++k) out.push_back(e.evalPoint(iv.lowerBound() + (iv.upperBound() - iv.lowerBound()) * k / n));
}

// Walks blocks and entities and appends what they look like to m_out. block and entity call each
// other for nested references, passing down the combined transform, the colour that ByBlock stands
// for, the layer that replaces layer 0, and the depth.
class Collector {
 public:
  explicit Collector(std::vector<Shape>& out) : m_out(out) {}

  void block(AcDbObjectId id, const AcGeMatrix3d& xform, const Rgb* byBlock, AcDbObjectId parentLayer, int depth);
  void entity(const AcDbEntity& e, const AcGeMatrix3d& xform, const Rgb* byBlock, AcDbObjectId parentLayer,
              int depth);

 private:
  // The picture looks straight down the world z axis: z takes part in the transform and is then
  // dropped.
  AcGePoint2d map(const AcGeMatrix3d& m, const AcGePoint3d& p) const {
    const AcGePoint3d q = m * p;
    return {q.x, q.y};
  }
  // A ring in an entity's plane (normal, elevation) mapped to the picture.
  std::vector<AcGePoint2d> planeRing(const std::vector<AcGePoint2d>& ocs, const AcGeVector3d& normal,
                                     double elevation, const AcGeMatrix3d& xform) const {
    // Points go from the entity's plane to the space of its block first, and through xform second;
    // the order of the product matters.
    const AcGeMatrix3d m = xform * AcGeMatrix3d::planeToWorld(normal);
    std::vector<AcGePoint2d> out;
    out.reserve(ocs.size());
    for (const AcGePoint2d& p : ocs) out.push_back(map(m, AcGePoint3d(p.x, p.y, elevation)));
    return out;
  }
  void curve(const AcDbCurve& c, const AcGeMatrix3d& xform, const Rgb& color);
  // A polyline given by its vertices, bulges and widths in its plane.
  void bulgePath(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges,
                 const std::vector<std::pair<double, double>>& widths, bool closed, const AcGeVector3d& normal,
                 double elevation, const AcGeMatrix3d& xform, const Rgb& color);
  bool layerShown(AcDbObjectId layer, Rgb& color) const;

  std::vector<Shape>& m_out;
  std::vector<AcDbObjectId> m_stack;  // the blocks being drawn, against blocks that hold themselves
};

// Returns false for a layer that is off or frozen. A layer that cannot be opened counts as shown
// and leaves color untouched, so the caller must have given it a value.
bool Collector::layerShown(AcDbObjectId layer, Rgb& color) const {
  Opened<AcDbLayerTableRecord> l(layer);
  if (!l.p) return true;
  if (l.p->isOff() || l.p->isFrozen()) return false;
  const AcCmColor c = l.p->color();
  if (c.isByColor()) {
    color = {c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0};
  } else {
    const AciRgb a = AciToRgb(c.colorIndex());
    color = {a.r / 255.0, a.g / 255.0, a.b / 255.0};
  }
  return true;
}

void Collector::block(AcDbObjectId id, const AcGeMatrix3d& xform, const Rgb* byBlock, AcDbObjectId parentLayer,
                      int depth) {
  // The stack holds just the blocks being drawn at this moment. A block that contains itself stops
  // here, while one referenced twice side by side is drawn both times, because its id is popped in
  // between.
  if (depth > kMaxDepth || std::find(m_stack.begin(), m_stack.end(), id) != m_stack.end()) return;
  std::vector<AcDbObjectId> ids;
  {
    // Only the ids leave this scope, so the iterator is deleted and the record closed before the
    // first entity is drawn, and no open on the record is held through the recursion.
    Opened<AcDbBlockTableRecord> btr(id);
    if (!btr.p) return;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (btr.p->newIterator(it) != Acad::eOk) return;
    for (; !it->done(); it->step()) {
      AcDbObjectId e;
      it->getEntityId(e);
      ids.push_back(e);
    }
    delete it;
  }
  m_stack.push_back(id);
  for (AcDbObjectId e : ids) {
    // An entity that cannot be opened for read, such as an erased one, is left out and the rest of
    // the block is still drawn.
    Opened<AcDbEntity> ent(e);
    if (ent.p) entity(*ent.p, xform, byBlock, parentLayer, depth);
  }
  m_stack.pop_back();
}

// Settles visibility, layer and colour first, then picks a branch by class. Special classes must
// come before general ones: AcDbLine derives from AcDbCurve and would otherwise be sampled as a
// general curve. Exploding is the last resort.
void Collector::entity(const AcDbEntity& e, const AcGeMatrix3d& xform, const Rgb* byBlock, AcDbObjectId parentLayer,
                       int depth) {
  if (e.visibility() == AcDb::kInvisible) return;
  // Inside a block, layer 0 stands for the layer of the reference.
  AcDbObjectId layer = e.layerId();
  // parentLayer is null for entities drawn directly, where layer 0 means itself. Inside a
  // reference, an entity whose layer cannot be opened takes the reference's layer too.
  if (!parentLayer.isNull()) {
    Opened<AcDbLayerTableRecord> l(layer);
    const wchar_t* name = nullptr;
    if (!l.p || (l.p->getName(name) == Acad::eOk && name && std::wstring(name) == L"0")) layer = parentLayer;
  }
  Rgb layerColor;
  // Tested on the replaced layer, and before the class branches, so a reference on a hidden layer
  // hides all its contents.
  if (!layerShown(layer, layerColor)) return;
  const AcCmColor c = e.color();
  Rgb color;
  if (c.isByLayer()) color = layerColor;
  else if (c.isByBlock()) color = byBlock ? *byBlock : Rgb{};
  else if (c.isByColor()) color = {c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0};
  else {
    const AciRgb a = AciToRgb(c.colorIndex());
    color = {a.r / 255.0, a.g / 255.0, a.b / 255.0};
  }
  // White (7, the foreground) is black on the white background.
  if (color.r > 0.97 && color.g > 0.97 && color.b > 0.97) color = {};
  // A translucent entity (a preview over the drawing) lets what lies under it show.
  color.a = e.transparency().isByAlpha() ? e.transparency().alphaPercent() : 1.0;

  if (auto* line = AcDbLine::cast(&e)) {
    Shape s;
    s.color = color;
    s.rings.push_back({map(xform, line->startPoint()), map(xform, line->endPoint())});
    m_out.push_back(std::move(s));
  } else if (auto* pl = AcDbPolyline::cast(&e)) {
    // Sized up front, so each vertex has a bulge and a width pair, as bulgePath expects.
    std::vector<AcGePoint2d> pts(pl->numVerts());
    std::vector<double> bulges(pl->numVerts());
    std::vector<std::pair<double, double>> widths(pl->numVerts());
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
      pl->getPointAt(i, pts[i]);
      pl->getBulgeAt(i, bulges[i]);
      pl->getWidthsAt(i, widths[i].first, widths[i].second);
    }
    bulgePath(pts, bulges, widths, pl->isClosed(), pl->normal(), pl->elevation(), xform, color);
  } else if (auto* p2 = AcDb2dPolyline::cast(&e)) {
    std::vector<AcGePoint2d> pts(p2->numVerts());
    std::vector<double> bulges(p2->numVerts());
    std::vector<std::pair<double, double>> widths(p2->numVerts());
    for (unsigned i = 0; i < p2->numVerts(); ++i)
      p2->vertexAt(i, pts[i], bulges[i], widths[i].first, widths[i].second);
    bulgePath(pts, bulges, widths, p2->isClosed(), p2->normal(), p2->elevation(), xform, color);
  } else if (auto* p3 = AcDb3dPolyline::cast(&e)) {
    Shape s;
    s.color = color;
    s.closed = p3->isClosed();
    s.rings.emplace_back();
    for (unsigned i = 0; i < p3->numVerts(); ++i) {
      AcGePoint3d p;
      p3->vertexAt(i, p);
      s.rings.back().push_back(map(xform, p));
    }
    m_out.push_back(std::move(s));
  } else if (auto* h = AcDbHatch::cast(&e)) {
    Shape s;
    s.color = color;
    // A hatch that is not solid is shown by the outlines of its loops; its pattern lines are not
    // drawn.
    s.kind = h->isSolidFill() ? Shape::FillEvenOdd : Shape::Stroke;
    s.closed = true;
    for (int k = 0; k < h->numLoops(); ++k) {
      int type = 0;
      std::vector<AcGePoint2d> verts, ring;
      std::vector<double> bulges;
      if (h->isPolylineLoop(k)) {
        h->getLoopAt(k, type, verts, bulges);
        // The modulo joins the last vertex to the first. Vertices beyond the end of the bulge list
        // get straight segments.
        for (std::size_t v = 0; v < verts.size(); ++v)
          BulgePoints(verts[v], verts[(v + 1) % verts.size()], v < bulges.size() ? bulges[v] : 0.0, ring);
      } else {
        std::vector<const AcGeCurve2d*> edges;
        std::vector<int> kinds;
        h->getLoopAt(k, type, edges, kinds);
        for (const AcGeCurve2d* e : edges) EdgePoints(*e, ring);
      }
      s.rings.push_back(planeRing(ring, h->normal(), h->elevation(), xform));
    }
    m_out.push_back(std::move(s));
  } else if (auto* mp = AcDbMPolygon::cast(&e)) {
    Shape s;
    s.color = color;
    s.closed = true;
    for (int k = 0; k < mp->numLoops(); ++k) {
      std::vector<AcGePoint2d> verts, ring;
      std::vector<double> bulges;
      mp->getLoopAt(k, verts, bulges);
      // If the loop repeats its first vertex at the end, the wrapping segment has no length and
      // adds just one duplicate point.
      for (std::size_t v = 0; v < verts.size(); ++v)
        BulgePoints(verts[v], verts[(v + 1) % verts.size()], v < bulges.size() ? bulges[v] : 0.0, ring);
      s.rings.push_back(planeRing(ring, mp->normal(), mp->elevation(), xform));
    }
    m_out.push_back(std::move(s));
  } else if (auto* ref = AcDbBlockReference::cast(&e); ref && !ref->blockTableRecord().isNull()) {
    // The block's own coordinates pass through the reference's transform before the outer one.
    // This entity's resolved colour and layer become what ByBlock and layer 0 mean inside, so
    // nested references hand on values already resolved.
    block(ref->blockTableRecord(), xform * ref->blockTransform(), &color, layer, depth + 1);
  } else if (auto* t = AcDbText::cast(&e)) {
    const AcGeMatrix3d m = xform * AcGeMatrix3d::planeToWorld(t->normal());
    // The position is in world coordinates, but the rotation is measured in the text's plane, so
    // the point is taken into the plane before the two steps below are added to it.
    const AcGePoint3d at = AcGeMatrix3d::worldToPlane(t->normal()) * t->position();
    const AcGePoint2d p0 = map(m, at);
    const AcGePoint2d px = map(m, at + AcGeVector3d(std::cos(t->rotation()), std::sin(t->rotation()), 0));
    // One step along the baseline and one of the text's height across it are sent through the same
    // transform, and the angle and height are measured from the results. Text of height 2 in a
    // block scaled by 3 comes out 6 high.
    const AcGePoint2d py = map(m, at + AcGeVector3d(-std::sin(t->rotation()), std::cos(t->rotation()), 0) * t->height());
    Shape s;
    s.kind = Shape::Text;
    s.color = color;
    s.text = Utf8FromWide(t->textString());
    s.rings.push_back({p0});
    s.height = std::hypot(py.x - p0.x, py.y - p0.y);
    s.angle = std::atan2(px.y - p0.y, px.x - p0.x);
    // Empty text, and text that the transform flattens to no height, adds no shape.
    if (!s.text.empty() && s.height > 0) m_out.push_back(std::move(s));
  } else if (auto* pt = AcDbPoint::cast(&e)) {
    Shape s;
    s.kind = Shape::Dot;
    s.color = color;
    s.rings.push_back({map(xform, pt->position())});
    m_out.push_back(std::move(s));
  } else if (auto* cv = AcDbCurve::cast(&e)) {
    curve(*cv, xform, color);
  } else {
    // Regions, multilines, tables without a block, proxies: what they are made of.
    AcDbVoidPtrArray parts;
    if (e.explode(parts) != Acad::eOk) return;
    for (void* p : parts) {
      // Takes ownership before the depth test, so a part is freed even when it lies too deep to be
      // drawn.
      std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(p));
      if (depth < kMaxDepth) entity(*part, xform, byBlock, parentLayer, depth + 1);
    }
  }
}

// Samples a curve at even parameter steps and joins the points as an open path. A full circle
// still looks closed, because its last sample falls on its first.
void Collector::curve(const AcDbCurve& c, const AcGeMatrix3d& xform, const Rgb& color) {
  double t0 = 0, t1 = 0;
  // Written as a negated comparison so that a NaN parameter is refused as well.
  if (c.getStartParam(t0) != Acad::eOk || c.getEndParam(t1) != Acad::eOk || !(t1 >= t0)) return;
  // The count for general curves. Circular and elliptical ones take about 180 pieces for a full
  // turn and at least 8; a spline with 10 control points takes 160, within limits of 16 and 8192.
  int n = 64;
  if (AcDbArc::cast(&c) || AcDbCircle::cast(&c) || AcDbEllipse::cast(&c))
    n = std::max(8, static_cast<int>(std::ceil((t1 - t0) / kStep)));
  else if (auto* s = AcDbSpline::cast(&c))
    n = std::clamp(16 * s->numControlPoints(), 16, 8192);
  Shape s;
  s.color = color;
  s.rings.emplace_back();
  // Includes k equal to n, since no following segment supplies the end point.
  for (int k = 0; k <= n; ++k) {
    AcGePoint3d p;
    // A point that cannot be evaluated is skipped, and its neighbours are joined directly.
    if (c.getPointAtParam(t0 + (t1 - t0) * k / n, p) == Acad::eOk) s.rings.back().push_back(map(xform, p));
  }
  if (s.rings.back().size() >= 2) m_out.push_back(std::move(s));
}

// Needs a bulge for each segment and, if a width is positive, a width pair for each segment too.
// Without widths the whole path becomes one stroked shape; with them each segment becomes a filled
// shape of its own.
void Collector::bulgePath(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges,
                          const std::vector<std::pair<double, double>>& widths, bool closed,
                          const AcGeVector3d& normal, double elevation, const AcGeMatrix3d& xform,
                          const Rgb& color) {
  if (pts.empty()) return;
  // Four points make 4 segments when closed and 3 when open.
  const std::size_t segments = closed ? pts.size() : pts.size() - 1;
  bool wide = false;
  for (const auto& w : widths) wide = wide || w.first > 0 || w.second > 0;
  if (!wide) {
    Shape s;
    s.color = color;
    s.closed = closed;
    std::vector<AcGePoint2d> ring;
    for (std::size_t i = 0; i < segments; ++i) BulgePoints(pts[i], pts[(i + 1) % pts.size()], bulges[i], ring);
    // BulgePoints leaves out each segment's end, so an open path has to add its last point itself.
    if (!closed) ring.push_back(pts.back());
    s.rings.push_back(planeRing(ring, normal, elevation, xform));
    m_out.push_back(std::move(s));
    return;
  }
  // A wide polyline: each segment filled between its two edges, the width
  // going from the segment's start width to its end width.
  for (std::size_t i = 0; i < segments; ++i) {
    std::vector<AcGePoint2d> mid;
    const AcGePoint2d& a = pts[i];
    const AcGePoint2d& b = pts[(i + 1) % pts.size()];
    BulgePoints(a, b, bulges[i], mid);
    mid.push_back(b);
    if (mid.size() < 2) continue;
    std::vector<AcGePoint2d> left, right;
    for (std::size_t k = 0; k < mid.size(); ++k) {
      const AcGePoint2d& p = mid[k];
      // The direction at p runs from the previous sample to the next. At either end the missing
      // neighbour is replaced by p itself, which gives a one-sided direction there.
      const AcGePoint2d& q = mid[k + 1 < mid.size() ? k + 1 : k];
      const AcGePoint2d& o = mid[k > 0 ? k - 1 : k];
      double tx = q.x - o.x, ty = q.y - o.y;
      const double len = std::hypot(tx, ty);
      // Coinciding neighbours give no direction to offset along, and dividing by len would yield
      // NaN.
      if (len == 0) continue;
      tx /= len;
      ty /= len;
      const double f = static_cast<double>(k) / static_cast<double>(mid.size() - 1);
      // Half the width, as each edge lies that far from the middle line. Going from width 2 to 4,
      // the halfway sample has f 0.5 and a half width of 1.5.
      const double w = (widths[i].first + (widths[i].second - widths[i].first) * f) / 2;
      left.emplace_back(p.x - ty * w, p.y + tx * w);
      right.emplace_back(p.x + ty * w, p.y - tx * w);
    }
    std::vector<AcGePoint2d> ring(left);
    // The right edge is added backwards, so the outline goes up one side and down the other
    // instead of crossing itself.
    ring.insert(ring.end(), right.rbegin(), right.rend());
    Shape s;
    s.kind = Shape::Fill;
    s.color = color;
    s.closed = true;
    s.rings.push_back(planeRing(ring, normal, elevation, xform));
    m_out.push_back(std::move(s));
  }
}

std::vector<Shape> Collect(AcDbObjectId block, const std::vector<const AcDbEntity*>& extra) {
  std::vector<Shape> shapes;
  Collector c(shapes);
  // At the top there is no transform, no reference to give ByBlock a colour, and no layer to stand
  // in for layer 0.
  c.block(block, AcGeMatrix3d::kIdentity, nullptr, AcDbObjectId(), 0);
  for (const AcDbEntity* e : extra)
    if (e) c.entity(*e, AcGeMatrix3d::kIdentity, nullptr, AcDbObjectId(), 0);
  return shapes;
}

// Fills ext with minimum x, minimum y, maximum x and maximum y. Starting from opposite infinities
// lets the first point set all four; if no finite point comes, the result is false and the
// infinities remain.
bool Extents(const std::vector<Shape>& shapes, double ext[4]) {
  bool any = false;
  ext[0] = ext[1] = HUGE_VAL;
  ext[2] = ext[3] = -HUGE_VAL;
  auto add = [&](double x, double y) {
    // A single infinite or NaN coordinate would spoil the scale for the whole picture, so such
    // points do not count.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    ext[0] = std::min(ext[0], x);
    ext[1] = std::min(ext[1], y);
    ext[2] = std::max(ext[2], x);
    ext[3] = std::max(ext[3], y);
    any = true;
  };
  for (const Shape& s : shapes) {
    for (const auto& ring : s.rings)
      for (const AcGePoint2d& p : ring) add(p.x, p.y);
    if (s.kind == Shape::Text && !s.rings.empty() && !s.rings[0].empty()) {
      // Roughly the box of the text: 0.6 of its height per character.
      const AcGePoint2d p = s.rings[0][0];
      // Five letters at height 10 are taken to be 30 long, since the real font is not measured
      // here.
      const double len = 0.6 * s.height * static_cast<double>(s.text.size());
      add(p.x + len * std::cos(s.angle), p.y + len * std::sin(s.angle));
      add(p.x - s.height * std::sin(s.angle), p.y + s.height * std::cos(s.angle));
    }
  }
  return any;
}

// Cairo delivers the PNG in pieces and calls this for each; closure must be the std::string that
// gathers them.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The extents are in drawing units and have meaning only when the result is true.
bool PictureExtents(AcDbObjectId block, double extents[4], const std::vector<const AcDbEntity*>& extra) {
  return Extents(Collect(block, extra), extents);
}

bool SavePicture(AcDbObjectId block, const std::string& path, int width, int height,
                 const std::vector<const AcDbEntity*>& extra, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // The upper limit bounds the memory: at 4 bytes a pixel, 16384 by 16384 already takes 1 GiB.
  if (width < 1 || height < 1 || width > 16384 || height > 16384)
    return fail("a picture of " + std::to_string(width) + " by " + std::to_string(height) + " pixels cannot be made");
  if (!block.isValid()) return fail("there is no block to draw");
  const std::vector<Shape> shapes = Collect(block, extra);
  double ext[4] = {0, 0, 1, 1};
  Extents(shapes, ext);

  // Fitted with a margin; a drawing of no extent (one point) is centred.
  const double margin = 0.02 * std::min(width, height) + 2;
  const double dx = ext[2] - ext[0], dy = ext[3] - ext[1];
  // The tighter direction decides, which keeps proportions. For 1000 by 500 pixels the margin is
  // 12, so a drawing 100 by 100 allows 9.76 across and 4.76 up, and 4.76 is used.
  double scale = std::min((width - 2 * margin) / (dx > 0 ? dx : 1), (height - 2 * margin) / (dy > 0 ? dy : 1));
  // An image only a few pixels wide has less room than its two margins, which makes the scale
  // negative; 1 is used then.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  // Puts the middle of the extents at the middle of the image. Image rows count downwards, hence
  // the opposite signs for y: in the example above, y 0 lands on row 488 and y 100 on row 12.
  const double ox = width / 2.0 - (ext[0] + ext[2]) / 2 * scale, oy = height / 2.0 + (ext[1] + ext[3]) / 2 * scale;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // This format keeps no alpha, so the background is painted first and translucent shapes blend
  // with it.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // In pixels, because points are scaled by hand in to and not by a cairo transform; lines stay
  // equally thin at any scale.
  cairo_set_line_width(cr, 1.5);
  auto to = [&](const AcGePoint2d& p, double& x, double& y) {
    x = ox + p.x * scale;
    y = oy - p.y * scale;
    return std::isfinite(x) && std::isfinite(y);
  };
  for (const Shape& s : shapes) {
    cairo_set_source_rgba(cr, s.color.r, s.color.g, s.color.b, s.color.a);
    double x, y;
    if (s.kind == Shape::Dot) {
      if (to(s.rings[0][0], x, y)) {
        cairo_arc(cr, x, y, 1.5, 0, 2 * kPi);
        cairo_fill(cr);
      }
      continue;
    }
    if (s.kind == Shape::Text) {
      if (!to(s.rings[0][0], x, y)) continue;
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // Cairo's positive angles turn clockwise on the image, while the drawing's turn
      // counterclockwise.
      cairo_rotate(cr, -s.angle);
      cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      // Cairo gets at least one pixel of font size, however small the text becomes.
      cairo_set_font_size(cr, std::max(1.0, s.height * scale));
      cairo_move_to(cr, 0, 0);
      cairo_show_text(cr, s.text.c_str());
      cairo_restore(cr);
      continue;
    }
    // cairo_restore does not bring back the path, so the current point left by earlier text is
    // cleared here.
    cairo_new_path(cr);
    for (const auto& ring : s.rings) {
      bool first = true;
      for (const AcGePoint2d& p : ring) {
        // Points without a finite image position are passed over, and first stays true until one
        // is usable, so each ring begins with a move.
        if (!to(p, x, y)) continue;
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
      }
      if (s.closed && !first) cairo_close_path(cr);
    }
    if (s.kind == Shape::Stroke) {
      cairo_stroke(cr);
    } else {
      // All rings are in one path, so under the even-odd rule a spot inside both an outer and an
      // inner ring is crossed twice and stays empty.
      cairo_set_fill_rule(cr, s.kind == Shape::FillEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  std::string png;
  // If the surface could not be created, cairo has returned an error surface rather than null, and
  // its status comes out here.
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendPng, &png);
  cairo_surface_destroy(surface);
  // Checked after the surface is destroyed, so that the failing path frees it as well.
  if (status != CAIRO_STATUS_SUCCESS) return fail(std::string("cairo: ") + cairo_status_to_string(status));
  std::string why;
  // The file is written only once the whole PNG is in memory, so an encoding failure leaves path
  // untouched. fail returns false, which makes the result true just when the save succeeded.
  return SaveFileAtomically(path, png, why) || fail(why);
}

// Draws the model space of db. The null test must come first, since modelSpaceId is called on the
// pointer.
bool SavePicture(AcDbDatabase* db, const std::string& path, int width, int height,
                 const std::vector<const AcDbEntity*>& extra, std::string* error) {
  if (!db) {
    if (error) *error = "there is no drawing to draw";
    return false;
  }
  return SavePicture(db->modelSpaceId(), path, width, height, extra, error);
}
