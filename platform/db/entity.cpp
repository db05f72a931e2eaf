/*
 * Holds the properties common to drawn objects and gives the geometric operations their default
 * answers. Setters check their input first and write access last, then assign, so a refused call
 * changes nothing. The geometric defaults return eNotApplicable until a derived class overrides
 * them, while getTransformedCopy is built on clone and the virtual transformBy.
 */
#include "platform/db/entity.h"

#include "platform/db/db_internal.h"
#include "platform/db/layer_table_record.h"
#include "platform/ge/matrix3d.h"
#include "platform/ge/plane.h"

ORVELLE_RX_DEFINE(AcDbEntity, AcDbObject)

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_color = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(std::uint16_t index, bool doSubents) {
  AcCmColor color;
  Acad::ErrorStatus es = color.setColorIndex(index);
  // Goes through setColor, so the write check stays in one place.
  return es == Acad::eOk ? setColor(color, doSubents) : es;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layer, bool, bool allowHiddenLayer) {
  if (layer.isNull()) return Acad::eNullObjectId;
  auto* record = dbdetail::PeekAs<AcDbLayerTableRecord>(layer);
  if (!record || record->isErased()) return Acad::eInvalidLayer;
  AcDbDatabase* own = database();
  // An entity outside any database has no database to compare with, so a layer of any database
  // passes.
  if (own && record->database() != own) return Acad::eWrongDatabase;
  if (record->isHidden() && !allowHiddenLayer) return Acad::eInvalidLayer;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_layer = layer;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setTransparency(const AcCmTransparency& transparency, bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_transparency = transparency;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
  if (visibility != AcDb::kVisible && visibility != AcDb::kInvisible) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_visibility = visibility;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool) {
  if (!other) return Acad::eNullObjectPointer;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  // Assigned directly, not through setLayer, so a hidden layer carries over. The graphics counter
  // is not a property and is left alone.
  m_color = other->m_color;
  m_layer = other->m_layer;
  m_transparency = other->m_transparency;
  m_visibility = other->m_visibility;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::recordGraphicsModified(bool) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  ++m_graphicsModified;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  copy = nullptr;
  // The transform is tried on a clone, so this entity stays as it was whether it succeeds or not.
  // On failure the clone is deleted and copy stays null; on success the caller owns it.
  auto* c = static_cast<AcDbEntity*>(clone());
  if (!c) return Acad::eNotApplicable;
  Acad::ErrorStatus es = c->transformBy(xform);
  if (es != Acad::eOk) {
    delete c;
    return es;
  }
  copy = c;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity&) const { return Acad::eNotApplicable; }
