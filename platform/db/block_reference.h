#pragma once
// An insertion of a block: the block's entities moved by the reference's
// transform, blockTransform() = translation to the position, the object
// coordinate system of the normal, the rotation about the normal, the scale
// factors, and the block's base point moved to the origin. Attributes are
// not modelled (the DXF layer keeps them with the reference's record).

#include "platform/db/entity.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/point3d.h"
#include "platform/ge/scale3d.h"
#include "platform/ge/vector3d.h"

class AcDbBlockReference : public AcDbEntity {
 public:
  ORVELLE_DB_DECLARE(AcDbBlockReference)
  AcDbBlockReference() = default;
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId block);

  AcDbObjectId blockTableRecord() const { return m_block; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const { return m_scale; }
  // Zero or non-finite factors fail with eInvalidInput.
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  // Block coordinates to world coordinates.
  AcGeMatrix3d blockTransform() const;
  // Takes any transform that keeps the reference's axes at right angles to
  // each other; eCannotScaleNonUniformly otherwise (a skew).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // The block's entities in world coordinates, with this reference's layer
  // where theirs is "0" and its colour where theirs is by block. A nested
  // reference comes out as a reference when the combined transform allows
  // and as its own parts otherwise; an entity that cannot take the transform
  // as it is (a circle under a non-uniform scale) comes out as what it
  // becomes (an ellipse), or as its exploded parts. eInvalidInput for a
  // block that contains itself (directly or deeper down).
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  // The same parts, appended (closed) to the block that holds this
  // reference, which stays as it is.
  virtual Acad::ErrorStatus explodeToOwnerSpace() const;
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

 protected:
  AcDbBlockReference(const AcDbBlockReference&) = default;
  // The parts of the block under xform, appended to parts.
  Acad::ErrorStatus explodeBlock(const AcGeMatrix3d& xform, AcDbVoidPtrArray& parts, int depth) const;

 private:
  AcDbObjectId m_block;
  AcGePoint3d m_position;
  AcGeScale3d m_scale;
  double m_rotation = 0.0;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
};
