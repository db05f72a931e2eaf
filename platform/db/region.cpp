/*
 * Holds a region as boundary curves plus a unit normal kept beside them. The curves arrive through
 * appendCurve and the normal through setNormal; neither is derived from the other. transformBy
 * carries both along, and getPlane combines them.
 */
#include "platform/db/region.h"

#include "platform/db/curve_math.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

ORVELLE_DB_DEFINE(AcDbRegion, AcDbEntity)

Acad::ErrorStatus AcDbRegion::appendCurve(const AcDbCurve& curve) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  return m_curves.add(curve) ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbRegion::setNormal(const AcGeVector3d& normal) {
  // A zero vector has no direction to normalise; refusing it here keeps m_normal at unit length.
  if (!curvemath::IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::transformBy(const AcGeMatrix3d& xform) {
  OwnedEntities moved(m_curves);
  Acad::ErrorStatus es = moved.transformBy(xform);
  if (es != Acad::eOk) return es;
  const AcGeVector3d n = xform * m_normal;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_curves = moved;
  // A transform that flattens the normal to zero length leaves the previous one in place.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::explode(AcDbVoidPtrArray& entitySet) const {
  m_curves.copyOut(*this, entitySet);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  AcGePoint3d origin;
  if (m_curves.size() > 0) {
    // The plane passes through the start of the first curve; without one, origin keeps its default
    // value.
    if (auto* c = AcDbCurve::cast(&m_curves.at(0))) c->getStartPoint(origin);
  }
  plane.set(origin, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
