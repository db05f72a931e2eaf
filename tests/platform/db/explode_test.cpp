// Explode results in world coordinates, against points transformed by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/db/arc.h"
#include "platform/db/block_reference.h"
#include "platform/db/block_table.h"
#include "platform/db/circle.h"
#include "platform/db/ellipse.h"
#include "platform/db/layer_table.h"
#include "platform/db/line.h"
#include "platform/db/open_object.h"
#include "platform/db/polyline.h"
#include "platform/db/polyline2d.h"
#include "parts.h"
#include "support/protocol_guard.h"

namespace {

constexpr double kPi = std::numbers::pi;


AcGePoint3d At(const AcDbCurve& c, double f) {
  double lo, hi;
  c.getStartParam(lo);
  c.getEndParam(hi);
  AcGePoint3d p;
  c.getPointAtParam(lo + f * (hi - lo), p);
  return p;
}

void ExpectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
  EXPECT_LT(a.distanceTo(b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                   << ", " << b.z << ")";
}

bool OnCurve(const AcDbCurve& c, const AcGePoint3d& p) {
  double t;
  return c.getParamAtPoint(p, t) == Acad::eOk;
}

using Explode = DrawingTest;

TEST_F(Explode, PolylineWithBulgesGivesLinesAndArcsInItsPlane) {
  const AcGeVector3d normal = AcGeVector3d(0, 1, 1).normal();
  AcDbPolyline pline;
  pline.setNormal(normal);
  pline.setElevation(5);
  const AcGePoint2d v[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const double bulge[] = {0, 1, -0.5, 0};
  for (unsigned i = 0; i < 4; ++i) pline.addVertexAt(i, v[i], bulge[i]);
  pline.setClosed(true);

  // The referee: the arbitrary-axis rule by hand for this normal, which is
  // not near Z: x = Z x n, y = n x x.
  const AcGeVector3d ax = AcGeVector3d::kZAxis.crossProduct(normal).normal();
  const AcGeVector3d ay = normal.crossProduct(ax);
  auto world = [&](double x, double y) { return AcGePoint3d::kOrigin + ax * x + ay * y + normal * 5.0; };

  AcDbVoidPtrArray raw;
  ASSERT_EQ(pline.explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 4u);
  EXPECT_EQ(parts.of<AcDbLine>().size(), 2u);
  auto arcs = parts.of<AcDbArc>();
  ASSERT_EQ(arcs.size(), 2u);
  for (const auto& e : parts.list) {
    AcGePlane plane;
    AcDb::Planarity planarity;
    e->getPlane(plane, planarity);
    if (AcDbArc::cast(e.get())) {
      EXPECT_TRUE(plane.normal().isEqualTo(normal, AcGeTol(1e-9, 1e-9)));
    }
  }
  // Bulge 1 from (10,0) to (10,10): a half circle bulging to the left of the
  // chord, through (15, 5); it runs from its start to its end.
  ExpectNear(At(*arcs[0], 0), world(10, 0));
  ExpectNear(At(*arcs[0], 0.5), world(15, 5));
  ExpectNear(At(*arcs[0], 1), world(10, 10));
  EXPECT_NEAR(arcs[0]->radius(), 5, 1e-12);
  // Bulge -0.5 from (10,10) to (0,10) turns clockwise: the arc runs from
  // (0,10) back to (10,10), and its middle lies at sagitta 0.5 * 10 / 2 on
  // the left of the way from (10,10) to (0,10), inside the square.
  ExpectNear(At(*arcs[1], 0), world(0, 10));
  ExpectNear(At(*arcs[1], 1), world(10, 10));
  ExpectNear(At(*arcs[1], 0.5), world(5, 7.5));
  auto lines = parts.of<AcDbLine>();
  ExpectNear(lines[0]->startPoint(), world(0, 0));
  ExpectNear(lines[0]->endPoint(), world(10, 0));
  ExpectNear(lines[1]->startPoint(), world(0, 10));
  ExpectNear(lines[1]->endPoint(), world(0, 0));
}

TEST_F(Explode, TwoDimensionalPolylineFacingDownGivesClockwiseArcs) {
  AcDb2dPolyline pline;
  pline.setNormal(AcGeVector3d(0, 0, -1));
  pline.setElevation(2);  // along the normal: z = -2
  pline.appendVertex(AcGePoint2d(0, 0), 1.0);
  pline.appendVertex(AcGePoint2d(4, 0));
  pline.appendVertex(AcGePoint2d(4, 3));
  AcDbVoidPtrArray raw;
  ASSERT_EQ(pline.explode(raw), Acad::eOk);
  Parts parts(raw);
  ASSERT_EQ(parts.list.size(), 2u);
  // Normal -Z: the object x axis is world -X, y is world +Y.
  auto arc = parts.of<AcDbArc>();
  ASSERT_EQ(arc.size(), 1u);
  ExpectNear(At(*arc[0], 0), AcGePoint3d(0, 0, -2));
  ExpectNear(At(*arc[0], 1), AcGePoint3d(-4, 0, -2));
  // Counter-clockwise about -Z from (0,0) to (-4,0): through (-2, -2) in world.
  ExpectNear(At(*arc[0], 0.5), AcGePoint3d(-2, -2, -2));
  auto line = parts.of<AcDbLine>();
  ASSERT_EQ(line.size(), 1u);
  ExpectNear(line[0]->endPoint(), AcGePoint3d(-4, 3, -2));
}

class BlockFixture : public DrawingTest {
 protected:
  AcDbObjectId addBlock(const wchar_t* name, const AcGePoint3d& base, std::vector<AcDbEntity*> entities) {
    AcDbBlockTable* blocks = nullptr;
    m_db.getBlockTable(blocks, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    block->setOrigin(base);
    AcDbObjectId id;
    EXPECT_EQ(blocks->add(id, block), Acad::eOk);
    for (AcDbEntity* e : entities) {
      EXPECT_EQ(block->appendAcDbEntity(e), Acad::eOk);
      e->close();
    }
    block->close();
    blocks->close();
    return id;
  }
  AcDbObjectId addToModelSpace(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  static AcDbBlockReference* reference(AcDbObjectId block, AcGePoint3d at, AcGeScale3d scale, double rotation) {
    auto* ref = new AcDbBlockReference(at, block);
    ref->setScaleFactors(scale);
    ref->setRotation(rotation);
    return ref;
  }
};

TEST_F(BlockFixture, NestedReferenceUnderNonUniformScaleGivesWorldParts) {
  // Inner: two lines on layer 0 by block, and a unit circle at (2, 0).
  auto* l1 = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  auto* l2 = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  l1->setColorIndex(0);
  auto* c1 = new AcDbCircle(AcGePoint3d(2, 0, 0), AcGeVector3d::kZAxis, 1);
  AcDbObjectId inner = addBlock(L"Inner", AcGePoint3d(0, 0, 0), {l1, l2, c1});
  // Outer, base point (1, 1): a circle, the inner block turned 45 degrees (a
  // skew under the outer scale) and turned 90 degrees (still a reference).
  auto* c2 = new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5);
  c2->setColorIndex(0);
  auto* skewed = reference(inner, AcGePoint3d(5, 1, 0), AcGeScale3d(1), kPi / 4);
  auto* turned = reference(inner, AcGePoint3d(1, 5, 0), AcGeScale3d(1), kPi / 2);
  AcDbObjectId outer = addBlock(L"Outer", AcGePoint3d(1, 1, 0), {c2, skewed, turned});

  AcDbLayerTable* layers = nullptr;
  m_db.getLayerTable(layers, AcDb::kForWrite);
  auto* red = new AcDbLayerTableRecord;
  red->setName(L"Red");
  AcDbObjectId redId;
  layers->add(redId, red);
  red->close();
  layers->close();

  auto* top = reference(outer, AcGePoint3d(100, 50, 0), AcGeScale3d(2, 3, 1), 0);
  top->setLayer(redId);
  top->setColorIndex(3);
  AcDbObjectId topId = addToModelSpace(top);

  // The referee: block points taken to world by hand.
  auto outerToWorld = [](const AcGePoint3d& p) {
    return AcGePoint3d(100 + 2 * (p.x - 1), 50 + 3 * (p.y - 1), p.z);
  };
  auto rotate = [](const AcGePoint3d& p, double a) {
    return AcGePoint3d(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z);
  };
  auto skewedToWorld = [&](const AcGePoint3d& p) {
    const AcGePoint3d q = rotate(p, kPi / 4);
    return outerToWorld(AcGePoint3d(q.x + 5, q.y + 1, q.z));
  };

  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, topId, AcDb::kForRead), Acad::eOk);
  AcDbVoidPtrArray raw;
  ASSERT_EQ(ref->explode(raw), Acad::eOk);
  Parts parts(raw);
  // c2 as an ellipse; the skewed inner block as its parts (2 lines, 1
  // ellipse); the turned inner block as a reference.
  ASSERT_EQ(parts.list.size(), 5u);
  auto ellipses = parts.of<AcDbEllipse>();
  ASSERT_EQ(ellipses.size(), 2u);
  auto refs = parts.of<AcDbBlockReference>();
  ASSERT_EQ(refs.size(), 1u);
  auto lines = parts.of<AcDbLine>();
  ASSERT_EQ(lines.size(), 2u);

  // The outer circle: semi-axes 3 * 0.5 along y and 2 * 0.5 along x.
  const AcDbEllipse* e2 = ellipses[0];
  ExpectNear(e2->center(), outerToWorld(AcGePoint3d(1, 1, 0)));
  EXPECT_NEAR(e2->majorRadius(), 1.5, 1e-12);
  EXPECT_NEAR(e2->minorRadius(), 1.0, 1e-12);
  for (int k = 0; k < 12; ++k)
    EXPECT_TRUE(OnCurve(*e2, outerToWorld(AcGePoint3d(1 + 0.5 * std::cos(k), 1 + 0.5 * std::sin(k), 0))));

  // The skewed block's circle: every image point lies on the ellipse, and
  // its area is pi r^2 times the area stretch 2 * 3.
  const AcDbEllipse* e1 = ellipses[1];
  for (int k = 0; k < 12; ++k)
    EXPECT_TRUE(OnCurve(*e1, skewedToWorld(AcGePoint3d(2 + std::cos(k), std::sin(k), 0))));
  double area = 0;
  e1->getArea(area);
  EXPECT_NEAR(area, kPi * 6, 1e-9);
  ExpectNear(lines[0]->startPoint(), skewedToWorld(AcGePoint3d(0, 0, 0)));
  ExpectNear(lines[0]->endPoint(), skewedToWorld(AcGePoint3d(1, 0, 0)));
  ExpectNear(lines[1]->endPoint(), skewedToWorld(AcGePoint3d(0, 1, 0)));
  // Layer 0 and colour by block come from the reference that holds them:
  // the outer one for its circle, the nested one (by layer, on layer 0,
  // which is the outer's layer Red) for the inner lines.
  EXPECT_EQ(e2->colorIndex(), 3);
  EXPECT_EQ(e2->layerId(), redId);
  EXPECT_EQ(lines[0]->layerId(), redId);
  EXPECT_EQ(lines[0]->colorIndex(), 256);
  EXPECT_EQ(lines[1]->layerId(), redId);

  // The turned reference: 90 degrees makes the stretch fall on its axes.
  const AcDbBlockReference* nested = refs[0];
  EXPECT_EQ(nested->blockTableRecord(), inner);
  EXPECT_TRUE(nested->blockTransform().isEqualTo(
      ref->blockTransform() * AcGeMatrix3d::translation(AcGeVector3d(1, 5, 0)) *
          AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis),
      AcGeTol(1e-9, 1e-9)));
  ref->close();
}

TEST_F(BlockFixture, ExplodeToOwnerSpaceAddsThePartsAndLeavesTheReference) {
  AcDbObjectId block = addBlock(L"B", AcGePoint3d::kOrigin,
                                {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)),
                                 new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, kPi)});
  AcDbObjectId refId = addToModelSpace(reference(block, AcGePoint3d(10, 0, 0), AcGeScale3d(2), 0));
  AcDbBlockReference* ref = nullptr;
  acdbOpenObject(ref, refId, AcDb::kForRead);
  ASSERT_EQ(ref->explodeToOwnerSpace(), Acad::eOk);
  ref->close();
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForRead);
  EXPECT_EQ(ms->entityCount(), 3u);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  it->step();
  AcDbEntity* e = nullptr;
  ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
  auto* line = AcDbLine::cast(e);
  ASSERT_NE(line, nullptr);
  ExpectNear(line->endPoint(), AcGePoint3d(12, 2, 0));
  EXPECT_EQ(line->blockId(), m_db.modelSpaceId());
  e->close();
  delete it;
  ms->close();
}

TEST_F(BlockFixture, BlockThatHoldsItselfIsRefused) {
  AcDbObjectId a = addBlock(L"A", AcGePoint3d::kOrigin, {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
  AcDbObjectId b = addBlock(L"B", AcGePoint3d::kOrigin, {reference(a, AcGePoint3d(1, 0, 0), AcGeScale3d(1), 0)});
  // A now holds B, which holds A.
  AcDbBlockTableRecord* blockA = nullptr;
  acdbOpenObject(blockA, a, AcDb::kForWrite);
  auto* back = reference(b, AcGePoint3d(0, 1, 0), AcGeScale3d(1), 0);
  blockA->appendAcDbEntity(back);
  back->close();
  blockA->close();
  AcDbBlockReference ref(AcGePoint3d::kOrigin, a);
  AcDbVoidPtrArray parts;
  EXPECT_EQ(ref.explode(parts), Acad::eInvalidInput);
  EXPECT_TRUE(parts.empty());
}

TEST_F(BlockFixture, TransformKeepsTheReferenceWhenItCanAndRefusesASkew) {
  AcDbObjectId block = addBlock(L"B", AcGePoint3d(1, 2, 3), {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
  AcDbBlockReference ref(AcGePoint3d(4, 5, 6), block);
  ref.setScaleFactors(AcGeScale3d(-2, 3, 0.5));
  ref.setRotation(0.7);
  ref.setNormal(AcGeVector3d(1, 2, 3));
  const AcGeMatrix3d before = ref.blockTransform();
  const AcGeMatrix3d moves[] = {
      AcGeMatrix3d::rotation(1.1, AcGeVector3d(0.3, -1, 0.2)) * AcGeMatrix3d::translation(AcGeVector3d(7, 8, 9)),
      AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(1, 0, 0), AcGeVector3d(1, 1, 0))),
      AcGeMatrix3d::scaling(2.5, AcGePoint3d(3, 3, 3)),
  };
  AcGeMatrix3d total = before;
  for (const AcGeMatrix3d& m : moves) {
    ASSERT_EQ(ref.transformBy(m), Acad::eOk);
    total = m * total;
    EXPECT_TRUE(ref.blockTransform().isEqualTo(total, AcGeTol(1e-9, 1e-9)));
  }
  // A plain move keeps the factors' signs.
  AcDbBlockReference mirrored(AcGePoint3d::kOrigin, block);
  mirrored.setScaleFactors(AcGeScale3d(-1, 1, 1));
  mirrored.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
  EXPECT_EQ(mirrored.scaleFactors(), AcGeScale3d(-1, 1, 1));
  EXPECT_EQ(mirrored.normal(), AcGeVector3d::kZAxis);

  AcGeMatrix3d stretch;
  stretch(0, 0) = 2;
  AcDbBlockReference turned(AcGePoint3d::kOrigin, block);
  turned.setRotation(0.3);
  EXPECT_EQ(turned.transformBy(stretch), Acad::eCannotScaleNonUniformly);
  EXPECT_NEAR(turned.rotation(), 0.3, 1e-15);
}

}  // namespace
