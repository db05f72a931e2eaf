#include "platform/db/layer_table_record.h"

#include "platform/db/database.h"

ORVELLE_RX_DEFINE(AcDbLayerTableRecord, AcDbSymbolTableRecord)

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }

Acad::ErrorStatus AcDbLayerTableRecord::setIsOff(bool off) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_off = off;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_frozen = frozen;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_locked = locked;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsHidden(bool hidden) {
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_hidden = hidden;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  // A layer has a colour of its own: not by layer, not by block.
  if (color.isByLayer() || color.isByBlock()) return Acad::eInvalidInput;
  if (!assertWriteEnabled()) return Acad::eNotOpenForWrite;
  m_color = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::subErase(bool erasing) {
  if (erasing) {
    const wchar_t* name = nullptr;
    getName(name);
    if (std::wstring(name) == L"0") return Acad::eCannotBeErasedByCaller;
    AcDbDatabase* db = database();
    if (db && db->clayer() == objectId()) return Acad::eCannotBeErasedByCaller;
  }
  return AcDbSymbolTableRecord::subErase(erasing);
}
