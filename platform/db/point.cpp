/*
 * Implements a point entity whose setters and transform ask for write access before they touch a
 * member. The normal is stored at unit length, so getPlane can pass it on as it is.
 */
#include "platform/db/point.h"

#include "platform/db/curve_math.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

ORVELLE_DB_DEFINE(AcDbPoint, AcDbEntity)

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = position;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) {
  // Refused before normalising, which needs a length; (0, 0, 2) is stored as (0, 0, 1).
  if (!curvemath::IsFinite(normal) || normal.isZeroLength()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_position = xform * m_position;
  const AcGeVector3d n = xform * m_normal;
  // A transform that flattens the normal to zero length leaves the old one in place, as a zero
  // vector has no direction.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane.set(m_position, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}
