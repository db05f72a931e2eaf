#pragma once
// The base of everything drawn: the block it belongs to, its layer, colour,
// transparency and visibility, and the geometric operations every entity
// class answers in its own way.
//
// Geometry is kept in world coordinates. Planar entities carry a normal; the
// coordinates they keep in their own plane (a polyline's vertices, a hatch's
// loops) are in the object coordinate system of that normal by the
// arbitrary-axis rule (arbitraryAxes in platform/ge/matrix3d.h).

#include "platform/db/color.h"
#include "platform/db/object.h"
#include "platform/db/transparency.h"

class AcGeMatrix3d;
class AcGePlane;

class AcDbEntity : public AcDbObject {
 public:
  ORVELLE_RX_DECLARE(AcDbEntity)

  // The block table record holding the entity; null outside a database.
  AcDbObjectId blockId() const { return objectId().isNull() ? AcDbObjectId() : ownerId(); }

  AcCmColor color() const { return m_color; }
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  std::uint16_t colorIndex() const { return m_color.colorIndex(); }
  Acad::ErrorStatus setColorIndex(std::uint16_t index, bool doSubents = true);

  AcDbObjectId layerId() const { return m_layer; }
  // A layer of the entity's database (of any database for an entity outside
  // one). A hidden layer is refused unless allowHiddenLayer.
  Acad::ErrorStatus setLayer(AcDbObjectId layer, bool doSubents = true, bool allowHiddenLayer = false);

  AcCmTransparency transparency() const { return m_transparency; }
  Acad::ErrorStatus setTransparency(const AcCmTransparency& transparency, bool doSubents = true);

  AcDb::Visibility visibility() const { return m_visibility; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

  // Layer, colour, transparency and visibility of another entity.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);

  // Tells the display that the entity's graphics changed; needs it open for
  // write. Counted, so tests can see it was called.
  Acad::ErrorStatus recordGraphicsModified(bool setModifiedFlag = true);
  unsigned graphicsModifiedCount() const { return m_graphicsModified; }

  // Moves, turns, scales or mirrors the entity. A transform the entity
  // cannot take (a non-uniform scale of a circle) fails with
  // eCannotScaleNonUniformly and leaves it unchanged.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // A new entity outside any database: the transformed copy; for a transform
  // this class cannot take, an entity of another class that can (a circle
  // scaled non-uniformly becomes an ellipse).
  virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const;
  // The simpler entities this one is made of, in world coordinates, new and
  // outside any database, with this entity's properties. eNotApplicable for
  // entities that are not made of others (a line, a spline).
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  // The plane holding the entity, and whether it is planar, linear or not
  // planar at all. eNotApplicable for entities without geometry of their own.
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;

 protected:
  AcDbEntity() = default;
  AcDbEntity(const AcDbEntity&) = default;

 private:
  AcCmColor m_color;
  AcDbObjectId m_layer;
  AcCmTransparency m_transparency;
  AcDb::Visibility m_visibility = AcDb::kVisible;
  unsigned m_graphicsModified = 0;
};
