/*
 * Holds a point as a position and a direction, both changed through calls that return a status;
 * the direction starts as the z axis.
 */
#pragma once
// A point entity: a position, and the normal it keeps for files.

#include "platform/db/entity.h"
#include "platform/ge/point3d.h"
#include "platform/ge/vector3d.h"

class AcDbPoint : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbPoint)
  AcDbPoint() = default;
  // Leaves the normal at its default; use setNormal for another one.
  explicit AcDbPoint(const AcGePoint3d& position) : m_position(position) {}

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  // Protected, so outside code cannot copy a point by plain construction.
  AcDbPoint(const AcDbPoint&) = default;

 private:
  AcGePoint3d m_position;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
